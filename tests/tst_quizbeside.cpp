// Commands given while a quiz runs: none of them changes the running quiz, and the next verdict
// lands on the question the quiz shows (or, where the command took that question or its theme
// away, on no row at all).
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include "menus/menutavix.h"
#include "questions/questionlist.h"
#include "questions/windowqna.h"
#include "quizfixture.h"
#include "themes/windowtheme.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"
#include "ui/prefs/windowprefs.h"

namespace {

using W = WindowQuiz;

// Every question's counters, by ID.
QMap<QString, QString> questionRows() {
    QMap<QString, QString> rows;
    const DbResult r = App()->db.exec("SELECT qid, qasked || ',' || qright || ',' || qwrong FROM Questions");
    for (const QStringList& row : r.rows)
        rows.insert(row.value(0), row.value(1));
    return rows;
}

void menu(const char* name) {
    App()->menuCommand(QString::fromLatin1(name));
}

void sheetAnswer(bool ok) {
    QVERIFY(openSheet());
    (ok ? openSheet()->pushOK() : openSheet()->pushCancel())->click();
}

// The question form opened by a menu item on the question typed into its ID field.
void formOn(const char* item, const QString& qid) {
    menu(item);
    QVERIFY(App()->windowQnA);
    App()->windowQnA->FieldID->setText(qid);
    App()->windowQnA->PushOK->click();
}

void saveForm(const QString& question) {
    QVERIFY(App()->windowQnA);
    App()->windowQnA->FieldQuestion->setPlainText(question);
    App()->windowQnA->PushOK->click();
}

} // namespace

class TestQuizBeside : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QuizFixture fx;

    // Birds (five questions, each with an answer of its own) is current in the list, and Fish
    // beside it; the listing has been used when `listingMode`; then a quiz over Birds shows its
    // first question, AB100A.
    void quizOverBirds(bool listingMode) {
        Tavix* app = App();
        fx.addTheme("AB12C", "Birds");
        for (const char* qid : {"AB100A", "AB200B", "AB300C", "AB400D", "AB500E"})
            fx.addQuestion("AB12C", qid, 0, 0, 0, " ", QString("Q of ") + qid, QString("A of ") + qid);
        fx.addTheme("FI12A", "Fish");
        fx.addQuestion("FI12A", "FI100A");
        QVERIFY(
            app->db.exec("UPDATE Themes SET tquestions=(SELECT COUNT(*) FROM Questions WHERE qtid=tid)").ok);
        app->ListThemes1();
        const ThemeListModel* list = app->windowMain->themes;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, ColId) == "AB12C") {
                app->windowMain->themes->setSelected(r, true);
                app->trow = r;
            }
        app->SelectTheme();
        app->App5MenuItems();
        if (listingMode) {
            menu("MenuEditList");
            QVERIFY(app->fList && app->windowList);
            app->windowList->close();
        }
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {1};
        app->random = std::move(rng);
        menu("MenuQuizAll");
        QVERIFY(fx.window());
        QCOMPARE(app->runningQuiz.qid, QString("AB100A"));
    }

private slots:
    void init() {
        fx.setUp(dir.path());
        fx.seams.messages->shown.clear();
    }
    void cleanup() { App()->resetState(); }

    // Each command as the user gives it while the quiz shows AB100A, as far as it goes with the
    // quiz window open (a command of the options window that ends closes the options window,
    // and the quiz with it); then "I know it!". The verdict is stored on `stored` (none: the
    // question shown is no longer in its theme).
    void commandThenVerdict_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("listingMode");
        QTest::addColumn<QString>("stored");
        const QStringList commands{"edit form on another question",
                                   "add form filled in",
                                   "delete asked, cancelled",
                                   "list, cancelled",
                                   "create form filled in",
                                   "change form filled in",
                                   "erase asked",
                                   "import a theme",
                                   "import, refused",
                                   "export",
                                   "export, cancelled",
                                   "print",
                                   "preferences saved",
                                   "about",
                                   "hints",
                                   "window menu"};
        for (const QString& name : commands)
            QTest::newRow(qPrintable(name)) << name << false << "AB100A";
        // Listing mode: Edit and Delete act on the current question without a typed ID, and the
        // form, once done, leaves the options window (and the quiz) open.
        QTest::newRow("listing mode: the question shown edited") << "listing edit" << true << "AB100A";
        QTest::newRow("listing mode: the listing's row edited") << "listing edit another" << true << "AB100A";
        QTest::newRow("listing mode: the question shown deleted") << "listing delete" << true << "";
    }
    void commandThenVerdict() {
        QFETCH(QString, command);
        QFETCH(bool, listingMode);
        QFETCH(QString, stored);
        Tavix* app = App();
        quizOverBirds(listingMode);
        const quiz::QuizState before = app->runningQuiz;
        const QString file = dir.filePath("Cats.txt");
        const QString out = dir.filePath(QString("out-%1").arg(QTest::currentDataTag()));

        if (command == "edit form on another question") {
            formOn("MenuEditEdit", "AB300C");
            QCOMPARE(app->windowQnA->FieldQuestion->toPlainText(), QString("Q of AB300C"));
        } else if (command == "add form filled in") {
            menu("MenuEditAdd");
            app->windowQnA->FieldQuestion->setPlainText("New?");
            app->windowQnA->FieldAnswer->setPlainText("New.");
        } else if (command == "delete asked, cancelled") {
            formOn("MenuEditDelete", "AB100A");
            sheetAnswer(false);
        } else if (command == "list, cancelled") {
            menu("MenuEditList");
            sheetAnswer(false);
        } else if (command == "create form filled in" || command == "change form filled in") {
            menu(command.startsWith("create") ? "MenuFileCreate" : "MenuFileChange");
            app->themeWindow()->FieldName->setText("Cats");
        } else if (command == "erase asked") {
            menu("MenuFileErase");
            app->themeWindow()->PushOK->click();
            QVERIFY(openSheet());
        } else if (command.startsWith("import")) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(command == "import a theme" ? "Tavix 2023/1\rTheme: Cats\rID: CA12T\rCreated: 1.1.2023\r"
                                                  "Exported: 2.2.2024\rScore: 50\r\rPaws?\tFour.\r"
                                                : "");
            f.close();
            fx.seams.fileDialogs->fileAnswers << QStringList{file};
            menu("MenuFileImport");
            // A stored import makes its theme current; a refused one leaves Birds current.
            QCOMPARE(app->tid, QString(command == "import a theme" ? "CA12T" : "AB12C"));
        } else if (command == "export" || command == "export, cancelled") {
            QVERIFY(QDir().mkpath(out));
            if (command == "export")
                fx.seams.fileDialogs->folderAnswers << out;
            menu("MenuFileExport");
            QCOMPARE(QDir(out).isEmpty(), command != "export");
        } else if (command == "print") {
            printIntoPdf(dir.filePath("print.pdf"));
            menu("MenuFilePrint");
            QVERIFY(QFile::exists(dir.filePath("print.pdf")));
        } else if (command == "preferences saved") {
            menu("MenuAppPrefs");
            app->windowPrefs->PushSave->click();
        } else if (command == "about") {
            menu("MenuAppAbout");
        } else if (command == "hints") {
            menu("MenuHelpHints");
        } else if (command == "window menu") {
            menu("MenuWindowShow");
        } else if (command == "listing edit") {
            menu("MenuEditEdit");
            QCOMPARE(app->windowQnA->FieldID->text(), QString("AB100A"));
            saveForm("Changed?");
        } else if (command == "listing edit another") {
            app->qid = "AB400D"; // a row chosen in the listing
            menu("MenuEditEdit");
            QCOMPARE(app->windowQnA->FieldID->text(), QString("AB400D"));
            saveForm("Changed?");
        } else if (command == "listing delete") {
            menu("MenuEditDelete");
            sheetAnswer(true);
            QCOMPARE(questionRows().value("AB100A"), QString());
        } else {
            QFAIL("no such command");
        }
        // Nothing the command did reached the quiz.
        QVERIFY(app->runningQuiz == before);
        QVERIFY(fx.window());

        const QMap<QString, QString> rowsBefore = questionRows();
        fx.push(&W::PushKnow);
        QMap<QString, QString> expected = rowsBefore;
        if (!stored.isEmpty())
            expected[stored] = "1,1,0";
        QCOMPARE(questionRows(), expected);
        QCOMPARE(app->runningQuiz.qid, QString("AB100A"));
        QCOMPARE(fx.window()->FieldID->text(), QString("AB100A"));
        QCOMPARE(fx.window()->FieldAnswer->toPlainText(), QString("A of AB100A"));
        QCOMPARE(fx.window()->FieldDidOK->text(), QString("1"));
    }
};

TAVIX_TEST_MAIN(TestQuizBeside)
#include "tst_quizbeside.moc"
