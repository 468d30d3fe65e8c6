/*
 * Turns the preferences text into lines and key-value pairs, and packs two values into fixed-width
 * text. A window entry is a two-letter code followed by a four-digit top and a four-digit left. A
 * "Scorings" value holds six bands, each a three-digit value and a six-digit colour. windowEntry
 * pairs with windowPosition, and scoringsText with readScorings, so the readers depend on the
 * offsets the writers produce.
 */
#include "store/prefsformat.h"

#include "store/database.h"

#include <QRegularExpression>
#include <algorithm>

namespace prefs {

QStringList splitLines(const QString& text) {
    QString unified = text;
    // CR LF must become LF before lone CRs are replaced; the other order would turn each CR LF
    // into two line ends and add an empty line.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (unified.isEmpty())
        return {};
    // Only one final line end is dropped, so "a\n\n" still gives "a" and an empty line.
    if (unified.endsWith(QLatin1Char('\n')))
        unified.chop(1);
    return unified.split(QLatin1Char('\n'));
}

bool splitKeyValue(const QString& line, QString* key, QString* value) {
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    *key = line.left(colon);
    *value = line.mid(colon + 2);
    return true;
}

QColor colorFromHex(const QString& text) {
    // The anchors require exactly six digits, so "12345" and "1234567" both give an invalid
    // colour.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return QColor();
    return QColor(text.mid(0, 2).toInt(nullptr, 16), text.mid(2, 2).toInt(nullptr, 16),
                  text.mid(4, 2).toInt(nullptr, 16));
}

QString colorHex(const QColor& color) {
    return QString::asprintf("%02X%02X%02X", color.red(), color.green(), color.blue());
}

QString windowEntry(const QString& code, qint64 top, qint64 left, qint64 height, qint64 width, QSize screen) {
    // Moves the window back onto the screen: on a screen 1080 high, a window 400 high at top 900
    // is written at 680.
    if (screen.height() - height < top)
        top = screen.height() - height;
    if (screen.width() - width < left)
        left = screen.width() - width;
    // A window taller or wider than the screen would give a negative place: write 0 instead.
    top = std::clamp<qint64>(top, 0, 9999);
    // The clamp keeps each number within four digits, so code "WM", top 12 and left 345 give
    // "WM00120345".
    left = std::clamp<qint64>(left, 0, 9999);
    return code + QStringLiteral("%1").arg(top, 4, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(left, 4, 10, QLatin1Char('0'));
}

bool windowPosition(const QString& value, const QString& code, qint64* top, qint64* left) {
    // The first match anywhere in the value counts, in any letter case; the two numbers are the
    // eight characters after the code.
    const qsizetype at = value.indexOf(code, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    *top = parseCount(value.mid(at + code.size(), 4));
    *left = parseCount(value.mid(at + code.size() + 4, 4));
    return true;
}

void readScorings(const QString& value, QList<qint64>& values, QList<QColor>& colors) {
    for (int k = 1; k <= 6; ++k) {
        // Each written entry takes 12 characters, plus 3 for " / " before the next, so band 2 has
        // its value at 15 to 17 and its colour at 21 to 26.
        const qsizetype start = 15 * (k - 1);
        const qint64 v = parseCount(value.mid(start, 3));
        if (v > 0)
            values[k] = v;
        // Runs whether or not the band was replaced: bands read as 100 and 100 leave band 2 at 95.
        // The lists are indexed 1..6, so each holds at least seven entries.
        if (k >= 2 && values[k] >= values[k - 1])
            values[k] = values[k - 1] - 5;
        const QColor color = colorFromHex(value.mid(start + 6, 6));
        if (color.isValid())
            colors[k] = color;
    }
}

QString scoringsText(const QList<qint64>& values, const QList<QColor>& colors) {
    QStringList entries;
    for (int k = 1; k <= 6; ++k)
        // Three digits whatever the band holds: a band pushed below 0 is written as 000.
        entries << QStringLiteral("%1").arg(std::clamp<qint64>(values[k], 0, 999), 3, 10, QLatin1Char('0')) +
                       QStringLiteral(" &c") + colorHex(colors[k]);
    return entries.join(QStringLiteral(" / "));
}

} // namespace prefs
