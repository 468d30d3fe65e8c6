#include "report/logthread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <mysql.h>
#include <vector>

namespace {

constexpr unsigned int kTimeoutSeconds = 5;
// How long the owner waits for a busy thread when it goes; the quit has waited before.
constexpr int kStopWaitMsecs = 300;
const QByteArray kProgram = QByteArrayLiteral("Tavix");

// The outcome of one statement; with a fetched row, its first column as text.
struct StatementResult {
    bool ok = false;
    bool hasRow = false;
    QString value;
    unsigned int code = 0;
    QString message;
};

StatementResult failed(MYSQL_STMT* statement) {
    StatementResult result;
    result.code = mysql_stmt_errno(statement);
    result.message = QString::fromUtf8(mysql_stmt_error(statement));
    mysql_stmt_close(statement);
    return result;
}

// Runs one prepared statement with every value bound as text, never joined into it.
StatementResult runStatement(MYSQL* db, const char* sql, const QList<QByteArray>& values,
                             bool fetch = false) {
    MYSQL_STMT* statement = mysql_stmt_init(db);
    if (!statement)
        return {false, false, {}, mysql_errno(db), QString::fromUtf8(mysql_error(db))};
    if (mysql_stmt_prepare(statement, sql, qstrlen(sql)) != 0)
        return failed(statement);
    std::vector<MYSQL_BIND> binds(size_t(values.size()));
    std::vector<unsigned long> lengths(size_t(values.size()));
    for (size_t k = 0; k < binds.size(); ++k) {
        const QByteArray& value = values[qsizetype(k)];
        lengths[k] = static_cast<unsigned long>(value.size());
        binds[k] = MYSQL_BIND{};
        binds[k].buffer_type = MYSQL_TYPE_STRING;
        binds[k].buffer = const_cast<char*>(value.constData());
        binds[k].buffer_length = lengths[k];
        binds[k].length = &lengths[k];
    }
    if ((!binds.empty() && mysql_stmt_bind_param(statement, binds.data())) ||
        mysql_stmt_execute(statement) != 0)
        return failed(statement);
    StatementResult result;
    result.ok = true;
    if (fetch) {
        QByteArray buffer(256, '\0');
        unsigned long length = 0;
        my_bool isNull = 0;
        MYSQL_BIND column{};
        column.buffer_type = MYSQL_TYPE_STRING;
        column.buffer = buffer.data();
        column.buffer_length = static_cast<unsigned long>(buffer.size());
        column.length = &length;
        column.is_null = &isNull;
        if (mysql_stmt_bind_result(statement, &column) || mysql_stmt_store_result(statement))
            return failed(statement);
        const int fetched = mysql_stmt_fetch(statement);
        if (fetched == 1)
            return failed(statement);
        if (fetched == MYSQL_DATA_TRUNCATED) {
            buffer.resize(qsizetype(length));
            column.buffer = buffer.data();
            column.buffer_length = length;
            if (mysql_stmt_fetch_column(statement, &column, 0, 0))
                return failed(statement);
        }
        result.hasRow = fetched != MYSQL_NO_DATA;
        if (result.hasRow && !isNull)
            result.value = QString::fromUtf8(buffer.constData(), qsizetype(length));
        mysql_stmt_free_result(statement);
    }
    mysql_stmt_close(statement);
    return result;
}

void logProblem(const QString& what, unsigned int code = 0, const QString& message = QString()) {
    QString line = QStringLiteral("Usage report: ") + what;
    if (code != 0 || !message.isEmpty())
        line += QLatin1Char(' ') + QString::number(code) + QStringLiteral(" / ") + message;
    qWarning().noquote() << line;
}

} // namespace

// What the worker shares with the owner; it outlives both, so a left worker stays safe.
struct LogThread::Shared {
    mutable QMutex mutex;
    QWaitCondition idle;
    int pending = 0;
    bool detached = false; // the owner is gone: no status, no callback any more
    std::atomic<Tavix::LogStatus>* status = nullptr;
    QObject* gui = nullptr;
    QString version;

    Tavix::LogStatus readStatus() const {
        QMutexLocker lock(&mutex);
        return detached ? Tavix::LogStatus::Failed : status->load(std::memory_order_acquire);
    }
    void setStatus(Tavix::LogStatus value) {
        QMutexLocker lock(&mutex);
        if (!detached)
            status->store(value, std::memory_order_release);
    }
    // The version is stored before "Y": whoever sees "Y" finds it.
    void succeed(const QString& read) {
        QMutexLocker lock(&mutex);
        version = read;
        if (!detached)
            status->store(Tavix::LogStatus::OK, std::memory_order_release);
    }
    void stepDone(const std::function<void()>& then) {
        QMutexLocker lock(&mutex);
        --pending;
        if (!detached && then)
            QMetaObject::invokeMethod(gui, then, Qt::QueuedConnection);
        idle.wakeAll();
    }
};

struct LogThread::Worker {
    std::shared_ptr<Shared> shared;
    MYSQL* logDB = nullptr;

    ~Worker() { closeConnection(); }

    void step(Step which, const LogRequest& request) {
        switch (which) {
        case Step::Run:
            switch (shared->readStatus()) {
            case Tavix::LogStatus::NotRun:
                open(request);
                break;
            case Tavix::LogStatus::OK:
                close(request);
                break;
            case Tavix::LogStatus::Failed:
                break;
            }
            break;
        case Step::Open:
            open(request);
            break;
        case Step::Close:
            close(request);
            break;
        }
    }

    void open(const LogRequest& request) {
        shared->setStatus(Tavix::LogStatus::Failed);
        if (request.debug || request.settings.host.isEmpty())
            return;
        closeConnection(); // a new start step replaces the old connection
        if (!connect(request.settings))
            return;
        const StatementResult row =
            runStatement(logDB, "SELECT ProgVers FROM ProgTable WHERE ProgName = ?", {kProgram}, true);
        if (!row.ok)
            return giveUp(QStringLiteral("Error getting Pelmar program table record."), row);
        if (!row.hasRow)
            return giveUp(QStringLiteral("The Pelmar program table has no record for Tavix."), row);
        const StatementResult counted = runStatement(
            logDB, "UPDATE ProgTable SET ProgHits = ProgHits + 1 WHERE ProgName = ?", {kProgram});
        if (!counted.ok)
            return giveUp(QStringLiteral("Error updating Pelmar program table record."), counted);
        if (!commit(QStringLiteral("Error committing Pelmar program table record.")))
            return;
        shared->succeed(row.value);
    }

    void close(const LogRequest& request) {
        // A closed connection (the check was switched off before) writes nothing again.
        if (shared->readStatus() != Tavix::LogStatus::OK || request.debug || !logDB)
            return;
        const LogRecord& r = request.record;
        const StatementResult inserted =
            runStatement(logDB,
                         "INSERT INTO LogTable SET LogProg = ?, LogUser = ?, LogOS = ?, LogDateTime = ?, "
                         "LogAuth = ?, LogData = ?",
                         {r.prog.toUtf8(), r.user.toUtf8(), r.os.toUtf8(), r.dateTime.toUtf8(),
                          r.auth.toUtf8(), r.data.toUtf8()});
        if (!inserted.ok) {
            giveUp(QStringLiteral("Error inserting Pelmar log table record."), inserted);
            return;
        }
        if (commit(QStringLiteral("Error committing Pelmar log table record.")))
            closeConnection();
    }

    bool connect(const ReportSettings& settings) {
        logDB = mysql_init(nullptr);
        if (!logDB) {
            logProblem(QStringLiteral("Pelmar database open error: no memory for the connection."));
            return false;
        }
        const unsigned int timeout = kTimeoutSeconds;
        mysql_optionsv(logDB, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
        mysql_optionsv(logDB, MYSQL_OPT_READ_TIMEOUT, &timeout);
        mysql_optionsv(logDB, MYSQL_OPT_WRITE_TIMEOUT, &timeout);
        const unsigned int protocol = settings.socket.isEmpty() ? MYSQL_PROTOCOL_TCP : MYSQL_PROTOCOL_SOCKET;
        mysql_optionsv(logDB, MYSQL_OPT_PROTOCOL, &protocol);
        mysql_optionsv(logDB, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const QByteArray host = settings.host.toUtf8();
        const QByteArray user = settings.user().toUtf8();
        const QByteArray password = settings.password.toUtf8();
        const QByteArray database = settings.database().toUtf8();
        const QByteArray socket = settings.socket.toUtf8();
        if (!mysql_real_connect(logDB, host.constData(), user.constData(), password.constData(),
                                database.constData(), static_cast<unsigned int>(settings.port),
                                socket.isEmpty() ? nullptr : socket.constData(), 0)) {
            logProblem(QStringLiteral("Pelmar database open error."), mysql_errno(logDB),
                       QString::fromUtf8(mysql_error(logDB)));
            closeConnection();
            return false;
        }
        // The start step's two statements, and the record, are stored together or not at all.
        mysql_autocommit(logDB, 0);
        return true;
    }

    bool commit(const QString& what) {
        if (mysql_commit(logDB) == 0)
            return true;
        giveUp(what, {false, false, {}, mysql_errno(logDB), QString::fromUtf8(mysql_error(logDB))});
        return false;
    }

    // A failed step: logged, nothing of it stored, the connection closed, the status "X".
    void giveUp(const QString& what, const StatementResult& result) {
        logProblem(what, result.code, result.message);
        if (logDB)
            mysql_rollback(logDB);
        closeConnection();
        shared->setStatus(Tavix::LogStatus::Failed);
    }

    void closeConnection() {
        if (logDB)
            mysql_close(logDB);
        logDB = nullptr;
    }
};

LogThread::LogThread(std::atomic<Tavix::LogStatus>* status, QObject* gui)
    : shared_(std::make_shared<Shared>()), worker_(std::make_shared<Worker>()), thread_(new QThread),
      context_(new QObject) {
    // The client library is set up once, here on the GUI thread, before any thread uses it.
    static const bool libraryReady = mysql_library_init(0, nullptr, nullptr) == 0;
    if (!libraryReady)
        logProblem(QStringLiteral("the database client library cannot be set up."));
    shared_->status = status;
    shared_->gui = gui;
    worker_->shared = shared_;
    thread_->setObjectName(QStringLiteral("ThreadLog"));
    context_->moveToThread(thread_);
    thread_->start();
}

LogThread::~LogThread() {
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->detached = true;
    }
    thread_->quit();
    if (thread_->wait(kStopWaitMsecs)) {
        delete context_;
        delete thread_;
    }
    // Otherwise the thread is still blocked in the network; it and its worker are left to the
    // end of the process, and the detached worker reports to no one.
}

void LogThread::queue(Step step, const LogRequest& request, std::function<void()> then) {
    {
        QMutexLocker lock(&shared_->mutex);
        ++shared_->pending;
    }
    std::shared_ptr<Worker> worker = worker_;
    QMetaObject::invokeMethod(
        context_,
        [worker, step, request, then = std::move(then)] {
            worker->step(step, request);
            worker->shared->stepDone(then);
        },
        Qt::QueuedConnection);
}

bool LogThread::waitIdle(int msecs) {
    QDeadlineTimer deadline(msecs);
    QMutexLocker lock(&shared_->mutex);
    while (shared_->pending > 0)
        if (!shared_->idle.wait(&shared_->mutex, deadline))
            break;
    return shared_->pending == 0;
}

QString LogThread::version() const {
    QMutexLocker lock(&shared_->mutex);
    return shared_->version;
}
