#include "questions/questionstore.h"

#include "store/records.h"

namespace store {

bool updateQuestionTexts(Database& db, const QString& qtid, const QString& qid, const QString& qquest,
                         const QString& qanswer, const QString& qmarked) {
    return db
        .exec(QStringLiteral("UPDATE ") + kQuestions +
                  QStringLiteral(" SET qquest=?, qanswer=?, qmarked=? WHERE qtid=? AND qid=?"),
              {qquest, qanswer, qmarked, qtid, qid})
        .ok;
}

bool resetQuestionScores(Database& db, const QString& qtid, const QString& qid) {
    return db
        .exec(QStringLiteral("UPDATE ") + kQuestions +
                  QStringLiteral(" SET qasked=0, qright=0, qwrong=0, qdate='' WHERE qtid=? AND qid=?"),
              {qtid, qid})
        .ok;
}

QList<QuestionRecord> readQuestionList(Database& db, const QString& qtid, bool* ok) {
    const DbResult rows = db.exec(QStringLiteral("SELECT qid, qquest, qanswer, qmarked FROM ") + kQuestions +
                                      QStringLiteral(" WHERE qtid=?"),
                                  {qtid});
    if (ok)
        *ok = rows.ok;
    QList<QuestionRecord> questions;
    questions.reserve(rows.count());
    for (const QStringList& row : rows.rows) {
        QuestionRecord q;
        q.qtid = qtid;
        q.qid = row.value(0);
        q.qquest = row.value(1);
        q.qanswer = row.value(2);
        q.qmarked = row.value(3);
        questions << q;
    }
    return questions;
}

bool setThemeScore(Database& db, const QString& tid, qint64 score) {
    return db
        .exec(QStringLiteral("UPDATE ") + kThemes + QStringLiteral(" SET tscore=? WHERE tid=?"), {score, tid})
        .ok;
}

} // namespace store
