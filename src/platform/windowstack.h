#pragma once
// The open windows in stacking order: the window activated last is index 0. Qt gives no
// z-order, so the order of activation stands in for it; minimised = WindowMinimized.
//
// It also tells the user's own activations from the echoes of the program's. A window manager
// reports activations late and more than once: a window the program showed may become active
// again after the program has shown the next window in front of it. So an activation counts as
// the user's only when the user has given input (a key, a click, the wheel) since the program
// last showed, hid or brought forward a window; an activation that came before is an echo. When
// the echo is another window's than the one the program put in front last, a click into that
// window counts as the user's activation of it, at that click.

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
    // Brings a window to the front (out of the minimised state) at the user's request, as the
    // Window menu does: its activation counts as the user's.
    void show(QWidget* window);
    // Records a window as the front one (an activation).
    void toFront(QWidget* window);

    // Whether the activation of `window` that is being reported is the user's own. When it is
    // not, a later click into the window reports it through `usersLateActivation`.
    bool activationIsUsers(QWidget* window);
    // A window's close request has had its answer (the application hands it over once the
    // window's handler has run): a refused one (the main window's quit check) keeps no focus mark.
    void closeAnswered(const QWidget* window, bool accepted) {
        if (!accepted && closingActive_ == window)
            closingActive_ = nullptr;
    }
    // The program is about to bring a window forward by itself (raise and activate).
    void programActivates(QWidget* window) {
        settled_ = false;
        intended_ = window;
    }

signals:
    // The user clicked into a window whose activation was taken for an echo; emitted before
    // the click is delivered.
    void usersLateActivation(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool counts(const QWidget* widget);
    void passTheFocusOn(QWidget* gone);
    static bool changesTheFront(const QWidget* widget);
    mutable QList<QPointer<QWidget>> order_;
    bool settled_ = true;             // the user has given input since the program last moved a window
    QPointer<QWidget> intended_;      // the window the program last put in front
    QPointer<QWidget> deferred_;      // another window whose activation was taken for an echo
    QPointer<QWidget> closingActive_; // a window that had the focus when asked to close, until it hides
};

// Brings a window the program shows to the front, out of the minimised state.
void bringToFront(QWidget* window, WindowStack* stack);

} // namespace platform
