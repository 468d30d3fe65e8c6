#pragma once
// Named store functions over record types. Steps read and write themes, questions and the
// header through these; no window folder holds SQL. Texts are stored forms (as in the table):
// the caller converts with convert4SQL / convert4Data / convert4Text at its edge.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "store/database.h"

// Table names (constants; never built from outside text).
namespace store {
inline const QString kHeader = QStringLiteral("Header");
inline const QString kThemes = QStringLiteral("Themes");
inline const QString kQuestions = QStringLiteral("Questions");
} // namespace store

struct ThemeRecord {
    QString tid;
    QString tname; // stored form
    QString tcre;
    qint64 tquestions = 0;
    qint64 tvisits = 0;
    qint64 tscore = 0;
    QString tdate;
};

struct QuestionRecord {
    QString qtid;
    QString qid;
    QString qcre;
    QString qquest;  // stored form
    QString qanswer; // stored form
    QString qmarked; // "*" marked, " " not
    qint64 qasked = 0;
    qint64 qright = 0;
    qint64 qwrong = 0;
    QString qdate;
};

struct HeaderRecord {
    QString hcopy;
    QString hcre;
    QString hvers;
    qint64 hthemes = 0;
    QString hlast;
    qint64 hvisits = 0;
    QString hdate;
};

namespace store {

// Row copies: one place turns a result row into a record.
ThemeRecord themeFromRow(const DbResult& rows, int row);

// ---- The database file -----------------------------------------------------------------
// A run of many small transactions (a batch of imported files) keeps the rollback journal
// file from one commit to the next: each commit clears its head instead of deleting it, with
// the same syncs, so that what a crash leaves stays the same. Only a database in the default
// mode (the journal deleted at each commit) is switched; the guard puts that mode back.
class KeptJournal {
public:
    explicit KeptJournal(Database& db);
    ~KeptJournal();
    KeptJournal(const KeptJournal&) = delete;
    KeptJournal& operator=(const KeptJournal&) = delete;

private:
    Database& db_;
    bool switched_ = false;
};

// While it lives, deleted rows leave their pages as they are instead of zeroing each one, as
// some SQLite builds do by default: zeroing writes every freed page to the journal first, which
// a nearly full disk has no room for. The setting before is put back.
class QuickDelete {
public:
    explicit QuickDelete(Database& db);
    ~QuickDelete();
    QuickDelete(const QuickDelete&) = delete;
    QuickDelete& operator=(const QuickDelete&) = delete;

private:
    Database& db_;
    QString before_;
};

// Erases everything: the three tables are emptied and hold the header row given, as a new
// database does. Run inside the caller's transaction, on the file as it is: another program
// may have it open.
bool eraseAll(Database& db, const HeaderRecord& header);
// Rewrites the file without the space its erased rows leave behind. Outside any transaction.
bool compact(Database& db);
// Looks over every page of the file (SQLite's quick check, which reads it all: a moment for a
// large file) and writes nothing. No failure for a sound file; the failure the check met (another
// program's lock, a file that is no database), or for a damaged file SQLite's code for one
// (SQLITE_CORRUPT) with the check's first finding as its words.
DbError checkFile(Database& db);

// ---- Header ----------------------------------------------------------------------------
// nullopt when the row is missing or the query failed (ok says which, when given).
std::optional<HeaderRecord> readHeader(Database& db, bool* ok = nullptr);
// Writes the header row (a new database's first).
bool insertHeader(Database& db, const HeaderRecord& header);
// Writes hlast and hdate.
bool stampHeader(Database& db, const QString& hlast, const QString& hdate);
// Sets hthemes to the number of rows in Themes; the count, or -1 on failure.
qint64 recountThemes(Database& db);
// The number of rows in Themes, or -1 on failure (the header is not touched).
qint64 countThemes(Database& db);

// ---- Themes ----------------------------------------------------------------------------
std::optional<ThemeRecord> readTheme(Database& db, const QString& tid, bool* ok = nullptr);
// The theme of that exact stored name (SQL compares exactly).
std::optional<ThemeRecord> readThemeByName(Database& db, const QString& storedName, bool* ok = nullptr);
// Every theme, in table order; ok false when the query failed.
QList<ThemeRecord> readThemes(Database& db, bool* ok = nullptr);
// The themes of these IDs that exist, by ID, read in one query.
QHash<QString, ThemeRecord> readThemesOf(Database& db, const QStringList& tids, bool* ok = nullptr);
bool insertTheme(Database& db, const ThemeRecord& theme);
// Sets tquestions of the theme to the number of its questions; the count, or -1 on failure.
qint64 recountThemeQuestions(Database& db, const QString& tid);
// Deleting a theme: its questions (deletedIds receives their IDs), then its row (a caller
// reports each on its own).
bool deleteThemeQuestions(Database& db, const QString& tid, QStringList& deletedIds);
bool deleteThemeRow(Database& db, const QString& tid);
// What a finished quiz writes of its theme: the date, the score, and its visits added to the
// stored count (so that another writer's visits are kept).
bool updateThemeQuizResult(Database& db, const QString& tid, const QString& tdate, qint64 addVisits,
                           qint64 tscore);

// ---- Questions -------------------------------------------------------------------------
std::optional<QuestionRecord> readQuestion(Database& db, const QString& qtid, const QString& qid,
                                           bool* ok = nullptr);
// Hands each of the themes qtids its questions, by text and equal texts in the order they were
// stored (the order of files and sheets), theme by theme in the order of the list (a theme listed
// twice is handed twice, one without questions an empty list), all read in one query. `each`
// takes the theme's index in qtids and returns false to stop; `eachRow`, when given, runs as each
// question's row comes (a long theme takes a while to read). False when the query failed: the
// themes handed before were whole; the rest are not handed.
bool forEachThemeQuestions(Database& db, const QStringList& qtids,
                           const std::function<bool(int theme, const QList<QuestionRecord>& questions)>& each,
                           const std::function<void()>& eachRow = {});
bool insertQuestion(Database& db, const QuestionRecord& question);
// `found`: whether a row was deleted.
bool deleteQuestion(Database& db, const QString& qtid, const QString& qid, bool* found = nullptr);
// Every question ID in use, with the number of questions that hold it (an older database may
// hold one ID twice).
QHash<QString, int> questionIdUses(Database& db, bool* ok = nullptr);

// Writes many new questions of one import through one prepared statement.
class QuestionInserter {
public:
    explicit QuestionInserter(Database& db);
    bool insert(const QuestionRecord& question);

private:
    Statement statement_;
};

// ---- Quiz ------------------------------------------------------------------------------
// Which questions of a theme a quiz asks: all; the difficult ones (answered wrong at least once,
// and more often wrong than right); the marked ones ("*"). The store's queries hold the one
// definition of the sets, for the quiz's pool and for the checks that offer a quiz alike.
enum class QuestionSet { All, Difficult, Marked };
// A question of a quiz's pool: its ID and where its row is, for reading it back quickly.
struct PoolEntry {
    qint64 rowid = 0;
    QString qid;
};
// The questions of the set in the theme, in table order (IDs and rows only).
QList<PoolEntry> readQuestionPool(Database& db, const QString& qtid, QuestionSet set, bool* ok = nullptr);
// Whether the theme has at least one question of the set; false with ok false when the query failed.
bool hasQuestionIn(Database& db, const QString& qtid, QuestionSet set, bool* ok = nullptr);
// How many questions of a theme are difficult and how many marked (what the Quiz menu offers).
struct QuestionSetCounts {
    qint64 difficult = 0;
    qint64 marked = 0;
    bool operator==(const QuestionSetCounts&) const = default;
};
// Both counts in one query; none, with ok false, when it failed.
QuestionSetCounts questionSetCounts(Database& db, const QString& qtid, bool* ok = nullptr);
// The sets the question at row `rowid` (while it still is (qtid, qid)) is in, each counted 0 or 1:
// a read of one row, where questionSetCounts reads the whole table. None for a row that no longer
// holds the question.
QuestionSetCounts questionSetsAt(Database& db, qint64 rowid, const QString& qtid, const QString& qid,
                                 bool* ok = nullptr);
// The question at row `rowid` while it still is (qtid, qid); otherwise found by (qtid, qid), with
// rowid set to where it is now. nullopt when it is no longer in the theme.
std::optional<QuestionRecord> readQuestionAt(Database& db, qint64& rowid, const QString& qtid,
                                             const QString& qid, bool* ok = nullptr);
// Adds to the counters of the question at row `rowid` (by (qtid, qid) when the row holds
// another) and sets its date; relative, so that another writer's counts are kept, and never below
// 0 (a take-back after the counters were reset takes nothing). `found` tells
// whether the question was there to take them.
bool addToQuestionCountersAt(Database& db, qint64 rowid, const QString& qtid, const QString& qid,
                             qint64 asked, qint64 right, qint64 wrong, const QString& qdate,
                             bool* found = nullptr);

// ---- IDs ------------------------------------------------------------------------------
enum class IdKind { Theme, Question };
// Whether a theme ID (tid) or question ID (qid, in any theme) is taken; false with ok false
// when the query failed.
bool idInUse(Database& db, IdKind kind, const QString& id, bool* ok = nullptr);
// The IDs of the kind that begin with prefix.
QSet<QString> idsWithPrefix(Database& db, IdKind kind, const QString& prefix, bool* ok = nullptr);

} // namespace store
