#pragma once
// The program's one connection to its local SQLite file. Every value goes in as a bound
// value; every column comes back as text, as the stored conventions expect.

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QSqlQuery;

// The leading decimal number of a text (an optional sign, then digits), else 0.
qint64 parseCount(const QString& text);

// What a failed statement says about the file: another program holds its lock (it may pass),
// the file cannot be written at all (read-only, a full disk), or some other fault.
enum class DbFailure { None, Busy, NotWritable, Other };

// A statement's failure as the step that met it hands it on to be told: what it says of the
// file, and the database's own code and words. A step takes it right where its own call failed
// (Database::lastError, a Transaction's rollback) and keeps it as a value, so that what it tells
// is never a failure some other statement left behind.
struct DbError {
    DbFailure failure = DbFailure::None;
    QString code;    // the database's own result code
    QString message; // the driver's text
    QString detail;  // the database's own words, for a notice
    bool failed() const { return failure != DbFailure::None; }
    bool busy() const { return failure == DbFailure::Busy; }
};

// Rows of one statement, every column as text.
struct DbResult {
    bool ok = false;
    QString code;    // the driver's native error code, empty on success
    QString message; // the driver's error text, empty on success
    QStringList columns;
    QList<QStringList> rows;
    qint64 affected = -1; // rows a changing statement touched; -1 when not known

    int count() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // The text of a named column of a row; empty for a missing row or column.
    QString text(int row, const QString& column) const;
    // The column parsed as a count (leading number, else 0).
    qint64 number(int row, const QString& column) const { return parseCount(text(row, column)); }
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (and, for a missing file, creates) the SQLite file at path.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return path_; }

    // Runs one statement with positional (?) bound values.
    DbResult exec(const QString& sql, const QVariantList& binds = {});
    // Runs one query and hands each result row to `row` as it is read, without collecting
    // the rows; false (with lastMessage) on failure.
    bool forEachRow(const QString& sql, const QVariantList& binds,
                    const std::function<void(const QSqlQuery&)>& row);
    // Inserts one row: column names with their values.
    DbResult insert(const QString& table, const QList<QPair<QString, QVariant>>& record);

    // Transactions nest: inside an open one, begin() sets a savepoint that commit() releases
    // and rollback() undoes, so a step's own transaction can run inside a larger one. A
    // transaction is for changes: the outermost begin() waits for the write lock (as long as
    // any statement waits for another program's lock) and holds it to the end.
    bool begin();
    bool commit();
    bool rollback();
    int transactionDepth() const { return depth_; }
    // A query whose rows are being handed out (forEachRow) holds the file's read lock meanwhile:
    // another program's change cannot be committed until it ends.
    bool reading() const { return reading_ > 0; }

    // The failure of the latest statement (none after one that succeeded; a rollback keeps the
    // failure that made it necessary). Taken by a step right after its own call failed.
    DbError lastError() const;

    // Test seam: runs before each statement of this connection (a query, and a transaction's
    // begin, savepoint, release and commit), so that a test can let another program take a lock
    // at one precise moment. Statements the hook runs itself do not call it again.
    std::function<void()> beforeStatement;

private:
    // Calls beforeStatement, once per statement.
    void aboutToRun();
    bool inHook_ = false;
    friend class Statement;
    void remember(const class QSqlError& error);
    static DbFailure failureOf(const QString& code, const QString& message);
    void forgetFailure();
    void failNotOpen(); // a call made while no file is open
    // Fills result from a query that has run: its rows, or its error.
    void collect(QSqlQuery& query, DbResult& result);

    QString connection_;
    QString path_;
    QString lastCode_;
    QString lastMessage_;
    QString lastDetail_;
    int depth_ = 0;
    int reading_ = 0;
};

// One statement prepared once and run many times with new bound values, for a loop that
// writes many rows. It must not outlive the database's connection.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return prepared_; }
    // Binds the values in order and runs the statement.
    DbResult run(const QVariantList& binds);

private:
    Database& db_;
    std::unique_ptr<QSqlQuery> query_;
    bool prepared_ = false;
};

// Runs a group of statements as one transaction: rolled back unless commit() is called.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db), active_(db.begin()) {}
    ~Transaction() {
        if (active_)
            db_.rollback();
    }
    bool started() const { return active_; }
    // Undoes now what was done since the start (the destructor would do it at the end), and
    // hands on the failure that made it necessary, for the step to tell once nothing is open.
    DbError rollback() {
        const DbError failed = db_.lastError();
        if (active_) {
            active_ = false;
            db_.rollback();
        }
        return failed;
    }
    bool commit() {
        if (!active_)
            return false;
        active_ = false;
        if (db_.commit())
            return true;
        db_.rollback(); // a commit that failed leaves nothing half stored
        return false;
    }

private:
    Database& db_;
    bool active_;
};
