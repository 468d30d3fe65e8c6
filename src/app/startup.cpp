// Start-up in two halves (before and after the splash), and the one way the program ends.
#include "app/tavix.h"
#include "menus/splash.h"
#include "ui/main/windowmain.h"

#include <QTimer>

#include <QDir>

void Tavix::App0Init() {
    // Closing the last window must not end the program behind the close check's back.
    setQuitOnLastWindowClosed(false);
    App2Definitions();
    PrefsRead();
    if (pDebug)
        App0Test();
    App3Intro();
    DatabaseOpen();
    LogStart();
}

void Tavix::App0Test() {}

void Tavix::App4Start() {
    App5MenuItems();
    App6Window();
    if (!pDebug)
        LogVersion();
}

void Tavix::App6Window() {
    ListThemes1();
    Event_EnableMenuItems();
    if (hthemes != 0)
        return;
    const QDir samples(trialfolder);
    const bool hasSamples =
        samples.exists() && !samples.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    if (hasSamples && messages->askYesNo(
                          convertEncodeUTF8(QStringLiteral("The Tavix database is empty - would you like to "
                                                           "fill it with trial quizzes provided for free?"))))
        DatabaseFill();
    ListThemes1();
    Event_EnableMenuItems();
}

void Tavix::App9End() {
    endDone = true;
    PrefsWrite();
    // The closing record of the usage report: a bounded chance, so that an unreachable server
    // cannot hold the program open.
    LogStart();
    LogWait(6000);
}

void Tavix::requestQuit() {
    if (quitGranted)
        return;
    if (MainCancelClose())
        return; // the backup offer waits for its answer, which quits again
    finishQuit();
}

void Tavix::finishQuit() {
    if (quitGranted)
        return;
    quitGranted = true;
    if (WindowIntro* splash = splashWindow())
        splash->timer()->stop();
    // The sheet goes first and unanswered; then the main window and the other windows.
    if (QWidget* sheet = windowSheet.data()) {
        windowSheet = nullptr;
        sheet->close();
    }
    if (windowMain && windowMain->isVisible())
        windowMain->close();
    wMain = false;
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows)
        if (window->isVisible())
            window->close();
    if (!endDone)
        App9End();
    QCoreApplication::exit(0);
}
