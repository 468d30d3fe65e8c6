#include "questions/questionstore.h"

#include "store/records.h"

#include <QSqlQuery>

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
    // Straight from the query into the records: a listing can hold many thousand rows.
    QList<QuestionRecord> questions;
    const bool read = db.forEachRow(QStringLiteral("SELECT qid, qquest, qanswer, qmarked FROM ") +
                                        kQuestions + QStringLiteral(" WHERE qtid=?"),
                                    {qtid}, [&](const QSqlQuery& row) {
                                        QuestionRecord& q = questions.emplace_back();
                                        q.qtid = qtid;
                                        q.qid = row.value(0).toString();
                                        q.qquest = row.value(1).toString();
                                        q.qanswer = row.value(2).toString();
                                        q.qmarked = row.value(3).toString();
                                    });
    if (ok)
        *ok = read;
    return questions;
}

bool setThemeScore(Database& db, const QString& tid, qint64 score) {
    return db
        .exec(QStringLiteral("UPDATE ") + kThemes + QStringLiteral(" SET tscore=? WHERE tid=?"), {score, tid})
        .ok;
}

} // namespace store
