// Start-up in two halves (before and after the splash), and the one way the program ends.
#include "app/tavix.h"
#include "menus/splash.h"
#include "store/records.h"
#include "ui/main/windowmain.h"

#include <QDebug>
#include <QDir>
#include <QLockFile>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// How long a quit asked for by the system may wait for open boxes and sheets.
constexpr int signalQuitDeadline = 3000;
// How long the quit gives the usage report's closing record, well inside the quit's 3 s.
constexpr int quitReportMsecs = 2000;

// Whether a running program holds the lock file. Its owner keeps a lock on the open file
// itself (QLockFile takes one), which ends with the owner: unlike the process number and
// name written in the file, it cannot name an unrelated program that happens to run.
bool lockFileHeld(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // lets go of the probe's own lock
    return held;
}
} // namespace

void Tavix::App0Init() {
    // Closing the last window must not end the program behind the close check's back.
    setQuitOnLastWindowClosed(false);
    App2Definitions();
    if (!takeInstanceLock()) {
        // A second copy would write over the running one's counters and preferences: it says
        // so and ends with status 0, before it reads or writes any file. Standard error hears it
        // too, for a start from a terminal or a launcher that keeps a log.
        secondInstance = true;
        quitGranted = endDone = true;
        const QString running = QStringLiteral("Tavix is already running.");
        qWarning().noquote() << running;
        errorNotice(running);
        return;
    }
    startupBusy = true;
    PrefsRead();
    if (pDebug)
        App0Test();
    App3Intro();
    DatabaseOpen();
    LogStart();
    startupBusy = false;
    // The splash time may have run out while a box of this half was open.
    if (WindowIntro* splash = splashWindow())
        splash->firstHalfDone();
}

QString Tavix::instanceLockPath() const {
    return paths->applicationSupport() + QStringLiteral("/Tavix.lock");
}

bool Tavix::takeInstanceLock() {
    const QString path = instanceLockPath();
    if (instanceLock && instanceLock->isLocked() && instanceLock->fileName() == path)
        return true;
    instanceLock.reset();
    QDir().mkpath(paths->applicationSupport());
    auto lock = std::make_unique<QLockFile>(path);
    // Held for the whole run: only a lock whose program is gone counts as stale, never an old one.
    lock->setStaleLockTime(0);
    // A lock file whose owner is gone is taken over, also when its process number now names
    // another live program.
    if (lock->tryLock(0) || (lock->error() == QLockFile::LockFailedError && !lockFileHeld(path) &&
                             lock->removeStaleLockFile() && lock->tryLock(0))) {
        instanceLock = std::move(lock);
        return true;
    }
    // A lock that cannot be made at all (a read-only folder) does not keep the program from
    // starting; the database reports its own trouble.
    return lock->error() != QLockFile::LockFailedError;
}

void Tavix::signalQuit() {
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

void Tavix::App0Test() {}

void Tavix::App4Start() {
    App5MenuItems();
    App6Window();
    if (!pDebug)
        LogVersion();
}

void Tavix::App6Window() {
    ListThemes1();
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
        messages->askYesNo(convertEncodeUTF8(QStringLiteral("The Tavix database is empty - would you like to "
                                                            "fill it with trial quizzes provided for free?")),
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
    if (!endDone)
        App9End();
    QCoreApplication::exit(0);
}
