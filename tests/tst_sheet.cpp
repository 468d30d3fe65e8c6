/*
 * Qt Test cases for the confirmation sheet that App()->sheetShow opens. They cover its fixed
 * layout, which button Return, Escape, clicks and Ctrl+Period press for each SheetAction, and what
 * each answer then continues in the app's flags. init installs fresh seams in a temporary
 * directory before each test. cleanup closes any sheet left open with quitGranted set, so that
 * close carries no answer, and then flushes deferred deletions. Tests open sheets through the show
 * helper. They judge what ran afterwards from the app flags, the eraseAsked counter, deleteQid and
 * the file dialogs the seams recorded.
 */
#include "quizfixture.h"
#include "testsupport.h"
#include "ui/main/windowmain.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include "questions/questionlist.h"
#include "ui/common/windowsheet.h"
#include "ui/options/windowoptions.h"

// The options window open on one tab, as the commands that ask on the sheet leave it.
class OpenOptions {
public:
    // Opens and shows the options window on the given tab before a test asks its question. The
    // tests use tab 2 for erase questions and tab 1 for delete and quiz questions.
    explicit OpenOptions(int tab) {
        WindowOptions* w = App()->optionsWindow(true);
        w->show();
        w->setTab(tab);
    }
    // Runs at scope exit, even when a failed QVERIFY returns early. It clears fFast so a test that
    // set it leaves no fast mode behind, then closes the options window.
    ~OpenOptions() {
        App()->fFast = false;
        App()->closeWindowOptions();
    }
};

class TestSheet : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced by init before every test, and by the quiz fixture in one test. Export tests read
    // fileDialogs->asked to see whether a folder was requested.
    TestSeams seams;

    // init deletes the preferences file, so its existence here means the current test's quit path
    // wrote it.
    static bool prefsWritten() { return QFile::exists(App()->prefsfile); }

    // Fails the whole run at once if sheetShow opened no sheet, so no test goes on to dereference
    // a null pointer.
    WindowSheet* show(const QString& text, Tavix::SheetAction action) {
        App()->sheetShow(text, action);
        WindowSheet* sheet = openSheet();
        if (!sheet)
            qFatal("no sheet");
        return sheet;
    }

private slots:
    void init() {
        seams = installTestSeams(dir.path());
        // Removing the file first lets prefsWritten tell whether this test saved preferences.
        QFile::remove(App()->prefsfile);
    }
    void cleanup() {
        if (WindowSheet* sheet = openSheet()) {
            // With quitGranted set, the close counts as no answer, so nothing the sheet asked
            // about is continued into the next test.
            App()->quitGranted = true; // close without an answer
            sheet->close();
        }
        App()->quitGranted = false;
        // Processes posted deferred deletions so a sheet closed here or by an answer is gone
        // before the next test calls openSheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void layoutAndRoles() {
        WindowSheet* sheet = show("Really?", Tavix::SheetAction::EraseThemes);
        QVERIFY(sheet->isVisible());
        // Size is fixed at 300x132; the buttons' row at y=92 with height 20 ends at 112, leaving a
        // 20-pixel bottom margin equal to the 20-pixel side margins.
        QCOMPARE(sheet->size(), QSize(300, 132));
        QCOMPARE(sheet->minimumSize(), sheet->maximumSize());
        QCOMPARE(sheet->windowTitle(), QStringLiteral("Warning!"));
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->labelMessage()->geometry(), QRect(20, 20, 260, 60));
        QCOMPARE(sheet->labelMessage()->text(), QStringLiteral("Really?"));
        QCOMPARE(sheet->pushCancel()->geometry(), QRect(200, 92, 80, 20));
        QCOMPARE(sheet->pushOK()->geometry(), QRect(20, 92, 80, 20));
        QCOMPARE(sheet->pushCancel()->text(), QStringLiteral("Cancel"));
        QCOMPARE(sheet->pushOK()->text(), QStringLiteral("OK"));
        QVERIFY(sheet->pushCancel()->isDefault());
        QVERIFY(!sheet->pushOK()->isDefault());
        // With autoDefault off on both buttons, focusing OK does not make it the default, so
        // Cancel stays the Return target on a question.
        QVERIFY(!sheet->pushOK()->autoDefault() && !sheet->pushCancel()->autoDefault());
    }

    void carriageReturnsBreakLines() {
        WindowSheet* sheet = show("one\rtwo", Tavix::SheetAction::Notice);
        // A carriage return in the message is shown as a line break.
        QCOMPARE(sheet->labelMessage()->text(), QStringLiteral("one\ntwo"));
    }

    // Return presses Cancel on a question, OK on a notice and on the backup offer, whichever
    // button has the focus.
    void returnPressesTheDefault_data() {
        QTest::addColumn<int>("kind");
        // Object names of the sheet's buttons; an empty string sends the key to the sheet itself.
        QTest::addColumn<QString>("focused"); // the button the key reaches first; "" the sheet
        QTest::addColumn<bool>("cancelVisible");
        QTest::addColumn<QString>("cancelCaption");
        QTest::addColumn<bool>("okPressed");
        const int question = int(Tavix::SheetAction::EraseThemes), notice = int(Tavix::SheetAction::Notice),
                  backup = int(Tavix::SheetAction::BackupAtQuit);
        QTest::newRow("question") << question << "" << true << "Cancel" << false;
        QTest::newRow("question, OK focused") << question << "PushOK" << true << "Cancel" << false;
        QTest::newRow("question, Cancel focused") << question << "PushCancel" << true << "Cancel" << false;
        QTest::newRow("notice") << notice << "" << false << "Cancel" << true;
        QTest::newRow("notice, OK focused") << notice << "PushOK" << false << "Cancel" << true;
        QTest::newRow("backup") << backup << "" << true << "Quit" << true;
        QTest::newRow("backup, Quit focused") << backup << "PushCancel" << true << "Quit" << true;
        QTest::newRow("backup, OK focused") << backup << "PushOK" << true << "Quit" << true;
    }
    // Presses Return and checks that exactly one button fired. For example, the "backup, Quit
    // focused" row expects OK to fire and Quit not to. Whichever button fires, the sheet must be
    // closed afterwards.
    void returnPressesTheDefault() {
        QFETCH(int, kind);
        QFETCH(QString, focused);
        QFETCH(bool, cancelVisible);
        QFETCH(QString, cancelCaption);
        QFETCH(bool, okPressed);
        WindowSheet* sheet = show("text", Tavix::SheetAction(kind));
        QCOMPARE(sheet->pushCancel()->isVisible(), cancelVisible);
        QCOMPARE(sheet->pushCancel()->text(), cancelCaption);
        QSignalSpy ok(sheet->pushOK(), &QPushButton::clicked);
        QSignalSpy cancel(sheet->pushCancel(), &QPushButton::clicked);
        QWidget* target =
            focused.isEmpty() ? static_cast<QWidget*>(sheet) : sheet->findChild<QPushButton*>(focused);
        QVERIFY(target);
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(ok.count(), okPressed ? 1 : 0);
        QCOMPARE(cancel.count(), okPressed ? 0 : 1);
        QVERIFY(!openSheet());
    }

    // Escape answers a question with Cancel: an erase asked about goes no further.
    void escapePressesCancel() {
        Tavix* app = App();
        OpenOptions options(2);
        app->wOptions = app->wTheme = app->fErase = true;
        // A count still at 7 after Escape shows the erase never ran, since a completed erase
        // resets it to 0.
        app->eraseAsked.count = 7;
        QTest::keyClick(show("Erase?", Tavix::SheetAction::EraseThemes), Qt::Key_Escape);
        QVERIFY(!openSheet());
        QVERIFY(!app->wTheme); // Cancel closes the theme window
        QCOMPARE(app->eraseAsked.count, qint64(7));
    }

    void escapeClosesANotice() {
        App()->fDelete = true;
        // An unchanged deleteQid after Escape shows the notice started no delete, even with
        // fDelete set.
        App()->qid = App()->deleteQid = "AB123C"; // what a delete question would have named
        WindowSheet* sheet = show("No questions to list!", Tavix::SheetAction::Notice);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(!openSheet());
        QCOMPARE(App()->deleteQid, QStringLiteral("AB123C")); // no delete went on
    }

    // What OK and Cancel continue after a question: the action it was asked with, whatever
    // flags and tab are set when the answer comes.
    void questionRouting_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("calls");
        // Each row names only the erase as an observable step, because the test detects it by the
        // counter reaching zero.
        const QStringList none;
        const int del = int(Tavix::SheetAction::DeleteQuestion), erase = int(Tavix::SheetAction::EraseThemes);
        // OK and Cancel on a delete confirmation outside listing mode: tst_questions, on a database.
        QTest::newRow("erase ok") << erase << "erase" << true << QStringList{"ThemeErase3"};
        QTest::newRow("erase ok during a quiz")
            << erase << "quiz erase" << true << QStringList{"ThemeErase3"};
        QTest::newRow("delete cancel from list") << del << "delete list" << false << none;
        QTest::newRow("erase cancel") << erase << "erase" << false << none;
        QTest::newRow("quiz cancel") << int(Tavix::SheetAction::ListAbortsQuiz) << "quiz" << false << none;
    }
    void questionRouting() {
        QFETCH(int, action);
        QFETCH(QString, flags);
        QFETCH(bool, ok);
        QFETCH(QStringList, calls);
        Tavix* app = App();
        // Erase questions are asked on the themes tab, every other action here on the questions
        // tab.
        OpenOptions options(action == int(Tavix::SheetAction::EraseThemes) ? 2 : 1);
        app->wOptions = true;
        // Flags come from words in the row's string, so "quiz erase" sets both wQuiz and fErase.
        app->wQuiz = flags.contains("quiz");
        app->fDelete = flags.contains("delete");
        app->fErase = flags.contains("erase");
        app->fList = flags.contains("list");
        app->wQnA = app->wTheme = true;
        app->tid = "OLD12";
        app->qid = "AB123C";
        app->eraseAsked.count = 7; // the erase consumes what it was asked about
        WindowSheet* sheet = show("Sure?", Tavix::SheetAction(action));
        (ok ? sheet->pushOK() : sheet->pushCancel())->click();
        QVERIFY(!openSheet());
        QStringList steps;
        // A completed erase sets the count to 0. So "erase ok" yields ["ThemeErase3"], while both
        // cancel rows leave 7 and an empty list.
        if (app->eraseAsked.count == 0)
            steps << "ThemeErase3";
        QCOMPARE(steps, calls);
        // Exact match, so only the "quiz cancel" row checks this.
        if (flags == "quiz")
            QVERIFY(app->wQuiz); // Cancel goes on with the quiz
        if (flags == "delete list" && !ok)
            QVERIFY(!app->wQnA); // the form closes, the listing stays
        if (flags == "erase" && !ok)
            QVERIFY(!app->wTheme);
    }

    // OK on the question asked while a quiz runs ends the quiz and opens the listing.
    void quizOkEndsTheQuizForTheListing() {
        Tavix* app = App();
        QuizFixture fx;
        // The fixture installs its own seams; storing them keeps cleanup and later reads on the
        // same objects, and the prefs file is removed again as init does.
        fx.setUp(dir.path());
        seams = fx.seams;
        QFile::remove(app->prefsfile);
        QuizFixture::addTheme("AB12C", "Birds");
        QuizFixture::addQuestion("AB12C", "AB100Q");
        QuizFixture::addQuestion("AB12C", "AB101Q");
        QuizFixture::select("AB12C");
        // Matches the two questions just added to the selected theme.
        app->tquestions = 2;
        app->Quiz1All();
        QVERIFY(app->wQuiz && app->windowQuiz);
        // A QPointer notices if the quiz window is deleted. QTRY_VERIFY below waits because the
        // close may happen later in the event loop.
        QPointer<WindowQuiz> quiz = app->windowQuiz.data();
        show("Do you really want to abort the quiz and look at the listings of all questions and answers?",
             Tavix::SheetAction::ListAbortsQuiz)
            ->pushOK()
            ->click();
        QVERIFY(!openSheet());
        QVERIFY(!app->wQuiz);
        QTRY_VERIFY(quiz.isNull() || !quiz->isVisible());
        QVERIFY(app->fFast && app->fList);
        QVERIFY(app->wOptions);
        QCOMPARE(app->optionsWindow()->tab(), 1);
        QVERIFY(app->optionsWindow()->RadioList->isChecked());
        QVERIFY(app->wList && app->windowList); // the listing is open
        // No OpenOptions guard exists here, so the test closes the listing and the options window
        // that OK opened.
        app->closeWindowList();
        app->closeWindowOptions();
    }

    void eraseCancelClosesOptionsWhenFast() {
        Tavix* app = App();
        OpenOptions options(2);
        // With fFast set, Cancel on an erase closes the options window as well as the theme
        // window.
        app->wOptions = app->wTheme = app->fErase = app->fFast = true;
        show("Erase?", Tavix::SheetAction::EraseThemes)->pushCancel()->click();
        QVERIFY(!app->wTheme);
        QVERIFY(!app->wOptions);
    }

    // A notice continues nothing, whatever flags an unfinished command left behind.
    void noticeContinuesNothing_data() {
        QTest::addColumn<int>("tab");
        QTest::newRow("questions tab") << 1;
        QTest::newRow("themes tab") << 2;
    }
    void noticeContinuesNothing() {
        QFETCH(int, tab);
        Tavix* app = App();
        OpenOptions options(tab);
        app->wOptions = true;
        // Every flag an unfinished delete, erase, quiz or quit could leave is set, to show that
        // the notice's OK acts on none of them.
        app->fDelete = app->fErase = true;
        app->qid = app->deleteQid = "AB123C"; // what a delete question would have named
        app->wQuiz = true;
        app->fEnd = app->fNew = true;
        app->eraseAsked.count = 7;
        show("Invalid question number!", Tavix::SheetAction::Notice)->pushOK()->click();
        QVERIFY(!openSheet());
        QCOMPARE(app->eraseAsked.count, qint64(7));         // no erase went on
        QCOMPARE(app->deleteQid, QStringLiteral("AB123C")); // no delete went on
        QVERIFY(app->wQuiz);
        QVERIFY(app->fNew);
        QVERIFY(!app->quitGranted);
    }

    // A message shown over an open question starts from the plain settings, and the other way round.
    void everyShowResetsTheButtons() {
        Tavix* app = App();
        WindowSheet* first = show("backup?", Tavix::SheetAction::BackupAtQuit);
        WindowSheet* sheet = show("a notice", Tavix::SheetAction::Notice);
        // show reuses the open sheet rather than creating another, so each call must reset
        // Cancel's visibility, caption and default role.
        QCOMPARE(sheet, first);
        QVERIFY(!sheet->pushCancel()->isVisible());
        QVERIFY(sheet->pushOK()->isDefault());
        sheet = show("a question", Tavix::SheetAction::DeleteQuestion);
        QVERIFY(sheet->pushCancel()->isVisible());
        QCOMPARE(sheet->pushCancel()->text(), QStringLiteral("Cancel"));
        QVERIFY(sheet->pushCancel()->isDefault());
        QVERIFY(!sheet->pushOK()->isDefault());
        // The backup offer was replaced: its OK no longer exports or quits.
        app->fEnd = app->fNew = true;
        // With fEnd and fNew set, a leftover backup action would export or quit; the empty dialog
        // list and unset quitGranted show it was cleared.
        sheet->pushOK()->click();
        QVERIFY(seams.fileDialogs->asked.isEmpty());
        QVERIFY(!app->quitGranted);
    }

    void backupOkExportsThenQuits() {
        Tavix* app = App();
        app->fEnd = app->fNew = true;
        // The backup OK copies these creation values into tid and tname before exporting.
        app->tidcre = "NW12A";
        app->tnamecre = "New theme";
        show("backup?", Tavix::SheetAction::BackupAtQuit)->pushOK()->click();
        QCOMPARE(app->tid, QStringLiteral("NW12A"));
        QCOMPARE(app->tname, QStringLiteral("New theme"));
        QVERIFY(!app->fNew);
        QVERIFY(app->quitGranted);
        // The export asked for its folder (the test cancels it) before the quit.
        QCOMPARE(seams.fileDialogs->asked.size(), 1);
        QCOMPARE(seams.fileDialogs->asked[0].acceptLabel, QStringLiteral("Export"));
        QVERIFY(prefsWritten());
    }

    void backupQuitQuitsWithoutExport() {
        Tavix* app = App();
        app->fEnd = app->fNew = true;
        WindowSheet* sheet = show("backup?", Tavix::SheetAction::BackupAtQuit);
        QCOMPARE(sheet->pushCancel()->text(), QStringLiteral("Quit"));
        // The backup offer's Cancel button reads "Quit": it clears fNew, grants the quit and saves
        // preferences without asking for an export folder.
        sheet->pushCancel()->click();
        QVERIFY(!app->fNew);
        QVERIFY(app->quitGranted);
        QVERIFY(seams.fileDialogs->asked.isEmpty()); // no export asked for its folder
        QVERIFY(prefsWritten());
    }

    void ctrlPeriodQuitsWithTheSheetOpen() {
        Tavix* app = App();
        // With the backup offer pending the quit is held back and the sheet stays.
        app->fNew = true;
        WindowSheet* sheet = show("backup?", Tavix::SheetAction::BackupAtQuit);
        // With fNew set, Ctrl+Period only sets fEnd and leaves the backup offer open for an
        // answer.
        QTest::keyClick(sheet, Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(openSheet(), sheet);
        QVERIFY(sheet->isVisible());
        QVERIFY(!app->quitGranted);
        QVERIFY(app->fEnd);
        // A plain "." does nothing.
        QTest::keyClick(sheet, Qt::Key_Period);
        QCOMPARE(openSheet(), sheet);
    }

    void grantedQuitClosesTheSheetUnanswered() {
        Tavix* app = App();
        OpenOptions options(2);
        app->wOptions = app->fErase = app->wTheme = true;
        app->eraseAsked.count = 7;
        WindowSheet* sheet = show("Erase?", Tavix::SheetAction::EraseThemes);
        // With no new data pending, Ctrl+Period grants the quit at once and closes the erase
        // question unanswered, so the count stays 7.
        QTest::keyClick(sheet, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(app->quitGranted);
        QVERIFY(!openSheet());
        QCOMPARE(app->eraseAsked.count, qint64(7)); // the erase did not go on
        QVERIFY(prefsWritten());
    }

    void answerThenNewSheet() {
        WindowSheet* first = show("one", Tavix::SheetAction::Notice);
        QPointer<WindowSheet> gone = first;
        first->pushOK()->click();
        QVERIFY(!openSheet());
        // The answered sheet is deleted, so the next show builds a new one that must still show
        // Cancel for a question.
        QTRY_VERIFY(gone.isNull());
        WindowSheet* second = show("two", Tavix::SheetAction::EraseThemes);
        QVERIFY(second->pushCancel()->isVisible());
        QCOMPARE(second->labelMessage()->text(), QStringLiteral("two"));
    }
};

TAVIX_TEST_MAIN(TestSheet)
#include "tst_sheet.moc"
