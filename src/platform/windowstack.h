#pragma once
// The open windows in stacking order: the window activated last is index 0. Qt gives no
// z-order, so the order of activation stands in for it; minimised = WindowMinimized.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class WindowStack : public QObject {
    Q_OBJECT

public:
    explicit WindowStack(QObject* parent = nullptr);

    // The visible top-level windows (menus, tool tips and the message sheet are not windows
    // here), front first.
    QList<QWidget*> windows() const;
    int count() const { return int(windows().size()); }
    QWidget* window(int index) const { return windows().value(index); }
    static bool isMinimised(const QWidget* window) { return window->windowState() & Qt::WindowMinimized; }
    // Brings a window to the front (out of the minimised state) and records it as such.
    void show(QWidget* window);
    // Records a window as the front one (an activation).
    void toFront(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool counts(const QWidget* widget);
    mutable QList<QPointer<QWidget>> order_;
};

} // namespace platform
