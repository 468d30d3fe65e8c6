#include "files/jobgate.h"
#include "files/userinput.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/tavix.h"
#include "menus/menutavix.h"
#include "ui/main/windowmain.h"

namespace files {

namespace {

// The longest the events that came meanwhile may take to pass (they end sooner).
constexpr int letThroughMs = 100;
// How often a job that works without a look at the user lets its windows paint.
constexpr int paintEveryMs = 50;

bool isQuitKey(const QEvent* event) {
    const MenuTavix* menus = App()->menuBarTavix; // no menus: Quit has no key yet
    if (!menus || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return menus->item(QStringLiteral("MenuAppQuit"))
        ->shortcuts()
        .contains(QKeySequence(key->keyCombination()));
}

} // namespace

JobGate::JobGate(std::function<void()> quitAsked) : onQuit_(std::move(quitAsked)) {
    qApp->installEventFilter(this);
    App()->jobGate = this;
}

JobGate::~JobGate() {
    qApp->removeEventFilter(this);
    if (App()->jobGate == this)
        App()->jobGate = nullptr;
    // From the event loop: the job's own end (what it tells, a quit it carries out) comes first.
    for (std::function<void()>& work : afterJob_)
        QTimer::singleShot(0, App(), [work = std::move(work)] {
            if (!App()->quitAsked())
                work();
        });
}

void JobGate::admit(QWidget* window) {
    window_ = window;
}

void JobGate::afterJob(std::function<void()> work) {
    afterJob_ << std::move(work);
}

void JobGate::letEventsThrough() {
    QCoreApplication::processEvents(QEventLoop::AllEvents, letThroughMs);
}

void JobGate::letWindowsPaint() {
    JobGate* gate = App()->jobGate;
    // At once the first time: the closed dialog that started the job leaves its image behind.
    if (!gate || (gate->painted_.isValid() && gate->painted_.elapsed() < paintEveryMs))
        return;
    // Timers (the version check's, say) and socket notifiers (a quit signal) wait for the job's
    // end, or for its letEventsThrough; the user's input meets the gate as at any time.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
    gate->painted_.start();
}

bool JobGate::isJobBox(const QWidget* window) const {
    // A box the job shows waits for its answer as the active modal window.
    return window == QApplication::activeModalWidget() &&
           std::any_of(boxes_.cbegin(), boxes_.cend(),
                       [window](const QPointer<QWidget>& box) { return box == window; });
}

void JobGate::noteQuit() {
    if (std::exchange(quitAsked_, true))
        return;
    if (onQuit_)
        onQuit_();
}

bool JobGate::eventFilter(QObject* watched, QEvent* event) {
    Tavix* app = App();
    if (app->quitGranted || !watched->isWidgetType())
        return false; // a program that is ending closes its windows itself
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = widget->window();
    if (event->type() == QEvent::Show && widget->isWindow() && widget->isModal())
        boxes_ << widget; // shown while the job runs: a box of the job's own
    const bool jobBox = isJobBox(window);
    const bool jobs = jobBox || (window_ && window == window_);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The menus' shortcuts work in every window that no modal window blocks: none runs a
        // command now. Taken as typed keys, they come as key presses (Quit's too).
        if (jobs && !(static_cast<const QKeyEvent*>(event)->modifiers() & Qt::ControlModifier))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!isQuitKey(event))
            return !jobs;
        noteQuit();
        // A box of the job's that waits for its OK closes, so that the job goes on to its end.
        if (jobBox)
            window->close();
        return true;
    case QEvent::Close:
        if (widget == app->windowMain.data()) {
            noteQuit(); // the window stays until the job has ended
            event->ignore();
            return true;
        }
        if (jobs || !event->spontaneous() || !widget->isWindow())
            return false;
        event->ignore(); // as the window system's close of a window a modal one blocks
        return true;
    case QEvent::WindowActivate:
        // The job's window keeps the focus: the keys that cancel the job reach it.
        if (jobs || !window_ || !window_->isVisible())
            return false;
        platform::bringToFront(window_, app->windows());
        return true;
    default:
        return isUserInput(event) && !jobs;
    }
}

} // namespace files
