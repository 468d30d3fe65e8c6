// A quit that arrives inside a nested event loop - a notice shown while a menu opens - ends the
// program with status 0. The menu then opens after the quit, so the program ends with it open:
// the application object must take its menus along while it is still whole. The last check is
// the end of this program itself: a crash while the application object goes fails the test.
#include <QMenu>
#include <QTimer>
#include <csignal>

#include "menus/menutavix.h"
#include "platform/quitsignals.h"
#include "testsupport.h"
#include "ui/main/windowmain.h"

class TestQuitNested : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void quitInsideAMenusOpening() {
        Tavix* app = App();
        installTestSeams(dir.path());
        // The real message box, with its own event loop.
        app->messages = std::make_unique<platform::QtMessageSink>([app] { return app->frontWindow(); });
        platform::QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        connect(&quitSignals, &platform::QuitSignals::quitRequested, app, [app] { app->signalQuit(); });
        app->mainWindow()->show();
        app->App5MenuItems();

        QMenu* help = app->menuTavix()->menu("MenuHelp");
        bool noticeShown = false;
        // The system asks to quit while the opening menu's notice waits for its answer.
        connect(help, &QMenu::aboutToShow, app, [app, &noticeShown] {
            ::raise(SIGTERM);
            app->errorNotice("A notice while the menu opens.");
            noticeShown = true;
        });
        QTimer::singleShot(0, help, [help, app] { help->popup(app->windowMain->geometry().center()); });
        QCOMPARE(app->exec(), 0);
        QVERIFY(noticeShown);
        QVERIFY(app->quitGranted && app->endDone);
        QVERIFY(help->isVisible()); // the menu opened after the quit
    }
};

TAVIX_TEST_MAIN(TestQuitNested)
#include "tst_quitnested.moc"
