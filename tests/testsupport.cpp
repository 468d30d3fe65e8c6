/*
 * Provides the test doubles and helpers that tests use to control the program's database, files
 * and environment. prepareTestEnvironment runs before the application object exists, and
 * installTestSeams runs at the start of each test. installTestSeams moves recording and fixed
 * doubles into the application object and keeps non-owning pointers to them in TestSeams. SQLite
 * locks are probed from short-lived connections and held from a LockHolder thread, which hands
 * results back through two promises: held_ tells whether its statements ran, and release_ ends the
 * hold. The remaining helpers make special files and read back their kind, watch paths with
 * inotify, and make paths unwritable with chmod or, for the superuser, the immutable flag.
 */
#include "testsupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QWidget>
#include <QWindow>

#include "report/logthread.h"
#include "store/idrules.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Accepts both print dialogs without showing anything, and sends each print to a PDF file at
// `file`.
class PdfPrint : public platform::PrintDialogs {
public:
    QString file;
    bool pageSetup(QPrinter&) override { return true; }
    bool print(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
};

class NeverCancel : public platform::CancelRequest {
public:
    void begin(const QString&) override {}
    bool requested() override { return false; }
    void end() override {}
};

} // namespace

void printIntoPdf(const QString& file) {
    auto dialogs = std::make_unique<PdfPrint>();
    dialogs->file = file;
    App()->printDialogs = std::move(dialogs);
    App()->cancelRequest = std::make_unique<NeverCancel>();
}

void closeFromWindowSystem(QWidget* window) {
    // A close box is ignored while some other modal window is up; it gets through when no modal
    // window exists or when the window itself is the modal one.
    const QWindow* modal = QGuiApplication::modalWindow();
    if (modal && modal != window->windowHandle())
        return;
    window->close();
}

bool openFixtureDatabase(const QString& path) {
    Tavix* app = App();
    // The old file is removed first so that open starts from an empty file instead of reusing
    // earlier rows.
    QFile::remove(path);
    if (!app->db.open(path))
        return false;
    app->db.exec(QStringLiteral("PRAGMA synchronous=OFF")); // test files need no crash safety
    // Each table is made from a name and schema string kept on the application object; && stops at
    // the first CREATE that fails and returns false.
    return app->db.exec(QStringLiteral("CREATE TABLE ") + app->htab + app->hsch).ok &&
           app->db.exec(QStringLiteral("CREATE TABLE ") + app->ttab + app->tsch).ok &&
           app->db.exec(QStringLiteral("CREATE TABLE ") + app->qtab + app->qsch).ok;
}

QString listedCell(const QString& id, int column) {
    const WindowMain* w = App()->windowMain;
    if (!w)
        return QStringLiteral("<no list>");
    // Column 1 of each row holds the theme ID; the first row that matches is used.
    for (int r = 0; r < w->themes->rowCount(); ++r)
        if (w->themes->row(r).cells[1] == id)
            return w->themes->row(r).cells[column];
    return QStringLiteral("<not listed>");
}

// The recursive CTE counts 100 to 999 and crosses each number with every ID letter, so "AB" gives
// IDs such as AB200B. NOT IN skips IDs that are already stored, so no duplicates are inserted; the
// three binds fill the ?s in order.
bool takeEveryQuestionId(const QString& qtid, const QString& prefix) {
    QStringList letters;
    for (const QChar c : ids::idLetters())
        letters << QStringLiteral("('") + c + QStringLiteral("')");
    return App()
        ->db
        .exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 999), "
                           "l(c) AS (VALUES ") +
                letters.join(QLatin1Char(',')) +
                QStringLiteral(
                    ") INSERT INTO Questions SELECT ?, ? || i || c, '1.1.2023', 'q', 'a', ' ', 0, 0, "
                    "0, '' FROM n, l WHERE ? || i || c NOT IN (SELECT qid FROM Questions)"),
            {qtid, prefix, prefix})
        .ok;
}

bool writeLockFreeNow(const QString& path) {
    // The counter gives every probe its own connection name.
    static int probes = 0;
    const QString name = QStringLiteral("lock probe %1").arg(++probes);
    bool free = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        probe.setDatabaseName(path);
        // With no busy timeout, a lock that someone else holds makes BEGIN fail at once instead of
        // waiting.
        probe.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        // BEGIN IMMEDIATE takes the reserved (write) lock, so it succeeds only when no other
        // connection holds a write or exclusive lock.
        free = probe.open() && QSqlQuery(probe).exec(QStringLiteral("BEGIN IMMEDIATE"));
        // The rollback runs even when BEGIN failed; it releases the lock the probe may have taken.
        QSqlQuery(probe).exec(QStringLiteral("ROLLBACK"));
        probe.close();
    }
    // The inner scope has already destroyed the QSqlDatabase handle; removing a connection that is
    // still referenced makes Qt warn.
    QSqlDatabase::removeDatabase(name);
    return free;
}

LockProbingMessages* installLockProbe(TestSeams& seams) {
    auto probe = std::make_unique<LockProbingMessages>();
    // The raw pointer is taken before ownership moves to the application object; the seams keep
    // only this pointer.
    LockProbingMessages* kept = probe.get();
    App()->messages = std::move(probe);
    seams.messages = kept;
    return kept;
}

bool makeSpecialFile(const QString& path, const QString& kind) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("pipe"))
        ::mkfifo(name.constData(), 0600);
    else if (kind == QLatin1String("folder"))
        QDir().mkpath(path);
    else if (kind == QLatin1String("link to device")) {
        // The superuser gets a device node of its own (one like /dev/zero): a fault that wrote
        // through the link must never replace the system's.
        QString device = QStringLiteral("/dev/zero");
        if (::geteuid() == 0) {
            device = path + QStringLiteral(" device");
            ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 5));
        }
        QFile::link(device, path);
    } else if (kind == QLatin1String("socket")) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path must also hold the terminating NUL, which the zero-initialised address
        // supplies; a name that would not fit returns false.
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::close(fd); // the socket's file stays
    }
    // Success is judged by what now stands at the path, not by the calls' results. For example,
    // "link to device" checks that the link resolves to "device".
    return fileKind(path) == kind;
}

QString fileKind(const QString& path) {
    // lstat does not follow links, so a link reports S_IFLNK and the recursion describes its
    // target; a dangling link gives "link to none".
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    switch (st.st_mode & S_IFMT) {
    case S_IFREG:
        return QStringLiteral("file");
    case S_IFDIR:
        return QStringLiteral("folder");
    case S_IFIFO:
        return QStringLiteral("pipe");
    case S_IFSOCK:
        return QStringLiteral("socket");
    case S_IFLNK:
        return QStringLiteral("link to ") + fileKind(QFileInfo(path).symLinkTarget());
    default:
        // Character and block devices both fall here.
        return QStringLiteral("device");
    }
}

// A non-blocking descriptor lets seen() return at once when no event is queued. If init fails, fd_
// stays negative and seen() always returns false.
FileEvents::FileEvents(const QString& path, quint32 mask) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0)
        ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask);
}

FileEvents::~FileEvents() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool FileEvents::seen() {
    char events[4096];
    // Once any event has been read, seen_ stays true; each call drains up to 4096 bytes of queued
    // events.
    seen_ = seen_ || (fd_ >= 0 && ::read(fd_, events, sizeof events) > 0);
    return seen_;
}

namespace {
// The folders of a private home: configuration, data, cache and an owner-only runtime folder.
void makeHomeFolders(const QString& home) {
    for (const char* sub : {"config", "data", "cache", "runtime"})
        QDir().mkpath(home + "/" + sub);
    // The runtime folder is owner-only, as the XDG base-directory rules require for
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Sets or clears the immutable flag of a folder or file; false where the file system or the
// caller's rights do not allow it.
bool setImmutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    // If reading the flags failed, setting them is skipped and false is returned.
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}
} // namespace

Unwritable::Unwritable(const QString& path, int lockedMode, int openMode) : path_(path), openMode_(openMode) {
    // error is set only when the change succeeded: EACCES after chmod for other users, EPERM after
    // setting the immutable flag for root.
    if (::geteuid() != 0)
        error = ::chmod(QFile::encodeName(path).constData(), mode_t(lockedMode)) == 0 ? EACCES : 0;
    else
        error = setImmutable(path, true) ? EPERM : 0;
}

Unwritable::~Unwritable() {
    // The destructor undoes whichever change error records; with 0 nothing was changed and nothing
    // is restored.
    if (error == EPERM)
        setImmutable(path_, false);
    else if (error == EACCES)
        ::chmod(QFile::encodeName(path_).constData(), mode_t(openMode_));
}

QProcessEnvironment privateHomeEnvironment(const QString& home) {
    makeHomeFolders(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

void prepareTestEnvironment() {
    // One private folder for the whole test program; it is removed at exit.
    static QTemporaryDir home;
    // The static keeps the folder alive until program exit.
    const QByteArray root = home.path().toUtf8();
    makeHomeFolders(home.path());
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    // No test reports to a usage database unless it says so itself.
    for (const char* name :
         {"TAVIX_REPORT_HOST", "TAVIX_REPORT_PORT", "TAVIX_REPORT_SOCKET", "TAVIX_REPORT_PASSWORD"})
        qunsetenv(name);
    // Set only when empty, so a platform chosen from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

TestSeams installTestSeams(const QString& root, quint32 seed) {
    Tavix* app = App();
    TestSeams seams;
    auto messages = std::make_unique<RecordingMessages>();
    auto exiter = std::make_unique<RecordingExiter>();
    auto clock = std::make_unique<FixedClock>();
    auto screen = std::make_unique<FixedScreen>();
    auto dark = std::make_unique<ForcedDarkMode>();
    auto paths = std::make_unique<TempPaths>();
    paths->root = root;
    // The folders are made here because the paths double is moved into the application object
    // below.
    QDir().mkpath(paths->preferencesFolder());
    QDir().mkpath(paths->applicationSupport());
    // Non-owning pointers are captured before each unique_ptr is moved into the application
    // object.
    seams = {messages.get(), exiter.get(), clock.get(), screen.get(), dark.get(), paths.get()};
    app->messages = std::move(messages);
    app->exiter = std::move(exiter);
    app->clock = std::move(clock);
    app->screen = std::move(screen);
    app->darkMode = std::move(dark);
    app->paths = std::move(paths);
    app->random = std::make_unique<platform::SeededRng>(seed);
    auto fileDialogs = std::make_unique<ScriptedFileDialogs>();
    auto fileIcon = std::make_unique<RecordingFileIcon>();
    seams.fileDialogs = fileDialogs.get();
    seams.fileIcon = fileIcon.get();
    app->fileDialogs = std::move(fileDialogs);
    app->fileIcon = std::move(fileIcon);
    // A message shown inside an open transaction or read fails the test that shows it, and so
    // does an options window left naming another theme than the current one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(
        "inside an open database (transaction|read)|names another theme than the current one")));
    // Every test starts from the start state, without windows; the theme list is built when a
    // step asks for it.
    app->resetState();
    // State is reset first; the definitions then run on the start values.
    app->App2Definitions();
    return seams;
}

// The thread starts at once. thread_ is declared after the promises and released_, so they are
// built before hold() can touch them.
LockHolder::LockHolder(const QString& path, const QStringList& statements, int holdMsecs)
    : thread_([this, path, statements, holdMsecs] { hold(path, statements, holdMsecs); }) {}

LockHolder::~LockHolder() {
    // release() must come before join(): a holder with no time limit otherwise waits for ever and
    // join never returns.
    release();
    thread_.join();
}

void LockHolder::release() {
    // The flag prevents a second set_value, which would throw.
    if (!released_) {
        released_ = true;
        release_.set_value();
    }
}

std::unique_ptr<LockHolder> lockNow(const QString& path) {
    // busy_timeout=0 makes the exclusive attempt fail at once when another connection holds any
    // lock.
    auto exclusive =
        std::make_unique<LockHolder>(path, QStringList{"PRAGMA busy_timeout=0", "BEGIN EXCLUSIVE"});
    if (exclusive->held())
        return exclusive;
    // reset joins the failed holder's thread before the shared attempt opens its own connection
    // under the same connection name.
    exclusive.reset();
    // BEGIN alone is deferred; the SELECT is what takes the shared lock.
    auto shared = std::make_unique<LockHolder>(path, QStringList{"BEGIN", "SELECT COUNT(*) FROM Header"});
    if (shared->held())
        return shared;
    return nullptr;
}

void LockHolder::hold(const QString& path, const QStringList& statements, int holdMsecs) {
    const QString name = QStringLiteral("lock holder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        bool ok = db.open();
        for (const QString& statement : statements)
            ok = ok && QSqlQuery(db).exec(statement);
        // held_ is set before the wait so that held() in the caller returns while the lock is
        // kept.
        held_.set_value(ok);
        const std::future<void> released = release_.get_future();
        // A negative holdMsecs waits for release(); otherwise the wait ends at release or after
        // holdMsecs, whichever comes first.
        if (holdMsecs < 0)
            released.wait();
        else
            released.wait_for(std::chrono::milliseconds(holdMsecs));
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool reportIdle(int msecs) {
    const Tavix* app = App();
    // With no log thread there is nothing queued, so the result is true.
    return !app->logThread || app->logThread->waitIdle(msecs);
}
