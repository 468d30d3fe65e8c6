#pragma once
// A progress window for a batch of files: it appears only when the batch runs longer than
// about a second. It never comes up over a message box: it shows only at a step, when no box is
// waiting for an answer (between files, and for the export also while a long file is read).
//
// A batch that takes a quit between its files (the imports and the sample fill) lets the
// events through at each step, but no user input reaches a window but the menus and an open
// message box: Quit (menu, shortcut, the main window's close box, a quit signal) is then heard,
// while the menus offer nothing else (the application object's importBatch). A batch whose quit
// waits (the export, which writes its files as its read hands out their rows) lets only what
// paints the windows through while it works: it holds input back itself (files::JobGate) and
// lets all events through once its read has ended.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>

namespace files {

class BatchProgress : public QObject {
public:
    enum class Quit { Waits, BetweenFiles };
    BatchProgress(const QString& label, int total, Quit quit = Quit::Waits);
    ~BatchProgress() override;
    BatchProgress(const BatchProgress&) = delete;
    BatchProgress& operator=(const BatchProgress&) = delete;
    // done items of the total are finished.
    void step(int done);

    // Whether a batch that listens lets this event through to this object.
    static bool passesDuringBatch(const QObject* receiver, const QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QProgressDialog> dialog_;
    QPointer<QWidget> keysWindow_; // the active window when the progress window came up
    Quit quit_;
    QElapsedTimer running_;
};

// Quit's own key typed in the active modal window (a message box): such a window does not know
// the menus, so the key is looked for here.
bool quitKeyInModal(const QObject* receiver, const QEvent* event);

} // namespace files
