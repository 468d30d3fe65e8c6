#include "app/tavix.h"
#include "platform/quitsignals.h"

namespace {
// How long a quit signal during the start may take to end the program.
constexpr int startQuitMsecs = 2000;
} // namespace

int main(int argc, char** argv) {
    // Heard from the first moment: until the main window shows, a quit signal ends the program
    // with status 0 within 2 s, also while the start waits without an event loop (for the
    // display, say). App6Window ends this watch.
    platform::QuitSignals::watchStart(startQuitMsecs);
    Tavix app(argc, argv);
    // SIGTERM, SIGINT and SIGHUP ask to quit like the Quit button does.
    platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignals::quitRequested, &app, [&app] { app.signalQuit(); });
    app.App0Init();
    // A quit granted before the event loop runs has nothing left to wait for.
    const int status = app.quitGranted ? 0 : app.exec();
    if (!app.endDone)
        app.App9End();
    return status;
}
