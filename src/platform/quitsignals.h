#pragma once
// The operating system's request to end the program (SIGTERM, SIGINT, SIGHUP) turned into an
// ordinary signal on the GUI thread, so that it takes the same path as the Quit button.

#include <QObject>

class QSocketNotifier;

namespace platform {

class QuitSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; only one instance may exist at a time.
    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the previous handlers back.
    ~QuitSignals() override;
    bool isActive() const { return notifier_ != nullptr; }

    // The start's watch. Until the start is over, the event loop that hears a request may not
    // run for a long time (the display or a file system does not answer, a box is not open yet):
    // from now on a request also ends the process with status 0 once `msecs` (whole seconds)
    // have passed, should the quit not have ended it sooner. What the start writes is never
    // left half done by that: the preferences are swapped in whole and the database keeps its
    // journal. Installs the handlers at once, also before the application object exists; an
    // instance made later hears the requests that came meanwhile.
    static void watchStart(int msecs);
    // The start is over: a request from now on takes the event loop's path alone (one that came
    // before keeps its watch).
    static void endStartWatch();
    // Whether a request has come that no event loop has heard yet: for a start that runs its steps
    // before the event loop does. It stays there for the loop (and its signal) all the same.
    static bool pending();

signals:
    void quitRequested(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
