// The menu commands on the real steps and windows: the options path, the Edit commands on the
// text controls and the theme list, Print on a folder, Debug, Check for updates, a shortcut.
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include "menus/menutavix.h"
#include "questions/windowqna.h"
#include "quizfixture.h"
#include "testsupport.h"
#include "themes/windowtheme.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

class TestMenuCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QuizFixture fx;
    UrlRecorder urls;

    // Themes in the list: "Birds" (two questions, one difficult) and an empty folder "Spanish".
    void themes() {
        QuizFixture::addTheme("BI10A", "Birds");
        QuizFixture::addQuestion("BI10A", "BI100A", 3, 0, 3);
        QuizFixture::addQuestion("BI10A", "BI101B", 3, 3, 0);
        QuizFixture::addTheme("SP11A", "Spanish verbs");
        QuizFixture::addTheme("SP12B", "Spanish nouns");
        QuizFixture::select("BI10A");
        App()->tquestions = 2;
        App()->ListThemes1();
    }
    // The list's one folder row.
    int folderRow() const {
        ThemeListModel* list = App()->windowMain->themes;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->row(r).isFolder())
                return r;
        return -1;
    }

private slots:
    void initTestCase() {
        QDesktopServices::setUrlHandler("https", &urls, "open");
        QDesktopServices::setUrlHandler("mailto", &urls, "open");
    }
    void init() {
        fx.setUp(dir.path());
        urls.opened.clear();
        themes();
    }

    // A command chosen from the menu runs its first step once, through the options window.
    void optionsPath() {
        Tavix* app = App();
        app->menuCommand("MenuFileCreate");
        QVERIFY(app->fFast && app->fCreate);
        QVERIFY(app->wOptions);
        QVERIFY(app->windowTheme && app->windowTheme->isVisible());
        QCOMPARE(app->windowTheme->windowTitle(), QStringLiteral("Tavix: Create a Theme"));
    }

    // The difficult-questions command quizzes the difficult questions, whatever the options
    // window preselects.
    void difficultQuiz() {
        Tavix* app = App();
        app->menuCommand("MenuQuizDiff");
        QVERIFY(app->wQuiz);
        QCOMPARE(app->logtids, QStringLiteral("BI10A(d)"));
        QCOMPARE(app->runningQuiz.nmax, 1);
        app->closeWindowQuiz();
    }

    void openOnAFolderDoesNothing() {
        Tavix* app = App();
        app->trow = folderRow();
        QVERIFY(app->trow >= 0);
        app->menuCommand("MenuFileOpen");
        QVERIFY(!app->wOptions);
        app->trow = -1; // no current row: nothing, and no failure
        app->menuCommand("MenuFileOpen");
        QVERIFY(!app->wOptions);
    }

    // Print refuses a folder without questions where that folder is what is selected, whichever
    // row is current: with a theme selected beside it, the theme is printed.
    void printAFolderWithoutQuestions_data() {
        QTest::addColumn<bool>("birdsToo"); // Birds selected beside the folder
        QTest::newRow("the folder alone") << false;
        QTest::newRow("the folder current, Birds selected beside it") << true;
    }
    void printAFolderWithoutQuestions() {
        QFETCH(bool, birdsToo);
        Tavix* app = App();
        ThemeListModel* list = app->windowMain->themes;
        list->clearSelection();
        app->trow = folderRow();
        list->setSelected(int(app->trow), true);
        if (birdsToo)
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->cell(r, ColId) == "BI10A")
                    list->setSelected(r, true);
        printIntoPdf(dir.filePath("print.pdf"));
        app->menuCommand("MenuFilePrint");
        const QString refused = "There are no questions from this folder to be printed...";
        QCOMPARE(fx.seams.messages->shown.contains(refused), !birdsToo);
        QCOMPARE(QFile::exists(dir.filePath("print.pdf")), birdsToo);
    }

    // Cut and Clear on the theme name field and the question area; Copy from the quiz's
    // read-only area leaves it as it is.
    void editOnTheControls() {
        Tavix* app = App();
        app->menuCommand("MenuFileCreate");
        QLineEdit* name = app->windowTheme->FieldName;
        name->setText("abcdef");
        name->setSelection(2, 2);
        app->fFldtheme = true;
        app->menuCommand("MenuEditCut");
        QCOMPARE(name->text(), QStringLiteral("abef"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cd"));
        app->closeWindowTheme();
        app->closeWindowOptions();

        app->fFldtheme = false;
        QuizFixture::select("BI10A");
        app->QuestionAdd1();
        QVERIFY(app->windowQnA);
        QPlainTextEdit* area = app->windowQnA->FieldQuestion;
        for (const char* command : {"MenuEditCut", "MenuEditClear"}) {
            QGuiApplication::clipboard()->setText("kept");
            area->setPlainText("abcdef");
            QTextCursor c = area->textCursor();
            c.setPosition(2);
            c.setPosition(4, QTextCursor::KeepAnchor);
            area->setTextCursor(c);
            app->fFldQuestion = true;
            app->menuCommand(command);
            QCOMPARE(area->toPlainText(), QStringLiteral("abef"));
            QVERIFY(!area->textCursor().hasSelection());
            if (QString(command) == "MenuEditCut")
                QCOMPARE(area->textCursor().position(), 2); // back where the selection began
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     QString(command) == "MenuEditCut" ? QStringLiteral("cd") : QStringLiteral("kept"));
        }
        app->closeWindowQnA();
    }

    // A menu opening takes the focus only for a moment: the field's flag stays, so the command
    // chosen there acts on it; any other focus change clears it.
    void focusFlagThroughAMenu_data() {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("kept");
        QTest::newRow("menu bar") << int(Qt::MenuBarFocusReason) << true;
        QTest::newRow("popup") << int(Qt::PopupFocusReason) << true;
        QTest::newRow("tab") << int(Qt::TabFocusReason) << false;
        QTest::newRow("other window") << int(Qt::ActiveWindowFocusReason) << false;
    }
    void focusFlagThroughAMenu() {
        QFETCH(int, reason);
        QFETCH(bool, kept);
        Tavix* app = App();
        app->menuCommand("MenuFileCreate");
        QLineEdit* name = app->windowTheme->FieldName;
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(name, &in);
        QVERIFY(app->fFldtheme);
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(name, &out);
        QCOMPARE(app->fFldtheme, kept);
        app->closeWindowTheme();
    }

    // Select All with the main window alone selects every row and arms "all themes"; with a
    // text control served it selects the text and leaves the list and the flag alone.
    void selectAll() {
        Tavix* app = App();
        ThemeListModel* list = app->windowMain->themes;
        app->menuCommand("MenuEditAll");
        QCOMPARE(list->selectedRows().size(), list->rowCount());
        QVERIFY(app->fSelectall);

        app->fSelectall = false;
        list->clearSelection();
        app->menuCommand("MenuFileCreate");
        app->windowTheme->FieldName->setText("Verbs");
        app->fFldtheme = true;
        app->menuCommand("MenuEditAll");
        QCOMPARE(app->windowTheme->FieldName->selectedText(), QStringLiteral("Verbs"));
        QVERIFY(list->selectedRows().isEmpty());
        QVERIFY(!app->fSelectall);
        app->closeWindowTheme();
    }

    void debugTwice() {
        Tavix* app = App();
        QLabel* version = app->windowMain->LabelVersion;
        const QString before = version->text();
        app->menuCommand("MenuHelpDebug");
        QVERIFY(app->pDebug);
        QCOMPARE(version->text(), before + " DEBUG");
        QCOMPARE(app->windowMain->LabelTid->text(), QStringLiteral("tid: BI10A"));
        QVERIFY(app->menuTavix()->item("MenuHelpDebug")->isChecked());
        app->menuCommand("MenuHelpDebug");
        QVERIFY(!app->pDebug);
        QCOMPARE(version->text(), before);
        QVERIFY(app->windowMain->LabelTid->isHidden());
        QVERIFY(!app->menuTavix()->item("MenuHelpDebug")->isChecked());
    }

    void updatesAndFeedback_data() {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("opened");
        QTest::newRow("end of support") << "2023.99" << false;
        QTest::newRow("newer") << "2023.02" << true;
        QTest::newRow("never read") << "" << true;
    }
    void updatesAndFeedback() {
        QFETCH(QString, latest);
        QFETCH(bool, opened);
        Tavix* app = App();
        app->logProgVers = latest;
        app->menuCommand("MenuHelpUpgrade");
        QCOMPARE(urls.opened, opened ? QStringList{app->itsite} : QStringList{});
        QCOMPARE(fx.seams.messages->shown.size(), opened ? 0 : 1);
        urls.opened.clear();
        app->menuCommand("MenuHelpFeedback");
        QCOMPARE(urls.opened.size(), 1);
        QVERIFY(urls.opened.first().startsWith("mailto:feedback@tavix.example.org?"));
    }

    // Where the desktop cannot open a link (no browser, no mail program), a notice says so and
    // shows the address or the page as text to copy, on every route that opens one.
    void linkTheDesktopCannotOpen_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("notice");
        const QString page = "Tavix could not open a web browser. Please open this page yourself:\n"
                             "https://tavix.example.org/download";
        QTest::newRow("Send Feedback")
            << "feedback"
            << "Tavix could not open a mail program. Please write to this address:\n"
               "feedback@tavix.example.org\n"
               "Subject: Tavix Version 2023 Release 1 Feedback";
        QTest::newRow("Check for updates") << "updates" << page;
        QTest::newRow("version label") << "label" << page;
        QTest::newRow("yearly reminder, Yes") << "reminder" << page;
    }
    void linkTheDesktopCannotOpen() {
        QFETCH(QString, route);
        QFETCH(QString, notice);
        Tavix* app = App();
        // The test platform, like a desktop without a launcher, opens nothing itself.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("mailto");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support .*openUrl"));
        if (route == "feedback") {
            app->menuCommand("MenuHelpFeedback");
        } else if (route == "updates") {
            app->menuCommand("MenuHelpUpgrade");
        } else if (route == "label") {
            QTest::mouseClick(app->windowMain->LabelVersion, Qt::LeftButton);
        } else {
            app->pUpgrade = false;
            app->pLast = "2.7.2022,14:05";
            fx.seams.messages->answers = {true};
            app->verifyVersion();
        }
        initTestCase();
        QCOMPARE(fx.seams.messages->shown, QStringList{notice});
        QCOMPARE(fx.seams.messages->copyable, QStringList{notice});
        QVERIFY(urls.opened.isEmpty());
    }

    // A shortcut typed in the main window runs its item's command, the items brought up to
    // date first; a disabled item's shortcut does nothing.
    void shortcut() {
        Tavix* app = App();
        app->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(app->windowMain));
        QTest::keyClick(app->windowMain, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(app->windowTheme);
        QVERIFY(app->fCreate);
        app->closeWindowTheme();
        app->closeWindowOptions();
        QVERIFY(!app->menuTavix()->item("MenuQuizLast")->isEnabled());
    }
};

TAVIX_TEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
