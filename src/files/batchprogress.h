#pragma once
// A progress window for a batch of files: it appears only when the batch runs longer than
// about a second. It never comes up over a message box: it shows only between files, when no
// box is waiting for an answer.
//
// A batch that takes a quit between its files (the imports and the sample fill) lets the
// events through at each step, but no user input reaches a window but the menus and an open
// message box: Quit (menu, shortcut, the main window's close box, a quit signal) is then heard,
// while the menus offer nothing else (the application object's importBatch). Other batches keep
// their window modal.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <functional>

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

// Quit's own key typed in the active modal window (a message box, a print job's cancel window):
// such a window does not know the menus, so the key is looked for here.
bool quitKeyInModal(const QObject* receiver, const QEvent* event);

// While it lives, Quit's key typed in a modal window is handed to `typed` with that window, so
// that a long job that shows only modal windows (a print job) hears Quit from the keyboard.
class QuitKeyInModal : public QObject {
public:
    explicit QuitKeyInModal(std::function<void(QWidget* modal)> typed);
    ~QuitKeyInModal() override;
    QuitKeyInModal(const QuitKeyInModal&) = delete;
    QuitKeyInModal& operator=(const QuitKeyInModal&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget* modal)> typed_;
};

} // namespace files
