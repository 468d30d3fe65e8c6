#pragma once
// Store functions of question management, beside the shared ones of store/records.h.

#include <QString>
#include <functional>

#include "store/records.h"

namespace store {

// Writes the texts (stored form) and the mark of the question (qtid, qid); counters and dates stay.
bool updateQuestionTexts(Database& db, const QString& qtid, const QString& qid, const QString& qquest,
                         const QString& qanswer, const QString& qmarked);
// Sets the question's three counters to 0 and its date last asked to the empty text.
bool resetQuestionScores(Database& db, const QString& qtid, const QString& qid);
// Hands what the listing shows of each question of the theme (qid, qquest, qanswer, qmarked, as
// stored) straight from the query, in table order; false when the query failed.
bool forEachListedQuestion(
    Database& db, const QString& qtid,
    const std::function<void(QString&& qid, QString&& qquest, QString&& qanswer, QString&& qmarked)>& row);
// Writes the theme's score alone.
bool setThemeScore(Database& db, const QString& tid, qint64 score);

} // namespace store
