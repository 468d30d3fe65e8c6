// Whether the current theme has difficult or marked questions.
#include "app/tavix.h"

bool Tavix::checkQdiff() {
    // A difficult question was answered wrong at least once, and more often wrong than right.
    const DbResult rows = db.exec(QStringLiteral("SELECT qright, qwrong FROM ") + qtab +
                                      QStringLiteral(" WHERE qtid=? AND qwrong > 0"),
                                  {tid});
    if (!rows.ok)
        errorMsg(QStringLiteral("DB error selecting difficult questions."));
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.number(i, QStringLiteral("qright")) < rows.number(i, QStringLiteral("qwrong")))
            return true;
    }
    return false;
}

bool Tavix::checkQmarked() {
    const DbResult rows = db.exec(QStringLiteral("SELECT qid FROM ") + qtab +
                                      QStringLiteral(" WHERE qtid=? AND qmarked='*' LIMIT 1"),
                                  {tid});
    if (!rows.ok)
        errorMsg(QStringLiteral("DB error selecting marked questions."));
    return !rows.isEmpty();
}
