#pragma once
// Store functions of question management, beside the shared ones of store/records.h.

#include <QString>

#include "store/records.h"

namespace store {

// Writes the texts (stored form) and the mark of the question (qtid, qid); counters and dates stay.
bool updateQuestionTexts(Database& db, const QString& qtid, const QString& qid, const QString& qquest,
                         const QString& qanswer, const QString& qmarked);
// Sets the question's three counters to 0 and its date last asked to the empty text.
bool resetQuestionScores(Database& db, const QString& qtid, const QString& qid);
// What the listing shows of a theme's questions (qid, qquest, qanswer, qmarked), in table order.
QList<QuestionRecord> readQuestionList(Database& db, const QString& qtid, bool* ok = nullptr);
// Writes the theme's score alone.
bool setThemeScore(Database& db, const QString& tid, qint64 score);

} // namespace store
