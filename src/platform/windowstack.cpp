#include "platform/windowstack.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace platform {

WindowStack::WindowStack(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool WindowStack::counts(const QWidget* widget) {
    if (!widget || !widget->isWindow() || !widget->isVisible())
        return false;
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
        return false;
    // The sheet and a batch's progress window belong to the window they stand over.
    return widget->objectName() != QStringLiteral("WindowSheet") &&
           widget->objectName() != QStringLiteral("BatchProgress");
}

// Any window the window manager may give the focus to, dialogs and the sheet included.
bool WindowStack::changesTheFront(const QWidget* widget) {
    if (!widget || !widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

QList<QWidget*> WindowStack::windows() const {
    order_.removeAll(nullptr);
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : order_)
        if (counts(w))
            out << w.data();
    // Windows never activated (yet) go behind, in the order Qt lists them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (counts(w) && !out.contains(w))
            out << w;
    return out;
}

void WindowStack::toFront(QWidget* window) {
    if (!window)
        return;
    order_.removeAll(window);
    order_.prepend(window);
}

void WindowStack::show(QWidget* window) {
    if (!window)
        return;
    bringToFront(window, this);
    toFront(window);
    settled_ = true; // the user chose it
    deferred_ = nullptr;
}

bool WindowStack::activationIsUsers(QWidget* window) {
    if (settled_) {
        deferred_ = nullptr;
        return true;
    }
    if (window != intended_)
        deferred_ = window;
    return false;
}

bool WindowStack::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType())
        return false;
    QWidget* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::WindowActivate:
        // An activation brings a window to the front.
        if (counts(w))
            toFront(w);
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // A window shown comes up in front. Windows the program shows or hides move the focus
        // by themselves; un-minimising is the window system's (spontaneous) show.
        if (!changesTheFront(w))
            break;
        if (event->type() == QEvent::Show && counts(w))
            toFront(w);
        if (!event->spontaneous()) {
            settled_ = false;
            if (event->type() == QEvent::Show)
                intended_ = w;
        }
        if (event->type() == QEvent::Hide) {
            const bool hadFocus = QApplication::activeWindow() == w || closingActive_ == w;
            if (closingActive_ == w)
                closingActive_ = nullptr;
            if (hadFocus)
                QTimer::singleShot(0, this, [this, gone = QPointer<QWidget>(w)] { passTheFocusOn(gone); });
        }
        break;
    case QEvent::Close:
        // A closing window may lose the focus before it hides; a refused close drops the mark
        // again (closeAnswered).
        if (w->isWindow() && QApplication::activeWindow() == w)
            closingActive_ = w;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        settled_ = true;
        if (deferred_ && w->window() == deferred_ && deferred_->isActiveWindow()) {
            QWidget* late = deferred_;
            deferred_ = nullptr;
            emit usersLateActivation(late);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
        settled_ = true;
        break;
    default:
        break;
    }
    return false;
}

// The window that had the focus has gone: the next window in front gets it, as a window
// manager would do; without one, the keyboard would reach no window of the program at all.
void WindowStack::passTheFocusOn(QWidget* gone) {
    QWidget* active = QApplication::activeWindow();
    if (active && active != gone && active->isVisible())
        return; // another window has it already
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    for (QWidget* next : windows()) {
        if (next == gone || isMinimised(next))
            continue;
        programActivates(next);
        next->activateWindow();
        return;
    }
}

void bringToFront(QWidget* window, WindowStack* stack) {
    if (!window)
        return;
    if (stack)
        stack->programActivates(window);
    if (WindowStack::isMinimised(window))
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace platform
