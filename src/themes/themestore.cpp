/*
 * Builds SQL statements over the themes table (kThemes) and the questions table (kQuestions) and
 * runs them through Database::exec, whose result reports ok and, for a query, its rows as string
 * lists. Statements over a list of theme IDs go through execForIds, which splits the list into
 * chunks and runs one statement per chunk. The reset fragments are spliced into an UPDATE's SET
 * list just before its WHERE, so they need no bound values. After an erase, stampHeaderAfterErase
 * recounts the themes and then stamps the header.
 */
#include "themes/themestore.h"

#include "store/records.h"

namespace store {

namespace {

// Each fragment starts with a comma so it extends an existing SET list; the date columns become a
// single blank.
const QString kThemeReset = QStringLiteral(", tscore=0, tdate=' '");
const QString kQuestionReset = QStringLiteral(", qasked=0, qright=0, qwrong=0, qdate=' '");

// "?, ?, ..." for n bound values.
QString placeholders(qsizetype n) {
    QString marks;
    // An upper bound: "?" plus ", ?" per further mark is 3n-2 characters, so n=3 gives "?, ?, ?",
    // 7 of the 9 reserved.
    marks.reserve(n * 3);
    for (qsizetype i = 0; i < n; ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return marks;
}

QVariantList values(const QStringList& texts) {
    QVariantList list;
    list.reserve(texts.size());
    for (const QString& t : texts)
        list << t;
    return list;
}

// Runs "<head> WHERE <column> IN (...)" with the head's own values first, in chunks that stay
// well inside SQLite's limit on bound values.
bool execForIds(Database& db, const QString& head, const QVariantList& binds, const QString& column,
                const QStringList& ids) {
    // With 1200 IDs this runs three statements, over 500, 500 and 200 IDs, and repeats the head's
    // binds before each chunk's IDs. An empty list runs nothing and returns true. A failing chunk
    // returns false at once and leaves the earlier chunks applied.
    constexpr qsizetype chunk = 500;
    for (qsizetype from = 0; from < ids.size(); from += chunk) {
        const QStringList part = ids.mid(from, chunk);
        QVariantList all = binds;
        all << values(part);
        // The head's placeholders precede those of IN (...), so the head's binds must come first
        // in the list.
        if (!db.exec(head + QStringLiteral(" WHERE ") + column + QStringLiteral(" IN (") +
                         placeholders(part.size()) + QLatin1Char(')'),
                     all)
                 .ok)
            return false;
    }
    return true;
}

} // namespace

bool changeTheme(Database& db, const QString& oldTid, const QString& newTid, const QString& storedName,
                 bool reset) {
    // Binds in placeholder order: name and new ID for SET, old ID for WHERE.
    return db
        .exec(QStringLiteral("UPDATE ") + kThemes + QStringLiteral(" SET tname=?, tid=?") +
                  (reset ? kThemeReset : QString()) + QStringLiteral(" WHERE tid=?"),
              {storedName, newTid, oldTid})
        .ok;
}

bool rekeyThemeQuestions(Database& db, const QString& oldTid, const QString& newTid, bool reset) {
    // SQLite's substr is 1-based, so substr(qid, 3) keeps everything from the third character:
    // with newTid "AB12", qid "XY007" becomes "AB007".
    return db
        .exec(QStringLiteral("UPDATE ") + kQuestions +
                  QStringLiteral(" SET qtid=?, qid=? || substr(qid, 3)") +
                  (reset ? kQuestionReset : QString()) + QStringLiteral(" WHERE qtid=?"),
              {newTid, newTid.left(2), oldTid})
        .ok;
}

// The name keeps everything from its first blank on, the blank included, so "Old rest" with
// storedWord "New" becomes "New rest"; the ID keeps everything after its first character, so
// "F123" with prefix "G" becomes "G123".
bool renameFolderThemes(Database& db, const QStringList& tids, const QString& storedWord,
                        const QString& prefix, bool reset) {
    return execForIds(
        db,
        QStringLiteral("UPDATE ") + kThemes +
            QStringLiteral(" SET tname=? || substr(tname, instr(tname, ' ')), tid=? || substr(tid, 2)") +
            (reset ? kThemeReset : QString()),
        {storedWord, prefix}, QStringLiteral("tid"), tids);
}

// The prefix is bound twice, once for each placeholder in the SET list.
bool rekeyFolderQuestions(Database& db, const QStringList& tids, const QString& prefix, bool reset) {
    return execForIds(db,
                      QStringLiteral("UPDATE ") + kQuestions +
                          QStringLiteral(" SET qtid=? || substr(qtid, 2), qid=? || substr(qid, 2)") +
                          (reset ? kQuestionReset : QString()),
                      {prefix, prefix}, QStringLiteral("qtid"), tids);
}

// Chunked like execForIds, but collecting rows; ORDER BY holds within each chunk, so keys follow
// rowid only inside a chunk of 500 themes. A failed chunk drops the keys gathered so far and
// returns an empty list with ok false.
QList<QuestionKey> questionKeysOf(Database& db, const QStringList& tids, bool* ok) {
    constexpr qsizetype chunk = 500;
    QList<QuestionKey> keys;
    *ok = true;
    for (qsizetype from = 0; from < tids.size(); from += chunk) {
        const QStringList part = tids.mid(from, chunk);
        const DbResult rows = db.exec(QStringLiteral("SELECT rowid, qtid, qid FROM ") + kQuestions +
                                          QStringLiteral(" WHERE qtid IN (") + placeholders(part.size()) +
                                          QStringLiteral(") ORDER BY rowid"),
                                      values(part));
        if (!rows.ok) {
            *ok = false;
            return {};
        }
        for (const QStringList& row : rows.rows)
            keys << QuestionKey{parseCount(row.value(0)), row.value(1), row.value(2)};
    }
    return keys;
}

// Addressing the row by rowid, not by its key, lets a caller rewrite qids one by one while other
// rows still hold old or new keys.
bool setQuestionIdAt(Database& db, qint64 rowid, const QString& qid) {
    return db
        .exec(QStringLiteral("UPDATE ") + kQuestions + QStringLiteral(" SET qid=? WHERE rowid=?"),
              {qid, rowid})
        .ok;
}

// Empty tids runs nothing and returns true.
bool deleteQuestionsOf(Database& db, const QStringList& tids) {
    return execForIds(db, QStringLiteral("DELETE FROM ") + kQuestions, {}, QStringLiteral("qtid"), tids);
}

bool deleteThemeRows(Database& db, const QStringList& tids) {
    return execForIds(db, QStringLiteral("DELETE FROM ") + kThemes, {}, QStringLiteral("tid"), tids);
}

// A negative count means the recount failed; the header is then not stamped. A failed stamp also
// yields -1, dropping the count.
qint64 stampHeaderAfterErase(Database& db, const QString& hdate) {
    const qint64 n = recountThemes(db);
    if (n < 0 || !stampHeader(db, QString(), hdate))
        return -1;
    return n;
}

} // namespace store
