#include "app/tavix.h"
#include "platform/quitsignals.h"

int main(int argc, char** argv) {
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
