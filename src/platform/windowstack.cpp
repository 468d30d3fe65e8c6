#include "platform/windowstack.h"

#include <QApplication>
#include <QEvent>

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
    return widget->objectName() != QStringLiteral("WindowSheet");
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
    if (isMinimised(window))
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->showNormal();
    window->raise();
    window->activateWindow();
    toFront(window);
}

bool WindowStack::eventFilter(QObject* watched, QEvent* event) {
    // A window shown comes up in front; an activation brings one to the front.
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::Show) && watched->isWidgetType()) {
        QWidget* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && counts(w))
            toFront(w);
    }
    return false;
}

} // namespace platform
