// Start-up in two halves (before and after the splash), and the one way the program ends.
#include "app/tavix.h"
#include "files/jobgate.h"
#include "menus/splash.h"
#include "platform/plainfile.h"
#include "platform/quitsignals.h"
#include "store/records.h"
#include "ui/main/windowmain.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// How long a quit asked for by the system may wait for open boxes and sheets.
constexpr int signalQuitDeadline = 3000;
// How long the quit gives the usage report's closing record, well inside the quit's 3 s.
constexpr int quitReportMsecs = 2000;

// Whether a running program holds the lock file. Its owner keeps a lock on the open file
// itself (QLockFile takes one), which ends with the owner: unlike the process number and
// name written in the file, it cannot name an unrelated program that happens to run.
enum class LockOwner { Running, None, Unknown };
LockOwner lockFileOwner(const QString& path, QString* cause) {
    // Never waits: a named pipe put there meanwhile opens at once, and is no plain file.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return LockOwner::None; // gone meanwhile
        *cause = errno == ELOOP ? QStringLiteral("it is a symbolic link")
                                : QStringLiteral("it cannot be read") + platform::systemError(errno);
        return LockOwner::Unknown;
    }
    struct stat st {};
    LockOwner owner = LockOwner::None;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *cause = platform::notAPlainFile(path, platform::Links::Refuse);
        if (cause->isEmpty())
            *cause = QStringLiteral("it is not a plain file");
        owner = LockOwner::Unknown;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            owner = LockOwner::Running;
        } else {
            *cause = QStringLiteral("it cannot be locked") + platform::systemError(errno);
            owner = LockOwner::Unknown;
        }
    }
    ::close(fd); // lets go of the probe's own lock
    return owner;
}

// Why no lock file can be made at the path, as the system tells it: the same creation QLockFile
// tries, which says only that it failed.
QString cannotMake(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return QStringLiteral("it cannot be created") + platform::systemError(errno);
    // Made this time after all: the first try failed at writing it.
    ::close(fd);
    ::unlink(name.constData());
    return QStringLiteral("it cannot be written");
}

// Why a lock file left by a copy that has ended cannot be removed from its folder.
QString cannotRemove(const QString& folder) {
    const QString base = QStringLiteral("a lock left by a copy that has ended cannot be removed");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return base + platform::systemError(errno);
    return base;
}

// The notice of a lock that cannot be taken: where it is and why.
QString lockUnavailable(const QString& path, const QString& cause) {
    return QStringLiteral("Tavix cannot take its lock file \"") + path + QStringLiteral("\": ") + cause +
           QStringLiteral(".\nThe lock keeps two copies of Tavix from working on the same files, so Tavix "
                          "ends now.");
}
} // namespace

void Tavix::App0Init() {
    // Closing the last window must not end the program behind the close check's back.
    setQuitOnLastWindowClosed(false);
    App2Definitions();
    // From here until this half has finished, a quit signal ends the start where it is.
    startupBusy = true;
    QString lockCause;
    const InstanceLock lock = takeInstanceLock(&lockCause);
    if (lock != InstanceLock::Taken) {
        // A second copy would write over the running one's counters and preferences, and a copy
        // without the lock could not tell whether one runs: it says so and ends with status 0,
        // before it reads or writes any file. Standard error hears it too, for a start from a
        // terminal or a launcher that keeps a log.
        secondInstance = lock == InstanceLock::Running;
        quitGranted = endDone = true;
        const QString text = secondInstance ? QStringLiteral("Tavix is already running.")
                                            : lockUnavailable(instanceLockPath(), lockCause);
        qWarning().noquote() << text;
        errorNotice(text);
        startupBusy = false;
        return;
    }
    // This half runs before the event loop, which hears a quit signal only while one of its
    // notices is open: it asks after each step whether one came meanwhile. Either way the start
    // ends where it is, and nothing more is read or written.
    if (quitSignalled())
        return;
    PrefsRead();
    App3Intro(); // the splash's show lets events through too
    if (quitSignalled())
        return;
    // A database locked by another program past the wait has told nothing of itself: the start
    // neither takes it for an empty one nor goes on without it. The user tries again or quits.
    while (!DatabaseOpen()) {
        if (!databaseBusyAtStart()) {
            quitUnstarted();
            return;
        }
    }
    if (quitSignalled())
        return;
    LogStart();
    startupBusy = false;
    // The splash time may have run out while a box of this half was open.
    if (WindowIntro* splash = splashWindow())
        splash->firstHalfDone();
}

bool Tavix::quitSignalled() {
    if (!quitGranted && startupBusy && platform::QuitSignals::pending())
        signalQuit();
    return quitGranted;
}

void Tavix::quitUnstarted() {
    startupBusy = false;
    // Nothing was read, so the end writes nothing: the preferences stay as they are, and the
    // usage report has no run to count.
    endDone = true;
    finishQuit();
}

QString Tavix::instanceLockPath() const {
    return paths->applicationSupport() + QStringLiteral("/Tavix.lock");
}

Tavix::InstanceLock Tavix::takeInstanceLock(QString* cause) {
    const QString path = instanceLockPath();
    if (instanceLock && instanceLock->isLocked() && instanceLock->fileName() == path)
        return InstanceLock::Taken;
    instanceLock.reset();
    QString why;
    const auto unavailable = [&](const QString& text) {
        if (cause)
            *cause = text;
        return InstanceLock::Unavailable;
    };
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    // Anything but a plain file there is refused before QLockFile opens it.
    if (why = platform::notAPlainFile(path, platform::Links::Refuse); !why.isEmpty())
        return unavailable(why);
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a lock whose program is gone counts as stale, never an old one.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        instanceLock = std::move(lock);
        return InstanceLock::Taken;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return unavailable(cannotMake(path));
    // A lock file whose owner is gone is taken over, also when its process number now names
    // another live program.
    switch (lockFileOwner(path, &why)) {
    case LockOwner::Running:
        return InstanceLock::Running;
    case LockOwner::Unknown:
        return unavailable(why);
    case LockOwner::None:
        break;
    }
    lock->removeStaleLockFile();
    if (lock->tryLock(0)) {
        instanceLock = std::move(lock);
        return InstanceLock::Taken;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return unavailable(cannotMake(path));
    // Another copy may have taken it over meanwhile.
    if (lockFileOwner(path, &why) == LockOwner::Running)
        return InstanceLock::Running;
    return unavailable(why.isEmpty() ? cannotRemove(folder) : why);
}

void Tavix::signalQuit() {
    if (startupBusy) {
        // The first half of the start has nothing worth keeping yet: it ends where it is, with
        // the box it shows, and writes nothing (as a quit at the busy database's question).
        startupBusy = false;
        endDone = true;
        forceQuit();
        return;
    }
    if (!quitDeadline) {
        quitDeadline = new QTimer(this);
        quitDeadline->setSingleShot(true);
        connect(quitDeadline, &QTimer::timeout, this, &Tavix::forceQuit);
        quitDeadline->start(signalQuitDeadline);
    }
    requestQuit();
}

void Tavix::forceQuit() {
    // Ends every event loop, the open message boxes' too; what is left of the quit runs without
    // waiting for anyone (the boxes are no longer shown).
    quitForced = true;
    quitGranted = true;
    if (QWidget* sheet = windowSheet.data()) {
        windowSheet = nullptr;
        sheet->close();
    }
    QCoreApplication::exit(0);
}

void Tavix::App4Start() {
    App5MenuItems();
    App6Window();
    if (!pDebug && !quitGranted)
        LogVersion();
}

void Tavix::App6Window() {
    // A lock that came after the first half is met as there: the window never shows an empty
    // list for themes it could not read, and the user tries again or quits.
    while (!ListThemes1(ListBusy::Leave)) {
        if (!databaseBusyAtStart()) {
            requestQuit();
            return;
        }
    }
    // The main window shows: a quit signal is heard by the event loop from now on.
    platform::QuitSignals::endStartWatch();
    Event_EnableMenuItems();
    if (hthemes != 0)
        return;
    // A database that did not open (its error is already shown) is never offered the samples.
    if (!store::readHeader(db))
        return;
    const QDir samples(trialfolder);
    const bool hasSamples =
        samples.exists() && !samples.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    if (hasSamples &&
        askYesNo(QStringLiteral("The Tavix database is empty - would you like to fill it with trial quizzes "
                                "provided for free?"),
                 platform::MessageSink::Preset::Yes))
        DatabaseFill();
    if (quitGranted)
        return; // a quit during the fill: no window comes back
    ListThemes1();
}

void Tavix::App9End() {
    endDone = true;
    PrefsWrite();
    // The closing record of the usage report: a bounded chance, so that no server, however
    // slow, can hold the program open.
    LogStart();
    LogFinish(quitReportMsecs);
}

void Tavix::requestQuit() {
    if (quitGranted)
        return;
    if (jobGate) {
        jobGate->askQuit();
        return;
    }
    if (MainCancelClose())
        return; // the backup offer waits for its answer, which quits again
    finishQuit();
}

void Tavix::finishQuit() {
    if (quitGranted)
        return;
    quitGranted = true;
    if (WindowIntro* splash = splashWindow())
        splash->timer()->stop();
    // The sheet goes first and unanswered; then the main window and the other windows.
    if (QWidget* sheet = windowSheet.data()) {
        windowSheet = nullptr;
        sheet->close();
    }
    if (windowMain && windowMain->isVisible())
        windowMain->close();
    wMain = false;
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible())
            window->close();
    // The shut-down may wait for the usage report: never with a transaction open, which would
    // keep another program from the database meanwhile. The sample fill, which takes its events
    // between files inside its transaction, runs it once it has rolled that back.
    if (!endDone && db.transactionDepth() == 0)
        App9End();
    QCoreApplication::exit(0);
}
