#include "app/tavix.h"

#include "app/errors.h"

#include <QAction>
#include <QLockFile>
#include <QMenu>

#include "menus/menutavix.h"
#include "menus/windowabout.h"
#include "menus/windowhints.h"
#include "questions/questionlist.h"
#include "questions/windowqna.h"
#include "quiz/windowquiz.h"
#include "themes/windowtheme.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"
#include "ui/prefs/windowprefs.h"

Tavix::Tavix(int& argc, char** argv)
    : QApplication(argc, argv), messages(std::make_unique<platform::QtMessageSink>([this]() -> QWidget* {
          // A box asked for while a progress window or another box is up stays in front of it.
          if (QWidget* modal = QApplication::activeModalWidget())
              return modal;
          return frontWindow();
      })),
      exiter(std::make_unique<platform::ProcessExiter>()), clock(std::make_unique<platform::SystemClock>()),
      random(std::make_unique<platform::SeededRng>()), screen(std::make_unique<platform::PrimaryScreen>()),
      darkMode(std::make_unique<platform::PaletteDarkMode>()), paths(std::make_unique<platform::Paths>()) {
    setApplicationName(QStringLiteral("Tavix"));
    setApplicationVersion(Version);
    errors::installTerminateHandler();
}

Tavix::~Tavix() {
    // Widgets go while the application is still whole: the shared menus too, which the QObject
    // clean-up would delete only after it - fatal for a menu still open then (one that opened
    // after a quit came from inside its opening).
    delete windowMain.data();
    delete menuBarTavix.data();
}

void Tavix::resetState() {
    // The windows go without their close handling: no step runs while the state is reset.
    for (QWidget* window :
         {windowSheet.data(), windowIntro.data(), static_cast<QWidget*>(windowQuiz.data()),
          static_cast<QWidget*>(windowTheme.data()), static_cast<QWidget*>(windowQnA.data()),
          static_cast<QWidget*>(windowList.data()), static_cast<QWidget*>(windowAbout.data()),
          static_cast<QWidget*>(windowHints.data()), static_cast<QWidget*>(windowPrefs.data()),
          static_cast<QWidget*>(windowOptions.data()), static_cast<QWidget*>(windowMain.data())})
        delete window;
    db.close();
    // The menus hide again until the splash hands over.
    if (menuBarTavix)
        for (const char* name : {"MenuFile", "MenuEdit", "MenuQuiz", "MenuWindow", "MenuHelp"})
            menuBarTavix->menu(QLatin1String(name))->menuAction()->setVisible(false);
    static_cast<TavixState&>(*this) = TavixState();

    // The properties declared next to their steps.
    checkFailuresShown.clear();
    notWritableShown = false;
    quitGranted = false;
    endDone = false;
    importBatch = false;
    storedIds.clear();
    deleteTid.clear();
    deleteQid.clear();
    deleteGone = false;
    eraseAsked = {};
    dlg.clear();
    // A path under the paths seam's data folder, which the next test may have changed.
    exportIconFile.clear();
}
