/*
 * Runs the question-management statements through the shared Database, each as one statement with
 * bound values, and reports success as a bool. Every update is keyed by theme and question ID
 * together, so a question ID in another theme is never touched. The listing read hands each row to
 * a callback as it arrives instead of building a list.
 */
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

// Clears only the counters and the date last asked; the texts and the mark stay as they were.
bool resetQuestionScores(Database& db, const QString& qtid, const QString& qid) {
    return db
        .exec(QStringLiteral("UPDATE ") + kQuestions +
                  QStringLiteral(" SET qasked=0, qright=0, qwrong=0, qdate='' WHERE qtid=? AND qid=?"),
              {qtid, qid})
        .ok;
}

bool forEachListedQuestion(
    Database& db, const QString& qtid,
    const std::function<void(QString&& qid, QString&& qquest, QString&& qanswer, QString&& qmarked)>& row) {
    return db.forEachRow(QStringLiteral("SELECT qid, qquest, qanswer, qmarked FROM ") + kQuestions +
                             QStringLiteral(" WHERE qtid=?"),
                         {qtid}, [&](const QSqlQuery& query) {
                             // Columns are read by position in the SELECT's order, so reordering
                             // that list changes which argument gets which value.
                             row(query.value(0).toString(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString());
                         });
}

// The question count is not written here: the add step recounts it in a separate call.
bool setThemeScore(Database& db, const QString& tid, qint64 score) {
    return db
        .exec(QStringLiteral("UPDATE ") + kThemes + QStringLiteral(" SET tscore=? WHERE tid=?"), {score, tid})
        .ok;
}

} // namespace store
