#include "platform/quitsignals.h"

#include <QSocketNotifier>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform {

namespace {

// The self-pipe: the handler writes the signal's number, the event loop reads it.
int pipeFds[2] = {-1, -1};
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previous[3];
// The instance that reads the pipe; it puts the handlers back when it goes.
QuitSignals* listener = nullptr;

// The start's watch: the seconds it gives a request (0: no watch), and whether a request has set
// its alarm (only the first does, so that repeated requests cannot put the end off).
std::atomic<int> watchSeconds{0};
static_assert(std::atomic<int>::is_always_lock_free, "read in a signal handler");
volatile sig_atomic_t watchSet = 0;

extern "C" void onQuitSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing else is safe here; a full pipe only drops a repeated request.
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    const int seconds = watchSeconds.load(std::memory_order_relaxed);
    if (seconds > 0 && !watchSet) {
        watchSet = 1;
        ::alarm(unsigned(seconds));
    }
    errno = saved;
}

// The watch's time is up: the quit could not end the start, so the process ends here.
extern "C" void onWatchAlarm(int) {
    ::_exit(0);
}

bool installHandlers() {
    if (pipeFds[0] != -1)
        return true;
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        struct sigaction action = {};
        action.sa_handler = onQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(handledSignals[k], &action, &previous[k]);
    }
    return true;
}

void removeHandlers() {
    for (int k = 0; k < 3; ++k)
        ::sigaction(handledSignals[k], &previous[k], nullptr);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (listener || !installHandlers())
        return; // another instance already listens
    listener = this;
    // A request that came before is in the pipe already and is heard at the first pass of a loop.
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
}

QuitSignals::~QuitSignals() {
    if (listener != this)
        return;
    listener = nullptr;
    delete notifier_;
    notifier_ = nullptr;
    removeHandlers();
}

void QuitSignals::watchStart(int msecs) {
    if (!installHandlers())
        return;
    // Kept for the rest of the process: an alarm once set stays set.
    struct sigaction action = {};
    action.sa_handler = onWatchAlarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    watchSeconds.store(std::max(1, (msecs + 999) / 1000));
}

void QuitSignals::endStartWatch() {
    watchSeconds.store(0);
}

bool QuitSignals::pending() {
    if (pipeFds[0] == -1)
        return false;
    pollfd waiting{pipeFds[0], POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
}

void QuitSignals::readPipe() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(pipeFds[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        emit quitRequested(last);
}

} // namespace platform
