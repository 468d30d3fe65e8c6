// New theme and question IDs, unique in the database.
#include "app/tavix.h"
#include "store/idrules.h"
#include "store/records.h"

#include <QSet>
#include <functional>

namespace {

// Random draws before the remaining free IDs of a crowded prefix are listed.
constexpr int randomDraws = 100;

using Draw = Tavix::IdDraw;

// Without `used`, each draw asks the database; with it, the IDs already read answer. Nothing is
// told here: a draw inside a transaction is told once the transaction is undone.
Draw drawID(Tavix& app, bool theme, const QString& prefix, const Tavix::IdTaken& used) {
    const store::IdKind idKind = theme ? store::IdKind::Theme : store::IdKind::Question;
    const int low = theme ? 10 : 100;
    const int high = theme ? 99 : 999;
    const QString failure = theme ? QStringLiteral("DB error checking new theme ")
                                  : QStringLiteral("DB error checking new question ");

    Draw draw;
    QString candidate;
    for (int n = 0; n < randomDraws; ++n) {
        const int number = app.random->between(low, high);
        candidate = prefix + QString::number(number) + ids::idLetter(app.random->between(65, 90));
        bool ok = true;
        const bool taken = used ? used(candidate) : store::idInUse(app.db, idKind, candidate, &ok);
        if (!ok) {
            // Never hand out an ID that could not be checked.
            draw.result = Draw::Result::CheckFailed;
            draw.text = failure + candidate + QStringLiteral(".");
            draw.error = app.db.lastError();
            return draw;
        }
        if (!taken) {
            draw.id = candidate;
            return draw;
        }
    }

    // A crowded prefix: list what is taken and choose among the IDs still free.
    bool ok = true;
    const QSet<QString> read = used ? QSet<QString>() : store::idsWithPrefix(app.db, idKind, prefix, &ok);
    if (!ok) {
        draw.result = Draw::Result::CheckFailed;
        draw.text = failure + candidate + QStringLiteral(".");
        draw.error = app.db.lastError();
        return draw;
    }
    const Tavix::IdTaken taken =
        used ? used : Tavix::IdTaken([&read](const QString& id) { return read.contains(id); });
    QStringList free;
    const QString letters = ids::idLetters();
    for (int number = low; number <= high; ++number)
        for (const QChar letter : letters) {
            const QString id = prefix + QString::number(number) + letter;
            if (!taken(id))
                free << id;
        }
    if (free.isEmpty()) {
        draw.result = Draw::Result::NoneLeft;
        draw.text = ids::noIdLeftText(theme, prefix);
        return draw;
    }
    draw.id = free.at(app.random->between(0, int(free.size()) - 1));
    return draw;
}

// createID's kind: "T" a theme, "Q" a question (either case); any other is a fault of the
// program, told as fatal.
std::optional<bool> isThemeKind(Tavix& app, const QString& kind) {
    if (kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return true;
    if (kind.compare(QLatin1String("Q"), Qt::CaseInsensitive) == 0)
        return false;
    app.errorMsg(QStringLiteral("Wrong create-id value provxed: ") + kind + QStringLiteral("!"));
    return std::nullopt;
}

// A theme ID from the current theme's name, or a question ID for the theme qtid, told when
// none could be drawn.
QString createFor(Tavix& app, const QString& kind, const QString& qtid, const Tavix::IdTaken& used) {
    const std::optional<bool> theme = isThemeKind(app, kind);
    if (!theme)
        return {};
    const Draw draw = *theme ? app.drawThemeID(app.tname, used) : app.drawQuestionID(qtid, used);
    if (!draw.drawn())
        app.tellDraw(draw);
    return draw.id;
}

} // namespace

Tavix::IdDraw Tavix::drawThemeID(const QString& name, const IdTaken& taken) {
    return drawID(*this, true, ids::themeIdPrefix(name), taken);
}

Tavix::IdDraw Tavix::drawQuestionID(const QString& qtid, const IdTaken& taken) {
    return drawID(*this, false, ids::questionIdPrefix(qtid), taken);
}

void Tavix::tellDraw(const IdDraw& draw) {
    if (draw.result == IdDraw::Result::NoneLeft)
        errorMsg(draw.text);
    else if (draw.result == IdDraw::Result::CheckFailed)
        databaseFailed(DbStep::Read, draw.error, draw.text);
}

QString Tavix::createID(const QString& kind) {
    return createFor(*this, kind, tid, {});
}
