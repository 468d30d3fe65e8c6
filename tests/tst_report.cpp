// The usage report against a private MariaDB server (started by the test fixture), its failure
// paths, its settings, and the version check.
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <csignal>
#include <future>
#include <mysql.h>
#include <optional>

#include "report/logthread.h"
#include "report/osversion.h"
#include "report/reportsettings.h"
#include "report/versioncheck.h"
#include "ui/main/windowmain.h"

using Status = Tavix::LogStatus;
Q_DECLARE_METATYPE(Tavix::LogStatus)
Q_DECLARE_METATYPE(report::TickAction)

namespace {

// The private server, as the fixture wrote it down.
struct TestServer {
    QString socket;
    int port = 0;
    QString password;
    bool known = false;
};

TestServer readServerState() {
    TestServer server;
    QFile file(qEnvironmentVariable("TAVIX_TEST_MARIADB"));
    if (!file.open(QIODevice::ReadOnly))
        return server;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype equals = line.indexOf(u'=');
        QString value = line.mid(equals + 1);
        value.remove(u'\'');
        if (line.startsWith("SOCKET="))
            server.socket = value;
        else if (line.startsWith("PORT="))
            server.port = value.toInt();
        else if (line.startsWith("PASSWORD="))
            server.password = value;
    }
    server.known = !server.socket.isEmpty() && server.port > 0 && !server.password.isEmpty();
    return server;
}

// The server's root account over the socket: sets the tables up and reads them back.
class Admin {
public:
    ~Admin() { disconnect(); }
    bool connect(const QString& socket) {
        disconnect();
        db_ = mysql_init(nullptr);
        return mysql_real_connect(db_, "localhost", "root", "", "localhos_pelmardb", 0,
                                  socket.toUtf8().constData(), 0) != nullptr;
    }
    void disconnect() {
        if (db_)
            mysql_close(db_);
        db_ = nullptr;
    }
    bool exec(const QString& sql) { return db_ && mysql_query(db_, sql.toUtf8().constData()) == 0; }
    QList<QStringList> rows(const QString& sql) {
        QList<QStringList> rows;
        if (!exec(sql))
            return {{QStringLiteral("<error: %1>").arg(QString::fromUtf8(mysql_error(db_)))}};
        MYSQL_RES* result = mysql_store_result(db_);
        while (MYSQL_ROW row = mysql_fetch_row(result)) {
            QStringList cells;
            for (unsigned k = 0; k < mysql_num_fields(result); ++k)
                cells << (row[k] ? QString::fromUtf8(row[k]) : QStringLiteral("<null>"));
            rows << cells;
        }
        mysql_free_result(result);
        return rows;
    }
    QString value(const QString& sql) { return rows(sql).value(0).value(0); }

private:
    MYSQL* db_ = nullptr;
};

// How many bytes this thread's reads have taken so far, from any file (the kernel's count).
qint64 bytesReadByThisThread() {
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Lines the program logged (from any thread).
QMutex logMutex;
QStringList logged;
void recordLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    QMutexLocker lock(&logMutex);
    logged << text;
}
QStringList loggedLines() {
    QMutexLocker lock(&logMutex);
    return logged;
}

void setReportEnvironment(const QString& host, const QString& socket, int port, const QString& password) {
    qputenv("TAVIX_REPORT_HOST", host.toUtf8());
    qputenv("TAVIX_REPORT_SOCKET", socket.toUtf8());
    qputenv("TAVIX_REPORT_PORT", QByteArray::number(port));
    qputenv("TAVIX_REPORT_PASSWORD", password.toUtf8());
}

// The quit gives the report 2 s and waits 0.2 s more for the step to close; a step the quit did
// not cut off would run to its own 5 s.
constexpr qint64 quitCutOffMsecs = 2200;
// What a busy machine adds around that cut-off: the rest of the quit, a real program's end.
constexpr qint64 busyMarginMsecs = 1500;

// A loopback port on which nothing listens.
int closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// A loopback server that takes every connection and sends it the start of a greeting one byte
// at a time, never finishing it: each byte comes well within the client's read time-out.
class TricklingServer : public QObject {
public:
    explicit TricklingServer(int intervalMsecs) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection())
                clients_ << client;
        });
        connect(&timer_, &QTimer::timeout, this, [this] {
            // A packet header that announces a greeting of 74 bytes, then the greeting's bytes.
            static const QByteArray greeting = QByteArray("\x4a\0\0\0\x0a", 5) + QByteArray(200, 'x');
            for (QTcpSocket* client : std::as_const(clients_))
                client->write(greeting.mid(sent_ % greeting.size(), 1));
            ++sent_;
        });
        timer_.start(intervalMsecs);
    }
    int port() const { return server_.serverPort(); }
    int connections() const { return int(clients_.size()); }

private:
    QTcpServer server_;
    QList<QTcpSocket*> clients_;
    QTimer timer_;
    int sent_ = 0;
};

// A loopback relay to the test server that answers the client's switch of autocommit with an
// error of its own instead of passing it on (the server's session keeps autocommit on); every
// other packet goes through as it is.
class AutocommitRefuser : public QObject {
public:
    explicit AutocommitRefuser(int serverPort) {
        listener_.listen(QHostAddress::LocalHost);
        connect(&listener_, &QTcpServer::newConnection, this, [this, serverPort] {
            while (QTcpSocket* client = listener_.nextPendingConnection()) {
                auto* server = new QTcpSocket(client);
                auto* pending = new QByteArray;
                connect(client, &QObject::destroyed, [pending] { delete pending; });
                connect(server, &QTcpSocket::readyRead, client,
                        [client, server] { client->write(server->readAll()); });
                connect(client, &QTcpSocket::readyRead, server, [this, client, server, pending] {
                    *pending += client->readAll();
                    relay(*pending, client, server);
                });
                connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
                server->connectToHost(QHostAddress::LocalHost, quint16(serverPort));
            }
        });
    }
    int port() const { return listener_.serverPort(); }

private:
    // Whole packets only: a three-byte length, a sequence number, the payload.
    void relay(QByteArray& pending, QTcpSocket* client, QTcpSocket* server) {
        while (pending.size() >= 4) {
            const qsizetype length = quint8(pending[0]) | quint8(pending[1]) << 8 | quint8(pending[2]) << 16;
            if (pending.size() < 4 + length)
                return;
            const QByteArray packet = pending.left(4 + length);
            pending.remove(0, 4 + length);
            if (packet.mid(4) != QByteArray("\x03SET autocommit=0")) {
                server->write(packet);
                continue;
            }
            const QByteArray error = QByteArray("\xff\xc3\x04#42000", 9) + "refused by the relay";
            client->write(QByteArray(1, char(error.size())) + QByteArray(2, '\0') + char(packet[3] + 1) +
                          error);
        }
    }

    QTcpServer listener_;
};

// One packet of the client protocol: a three-byte length, a sequence number, the payload.
QByteArray packet(int sequence, const QByteArray& payload) {
    const qsizetype length = payload.size();
    QByteArray head(4, '\0');
    head[0] = char(length & 0xff);
    head[1] = char(length >> 8 & 0xff);
    head[2] = char(length >> 16 & 0xff);
    head[3] = char(sequence);
    return head + payload;
}

// What the client sends until one whole packet has come, it closed the connection, or the
// deadline passed.
QByteArray readPacket(QTcpSocket& client, const QDeadlineTimer& deadline) {
    QByteArray got;
    for (;;) {
        got += client.readAll();
        const qsizetype length =
            got.size() < 4 ? -1 : quint8(got[0]) | quint8(got[1]) << 8 | quint8(got[2]) << 16;
        if ((length >= 0 && got.size() >= 4 + length) || client.state() != QAbstractSocket::ConnectedState ||
            deadline.hasExpired())
            return got;
        client.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

// A loopback server on its own thread that poses as MariaDB: it greets naming a login plugin,
// takes the client's answer and, where asked to, requests a switch to another plugin with that
// plugin's data. It keeps what the client sends and ends the conversation after one more packet.
class PosingServer {
public:
    PosingServer(QByteArray greetingPlugin, QByteArray switchPlugin, QByteArray switchData)
        : greetingPlugin_(std::move(greetingPlugin)), switchPlugin_(std::move(switchPlugin)),
          switchData_(std::move(switchData)) {
        std::promise<int> listening;
        std::future<int> port = listening.get_future();
        thread_.reset(QThread::create([this, &listening] { converse(listening); }));
        thread_->start();
        port_ = port.get();
    }
    ~PosingServer() { thread_->wait(); }
    int port() const { return port_; }
    // Whether the conversation is over within msecs; only then do the two below hold.
    bool finished(int msecs) { return thread_->wait(QDeadlineTimer(msecs)); }
    // All the client sent, and what it sent after the request for the plugin that matters (the
    // switch, or the greeting where none is asked).
    QByteArray received() const { return received_; }
    QByteArray afterRequest() const { return afterRequest_; }

private:
    QByteArray greeting() const {
        QByteArray g("\x0a"
                     "5.5.5-10.11.19-MariaDB");
        g += '\0';
        g += QByteArray("\x07\0\0\0", 4);                   // connection id
        g += QByteArray("abcdefgh", 8) + '\0';              // scramble, first part
        g += QByteArray("\x0c\xa2\x2d\x02\0\x2b\0\x15", 8); // capabilities, charset, status, length
        g += QByteArray(10, '\0');                          // reserved
        g += QByteArray("ijklmnopqrst", 12) + '\0';         // scramble, second part
        return g + greetingPlugin_ + '\0';
    }

    void converse(std::promise<int>& listening) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening.set_value(server.serverPort());
        if (!server.waitForNewConnection(10000))
            return;
        std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
        const QDeadlineTimer deadline(10000);
        client->write(packet(0, greeting()));
        client->waitForBytesWritten(1000);
        QByteArray got = readPacket(*client, deadline);
        received_ += got;
        if (!switchPlugin_.isEmpty() && client->state() == QAbstractSocket::ConnectedState) {
            client->write(packet(2, '\xfe' + switchPlugin_ + '\0' + switchData_));
            client->waitForBytesWritten(1000);
            got = readPacket(*client, deadline);
            received_ += got;
        }
        afterRequest_ = got;
        client->abort();
    }

    QByteArray greetingPlugin_;
    QByteArray switchPlugin_;
    QByteArray switchData_;
    std::unique_ptr<QThread> thread_;
    int port_ = 0;
    QByteArray received_;
    QByteArray afterRequest_;
};

const QString newVersionText = "The new Tavix version %1 is available!\n"
                               "Simply select the menu 'Help / Check for updates...' to get to the download "
                               "website...";
const QString reminderText = "Tavix is constantly being improved.\n"
                             "Unfortunately, you have deselected the option to look up a new version...\n"
                             "Would you like to check this right now?";

} // namespace

class TestReport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestSeams seams;
    TestServer server;
    Admin admin;
    QList<QUrl> opened;

    void useServer(const QString& password) {
        setReportEnvironment("localhost", server.socket, 3306, password);
    }
    void useServer() { useServer(server.password); }
    void needServer() {
        if (!server.known)
            QSKIP("no test server (run through ctest, which starts one)");
    }
    // Lets every queued step finish and every callback reach the GUI thread.
    void settle() {
        QTRY_VERIFY_WITH_TIMEOUT(reportIdle(0), 15000); // events go on: a relay in the test runs
        QCoreApplication::processEvents();
    }
    QString hits() { return admin.value("SELECT ProgHits FROM ProgTable WHERE ProgName = 'Tavix'"); }
    QList<QStringList> logRows() {
        return admin.rows("SELECT LogProg, LogUser, LogOS, LogDateTime, LogAuth, LogData FROM LogTable");
    }
    void noBoxNoExit() {
        QCOMPARE(seams.messages->shown, QStringList{});
        QCOMPARE(seams.messages->asked, QStringList{});
        QCOMPARE(seams.exiter->codes, QList<int>{});
    }

public slots:
    void openUrl(const QUrl& url) { opened << url; }

private slots:
    void initTestCase() {
        qRegisterMetaType<Status>();
        qInstallMessageHandler(recordLog);
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        if (qEnvironmentVariableIsSet("TAVIX_TEST_MARIADB")) {
            // Under ctest the server must be there: its absence is a failure, not a skip.
            server = readServerState();
            QVERIFY2(server.known, "the test server's state file is missing or incomplete");
            QVERIFY(admin.connect(server.socket));
        }
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("https"); }

    void init() {
        Tavix* app = App();
        app->logThread.reset();
        app->logOK = Status::NotRun;
        app->logProgVers.clear();
        delete app->logTimer.data();
        seams = installTestSeams(dir.path());
        app->pDebug = false;
        app->pUpgrade = true;
        app->logtids.clear();
        for (const char* name :
             {"TAVIX_REPORT_HOST", "TAVIX_REPORT_PORT", "TAVIX_REPORT_SOCKET", "TAVIX_REPORT_PASSWORD"})
            qunsetenv(name);
        QFile::remove(app->paths->preferencesFolder() + "/" + reportSettingsName());
        opened.clear();
        {
            QMutexLocker lock(&logMutex);
            logged.clear();
        }
        if (server.known) {
            QVERIFY(admin.exec("DELETE FROM LogTable"));
            QVERIFY(admin.exec("REPLACE INTO ProgTable VALUES ('Tavix', '2023.02', 41)"));
        }
    }

    void cleanup() { App()->logThread.reset(); }

    // ---- Against the server ------------------------------------------------------------

    // The start step counts the start in the statement itself and reads the latest version.
    void startCountsAndReadsTheVersion() {
        needServer();
        Tavix* app = App();
        useServer();
        app->LogStart();
        settle();
        QCOMPARE(app->logOK.load(), Status::OK);
        QCOMPARE(hits(), QStringLiteral("42"));
        QCOMPARE(app->logProgVers, QStringLiteral("2023.02"));
        QCOMPARE(logRows(), QList<QStringList>{});
        noBoxNoExit();
    }

    // The quit's run writes one row with the values as they are, quotes and all.
    void closeWritesOneRowVerbatim_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("tids");
        QTest::newRow("no quiz") << "tester"
                                 << "";
        QTest::newRow("quotes") << "O'Brien"
                                << "A'B12(a)";
        QTest::newRow("statement in a value") << "x'); DROP TABLE LogTable; --"
                                              << "AB12C(a)\\'";
        QTest::newRow("beyond ASCII") << "Jürgen"
                                      << "ÄÖ12X(m)JK34L(d)";
    }
    void closeWritesOneRowVerbatim() {
        needServer();
        QFETCH(QString, user);
        QFETCH(QString, tids);
        Tavix* app = App();
        useServer();
        app->osUser = user;
        app->LogStart();
        settle();
        QCOMPARE(app->logOK.load(), Status::OK);
        app->logtids = tids;
        seams.clock->when = QDateTime(QDate(2023, 7, 2), QTime(14, 5, 9));
        app->LogStart();
        settle();
        const QList<QStringList> expected{
            {"Tavix 2023.1.0", user, app->osName, "2023-07-02 14:05:09", "build 188", tids}};
        QCOMPARE(logRows(), expected);
        QCOMPARE(app->logOK.load(), Status::OK); // the closing step leaves a success as it is
        // The connection is closed: a third run writes nothing more.
        app->LogStart();
        settle();
        QCOMPARE(logRows().size(), 1);
        noBoxNoExit();
    }

    // Every way the report cannot be made: "X", no box, no exit, nothing counted, no row at quit.
    void failuresLeaveX_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("hitsAfter");
        QTest::addColumn<bool>("logsALine");
        QTest::newRow("debug mode") << "debug"
                                    << "41" << false;
        QTest::newRow("no host") << "no host"
                                 << "41" << false;
        QTest::newRow("closed port") << "closed port"
                                     << "41" << true;
        QTest::newRow("wrong password") << "wrong password"
                                        << "41" << true;
        QTest::newRow("no program row") << "no row"
                                        << "" << true;
        QTest::newRow("no update right") << "read only"
                                         << "41" << true;
        QTest::newRow("autocommit not switched off") << "autocommit refused"
                                                     << "41" << true;
    }
    void failuresLeaveX() {
        needServer();
        QFETCH(QString, setup);
        QFETCH(QString, hitsAfter);
        QFETCH(bool, logsALine);
        Tavix* app = App();
        useServer();
        if (setup == "debug")
            app->pDebug = true;
        else if (setup == "no host")
            qputenv("TAVIX_REPORT_HOST", "");
        else if (setup == "closed port")
            setReportEnvironment("127.0.0.1", "", closedPort(), server.password);
        else if (setup == "wrong password")
            useServer("not-the-password");
        else if (setup == "no row")
            QVERIFY(admin.exec("DELETE FROM ProgTable"));
        else if (setup == "read only")
            QVERIFY(admin.exec("REVOKE UPDATE ON localhos_pelmardb.* FROM 'localhos_user'@'localhost'"));
        std::optional<AutocommitRefuser> relay;
        if (setup == "autocommit refused") {
            relay.emplace(server.port);
            setReportEnvironment("localhost", "", relay->port(), server.password);
        }
        app->LogStart();
        settle();
        if (setup == "read only")
            QVERIFY(admin.exec("GRANT UPDATE ON localhos_pelmardb.* TO 'localhos_user'@'localhost'"));
        QCOMPARE(app->logOK.load(), Status::Failed);
        QCOMPARE(hits(), hitsAfter);
        QCOMPARE(app->logProgVers, QString());
        app->LogStart(); // the quit
        settle();
        QCOMPARE(logRows(), QList<QStringList>{});
        noBoxNoExit();
        const QStringList lines = loggedLines();
        QCOMPARE(!lines.filter("Usage report:").isEmpty(), logsALine);
        if (relay) // the step stopped at the switch, before its statements
            QCOMPARE(
                lines.filter("Usage report:"),
                QStringList{"Usage report: Error switching off autocommit on the Pelmar database. 1219 / "
                            "refused by the relay"});
        QVERIFY(lines.filter(server.password).isEmpty());
        QVERIFY(lines.filter("not-the-password").isEmpty());
    }

    // A server that takes the connection and never answers costs the time-out, on the worker:
    // the GUI thread runs on meanwhile.
    void unansweringServerTimesOut() {
        Tavix* app = App();
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] { held << silent.nextPendingConnection(); });
        setReportEnvironment("127.0.0.1", "", silent.serverPort(), "secret");
        app->LogStart();
        bool ticked = false;
        QTimer::singleShot(100, this, [&] { ticked = true; });
        QTRY_VERIFY(ticked);
        QVERIFY(!reportIdle(0)); // still waiting for the server's answer
        QTRY_VERIFY_WITH_TIMEOUT(reportIdle(0), 8000);
        QCOMPARE(held.size(), 1);
        QCOMPARE(app->logOK.load(), Status::Failed);
        noBoxNoExit();
        QCOMPARE(loggedLines().filter("Usage report: Pelmar database open error.").size(), 1);
    }

    // A server that trickles its greeting never trips the client's time-out for one read: the
    // start step still gives up within its own deadline, and a quit meanwhile ends at its cut-off,
    // the step with it.
    void tricklingServerIsCutOff_data() {
        QTest::addColumn<bool>("quit");
        QTest::newRow("start step alone") << false;
        QTest::newRow("quit meanwhile") << true;
    }
    void tricklingServerIsCutOff() {
        QFETCH(bool, quit);
        Tavix* app = App();
        TricklingServer trickling(500);
        setReportEnvironment("127.0.0.1", "", trickling.port(), "secret");
        app->LogStart();
        QTRY_COMPARE(trickling.connections(), 1);
        if (quit) {
            QElapsedTimer quitting;
            quitting.start();
            app->App9End();
            QVERIFY(reportIdle(0)); // the step itself has ended, it is not left behind
            QVERIFY2(quitting.elapsed() < quitCutOffMsecs + busyMarginMsecs,
                     qPrintable(QString::number(quitting.elapsed())));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(reportIdle(0), 7000);
            QCOMPARE(loggedLines().filter("Usage report: Pelmar database open error.").size(), 1);
        }
        QCOMPARE(app->logOK.load(), Status::Failed);
        noBoxNoExit();
    }

    // A server that poses as the report's and asks for a login that would hand it the password
    // (in clear, or encrypted with a key it sends itself) gets nothing more from the client: the
    // password never reaches it, and the report fails with its usual line. The two plugins that
    // prove the password without giving it answer as before.
    void passwordNeverGivenAway_data() {
        QTest::addColumn<QByteArray>("greeting");
        QTest::addColumn<QByteArray>("switchTo");
        QTest::addColumn<QByteArray>("switchData");
        QTest::addColumn<int>("answer"); // the length of the client's answer; 0: none
        const QByteArray native = "mysql_native_password";
        const QByteArray scramble = QByteArray("0123456789abcdefghij") + '\0';
        QTest::newRow("switch to clear text")
            << native << QByteArray("mysql_clear_password") << QByteArray() << 0;
        QTest::newRow("switch to dialog")
            << native << QByteArray("dialog") << QByteArray("\x04Password: ") << 0;
        QTest::newRow("switch to sha256_password")
            << native << QByteArray("sha256_password") << scramble << 0;
        QTest::newRow("switch to caching_sha2_password")
            << native << QByteArray("caching_sha2_password") << scramble << 0;
        QTest::newRow("greeting asks for clear text")
            << QByteArray("mysql_clear_password") << QByteArray() << QByteArray() << 0;
        QTest::newRow("switch to native: its scramble") << native << native << scramble << 4 + 20;
        QTest::newRow("switch to ed25519: its signature")
            << native << QByteArray("client_ed25519") << QByteArray(32, 'n') << 4 + 64;
    }
    void passwordNeverGivenAway() {
        QFETCH(QByteArray, greeting);
        QFETCH(QByteArray, switchTo);
        QFETCH(QByteArray, switchData);
        QFETCH(int, answer);
        Tavix* app = App();
        const QString password = "report-secret-4711";
        PosingServer posing(greeting, switchTo, switchData);
        setReportEnvironment("127.0.0.1", "", posing.port(), password);
        app->LogStart();
        settle();
        QVERIFY(posing.finished(10000));
        QVERIFY(!posing.received().isEmpty() || switchTo.isEmpty()); // a switch: the greeting was answered
        QVERIFY2(!posing.received().contains(password.toUtf8()), posing.received().toHex().constData());
        QCOMPARE(posing.afterRequest().size(), answer);
        QCOMPARE(app->logOK.load(), Status::Failed);
        noBoxNoExit();
        const QStringList lines = loggedLines().filter("Usage report:");
        QCOMPARE(lines.size(), 1);
        if (answer == 0)
            QCOMPARE(lines.first(),
                     QStringLiteral("Usage report: Pelmar database open error. 5010 / the "
                                    "server asks for a login that could give the password away"));
        else // the posing server hung up after the answer
            QVERIFY2(lines.first().startsWith("Usage report: Pelmar database open error. "),
                     qPrintable(lines.first()));
        QVERIFY(lines.filter(password).isEmpty());
    }

    // Switching the check off writes the record and closes; the quit then writes nothing more.
    void switchedOffThenQuitWritesOneRow() {
        needServer();
        Tavix* app = App();
        useServer();
        app->LogStart();
        app->LogClose(); // queued behind the start step
        app->LogStart(); // the quit
        settle();
        QCOMPARE(logRows().size(), 1);
        QCOMPARE(app->logOK.load(), Status::OK);
        noBoxNoExit();
    }

    // Switching the check on again runs a new start step and then the caller's follow-up on the
    // GUI thread, with the version read; one that fails leaves "X" and no row at quit.
    void switchedOnAgain_data() {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("hitsAfter");
        QTest::addColumn<int>("rows");
        QTest::newRow("reached") << true << Status::OK << "43" << 1;
        QTest::newRow("server gone") << false << Status::Failed << "42" << 0;
    }
    void switchedOnAgain() {
        needServer();
        QFETCH(bool, reachable);
        QFETCH(Status, status);
        QFETCH(QString, hitsAfter);
        QFETCH(int, rows);
        Tavix* app = App();
        useServer();
        app->LogStart();
        settle();
        QVERIFY(admin.exec("UPDATE ProgTable SET ProgVers = '2024.01'"));
        if (!reachable)
            setReportEnvironment("127.0.0.1", "", closedPort(), server.password);
        QString seen = "<not called>";
        QThread* calledOn = nullptr;
        app->LogOpen([&] {
            seen = app->logProgVers;
            calledOn = QThread::currentThread();
        });
        QTRY_COMPARE(seen, QString(reachable ? "2024.01" : "2023.02"));
        QCOMPARE(calledOn, app->thread());
        QCOMPARE(app->logOK.load(), status);
        QCOMPARE(hits(), hitsAfter);
        app->LogStart(); // the quit
        settle();
        QCOMPARE(logRows().size(), rows);
        noBoxNoExit();
    }

    // The connection dies between the start and the quit: no row, "X", no box.
    void connectionLostBeforeTheQuit() {
        needServer();
        Tavix* app = App();
        useServer();
        app->LogStart();
        settle();
        QCOMPARE(app->logOK.load(), Status::OK);
        for (const QStringList& row :
             admin.rows("SELECT ID FROM information_schema.PROCESSLIST WHERE USER = 'localhos_user'"))
            QVERIFY(admin.exec("KILL CONNECTION " + row.value(0)));
        app->logtids = "AB12C(a)";
        app->LogStart();
        settle();
        QCOMPARE(logRows(), QList<QStringList>{});
        QCOMPARE(app->logOK.load(), Status::Failed);
        noBoxNoExit();
        QCOMPARE(loggedLines().filter("Usage report: Error inserting Pelmar log table record.").size(), 1);
    }

    // The real program: a start raises the count, a quit writes the row, and the status is 0;
    // with the server out of reach it still ends with 0 and writes nothing.
    void realProgram_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("server up") << true;
        QTest::newRow("server out of reach") << false;
    }
    void realProgram() {
        needServer();
        QFETCH(bool, reachable);
        const QString program = QCoreApplication::applicationDirPath() + "/../tavix";
        QVERIFY2(QFile::exists(program), "the program is not built");
        QTemporaryDir home;
        QProcessEnvironment env = privateHomeEnvironment(home.path());
        env.insert("TAVIX_REPORT_HOST", reachable ? "localhost" : "127.0.0.1");
        env.insert("TAVIX_REPORT_SOCKET", reachable ? server.socket : "");
        env.insert("TAVIX_REPORT_PORT", QString::number(reachable ? 3306 : closedPort()));
        env.insert("TAVIX_REPORT_PASSWORD", server.password);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForStarted(5000));
        // The quit comes once the start step is done: it counted the start, or it said why not.
        QByteArray said; // standard error
        if (reachable)
            QTRY_COMPARE_WITH_TIMEOUT(hits(), QStringLiteral("42"), 10000);
        else
            QTRY_VERIFY_WITH_TIMEOUT((said += process.readAllStandardError())
                                         .contains("Usage report: Pelmar database open error."),
                                     10000);
        QCOMPARE(process.state(), QProcess::Running);
        ::kill(pid_t(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QList<QStringList> rows = admin.rows("SELECT LogProg, LogUser, LogData FROM LogTable");
        if (reachable)
            QCOMPARE(rows, (QList<QStringList>{{"Tavix 2023.1.0", QDir(home.path()).dirName(), ""}}));
        else
            QCOMPARE(rows, QList<QStringList>{});
        said += process.readAllStandardError();
        QVERIFY(!said.contains(server.password.toUtf8()));
    }

    // The real program against a trickling server: SIGTERM ends it at the quit's cut-off, with
    // status 0.
    void realProgramQuitsInTime() {
        const QString program = QCoreApplication::applicationDirPath() + "/../tavix";
        QVERIFY2(QFile::exists(program), "the program is not built");
        TricklingServer trickling(500);
        QTemporaryDir home;
        QProcessEnvironment env = privateHomeEnvironment(home.path());
        env.insert("TAVIX_REPORT_HOST", "127.0.0.1");
        env.insert("TAVIX_REPORT_PORT", QString::number(trickling.port()));
        env.insert("TAVIX_REPORT_PASSWORD", "secret");
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForStarted(5000));
        QTRY_COMPARE_WITH_TIMEOUT(trickling.connections(), 1, 10000);
        QElapsedTimer quitting;
        quitting.start();
        ::kill(pid_t(process.processId()), SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(process.state(), QProcess::NotRunning, 10000);
        QVERIFY2(quitting.elapsed() < quitCutOffMsecs + busyMarginMsecs,
                 qPrintable(QString::number(quitting.elapsed())));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    // ---- Settings ----------------------------------------------------------------------

    // What the file gives, and what it cannot use in one line naming the file (never a value).
    void settingsFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ownerOnly");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("socket");
        QTest::addColumn<QString>("problem"); // after the file's path
        const QByteArray full = "# usage report\nhost = db.example.org\nport=3307\nsocket=/run/x.sock\n"
                                "password = pa=ss word\n";
        QTest::newRow("all keys") << full << true << "db.example.org" << 3307 << "/run/x.sock"
                                  << "";
        QTest::newRow("readable by others: skipped")
            << full << false << "" << 3306 << ""
            << " is skipped: only its owner may read or write it (chmod 600)";
        QTest::newRow("bad port, unknown key, no equals")
            << QByteArray("host=h\nport=99999\ncolour=red\njunk\n") << true << "h" << 3306 << ""
            << ", line 2: the port is not a number from 1 to 65535 (and 2 more lines that cannot be used)";
        QTest::newRow("mistyped password line: none of it told")
            << QByteArray("host=h\npasword pa=ss\n") << true << "h" << 3306 << ""
            << ", line 2: the key is none of host, port, socket and password";
        QTest::newRow("empty") << QByteArray() << true << "" << 3306 << ""
                               << "";
    }
    void settingsFile() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ownerOnly);
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, socket);
        QFETCH(QString, problem);
        const QString path = dir.path() + "/Tavix Report";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        QVERIFY(QFile::setPermissions(path, ownerOnly ? owner : owner | QFile::ReadGroup | QFile::ReadOther));
        const ReportSettingsFile read = readReportSettingsFile(path);
        const ReportSettings& settings = read.settings;
        QCOMPARE(settings.host, host);
        QCOMPARE(settings.port, port);
        QCOMPARE(settings.socket, socket);
        QCOMPARE(read.problem, problem.isEmpty() ? QString() : path + problem);
        if (host == "db.example.org") {
            QCOMPARE(settings.password, QStringLiteral("pa=ss word"));
            QCOMPARE(settings.database(), QStringLiteral("db.examp_pelmardb"));
            QCOMPARE(settings.user(), QStringLiteral("db.examp_user"));
        }
    }

    // The run reads the file once, no further than its limit, and tells once what it cannot
    // use: the start step uses what it read (or nothing), and the quit's step the same.
    void settingsFileReadOncePerRun_data() {
        QTest::addColumn<QByteArray>("tail"); // after the lines that reach the test server
        QTest::addColumn<qint64>("size");     // the file's size; 0: as the lines make it
        QTest::addColumn<bool>("used");
        QTest::addColumn<QString>("told"); // after the file's path
        QByteArray oneCharLines;
        for (int n = 0; n < 30000; ++n)
            oneCharLines += "x\n";
        const QString tooLarge = " is skipped: it is larger than 64 KiB";
        QTest::newRow("many bad lines") << oneCharLines << qint64(0) << true
                                        << ", line 4 has no \"=\" (and 29999 more lines that cannot be used)";
        QTest::newRow("at the limit") << QByteArray("#") << kLargestReportSettingsFile << true << "";
        QTest::newRow("one byte over")
            << QByteArray("#") << kLargestReportSettingsFile + 1 << false << tooLarge;
        QTest::newRow("5 MB of bad lines") << oneCharLines << qint64(5 << 20) << false << tooLarge;
    }
    void settingsFileReadOncePerRun() {
        needServer();
        QFETCH(QByteArray, tail);
        QFETCH(qint64, size);
        QFETCH(bool, used);
        QFETCH(QString, told);
        QByteArray text = "host=localhost\nsocket=" + server.socket.toUtf8() +
                          "\npassword=" + server.password.toUtf8() + "\n" + tail;
        while (text.size() < size) // a comment on the last line, or more of the bad lines
            text += tail.startsWith('#') ? QByteArray(size - text.size(), '#') : tail;
        if (size > 0)
            text.truncate(size);
        Tavix* app = App();
        const QString path = app->paths->preferencesFolder() + "/" + reportSettingsName();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(text), text.size());
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const qint64 readBefore = bytesReadByThisThread();
        QVERIFY(readBefore >= 0);
        app->LogStart(); // reads the file on this thread
        const qint64 read = bytesReadByThisThread() - readBefore;
        QVERIFY2(read < 2 * kLargestReportSettingsFile, qPrintable(QString::number(read)));
        settle();
        QCOMPARE(hits(), QString(used ? "42" : "41"));
        QCOMPARE(app->logOK.load(), used ? Status::OK : Status::Failed);
        app->LogStart(); // the quit
        settle();
        QCOMPARE(logRows().size(), used ? 1 : 0);
        QCOMPARE(loggedLines().filter("Usage report settings:"),
                 told.isEmpty() ? QStringList{} : QStringList{"Usage report settings: " + path + told});
        QVERIFY(loggedLines().filter(server.password).isEmpty());
        noBoxNoExit();
    }

    // A variable that is set wins over the file, an empty host too (no report).
    void environmentWinsOverTheFile() {
        ReportSettings fromFile;
        fromFile.host = "db.example.org";
        fromFile.password = "filepw";
        QProcessEnvironment env;
        env.insert("TAVIX_REPORT_PASSWORD", "envpw");
        env.insert("TAVIX_REPORT_PORT", "x");
        QStringList problems;
        ReportSettings s = withReportEnvironment(fromFile, env, &problems);
        QCOMPARE(s.host, QStringLiteral("db.example.org"));
        QCOMPARE(s.password, QStringLiteral("envpw"));
        QCOMPARE(s.port, 3306);
        QCOMPARE(problems.size(), 1);
        env.insert("TAVIX_REPORT_HOST", "");
        QCOMPARE(withReportEnvironment(fromFile, env, &problems).host, QString());
    }

    // ---- The version check -------------------------------------------------------------

    void osNames_data() {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("text");
        QTest::newRow("10.0") << 10 << 0 << "Mac OSX Chetaah 10.0";
        QTest::newRow("10.10") << 10 << 10 << "Mac OSX Yosemite 10.10";
        QTest::newRow("10.11") << 10 << 11 << "macOS El Capitan 10.11";
        QTest::newRow("10.15") << 10 << 15 << "macOS Catalina 10.15";
        QTest::newRow("10.16") << 10 << 16 << "macOS ? 10.16";
        QTest::newRow("11.2") << 11 << 2 << "macOS Big Sur 11.2";
        QTest::newRow("13.4") << 13 << 4 << "macOS Ventura 13.4";
        QTest::newRow("14.0") << 14 << 0 << "macOS ? 14.0";
        QTest::newRow("9.2") << 9 << 2 << "macOS ? 9.2";
    }
    void osNames() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, text);
        QCOMPARE(macOsVersionText(major, minor), text);
    }

    void versionValues_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<double>("value");
        QTest::newRow("own") << "2023.1.0" << 202301.0;
        QTest::newRow("two digits") << "2023.02" << 202302.0;
        QTest::newRow("next year") << "2024.1" << 202401.0;
        QTest::newRow("leading zero") << "2023.01" << 202301.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no numbers") << "abcd.ef" << 0.0;
        QTest::newRow("short") << "2023" << 202300.0;
    }
    void versionValues() {
        QFETCH(QString, version);
        QFETCH(double, value);
        QCOMPARE(report::versionValue(version), value);
    }

    // Check on: the label turns black whatever the comparison; only a newer version is announced.
    void checkOn_data() {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("announced");
        QTest::newRow("newer release") << "2023.02" << true;
        QTest::newRow("newer year") << "2024.1" << true;
        QTest::newRow("equal") << "2023.01" << false;
        QTest::newRow("older") << "2022.9" << false;
        QTest::newRow("none read") << "" << false;
    }
    void checkOn() {
        QFETCH(QString, remote);
        QFETCH(bool, announced);
        Tavix* app = App();
        WindowMain* w = app->mainWindow();
        QVERIFY(w->LabelVersion->palette().color(QPalette::WindowText) != app->colblack);
        app->logProgVers = remote;
        app->verifyVersion();
        QCOMPARE(w->LabelVersion->palette().color(QPalette::WindowText), app->colblack);
        QCOMPARE(seams.messages->shown, announced ? QStringList{newVersionText.arg(remote)} : QStringList{});
        QCOMPARE(seams.exiter->codes, QList<int>{});
    }

    // Check off: once a calendar year the question; Yes opens the download page.
    void checkOff_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        QTest::newRow("last year, yes") << "2.7.2022,14:05" << true << true;
        QTest::newRow("last year, no") << "2.7.2022,14:05" << true << false;
        QTest::newRow("this year") << "1.1.2023,09:00" << false << true;
        QTest::newRow("empty") << "" << true << false;
        QTest::newRow("no comma") << "1.1.2023" << true << false;
    }
    void checkOff() {
        QFETCH(QString, last);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        Tavix* app = App();
        WindowMain* w = app->mainWindow();
        const QColor before = w->LabelVersion->palette().color(QPalette::WindowText);
        app->pUpgrade = false;
        app->pLast = last;
        app->dt = QDateTime(QDate(2023, 7, 2), QTime(9, 5));
        app->logProgVers = "2024.1";
        seams.messages->answers = {yes};
        app->verifyVersion();
        QCOMPARE(seams.messages->asked, asked ? QStringList{reminderText} : QStringList{});
        if (asked) // Return alone never answers the reminder
            QCOMPARE(seams.messages->presets, QList{platform::MessageSink::Preset::None});
        QCOMPARE(opened, asked && yes ? QList<QUrl>{QUrl(app->itsite)} : QList<QUrl>{});
        QCOMPARE(seams.messages->shown, QStringList{});
        QCOMPARE(w->LabelVersion->palette().color(QPalette::WindowText), before);
    }

    void lastRunYears_data() {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("year");
        QTest::newRow("usual") << "2.7.2022,14:05"
                               << "2022";
        QTest::newRow("no comma") << "2.7.2022"
                                  << "";
        QTest::newRow("short before the comma") << "22,1"
                                                << "22";
        QTest::newRow("empty") << ""
                               << "";
    }
    void lastRunYears() {
        QFETCH(QString, last);
        QFETCH(QString, year);
        QCOMPARE(report::lastRunYear(last), year);
    }

    // The timer's tick by the status: wait, check once, or stop.
    void ticks_data() {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("running");
        QTest::addColumn<int>("announcements");
        QTest::newRow("not run yet") << Status::NotRun << true << 0;
        QTest::newRow("running or failed") << Status::Failed << false << 0;
        QTest::newRow("succeeded") << Status::OK << false << 1;
    }
    void ticks() {
        QFETCH(Status, status);
        QFETCH(bool, running);
        QFETCH(int, announcements);
        Tavix* app = App();
        app->LogVersion();
        QVERIFY(app->logTimer && app->logTimer->isActive());
        QCOMPARE(app->logTimer->interval(), 3000);
        QVERIFY(!app->logTimer->isSingleShot());
        app->logOK = status;
        app->logProgVers = "2024.1";
        app->TimerLogAction();
        QCOMPARE(app->logTimer->isActive(), running);
        QCOMPARE(seams.messages->shown.size(), announcements);
    }

    void noTimerInDebugMode() {
        Tavix* app = App();
        app->pDebug = true;
        app->LogVersion();
        QVERIFY(!app->logTimer);
    }
};

TAVIX_TEST_MAIN(TestReport)
#include "tst_report.moc"
