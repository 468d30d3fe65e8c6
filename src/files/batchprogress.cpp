#include "files/batchprogress.h"
#include "files/userinput.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <limits>

#include "app/tavix.h"
#include "menus/menutavix.h"
#include "ui/main/windowmain.h"

namespace files {

namespace {
constexpr int showAfterMs = 1000;
}

BatchProgress::BatchProgress(const QString& label, int total, Quit quit) : quit_(quit) {
    QWidget* parent = App()->windowMain;
    dialog_ = new QProgressDialog(label, QString(), 0, total, parent);
    dialog_->setObjectName(QStringLiteral("BatchProgress"));
    dialog_->setWindowTitle(QStringLiteral("Tavix"));
    dialog_->setCancelButton(nullptr); // a batch stops only between whole files, so it just finishes
    // Modeless, so that the main window's close box is heard (the window system's close of a
    // window that a modal one blocks never reaches the program) and the menu bar takes Quit; and
    // never the active window, so that the keys go on reaching the window behind it, whose menus
    // open from the keyboard (Alt+F).
    dialog_->setAttribute(Qt::WA_ShowWithoutActivating);
    dialog_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    if (quit_ == Quit::BetweenFiles)
        qApp->installEventFilter(this);
    // The dialog's own timer would show it from inside a message box's event loop, on top of
    // the box; step() shows it instead.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
    running_.start();
}

BatchProgress::~BatchProgress() {
    delete dialog_.data();
}

void BatchProgress::step(int done) {
    if (dialog_) {
        dialog_->setValue(done);
        const QWidget* modal = QApplication::activeModalWidget();
        if (!dialog_->isVisible() && running_.elapsed() >= showAfterMs && (!modal || modal == dialog_)) {
            keysWindow_ = QApplication::activeWindow();
            dialog_->show();
        }
    }
    if (quit_ == Quit::BetweenFiles)
        QCoreApplication::processEvents();
}

bool BatchProgress::passesDuringBatch(const QObject* receiver, const QEvent* event) {
    if (!isUserInput(event))
        return true;
    // Input reaches a widget through its window first: the widget decides.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (!widget)
        return true;
    if (qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget->window()))
        return true;
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && widget->window() == modal;
}

namespace {

void triggerQuit() {
    App()->menuTavix()->item(QStringLiteral("MenuAppQuit"))->trigger();
}

} // namespace

bool quitKeyInModal(const QObject* receiver, const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const QWidget* modal = QApplication::activeModalWidget();
    if (!widget || !modal || widget->window() != modal)
        return false;
    const QAction* quit = App()->menuTavix()->item(QStringLiteral("MenuAppQuit"));
    const auto* key = static_cast<const QKeyEvent*>(event);
    return quit->isEnabled() && quit->shortcuts().contains(QKeySequence(key->keyCombination()));
}

bool BatchProgress::eventFilter(QObject* watched, QEvent* event) {
    // Quit typed in a message box that waits for its OK: the batch ends as the box closes.
    if (quitKeyInModal(watched, event)) {
        triggerQuit();
        return true;
    }
    // The progress window stays until the batch ends, unless the program is quitting.
    if (watched == dialog_ && event->type() == QEvent::Close && !App()->quitGranted) {
        event->ignore();
        return true;
    }
    // A window system that makes it active all the same: the keys go back where they went.
    if (watched == dialog_ && event->type() == QEvent::WindowActivate) {
        QWidget* keys = keysWindow_ && keysWindow_ != dialog_ ? keysWindow_.data() : App()->windowMain.data();
        if (keys && keys->isVisible())
            keys->activateWindow();
    }
    return !passesDuringBatch(watched, event);
}

} // namespace files
