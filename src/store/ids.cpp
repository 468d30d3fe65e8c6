// New theme and question IDs, unique in the database.
#include "app/tavix.h"
#include "store/idrules.h"
#include "store/records.h"

#include <QSet>
#include <functional>

namespace {

// Random draws before the remaining free IDs of a crowded prefix are listed.
constexpr int randomDraws = 100;

using Taken = std::function<bool(const QString&)>;

// Without `used`, each draw asks the database; with it, the IDs already read answer.
// A question ID begins with two characters of its theme's ID (`qtid`, ids::questionIdPrefix).
QString drawID(Tavix& app, const QString& kind, const Taken* used, const QString& qtid, bool* noneLeft) {
    const bool theme = kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    const bool question = kind.compare(QLatin1String("Q"), Qt::CaseInsensitive) == 0;
    if (!theme && !question) {
        app.errorMsg(QStringLiteral("Wrong create-id value provxed: ") + kind + QStringLiteral("!"));
        return {};
    }
    const QString prefix = theme ? ids::themeIdPrefix(app.tname) : ids::questionIdPrefix(qtid);
    const store::IdKind idKind = theme ? store::IdKind::Theme : store::IdKind::Question;
    const int low = theme ? 10 : 100;
    const int high = theme ? 99 : 999;
    const QString failure = theme ? QStringLiteral("DB error checking new theme ")
                                  : QStringLiteral("DB error checking new question ");

    QString candidate;
    for (int draw = 0; draw < randomDraws; ++draw) {
        const int number = app.random->between(low, high);
        candidate = prefix + QString::number(number) + ids::idLetter(app.random->between(65, 90));
        bool ok = true;
        const bool taken = used ? (*used)(candidate) : store::idInUse(app.db, idKind, candidate, &ok);
        if (!ok) {
            app.databaseFailed(Tavix::DbStep::Read, failure + candidate + QStringLiteral("."));
            return {}; // never hand out an ID that could not be checked
        }
        if (!taken)
            return candidate;
    }

    // A crowded prefix: list what is taken and choose among the IDs still free.
    bool ok = true;
    const QSet<QString> read = used ? QSet<QString>() : store::idsWithPrefix(app.db, idKind, prefix, &ok);
    if (!ok) {
        app.databaseFailed(Tavix::DbStep::Read, failure + candidate + QStringLiteral("."));
        return {};
    }
    const Taken taken = used ? *used : Taken([&read](const QString& id) { return read.contains(id); });
    QStringList free;
    const QString letters = ids::idLetters();
    for (int number = low; number <= high; ++number)
        for (const QChar letter : letters) {
            const QString id = prefix + QString::number(number) + letter;
            if (!taken(id))
                free << id;
        }
    if (free.isEmpty()) {
        if (noneLeft)
            *noneLeft = true;
        else
            app.errorMsg(ids::noIdLeftText(theme, prefix));
        return {};
    }
    return free.at(app.random->between(0, int(free.size()) - 1));
}

} // namespace

QString Tavix::createID(const QString& kind) {
    return drawID(*this, kind, nullptr, tid, nullptr);
}

QString Tavix::createID(const QString& kind, const QString& qtid) {
    return drawID(*this, kind, nullptr, qtid, nullptr);
}

QString Tavix::createID(const QString& kind, const QSet<QString>& used) {
    return createID(kind, used, tid);
}

QString Tavix::createID(const QString& kind, const QSet<QString>& used, const QString& qtid) {
    const Taken taken = [&used](const QString& id) { return used.contains(id); };
    return drawID(*this, kind, &taken, qtid, nullptr);
}

QString Tavix::createID(const QString& kind, const std::function<bool(const QString&)>& taken,
                        bool* noneLeft) {
    return drawID(*this, kind, &taken, tid, noneLeft);
}
