#pragma once
// A long job that holds the database's read open (an export, a print job) keeps the program as a
// modal window would, without one: the window system never hands the program the close of a
// window that a modal window blocks, and the main window's close box is a way to quit.
//
// While the gate lives, user input reaches only the job's own window (a cancel window) and the
// message boxes the job shows meanwhile; the job's window takes the focus back from the program's
// other windows, and their close requests wait. A box or sheet that was open before the job began
// waits too: its answer would act with the job's read open. A quit asked for meanwhile (Quit's
// key typed in any window of the program, the main window's close box, a quit signal through
// requestQuit) is noted instead of carried out: the job stops at its next look, ends its read,
// and then carries the quit out (requestQuit). Work that would tell something meanwhile (the
// version check) waits for the job's end (afterJob). One gate runs at a time; the application
// object knows it (jobGate).

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace files {

class JobGate : public QObject {
public:
    // `quitAsked` runs once, when the user first asks to quit.
    explicit JobGate(std::function<void()> quitAsked = {});
    ~JobGate() override;
    JobGate(const JobGate&) = delete;
    JobGate& operator=(const JobGate&) = delete;

    // The job's own window: input reaches it, and it keeps the focus.
    void admit(QWidget* window);
    bool quitAsked() const { return quitAsked_; }
    // A quit asked for by other ways (a quit signal): noted as Quit's key is.
    void askQuit() { noteQuit(); }
    // Runs `work` once the job has ended, back in the event loop, unless the program is quitting
    // by then (a program that is ending tells nothing).
    void afterJob(std::function<void()> work);
    // Lets through what came while the job took no events (a job that reads and writes without
    // a look at the user), so that a quit asked meanwhile is heard before the job tells anything.
    static void letEventsThrough();
    // Lets the windows paint while a job works without a look at the user: at its first call,
    // then a few times a second however often it is called. What comes through is what paints
    // the windows, the user's input, which meets the gate, and the calls queued for the event
    // loop (none of the program's tells anything while a job runs: afterJob); no timer fires
    // and no socket notifier is heard, so that no step runs inside the job's read. Nothing
    // happens when no job runs.
    static void letWindowsPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void noteQuit();
    bool isJobBox(const QWidget* window) const;
    std::function<void()> onQuit_;
    QPointer<QWidget> window_;
    QList<QPointer<QWidget>> boxes_; // the modal windows shown while the job runs: its own
    QList<std::function<void()>> afterJob_;
    QElapsedTimer painted_;
    bool quitAsked_ = false;
};

} // namespace files
