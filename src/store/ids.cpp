// New theme and question IDs, unique in the database.
#include "app/tavix.h"
#include "store/idrules.h"
#include "store/records.h"

#include <QSet>

namespace {
// Random draws before the remaining free IDs of a crowded prefix are listed.
constexpr int randomDraws = 100;
} // namespace

QString Tavix::createID(const QString& kind) {
    const bool theme = kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    const bool question = kind.compare(QLatin1String("Q"), Qt::CaseInsensitive) == 0;
    if (!theme && !question) {
        errorMsg(QStringLiteral("Wrong create-id value provxed: ") + kind + QStringLiteral("!"));
        return {};
    }
    const QString prefix = theme ? ids::themeIdPrefix(tname) : tid.left(2);
    const store::IdKind idKind = theme ? store::IdKind::Theme : store::IdKind::Question;
    const int low = theme ? 10 : 100;
    const int high = theme ? 99 : 999;
    const QString failure = theme ? QStringLiteral("DB error checking new theme ")
                                  : QStringLiteral("DB error checking new question ");

    QString candidate;
    for (int draw = 0; draw < randomDraws; ++draw) {
        const int number = random->between(low, high);
        candidate = prefix + QString::number(number) + ids::idLetter(random->between(65, 90));
        bool ok = false;
        const bool taken = store::idInUse(db, idKind, candidate, &ok);
        if (!ok) {
            errorMsg(failure + candidate + QStringLiteral("."));
            return {}; // never hand out an ID that could not be checked
        }
        if (!taken)
            return candidate;
    }

    // A crowded prefix: list what is taken and choose among the IDs still free.
    bool ok = false;
    const QSet<QString> taken = store::idsWithPrefix(db, idKind, prefix, &ok);
    if (!ok) {
        errorMsg(failure + candidate + QStringLiteral("."));
        return {};
    }
    QStringList free;
    const QString letters = ids::idLetters();
    for (int number = low; number <= high; ++number)
        for (const QChar letter : letters) {
            const QString id = prefix + QString::number(number) + letter;
            if (!taken.contains(id))
                free << id;
        }
    if (free.isEmpty()) {
        errorMsg((theme ? QStringLiteral("There is no free theme ID left for the letters ")
                        : QStringLiteral("There is no free question ID left for the letters ")) +
                 prefix + QStringLiteral("."));
        return {};
    }
    return free.at(random->between(0, int(free.size()) - 1));
}
