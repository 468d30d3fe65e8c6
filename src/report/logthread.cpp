#include "report/logthread.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <algorithm>
#include <cerrno>
#include <errmsg.h>
#include <limits>
#include <mysql.h>
#include <poll.h>
#include <vector>

namespace {

// The client library's own time-out for connecting and for each read and write.
constexpr unsigned int kTimeoutSeconds = 5;
// Each step, its connection included, ends within this time whatever the server does (a
// server that trickles its answer never trips the library's time-out for one read).
constexpr qint64 kStepMsecs = 5000;
// How often a wait for the server looks whether the quit has cut the step short.
constexpr int kPollSliceMsecs = 50;
// How long the owner waits for a busy thread when it goes; the quit has waited before.
constexpr int kStopWaitMsecs = 300;
const QByteArray kProgram = QByteArrayLiteral("Tavix");
// The only ways of logging in the report accepts: they prove the password without handing it
// to whoever answers at the host and port, for the connection has no TLS. The native scramble
// and ed25519's signature qualify (the latter's plugin ships with the client library); clear
// text (mysql_clear_password, dialog) does not, nor do sha256_password and
// caching_sha2_password, which without TLS encrypt the password with a key that very server
// sends (over a socket they send it plainly). The library accepts a plugin whose name occurs
// anywhere in this text: no part of it names one that shows the password.
const char* const kAllowedAuthPlugins = "mysql_native_password,client_ed25519";
constexpr qint64 kNoCutOff = std::numeric_limits<qint64>::max();

// The time a step has left: its own deadline, or the quit's cut-off when that comes first.
class Budget {
public:
    explicit Budget(const std::atomic<qint64>& cutOff) : step_(kStepMsecs), cutOff_(cutOff) {}
    qint64 remaining() const {
        qint64 left = step_.remainingTime();
        const qint64 cut = cutOff_.load(std::memory_order_acquire);
        if (cut != kNoCutOff) {
            QDeadlineTimer quit;
            quit.setDeadline(cut);
            left = std::min(left, quit.remainingTime());
        }
        return std::max<qint64>(0, left);
    }

private:
    QDeadlineTimer step_;
    const std::atomic<qint64>& cutOff_;
};

// Waits for what a non-blocking call of the client library asks for (socket events, its own
// time-out) and says what happened. Once the budget is spent it answers with a time-out,
// which makes the call give up at once.
int awaitEvents(MYSQL* db, int wanted, const Budget& budget) {
    QDeadlineTimer library(QDeadlineTimer::Forever);
    if (wanted & MYSQL_WAIT_TIMEOUT)
        library.setRemainingTime(qint64(mysql_get_timeout_value_ms(db)));
    const int ioWanted = wanted & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT);
    pollfd watched{};
    watched.fd = int(mysql_get_socket(db));
    watched.events =
        short(((wanted & MYSQL_WAIT_READ) ? POLLIN : 0) | ((wanted & MYSQL_WAIT_WRITE) ? POLLOUT : 0) |
              ((wanted & MYSQL_WAIT_EXCEPT) ? POLLPRI : 0));
    for (;;) {
        const qint64 left = budget.remaining();
        if (left == 0 || library.hasExpired())
            return MYSQL_WAIT_TIMEOUT;
        qint64 slice = std::min<qint64>(left, kPollSliceMsecs);
        if (!library.isForever())
            slice = std::min(slice, library.remainingTime());
        const int ready = ::poll(&watched, 1, int(slice));
        if (ready < 0 && errno != EINTR)
            return MYSQL_WAIT_TIMEOUT;
        if (ready <= 0)
            continue;
        // A closed or failed socket wakes the call for what it waits on; it then sees the error.
        if (watched.revents & (POLLERR | POLLHUP | POLLNVAL))
            return ioWanted;
        return ((watched.revents & POLLIN) ? MYSQL_WAIT_READ : 0) |
               ((watched.revents & POLLOUT) ? MYSQL_WAIT_WRITE : 0) |
               ((watched.revents & POLLPRI) ? MYSQL_WAIT_EXCEPT : 0);
    }
}

// Runs one non-blocking call to its end within the budget: start() begins it and gives what it
// waits for, next(events) goes on with what happened.
template <typename Start, typename Next>
void finish(MYSQL* db, const Budget& budget, Start start, Next next) {
    for (int wanted = start(); wanted != 0;)
        wanted = next(awaitEvents(db, wanted, budget));
}

// The outcome of one statement; with a fetched row, its first column as text.
struct StatementResult {
    bool ok = false;
    bool hasRow = false;
    QString value;
    unsigned int code = 0;
    QString message;
};

void closeStatement(MYSQL* db, MYSQL_STMT* statement, const Budget& budget) {
    my_bool closed = 0;
    finish(
        db, budget, [&] { return mysql_stmt_close_start(&closed, statement); },
        [&](int events) { return mysql_stmt_close_cont(&closed, statement, events); });
}

StatementResult failed(MYSQL* db, MYSQL_STMT* statement, const Budget& budget) {
    StatementResult result;
    result.code = mysql_stmt_errno(statement);
    result.message = QString::fromUtf8(mysql_stmt_error(statement));
    closeStatement(db, statement, budget);
    return result;
}

// Runs one prepared statement with every value bound as text, never joined into it.
StatementResult runStatement(MYSQL* db, const Budget& budget, const char* sql,
                             const QList<QByteArray>& values, bool fetch = false) {
    MYSQL_STMT* statement = mysql_stmt_init(db);
    if (!statement)
        return {false, false, {}, mysql_errno(db), QString::fromUtf8(mysql_error(db))};
    int outcome = 0;
    finish(
        db, budget, [&] { return mysql_stmt_prepare_start(&outcome, statement, sql, qstrlen(sql)); },
        [&](int events) { return mysql_stmt_prepare_cont(&outcome, statement, events); });
    if (outcome != 0)
        return failed(db, statement, budget);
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
    if (!binds.empty() && mysql_stmt_bind_param(statement, binds.data()))
        return failed(db, statement, budget);
    finish(
        db, budget, [&] { return mysql_stmt_execute_start(&outcome, statement); },
        [&](int events) { return mysql_stmt_execute_cont(&outcome, statement, events); });
    if (outcome != 0)
        return failed(db, statement, budget);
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
        if (mysql_stmt_bind_result(statement, &column))
            return failed(db, statement, budget);
        finish(
            db, budget, [&] { return mysql_stmt_store_result_start(&outcome, statement); },
            [&](int events) { return mysql_stmt_store_result_cont(&outcome, statement, events); });
        if (outcome != 0)
            return failed(db, statement, budget);
        // The rows are stored: fetching them reads no more from the server.
        const int fetched = mysql_stmt_fetch(statement);
        if (fetched == 1)
            return failed(db, statement, budget);
        if (fetched == MYSQL_DATA_TRUNCATED) {
            buffer.resize(qsizetype(length));
            column.buffer = buffer.data();
            column.buffer_length = length;
            if (mysql_stmt_fetch_column(statement, &column, 0, 0))
                return failed(db, statement, budget);
        }
        result.hasRow = fetched != MYSQL_NO_DATA;
        if (result.hasRow && !isNull)
            result.value = QString::fromUtf8(buffer.constData(), qsizetype(length));
        my_bool freed = 0;
        finish(
            db, budget, [&] { return mysql_stmt_free_result_start(&freed, statement); },
            [&](int events) { return mysql_stmt_free_result_cont(&freed, statement, events); });
    }
    closeStatement(db, statement, budget);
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
    // The monotonic time (ms) by which every step must end; set by the quit.
    std::atomic<qint64> cutOff{kNoCutOff};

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

    ~Worker() {
        // Whatever is left goes at once: nobody waits for this any more.
        const std::atomic<qint64> now{0};
        closeConnection(Budget(now));
    }

    void step(Step which, const LogRequest& request) {
        const Budget budget(shared->cutOff);
        switch (which) {
        case Step::Run:
            switch (shared->readStatus()) {
            case Tavix::LogStatus::NotRun:
                open(request, budget);
                break;
            case Tavix::LogStatus::OK:
                close(request, budget);
                break;
            case Tavix::LogStatus::Failed:
                break;
            }
            break;
        case Step::Open:
            open(request, budget);
            break;
        case Step::Close:
            close(request, budget);
            break;
        }
    }

    void open(const LogRequest& request, const Budget& budget) {
        shared->setStatus(Tavix::LogStatus::Failed);
        if (request.debug || request.settings.host.isEmpty())
            return;
        closeConnection(budget); // a new start step replaces the old connection
        if (!connect(request.settings, budget))
            return;
        const StatementResult row = runStatement(
            logDB, budget, "SELECT ProgVers FROM ProgTable WHERE ProgName = ?", {kProgram}, true);
        if (!row.ok)
            return giveUp(QStringLiteral("Error getting Pelmar program table record."), row, budget);
        if (!row.hasRow)
            return giveUp(QStringLiteral("The Pelmar program table has no record for Tavix."), row, budget);
        const StatementResult counted = runStatement(
            logDB, budget, "UPDATE ProgTable SET ProgHits = ProgHits + 1 WHERE ProgName = ?", {kProgram});
        if (!counted.ok)
            return giveUp(QStringLiteral("Error updating Pelmar program table record."), counted, budget);
        if (!commit(QStringLiteral("Error committing Pelmar program table record."), budget))
            return;
        shared->succeed(row.value);
    }

    void close(const LogRequest& request, const Budget& budget) {
        // A closed connection (the check was switched off before) writes nothing again.
        if (shared->readStatus() != Tavix::LogStatus::OK || request.debug || !logDB)
            return;
        const LogRecord& r = request.record;
        const StatementResult inserted =
            runStatement(logDB, budget,
                         "INSERT INTO LogTable SET LogProg = ?, LogUser = ?, LogOS = ?, LogDateTime = ?, "
                         "LogAuth = ?, LogData = ?",
                         {r.prog.toUtf8(), r.user.toUtf8(), r.os.toUtf8(), r.dateTime.toUtf8(),
                          r.auth.toUtf8(), r.data.toUtf8()});
        if (!inserted.ok) {
            giveUp(QStringLiteral("Error inserting Pelmar log table record."), inserted, budget);
            return;
        }
        if (commit(QStringLiteral("Error committing Pelmar log table record."), budget))
            closeConnection(budget);
    }

    bool connect(const ReportSettings& settings, const Budget& budget) {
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
        // A server asking for any other plugin gets no password: the connection fails.
        if (mysql_optionsv(logDB, MARIADB_OPT_RESTRICTED_AUTH, kAllowedAuthPlugins) != 0) {
            logProblem(QStringLiteral(
                "Pelmar database open error: the client library cannot keep the password from clear text."));
            closeConnection(budget);
            return false;
        }
        // Every call below waits on the socket here, so that no step outlasts its budget.
        mysql_optionsv(logDB, MYSQL_OPT_NONBLOCK, 0);
        const QByteArray host = settings.host.toUtf8();
        const QByteArray user = settings.user().toUtf8();
        const QByteArray password = settings.password.toUtf8();
        const QByteArray database = settings.database().toUtf8();
        const QByteArray socket = settings.socket.toUtf8();
        MYSQL* connected = nullptr;
        finish(
            logDB, budget,
            [&] {
                return mysql_real_connect_start(&connected, logDB, host.constData(), user.constData(),
                                                password.constData(), database.constData(),
                                                static_cast<unsigned int>(settings.port),
                                                socket.isEmpty() ? nullptr : socket.constData(), 0);
            },
            [&](int events) { return mysql_real_connect_cont(&connected, logDB, events); });
        if (!connected) {
            const unsigned int code = mysql_errno(logDB);
            // For a refused plugin the library's own words quote its buffer, not the plugin's name.
            const QString message =
                code == CR_PLUGIN_NOT_ALLOWED
                    ? QStringLiteral("the server asks for a login that could give the password away")
                    : QString::fromUtf8(mysql_error(logDB));
            logProblem(QStringLiteral("Pelmar database open error."), code, message);
            closeConnection(budget);
            return false;
        }
        // The start step's two statements, and the record, are stored together or not at all.
        my_bool failed = 0;
        finish(
            logDB, budget, [&] { return mysql_autocommit_start(&failed, logDB, 0); },
            [&](int events) { return mysql_autocommit_cont(&failed, logDB, events); });
        return succeeded(!failed, QStringLiteral("Error switching off autocommit on the Pelmar database."),
                         budget);
    }

    bool commit(const QString& what, const Budget& budget) {
        my_bool failed = 0;
        finish(
            logDB, budget, [&] { return mysql_commit_start(&failed, logDB); },
            [&](int events) { return mysql_commit_cont(&failed, logDB, events); });
        return succeeded(!failed, what, budget);
    }

    // A call on the connection itself: when it failed, the step gives up with the connection's error.
    bool succeeded(bool ok, const QString& what, const Budget& budget) {
        if (!ok)
            giveUp(what, {false, false, {}, mysql_errno(logDB), QString::fromUtf8(mysql_error(logDB))},
                   budget);
        return ok;
    }

    // A failed step: logged, nothing of it stored, the connection closed, the status "X".
    void giveUp(const QString& what, const StatementResult& result, const Budget& budget) {
        logProblem(what, result.code, result.message);
        if (logDB) {
            my_bool failed = 0;
            finish(
                logDB, budget, [&] { return mysql_rollback_start(&failed, logDB); },
                [&](int events) { return mysql_rollback_cont(&failed, logDB, events); });
        }
        closeConnection(budget);
        shared->setStatus(Tavix::LogStatus::Failed);
    }

    void closeConnection(const Budget& budget) {
        if (!logDB)
            return;
        MYSQL* closing = logDB;
        logDB = nullptr;
        finish(
            closing, budget, [&] { return mysql_close_start(closing); },
            [&](int events) { return mysql_close_cont(closing, events); });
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

void LogThread::cutOff(int msecs) {
    const qint64 at = QDeadlineTimer(msecs).deadline();
    qint64 before = shared_->cutOff.load(std::memory_order_acquire);
    while (at < before && !shared_->cutOff.compare_exchange_weak(before, at, std::memory_order_acq_rel)) {
    }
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
