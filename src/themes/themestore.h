#pragma once
// Store functions of theme management: re-keying a theme or a folder with its questions, and
// erasing themes. Each is one statement over all the rows it touches; the caller runs them
// inside one transaction.

#include <QString>
#include <QStringList>

#include "store/database.h"

namespace store {

// Gives the theme `oldTid` its new stored name and ID; with reset, its score 0 and no date.
bool changeTheme(Database& db, const QString& oldTid, const QString& newTid, const QString& storedName,
                 bool reset);
// Moves the questions of `oldTid` to `newTid`; each question ID takes the new ID's first two
// characters. With reset, their counters are 0 and their date is empty (" ").
bool rekeyThemeQuestions(Database& db, const QString& oldTid, const QString& newTid, bool reset);

// Gives the themes `tids` the first word `storedWord` (in place of everything before the first
// blank of their stored names) and the prefix in place of the first character of their IDs.
bool renameFolderThemes(Database& db, const QStringList& tids, const QString& storedWord,
                        const QString& prefix, bool reset);
// The questions of those themes follow: the prefix replaces the first character of qtid and qid.
bool rekeyFolderQuestions(Database& db, const QStringList& tids, const QString& prefix, bool reset);

// A question's place and key, for re-keying questions one by one.
struct QuestionKey {
    qint64 rowid = 0;
    QString qtid;
    QString qid;
};
// The questions of the themes, in table order; ok false when a query failed.
QList<QuestionKey> questionKeysOf(Database& db, const QStringList& tids, bool* ok);
// Gives the question at row `rowid` the ID `qid`.
bool setQuestionIdAt(Database& db, qint64 rowid, const QString& qid);

// Deletes every question of the themes, then the themes' rows.
bool deleteQuestionsOf(Database& db, const QStringList& tids);
bool deleteThemeRows(Database& db, const QStringList& tids);
// After an erase: hthemes recounted from the table, hlast empty, hdate. The count, or -1.
qint64 stampHeaderAfterErase(Database& db, const QString& hdate);

} // namespace store
