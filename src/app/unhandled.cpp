// The report of an error that no step caught. Errors escaping an event handler, slot or timer
// are caught in notify(); errors escaping anywhere else reach the terminate handler.
#include "app/errors.h"
#include "app/tavix.h"
#include "platform/windowstack.h"

#include <QClipboard>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void reportTermination() {
    static std::atomic<bool> entered{false};
    if (entered.exchange(true))
        std::_Exit(255);
    const std::exception_ptr error = std::current_exception();
    if (qobject_cast<Tavix*>(QCoreApplication::instance())) {
        App()->Event_UnhandledException(error);
    } else {
        // The application object is gone: the terminal is all that is left.
        const QByteArray text = errors::describeError(error).text.replace(u'\r', u'\n').toUtf8();
        std::fprintf(stderr, "%s\n", text.constData());
    }
    std::_Exit(255);
}

} // namespace

namespace errors {
void installTerminateHandler() {
    std::set_terminate(reportTermination);
}
} // namespace errors

bool Tavix::Event_UnhandledException(std::exception_ptr error) {
    // A second error while the first report is on screen changes nothing: that report ends the run.
    static std::atomic<bool> reporting{false};
    if (reporting.exchange(true))
        return false;
    const errors::ErrorReport report = errors::describeError(error);
    auto work = [&] {
        // The stack goes to the clipboard before the message, so it outlives the exit.
        if (fAdmin) {
            if (QClipboard* clipboard = cb ? cb : QGuiApplication::clipboard())
                clipboard->setText(report.stackText);
        }
        errorFatal(report.text);
    };
    if (QThread::currentThread() == thread())
        work();
    else
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
    reporting = false;
    return false;
}

bool Tavix::notify(QObject* receiver, QEvent* event) {
    try {
        const bool handled = QApplication::notify(receiver, event);
        // Only once the window's handler has run is it known whether the window really closes.
        if (event->type() == QEvent::Close && windowStack && receiver->isWidgetType())
            windowStack->closeAnswered(static_cast<QWidget*>(receiver), event->isAccepted());
        return handled;
    } catch (...) {
        Event_UnhandledException(std::current_exception());
    }
    return false;
}
