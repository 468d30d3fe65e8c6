#include "store/database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

qint64 parseCount(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        any = true;
        if (value < (Q_INT64_C(1) << 58))
            value = value * 10 + (t[i].unicode() - '0');
    }
    if (!any)
        return 0;
    return negative ? -value : value;
}

QString DbResult::text(int row, const QString& column) const {
    if (row < 0 || row >= rows.size())
        return {};
    const int c = int(columns.indexOf(column));
    if (c < 0 || c >= rows[row].size())
        return {};
    return rows[row][c];
}

namespace {
QAtomicInt connectionCounter;
// How long a statement waits for another program's lock before it fails: a short lock passes
// unnoticed, a long one never holds the window for more than this.
constexpr int kBusyTimeoutMsecs = 3000;

DbResult notOpen() {
    DbResult result;
    result.message = QStringLiteral("database not open");
    return result;
}
} // namespace

Database::Database() : connection_(QStringLiteral("tavix-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

Database::~Database() {
    close();
}

void Database::forgetFailure() {
    lastCode_.clear();
    lastMessage_.clear();
    lastDetail_.clear();
}

void Database::failNotOpen() {
    forgetFailure();
    lastMessage_ = notOpen().message;
}

void Database::remember(const QSqlError& error) {
    lastCode_ = error.nativeErrorCode();
    lastMessage_ = error.text();
    lastDetail_ = error.databaseText();
}

bool Database::open(const QString& path) {
    close();
    path_ = path;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMsecs));
    if (!db.open()) {
        remember(db.lastError());
        return false;
    }
    forgetFailure();
    return true;
}

void Database::close() {
    depth_ = 0;
    if (!QSqlDatabase::contains(connection_))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

DbError Database::lastError() const {
    return {failureOf(lastCode_, lastMessage_), lastCode_, lastMessage_,
            lastDetail_.isEmpty() ? lastMessage_ : lastDetail_};
}

DbFailure Database::failureOf(const QString& code, const QString& message) {
    if (code.isEmpty())
        return message.isEmpty() ? DbFailure::None : DbFailure::Other;
    // SQLite's primary result code is the low byte of an extended one.
    switch (code.toInt() & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return DbFailure::Busy;
    case 8:  // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
        return DbFailure::NotWritable;
    default:
        return DbFailure::Other;
    }
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(connection_) && QSqlDatabase::database(connection_, false).isOpen();
}

namespace {
// A text value is stored as text: a null QString would bind SQL NULL, which the stored
// conventions never hold (an empty text is '').
QVariant bound(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QString && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}
} // namespace

void Database::collect(QSqlQuery& query, DbResult& result) {
    if (query.isSelect()) {
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            result.columns << record.fieldName(c);
        while (query.next()) {
            QStringList row;
            row.reserve(record.count());
            for (int c = 0; c < record.count(); ++c)
                row << query.value(c).toString();
            result.rows << row;
        }
        if (query.lastError().isValid()) {
            remember(query.lastError());
            result.code = lastCode_;
            result.message = lastMessage_;
            return;
        }
    } else {
        result.affected = query.numRowsAffected();
    }
    result.ok = true;
    forgetFailure();
}

void Database::aboutToRun() {
    if (!beforeStatement || inHook_)
        return;
    inHook_ = true;
    beforeStatement();
    inHook_ = false;
}

DbResult Database::exec(const QString& sql, const QVariantList& binds) {
    aboutToRun();
    if (!isOpen()) {
        DbResult result = notOpen();
        failNotOpen();
        return result;
    }
    DbResult result;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        remember(query.lastError());
        result.code = lastCode_;
        result.message = lastMessage_;
        return result;
    }
    for (const QVariant& value : binds)
        query.addBindValue(bound(value));
    if (!query.exec()) {
        remember(query.lastError());
        result.code = lastCode_;
        result.message = lastMessage_;
        return result;
    }
    collect(query, result);
    return result;
}

bool Database::forEachRow(const QString& sql, const QVariantList& binds,
                          const std::function<void(const QSqlQuery&)>& row) {
    aboutToRun();
    if (!isOpen()) {
        failNotOpen();
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    query.setForwardOnly(true);
    ++reading_;
    const auto done = qScopeGuard([this] { --reading_; });
    bool ok = query.prepare(sql);
    for (int i = 0; ok && i < binds.size(); ++i)
        query.bindValue(i, bound(binds.at(i)));
    ok = ok && query.exec();
    while (ok && query.next())
        row(query);
    if (!ok || query.lastError().isValid()) {
        remember(query.lastError());
        return false;
    }
    forgetFailure();
    return true;
}

Statement::Statement(Database& db, const QString& sql) : db_(db) {
    if (!db.isOpen()) {
        db.failNotOpen();
        return;
    }
    query_ = std::make_unique<QSqlQuery>(QSqlDatabase::database(db.connection_, false));
    query_->setForwardOnly(true);
    prepared_ = query_->prepare(sql);
    if (!prepared_)
        db.remember(query_->lastError());
}

Statement::~Statement() = default;

DbResult Statement::run(const QVariantList& binds) {
    db_.aboutToRun();
    if (!prepared_) {
        DbResult result;
        result.message = QStringLiteral("statement not prepared");
        return result;
    }
    DbResult result;
    for (int i = 0; i < binds.size(); ++i)
        query_->bindValue(i, bound(binds.at(i)));
    if (!query_->exec()) {
        db_.remember(query_->lastError());
        result.code = db_.lastCode_;
        result.message = db_.lastMessage_;
        return result;
    }
    db_.collect(*query_, result);
    return result;
}

DbResult Database::insert(const QString& table, const QList<QPair<QString, QVariant>>& record) {
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto& [name, value] : record) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    // The table and column names are the program's own constants, never outside text.
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
}

bool Database::begin() {
    if (!isOpen())
        return false;
    if (depth_ > 0) {
        if (!exec(QStringLiteral("SAVEPOINT step%1").arg(depth_)).ok)
            return false;
        ++depth_;
        return true;
    }
    // A changing transaction takes the write lock at its start. A deferred one would take it at
    // its first write after reading, and SQLite refuses that upgrade at once, without waiting for
    // another program's lock to pass (waiting could deadlock the two).
    if (!exec(QStringLiteral("BEGIN IMMEDIATE")).ok)
        return false;
    depth_ = 1;
    return true;
}

bool Database::commit() {
    if (depth_ > 1) {
        if (!exec(QStringLiteral("RELEASE step%1").arg(depth_ - 1)).ok)
            return false;
        --depth_;
        return true;
    }
    // Run as a statement of its own, so that a commit kept waiting by another program's lock
    // is told as one (the driver's own commit drops SQLite's code).
    if (!exec(QStringLiteral("COMMIT")).ok)
        return false;
    depth_ = 0;
    return true;
}

bool Database::rollback() {
    // Undoing keeps the failure that made it necessary, for the caller to tell.
    const QString code = lastCode_, message = lastMessage_, detail = lastDetail_;
    bool undone = false;
    if (depth_ > 1) {
        const QString name = QStringLiteral("step%1").arg(depth_ - 1);
        --depth_;
        undone = exec(QStringLiteral("ROLLBACK TO ") + name).ok && exec(QStringLiteral("RELEASE ") + name).ok;
    } else {
        depth_ = 0;
        undone = exec(QStringLiteral("ROLLBACK")).ok;
    }
    // (A failure that made SQLite end the transaction itself leaves nothing to roll back.)
    if (undone || !code.isEmpty() || !message.isEmpty()) {
        lastCode_ = code;
        lastMessage_ = message;
        lastDetail_ = detail;
    }
    return undone;
}
