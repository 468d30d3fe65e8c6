#include "store/records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

namespace store {
namespace {

// Same order as the values insertTheme binds.
const QString kThemeColumns = QStringLiteral("tid, tname, tcre, tquestions, tvisits, tscore, tdate");
// The order is shared by questionValues, kInsertQuestion and the indexes in questionFromRow; a
// change must be made in all of them together.
const QString kQuestionColumns =
    QStringLiteral("qtid, qid, qcre, qquest, qanswer, qmarked, qasked, qright, qwrong, qdate");

// A null ok is allowed; then nothing is reported.
void setOk(bool* ok, bool value) {
    if (ok)
        *ok = value;
}

// Returns nullopt both for a failed query and for no rows, so callers tell the two apart by ok.
// Only row 0 is copied.
template <typename Record>
std::optional<Record> first(const DbResult& rows, Record (*copy)(const DbResult&, int), bool* ok) {
    setOk(ok, rows.ok);
    if (!rows.ok || rows.isEmpty())
        return std::nullopt;
    return copy(rows, 0);
}

// The first column of every row, read straight into a set.
QSet<QString> idSet(Database& db, const QString& sql, const QVariantList& binds, bool* ok) {
    QSet<QString> ids;
    // The flag is whatever forEachRow returns. An ID found in several rows is kept once.
    setOk(ok, db.forEachRow(sql, binds, [&](const QSqlQuery& row) { ids.insert(row.value(0).toString()); }));
    return ids;
}

// A list of IDs as one bound value: a JSON array that json_each() opens in SQL.
QString jsonList(const QStringList& ids) {
    // For example ["T1","T2"]; json_each gives each element's 0-based place as key and the ID as
    // value.
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

// The IDs of such a list with their places in it. Materialised, so that SQLite looks them up
// through an index of its own while it reads a table once.
const QString kChosen =
    QStringLiteral("WITH chosen(pos, id) AS MATERIALIZED (SELECT key, value FROM json_each(?)) ");

// Ten placeholders, one for each column of kQuestionColumns.
const QString kInsertQuestion = QStringLiteral("INSERT INTO ") + kQuestions + QStringLiteral(" (") +
                                kQuestionColumns + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

QVariantList questionValues(const QuestionRecord& q) {
    // Must list the fields in the order of kQuestionColumns.
    return {q.qtid, q.qid, q.qcre, q.qquest, q.qanswer, q.qmarked, q.qasked, q.qright, q.qwrong, q.qdate};
}

// The one place a question row becomes a record. The row begins with kQuestionColumns, in their
// order; what a query selects after them (a rowid, a place) starts at kQuestionColumnCount.
constexpr int kQuestionColumnCount = 10;
// Indexes 0 to 9 follow kQuestionColumns. The three counters are read through their text with
// parseCount.
QuestionRecord questionFromRow(const QSqlQuery& row) {
    QuestionRecord q;
    q.qtid = row.value(0).toString();
    q.qid = row.value(1).toString();
    q.qcre = row.value(2).toString();
    q.qquest = row.value(3).toString();
    q.qanswer = row.value(4).toString();
    q.qmarked = row.value(5).toString();
    q.qasked = parseCount(row.value(6).toString());
    q.qright = parseCount(row.value(7).toString());
    q.qwrong = parseCount(row.value(8).toString());
    q.qdate = row.value(9).toString();
    return q;
}

// The rowid follows the ten question columns, at index kQuestionColumnCount.
const QString kSelectQuestion =
    QStringLiteral("SELECT ") + kQuestionColumns + QStringLiteral(", rowid FROM ") + kQuestions;

// The first question the condition finds (rowid, when given, set to its row).
std::optional<QuestionRecord> firstQuestion(Database& db, const QString& condition, const QVariantList& binds,
                                            bool* ok, qint64* rowid = nullptr) {
    // With LIMIT 1 the callback runs at most once. found stays empty, and *rowid untouched, when
    // no row matches.
    std::optional<QuestionRecord> found;
    setOk(ok, db.forEachRow(kSelectQuestion + condition + QStringLiteral(" LIMIT 1"), binds,
                            [&](const QSqlQuery& row) {
                                found = questionFromRow(row);
                                if (rowid)
                                    *rowid = row.value(kQuestionColumnCount).toLongLong();
                            }));
    return found;
}

// Checks qtid and qid as well, so a rowid that now belongs to another question does not match.
const QString kQuestionAt = QStringLiteral(" WHERE rowid=? AND qtid=? AND qid=?");
const QString kQuestionById = QStringLiteral(" WHERE qtid=? AND qid=?");

} // namespace

// Reads by column name, so "SELECT *" works whatever the table's column order.
ThemeRecord themeFromRow(const DbResult& rows, int row) {
    ThemeRecord t;
    t.tid = rows.text(row, QStringLiteral("tid"));
    t.tname = rows.text(row, QStringLiteral("tname"));
    t.tcre = rows.text(row, QStringLiteral("tcre"));
    t.tquestions = rows.number(row, QStringLiteral("tquestions"));
    t.tvisits = rows.number(row, QStringLiteral("tvisits"));
    t.tscore = rows.number(row, QStringLiteral("tscore"));
    t.tdate = rows.text(row, QStringLiteral("tdate"));
    return t;
}

// ---- The database file -----------------------------------------------------------------

KeptJournal::KeptJournal(Database& db) : db_(db) {
    // The mode cannot change inside a transaction, and a database in another mode (WAL, set by
    // some other program) keeps it.
    if (db.transactionDepth() > 0 || db.exec(QStringLiteral("PRAGMA journal_mode"))
                                             .rows.value(0)
                                             .value(0)
                                             .compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return;
    // True only when SQLite confirms the new mode, so the destructor undoes only a change this
    // object made.
    switched_ = db.exec(QStringLiteral("PRAGMA journal_mode=PERSIST"))
                    .rows.value(0)
                    .value(0)
                    .compare(QLatin1String("persist"), Qt::CaseInsensitive) == 0;
}

// Inside a transaction the mode cannot change, so the journal stays persistent there.
KeptJournal::~KeptJournal() {
    // Back to deleting it, which deletes the kept file now.
    if (switched_ && db_.transactionDepth() == 0)
        db_.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

QuickDelete::QuickDelete(Database& db) : db_(db) {
    // Keeps the mode as text, exactly as SQLite answered.
    before_ = db.exec(QStringLiteral("PRAGMA secure_delete")).rows.value(0).value(0);
    // FAST: zeroes deleted content only where the page is written anyway.
    db.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
}

QuickDelete::~QuickDelete() {
    bool number = false;
    // A failed query leaves before_ empty; toInt then fails and nothing is restored.
    const int mode = before_.toInt(&number); // the database's own answer: 0, 1 or 2
    if (number)
        db_.exec(QStringLiteral("PRAGMA secure_delete=%1").arg(mode));
}

// Empties questions, then themes, then the header. It stops at the first failed DELETE and returns
// false without writing a header; the new header is inserted only once all three tables are empty.
bool eraseAll(Database& db, const HeaderRecord& header) {
    for (const QString& table : {kQuestions, kThemes, kHeader})
        if (!db.exec(QStringLiteral("DELETE FROM ") + table).ok)
            return false;
    return insertHeader(db, header);
}

bool compact(Database& db) {
    // SQLite refuses VACUUM inside a transaction, so it returns false there without trying.
    return db.transactionDepth() == 0 && db.exec(QStringLiteral("VACUUM")).ok;
}

DbError checkFile(Database& db) {
    const DbResult found = db.exec(QStringLiteral("PRAGMA quick_check"));
    if (!found.ok)
        return db.lastError();
    // A healthy file gives a single row reading "ok". Anything else is reported with the first
    // row's text, which is empty when no row came back.
    const QString first = found.isEmpty() ? QString() : found.rows.first().value(0);
    if (found.count() == 1 && first == QLatin1String("ok"))
        return {};
    const QString corrupt = QString::number(11); // SQLITE_CORRUPT
    return {DbFailure::Other, corrupt, first, first};
}

// ---- Header ----------------------------------------------------------------------------

std::optional<HeaderRecord> readHeader(Database& db, bool* ok) {
    const DbResult rows =
        db.exec(QStringLiteral("SELECT * FROM ") + kHeader + QStringLiteral(" WHERE hid='HDR'"));
    setOk(ok, rows.ok);
    if (!rows.ok || rows.isEmpty())
        return std::nullopt;
    HeaderRecord h;
    h.hcopy = rows.text(0, QStringLiteral("hcopy"));
    h.hcre = rows.text(0, QStringLiteral("hcre"));
    h.hvers = rows.text(0, QStringLiteral("hvers"));
    h.hthemes = rows.number(0, QStringLiteral("hthemes"));
    h.hlast = rows.text(0, QStringLiteral("hlast"));
    h.hvisits = rows.number(0, QStringLiteral("hvisits"));
    h.hdate = rows.text(0, QStringLiteral("hdate"));
    return h;
}

bool insertHeader(Database& db, const HeaderRecord& h) {
    // hid is always 'HDR', the key that readHeader, stampHeader and recountThemes look for.
    return db
        .insert(kHeader, {{QStringLiteral("hid"), QStringLiteral("HDR")},
                          {QStringLiteral("hcopy"), h.hcopy},
                          {QStringLiteral("hcre"), h.hcre},
                          {QStringLiteral("hvers"), h.hvers},
                          {QStringLiteral("hthemes"), h.hthemes},
                          {QStringLiteral("hvisits"), h.hvisits},
                          {QStringLiteral("hlast"), h.hlast},
                          {QStringLiteral("hdate"), h.hdate}})
        .ok;
}

bool stampHeader(Database& db, const QString& hlast, const QString& hdate) {
    // Returns true even when no header row exists, because an UPDATE that matches nothing still
    // succeeds.
    return db
        .exec(QStringLiteral("UPDATE ") + kHeader + QStringLiteral(" SET hlast=?, hdate=? WHERE hid='HDR'"),
              {hlast, hdate})
        .ok;
}

qint64 countThemes(Database& db) {
    const DbResult counted = db.exec(QStringLiteral("SELECT COUNT(*) AS n FROM ") + kThemes);
    // -1 marks a failed query, since 0 is a real count.
    return counted.ok ? counted.number(0, QStringLiteral("n")) : -1;
}

qint64 recountThemes(Database& db) {
    const qint64 n = countThemes(db);
    if (n < 0)
        return -1;
    // Writes the count only after it was read; -1 when either step fails.
    if (!db.exec(QStringLiteral("UPDATE ") + kHeader + QStringLiteral(" SET hthemes=? WHERE hid='HDR'"), {n})
             .ok)
        return -1;
    return n;
}

// ---- Themes ----------------------------------------------------------------------------

std::optional<ThemeRecord> readTheme(Database& db, const QString& tid, bool* ok) {
    return first(db.exec(QStringLiteral("SELECT * FROM ") + kThemes + QStringLiteral(" WHERE tid=?"), {tid}),
                 &themeFromRow, ok);
}

std::optional<ThemeRecord> readThemeByName(Database& db, const QString& storedName, bool* ok) {
    // LIMIT 1 returns one row even when several themes share the name; SQLite decides which one
    // comes first.
    return first(
        db.exec(QStringLiteral("SELECT * FROM ") + kThemes + QStringLiteral(" WHERE tname=? LIMIT 1"),
                {storedName}),
        &themeFromRow, ok);
}

QList<ThemeRecord> readThemes(Database& db, bool* ok) {
    const DbResult rows = db.exec(QStringLiteral("SELECT * FROM ") + kThemes);
    setOk(ok, rows.ok);
    QList<ThemeRecord> themes;
    themes.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i)
        themes << themeFromRow(rows, i);
    return themes;
}

QHash<QString, ThemeRecord> readThemesOf(Database& db, const QStringList& tids, bool* ok) {
    // An ID given twice in tids still matches each theme row only once, because IN tests
    // membership.
    const DbResult rows = db.exec(kChosen + QStringLiteral("SELECT * FROM ") + kThemes +
                                      QStringLiteral(" WHERE tid IN (SELECT id FROM chosen)"),
                                  {jsonList(tids)});
    setOk(ok, rows.ok);
    QHash<QString, ThemeRecord> themes;
    themes.reserve(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        ThemeRecord theme = themeFromRow(rows, i);
        if (!themes.contains(theme.tid)) // the first row of an ID, as a search by ID gives
            themes.insert(theme.tid, std::move(theme));
    }
    return themes;
}

bool insertTheme(Database& db, const ThemeRecord& t) {
    return db
        .exec(QStringLiteral("INSERT INTO ") + kThemes + QStringLiteral(" (") + kThemeColumns +
                  QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {t.tid, t.tname, t.tcre, t.tquestions, t.tvisits, t.tscore, t.tdate})
        .ok;
}

bool deleteThemeQuestions(Database& db, const QString& tid, QStringList& deletedIds) {
    deletedIds.clear();
    // deletedIds is cleared first, so it holds only the IDs this call deleted, one for each row
    // RETURNING reports.
    return db.forEachRow(QStringLiteral("DELETE FROM ") + kQuestions +
                             QStringLiteral(" WHERE qtid=? RETURNING qid"),
                         {tid}, [&](const QSqlQuery& row) { deletedIds << row.value(0).toString(); });
}

bool deleteThemeRow(Database& db, const QString& tid) {
    return db.exec(QStringLiteral("DELETE FROM ") + kThemes + QStringLiteral(" WHERE tid=?"), {tid}).ok;
}

bool updateThemeQuizResult(Database& db, const QString& tid, const QString& tdate, qint64 addVisits,
                           qint64 tscore) {
    // tvisits grows by addVisits inside SQL, while tdate and tscore are replaced.
    return db
        .exec(QStringLiteral("UPDATE ") + kThemes +
                  QStringLiteral(" SET tdate=?, tvisits=tvisits+?, tscore=? WHERE tid=?"),
              {tdate, addVisits, tscore, tid})
        .ok;
}

qint64 recountThemeQuestions(Database& db, const QString& tid) {
    // Works like recountThemes, for the questions of one theme.
    const DbResult counted = db.exec(
        QStringLiteral("SELECT COUNT(*) AS n FROM ") + kQuestions + QStringLiteral(" WHERE qtid=?"), {tid});
    if (!counted.ok)
        return -1;
    const qint64 n = counted.number(0, QStringLiteral("n"));
    if (!db.exec(QStringLiteral("UPDATE ") + kThemes + QStringLiteral(" SET tquestions=? WHERE tid=?"),
                 {n, tid})
             .ok)
        return -1;
    return n;
}

// ---- Questions -------------------------------------------------------------------------

std::optional<QuestionRecord> readQuestion(Database& db, const QString& qtid, const QString& qid, bool* ok) {
    return firstQuestion(db, kQuestionById, {qtid, qid}, ok);
}

bool forEachThemeQuestions(Database& db, const QStringList& qtids,
                           const std::function<bool(int, const QList<QuestionRecord>&)>& each,
                           const std::function<void()>& eachRow) {
    // One scan of the table and one sort, whatever the number of themes.
    const QString sql = kChosen + QStringLiteral("SELECT ") + kQuestionColumns +
                        QStringLiteral(", c.pos FROM ") + kQuestions +
                        QStringLiteral(" CROSS JOIN chosen c ON qtid = c.id ORDER BY c.pos, qquest, ") +
                        kQuestions + QStringLiteral(".rowid");
    int next = 0; // the next theme to hand
    bool going = true;
    QList<QuestionRecord> run;
    // Hands the themes before `end`: the run to its own theme, an empty list to those between.
    auto handUpTo = [&](int end, int runTheme) {
        for (; going && next < end; ++next)
            going = each(next, next == runTheme ? run : QList<QuestionRecord>());
    };
    int runTheme = -1;
    const bool read = db.forEachRow(sql, {jsonList(qtids)}, [&](const QSqlQuery& row) {
        if (eachRow)
            eachRow();
        const int theme = row.value(kQuestionColumnCount).toInt();
        // Rows of a theme already handed over, and every row after a stop, are passed over.
        if (!going || theme < next)
            return;
        if (theme != runTheme) {
            handUpTo(theme, runTheme);
            run.clear();
            runTheme = theme;
        }
        run << questionFromRow(row);
    });
    // When the query fails, the themes not yet handed over are never passed to each.
    if (read)
        handUpTo(int(qtids.size()), runTheme);
    return read;
}

bool insertQuestion(Database& db, const QuestionRecord& q) {
    return db.exec(kInsertQuestion, questionValues(q)).ok;
}

// The insert statement is built once and then run for every record.
QuestionInserter::QuestionInserter(Database& db) : statement_(db, kInsertQuestion) {}

bool QuestionInserter::insert(const QuestionRecord& q) {
    return statement_.run(questionValues(q)).ok;
}

bool deleteQuestion(Database& db, const QString& qtid, const QString& qid, bool* found) {
    const DbResult deleted = db.exec(
        QStringLiteral("DELETE FROM ") + kQuestions + QStringLiteral(" WHERE qtid=? AND qid=?"), {qtid, qid});
    // found says whether a row was deleted. The return value says only whether the statement ran.
    if (found)
        *found = deleted.ok && deleted.affected != 0;
    return deleted.ok;
}

QHash<QString, int> questionIdUses(Database& db, bool* ok) {
    QHash<QString, int> uses;
    // Counts each qid across all themes; a count above 1 means the ID appears in more than one
    // row.
    setOk(ok, db.forEachRow(QStringLiteral("SELECT qid FROM ") + kQuestions, {},
                            [&](const QSqlQuery& row) { ++uses[row.value(0).toString()]; }));
    return uses;
}

// ---- Quiz ------------------------------------------------------------------------------

namespace {

// What a question of the set is. Counters are read as the program reads them everywhere: the
// leading number of the stored text, 0 for none.
QString setPredicate(QuestionSet set) {
    switch (set) {
    case QuestionSet::Difficult:
        // Example: qright "2" and qwrong "3" is difficult, but "3" and "3" is not. ifnull turns a
        // NULL counter into 0.
        return QStringLiteral("ifnull(CAST(qwrong AS INTEGER), 0) > 0"
                              " AND ifnull(CAST(qright AS INTEGER), 0) < ifnull(CAST(qwrong AS INTEGER), 0)");
    case QuestionSet::Marked:
        return QStringLiteral("qmarked='*'");
    case QuestionSet::All:
        break;
    }
    // The "All" set gives "1", a condition every row meets.
    return QStringLiteral("1");
}

// The condition a question of the set meets, to follow a WHERE clause.
QString setCondition(QuestionSet set) {
    // "All" adds nothing, so the query keeps only its theme condition.
    return set == QuestionSet::All ? QString()
                                   : QStringLiteral(" AND (") + setPredicate(set) + QLatin1Char(')');
}

} // namespace

QList<PoolEntry> readQuestionPool(Database& db, const QString& qtid, QuestionSet set, bool* ok) {
    QList<PoolEntry> pool;
    // Each entry holds a question's rowid and its qid.
    setOk(ok, db.forEachRow(QStringLiteral("SELECT rowid, qid FROM ") + kQuestions +
                                QStringLiteral(" WHERE qtid=?") + setCondition(set),
                            {qtid}, [&](const QSqlQuery& row) {
                                pool.append({row.value(0).toLongLong(), row.value(1).toString()});
                            }));
    return pool;
}

bool hasQuestionIn(Database& db, const QString& qtid, QuestionSet set, bool* ok) {
    const DbResult rows =
        db.exec(QStringLiteral("SELECT 1 FROM ") + kQuestions + QStringLiteral(" WHERE qtid=?") +
                    setCondition(set) + QStringLiteral(" LIMIT 1"),
                {qtid});
    setOk(ok, rows.ok);
    return rows.ok && !rows.isEmpty();
}

QuestionSetCounts questionSetCounts(Database& db, const QString& qtid, bool* ok) {
    const auto count = [](QuestionSet set) {
        return QStringLiteral("count(CASE WHEN ") + setPredicate(set) + QStringLiteral(" THEN 1 END)");
    };
    const DbResult rows =
        db.exec(QStringLiteral("SELECT ") + count(QuestionSet::Difficult) + QStringLiteral(" AS d, ") +
                    count(QuestionSet::Marked) + QStringLiteral(" AS m FROM ") + kQuestions +
                    QStringLiteral(" WHERE qtid=?"),
                {qtid});
    // An aggregate query always returns one row, so no row is also treated as a failure.
    setOk(ok, rows.ok && !rows.isEmpty());
    if (!rows.ok || rows.isEmpty())
        return {};
    return {rows.number(0, "d"), rows.number(0, "m")};
}

QuestionSetCounts questionSetsAt(Database& db, qint64 rowid, const QString& qtid, const QString& qid,
                                 bool* ok) {
    const auto in = [](QuestionSet set) {
        return QStringLiteral("(") + setPredicate(set) + QLatin1Char(')');
    };
    const DbResult rows =
        db.exec(QStringLiteral("SELECT ") + in(QuestionSet::Difficult) + QStringLiteral(" AS d, ") +
                    in(QuestionSet::Marked) + QStringLiteral(" AS m FROM ") + kQuestions + kQuestionAt,
                {rowid, qtid, qid});
    setOk(ok, rows.ok);
    if (!rows.ok || rows.isEmpty())
        return {};
    return {rows.number(0, "d"), rows.number(0, "m")};
}

// rowid is updated to where the search by ID finds the question, and left as it was when nothing
// is found.
std::optional<QuestionRecord> readQuestionAt(Database& db, qint64& rowid, const QString& qtid,
                                             const QString& qid, bool* ok) {
    bool read = false;
    std::optional<QuestionRecord> at = firstQuestion(db, kQuestionAt, {rowid, qtid, qid}, &read);
    // A failed query or a row found at the old rowid ends here. Only a clean miss leads to the
    // search by ID.
    if (!read || at) {
        setOk(ok, read);
        return at;
    }
    // Not where it was: deleted, moved, or its row renumbered. One search settles which.
    return firstQuestion(db, kQuestionById, {qtid, qid}, ok, &rowid);
}

bool addToQuestionCountersAt(Database& db, qint64 rowid, const QString& qtid, const QString& qid,
                             qint64 asked, qint64 right, qint64 wrong, const QString& qdate, bool* found) {
    const QString head = QStringLiteral("UPDATE ") + kQuestions +
                         QStringLiteral(" SET qasked=MAX(0, qasked+?), qright=MAX(0, qright+?), "
                                        "qwrong=MAX(0, qwrong+?), qdate=?");
    // MAX(0, …) keeps each counter at 0 or above: a counter at 1 given -3 becomes 0. An update
    // that matches no row at the rowid is tried again by qtid and qid alone.
    DbResult written = db.exec(head + kQuestionAt, {asked, right, wrong, qdate, rowid, qtid, qid});
    if (written.ok && written.affected == 0)
        written = db.exec(head + kQuestionById, {asked, right, wrong, qdate, qtid, qid});
    if (found)
        *found = written.ok && written.affected != 0;
    return written.ok;
}

// ---- IDs ------------------------------------------------------------------------------

namespace {
QString idTable(IdKind kind) {
    // Any kind other than Theme uses the question table.
    return kind == IdKind::Theme ? kThemes : kQuestions;
}
QString idColumn(IdKind kind) {
    return kind == IdKind::Theme ? QStringLiteral("tid") : QStringLiteral("qid");
}
} // namespace

bool idInUse(Database& db, IdKind kind, const QString& id, bool* ok) {
    const DbResult rows =
        db.exec(QStringLiteral("SELECT ") + idColumn(kind) + QStringLiteral(" FROM ") + idTable(kind) +
                    QStringLiteral(" WHERE ") + idColumn(kind) + QStringLiteral("=? LIMIT 1"),
                {id});
    setOk(ok, rows.ok);
    return rows.ok && !rows.isEmpty();
}

QSet<QString> idsWithPrefix(Database& db, IdKind kind, const QString& prefix, bool* ok) {
    const QString column = idColumn(kind);
    // Compares the first prefix.size() characters of each ID: the prefix "Q1" matches "Q1" and
    // "Q12", but not "Q21".
    return idSet(db,
                 QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + idTable(kind) +
                     QStringLiteral(" WHERE substr(") + column + QStringLiteral(", 1, ?)=?"),
                 {prefix.size(), prefix}, ok);
}

} // namespace store
