/*
 * Holds the version check's rules apart from windows and timers. versionValue turns version texts
 * into numbers that compare, and tickAction maps the start step's status to the timer's next move.
 * lastRunYear and reminderDue decide the yearly reminder.
 */
#include "report/versioncheck.h"

#include <QRegularExpression>

namespace report {

namespace {
// The number a text starts with, 0 when it starts with none ("1." is 1).
double leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}
} // namespace

double versionValue(const QString& version) {
    // The text is read from characters 0–3 and 5–6, counted from 0. "2023.10.4" gives 2023 × 100 +
    // 10 = 202310, and character 4 is skipped whatever it is.
    return leadingNumber(version.mid(0, 4)) * 100 + leadingNumber(version.mid(5, 2));
}

TickAction tickAction(Tavix::LogStatus status) {
    switch (status) {
    case Tavix::LogStatus::NotRun:
        return TickAction::Wait;
    case Tavix::LogStatus::OK:
        return TickAction::Verify;
    case Tavix::LogStatus::Failed:
        break;
    }
    // Failed, like any status the switch does not return for, stops the timer.
    return TickAction::Stop;
}

QString lastRunYear(const QString& lastRun) {
    const qsizetype comma = lastRun.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    // With fewer than four characters before the comma, all of them are taken: "22,x" gives "22".
    const qsizetype from = qMax<qsizetype>(0, comma - 4);
    return lastRun.mid(from, comma - from);
}

bool reminderDue(const QString& lastRun, int currentYear) {
    // An empty year sorts before any year text, so a last-run text with no comma always makes the
    // reminder due.
    return lastRunYear(lastRun) < QString::number(currentYear);
}

} // namespace report
