// Commands given while a quiz runs: none of them changes the running quiz but for what they do
// to its theme and to the question it shows (a new ID, an edit), and its verdicts and its end
// land on its own theme, never on the current one or on another that carries its old IDs.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>

#include "files/themefile.h"
#include "menus/menutavix.h"
#include "questions/questionlist.h"
#include "questions/windowqna.h"
#include "quizfixture.h"
#include "themes/windowtheme.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/optionsrules.h"
#include "ui/options/windowoptions.h"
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
// Every theme's visits, score and date, by ID.
QMap<QString, QString> themeRows() {
    QMap<QString, QString> rows;
    const DbResult r = App()->db.exec("SELECT tid, tvisits || ',' || tscore || ',' || tdate FROM Themes");
    for (const QStringList& row : r.rows)
        rows.insert(row.value(0), row.value(1));
    return rows;
}
QString header() {
    return App()->db.exec("SELECT hlast FROM Header").rows.value(0).value(0);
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

void saveForm(const QString& question, const QString& answer) {
    QVERIFY(App()->windowQnA);
    App()->windowQnA->FieldQuestion->setPlainText(question);
    App()->windowQnA->FieldAnswer->setPlainText(answer);
    App()->windowQnA->PushOK->click();
}

// A command chosen in the options window and started with its OK, as the keyboard does there.
void fromOptions(OptionsRadio radio) {
    WindowOptions* options = App()->optionsWindow();
    QVERIFY(options);
    options->setTab(radioTab(radio));
    options->check(radio);
    options->PushOK->click();
}

// The arrow key in the main list: another row becomes current, no window closes.
void arrowTo(const QString& tid) {
    Tavix* app = App();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up})
        for (int tries = 0; tries < 10 && app->tid != tid; ++tries)
            QTest::keyClick(app->windowMain->ListBoxTheme, key);
    QCOMPARE(app->tid, tid);
}

// A theme file of that head with one line per question ID.
void writeThemeFile(const QString& path, const QString& name, const QString& id, const QStringList& qids) {
    QStringList lines = files::headLines("Tavix 2023/1", name, id, "1.1.2023", "2.2.2024", 0);
    for (const QString& qid : qids)
        lines << files::questionLine("Old " + qid + "?", "Old.",
                                     files::infoBlock(qid, "1.1.2023", " ", 0, 0, 0, " "));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(files::fileBytes(lines));
}

} // namespace

class TestQuizBeside : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QuizFixture fx;

    // The main list with `themes` (ID, name, question IDs), `current` selected; the listing
    // used once where `how` is "listing"; then a quiz over the current theme from the menu, or
    // (how "options") from the options window, which stays open behind it, as Open and then OK
    // leave it. The quiz shows `first`.
    void quizOver(const QList<QStringList>& themes, const QString& current, const QString& how,
                  const QString& first) {
        Tavix* app = App();
        for (const QStringList& theme : themes) {
            fx.addTheme(theme[0], theme[1]);
            for (const QString& qid : theme.mid(2))
                fx.addQuestion(theme[0], qid, 0, 0, 0, " ", "Q of " + qid, "A of " + qid);
        }
        QVERIFY(
            app->db.exec("UPDATE Themes SET tquestions=(SELECT COUNT(*) FROM Questions WHERE qtid=tid)").ok);
        app->tid = current;
        app->ListThemes1();
        app->SelectTheme();
        QCOMPARE(app->tid, current);
        app->App5MenuItems();
        if (how == "listing") {
            menu("MenuEditList");
            QVERIFY(app->fList && app->windowList);
            app->windowList->close();
        }
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {1};
        app->random = std::move(rng);
        if (how == "options") {
            QVERIFY(app->Options1());
            fromOptions(OptionsRadio::All);
            QVERIFY(!app->fFast);
        } else {
            menu("MenuQuizAll");
        }
        QVERIFY(fx.window());
        QCOMPARE(app->runningQuiz.qid, first);
    }
    // Birds (five questions, each with texts of its own) and Fish.
    void quizOverBirds(const QString& how) {
        quizOver({{"AB12C", "Birds", "AB100A", "AB200B", "AB300C", "AB400D", "AB500E"},
                  {"FI12A", "Fish", "FI100A"}},
                 "AB12C", how, "AB100A");
    }

    void importFile(const QString& path) {
        fx.seams.fileDialogs->fileAnswers << QStringList{path};
        menu("MenuFileImport");
    }

    // The quiz answered "I know it!" and "OK, next!" to its end; the number of questions its
    // summary counts (0: it ended with the notice that its questions are gone).
    int runToTheEnd() {
        for (int rounds = 0; fx.window() && rounds < 40; ++rounds)
            fx.push(fx.window()->PushNext->isEnabled() ? &W::PushNext : &W::PushKnow);
        const QString last = fx.seams.messages->shown.value(fx.seams.messages->shown.size() - 1);
        const qsizetype at = last.indexOf("for the ");
        return at < 0 ? 0 : last.mid(at + 8).section(' ', 0, 0).toInt();
    }

private slots:
    void init() {
        fx.setUp(dir.path());
        fx.seams.messages->shown.clear();
    }
    void cleanup() { App()->resetState(); }

    // Each command as the user gives it while the quiz shows AB100A, as far as it goes with the
    // quiz window open: from a menu (a command that ends closes the options window, and the quiz
    // with it), in listing mode (the form, once done, leaves the options window and the quiz
    // open), or from the options window a quiz started from (where it ends). Then "I know it!",
    // stored on `stored` (none: the question is no longer in its theme, and the quiz goes on
    // without it); then the quiz to its end, which counts `asked` questions (none: it ends with
    // the notice that its questions are gone) and lands on the quiz's theme, `quizTheme`.
    void commandThenVerdict_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("shown"); // the question the quiz shows after the command
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("quizTheme");
        const QStringList menuCommands{"edit form on another question",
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
        for (const QString& name : menuCommands)
            QTest::newRow(qPrintable(name)) << name << "menu"
                                            << "AB100A"
                                            << "AB100A" << 5 << "AB12C";
        QTest::newRow("listing mode: the question shown edited") << "listing edit"
                                                                 << "listing"
                                                                 << "AB100A"
                                                                 << "AB100A" << 5 << "AB12C";
        QTest::newRow("listing mode: the listing's row edited") << "listing edit another"
                                                                << "listing"
                                                                << "AB100A"
                                                                << "AB100A" << 5 << "AB12C";
        QTest::newRow("listing mode: the question shown deleted") << "listing delete"
                                                                  << "listing"
                                                                  << "AB100A"
                                                                  << "" << 4 << "AB12C";
        QTest::newRow("listing mode: a question added") << "listing add"
                                                        << "listing"
                                                        << "AB100A"
                                                        << "AB100A" << 5 << "AB12C";
        QTest::newRow("listing mode: another question deleted") << "listing delete another"
                                                                << "listing"
                                                                << "AB100A"
                                                                << "AB100A" << 4 << "AB12C";
        QTest::newRow("options: the quiz's theme changed") << "change"
                                                           << "options"
                                                           << "SB100A"
                                                           << "SB100A" << 5 << "SB12C";
        QTest::newRow("options: another theme erased") << "erase Fish"
                                                       << "options"
                                                       << "AB100A"
                                                       << "AB100A" << 5 << "AB12C";
        QTest::newRow("options: the quiz's theme erased") << "erase Birds"
                                                          << "options"
                                                          << "AB100A"
                                                          << "" << 0 << "";
    }
    void commandThenVerdict() {
        QFETCH(QString, command);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(int, asked);
        QFETCH(QString, quizTheme);
        Tavix* app = App();
        quizOverBirds(how);
        const quiz::QuizState before = app->runningQuiz;
        const QString file = dir.filePath("Cats.txt");
        const QString out = dir.filePath(QString("out-%1").arg(QTest::currentDataTag()));
        QString question = "Q of AB100A", answer = "A of AB100A";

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
            importFile(file);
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
            question = "Changed?";
            answer = "Changed.";
            saveForm(question, answer);
        } else if (command == "listing edit another") {
            app->qid = "AB400D"; // a row chosen in the listing
            menu("MenuEditEdit");
            QCOMPARE(app->windowQnA->FieldID->text(), QString("AB400D"));
            saveForm("Changed?", "Changed.");
        } else if (command == "listing delete") {
            menu("MenuEditDelete");
            sheetAnswer(true);
            QCOMPARE(questionRows().value("AB100A"), QString());
        } else if (command == "listing add") {
            menu("MenuEditAdd");
            saveForm("New?", "New.");
            QCOMPARE(questionRows().size(), 7);
        } else if (command == "listing delete another") {
            app->qid = "AB300C"; // a row chosen in the listing
            menu("MenuEditDelete");
            sheetAnswer(true);
            QCOMPARE(questionRows().value("AB300C"), QString());
        } else if (command == "change") {
            fromOptions(OptionsRadio::Change);
            app->themeWindow()->FieldName->setText("Sea birds");
            app->themeWindow()->FieldID->setText("SB12C");
            app->themeWindow()->PushOK->click();
            QVERIFY(themeRows().contains("SB12C"));
        } else if (command.startsWith("erase")) {
            if (command == "erase Fish")
                arrowTo("FI12A");
            fromOptions(OptionsRadio::Erase);
            app->themeWindow()->PushOK->click();
            sheetAnswer(true);
            QCOMPARE(themeRows().size(), 1);
        } else {
            QFAIL("no such command");
        }
        QVERIFY(fx.window());
        // The quiz is where it was; only its theme's new IDs, its theme taken away and the shown
        // question's stored texts reached it.
        const quiz::QuizState& now = app->runningQuiz;
        quiz::QuizState unchanged = before;
        unchanged.themeGone = command == "erase Birds";
        if (shown == "AB100A" && command != "listing edit")
            QVERIFY(now == unchanged);
        QCOMPARE(now.qid, shown);
        QCOMPARE(std::tie(now.qctr, now.nmax, now.qok, now.qnot),
                 std::tie(before.qctr, before.nmax, before.qok, before.qnot));
        QCOMPARE(fx.window()->FieldID->text(), shown);
        QCOMPARE(fx.window()->FieldQuestion->toPlainText(), question);

        const QMap<QString, QString> rowsBefore = questionRows();
        const QMap<QString, QString> themesBefore = themeRows();
        const QString current = app->tid;
        fx.push(&W::PushKnow);
        QMap<QString, QString> expected = rowsBefore;
        if (!stored.isEmpty())
            expected[stored] = "1,1,0";
        QCOMPARE(questionRows(), expected);
        if (!stored.isEmpty()) {
            QCOMPARE(fx.window()->FieldID->text(), shown);
            QCOMPARE(fx.window()->FieldAnswer->toPlainText(), answer);
            QCOMPARE(fx.window()->FieldDidOK->text(), QString("1"));
        } else if (asked > 0) {
            // Not counted: the next question waits for its verdict.
            QVERIFY(fx.window()->PushKnow->isEnabled());
            QVERIFY(fx.window()->FieldID->text() != shown);
            QCOMPARE(fx.window()->FieldDidOK->text(), QString("0"));
        }

        // The quiz's end lands on its own theme, whichever theme is current.
        QCOMPARE(runToTheEnd(), asked);
        QVERIFY(!fx.window());
        QMap<QString, QString> themesAfter = themesBefore;
        if (asked > 0) {
            themesAfter[quizTheme] = "3,100,2.7.2023";
            QCOMPARE(header(), quizTheme);
        } else {
            QCOMPARE(
                fx.seams.messages->shown.last(),
                QString("The questions left in this quiz are no longer in the theme. The quiz ends here."));
        }
        QCOMPARE(themeRows(), themesAfter);
        if (current != quizTheme && !current.isEmpty())
            QCOMPARE(app->tid, current);
    }

    // A quiz follows its theme through a change of ID and a folder rename (both from the options
    // window the quiz was started from); after a change of ID, also when an import then brings a
    // theme under the old IDs, the verdict lands on the question shown, the quiz goes on, and its
    // end lands on its theme.
    void quizFollowsItsTheme_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("importOld");
        QTest::addColumn<QString>("newTid");
        QTest::addColumn<QString>("shown");
        QTest::newRow("change of ID") << "theme" << false << "RX20A"
                                      << "RX101A";
        QTest::newRow("change of ID, then an import under the old IDs") << "theme" << true << "RX20A"
                                                                        << "RX101A";
        QTest::newRow("folder rename") << "folder" << false << "SV10A"
                                       << "SV101A";
    }
    void quizFollowsItsTheme() {
        QFETCH(QString, change);
        QFETCH(bool, importOld);
        QFETCH(QString, newTid);
        QFETCH(QString, shown);
        Tavix* app = App();
        const QStringList qids{"RV101A", "RV102B", "RV103C", "RV104D", "RV105E"};
        quizOver({QStringList{"RV10A", "River fish"} + qids, {"RB20B", "River birds", "RB201A"}}, "RV10A",
                 "options", "RV101A");
        if (change == "folder")
            arrowTo(app->f0 + "River");
        fromOptions(OptionsRadio::Change);
        WindowTheme* w = app->themeWindow();
        QVERIFY(w);
        w->FieldName->setText(change == "folder" ? "Stream" : "River fish");
        w->FieldID->setText(change == "folder" ? "S" : "RX20A");
        w->PushOK->click();
        QVERIFY(themeRows().contains(newTid));
        QCOMPARE(app->runningQuiz.tid, newTid);
        QCOMPARE(app->runningQuiz.qid, shown);
        if (change == "folder") {
            // A folder rename offers adding a question next: the options window comes back, which
            // ends a quiz started from it. Its value has followed the theme all the same.
            QVERIFY(!fx.window());
            const quiz::QuizState& s = app->runningQuiz;
            for (const QString& id : s.idsIn(1, s.nmax))
                QVERIFY2(id.startsWith("SV"), qPrintable(id));
            return;
        }
        QVERIFY(fx.window());
        QCOMPARE(fx.window()->FieldID->text(), shown);
        if (importOld) {
            writeThemeFile(dir.filePath("old.txt"), "Old rivers", "RV10A", qids);
            importFile(dir.filePath("old.txt"));
            QCOMPARE(app->tid, QString("RV10A"));
            QVERIFY(fx.window());
        }
        const QMap<QString, QString> themesBefore = themeRows();

        fx.push(&W::PushKnow);
        QCOMPARE(questionRows().value(shown), QString("1,1,0"));
        for (const QString& old : qids)
            QCOMPARE(questionRows().value(old), importOld ? QString("0,0,0") : QString());
        QCOMPARE(runToTheEnd(), 5);
        QMap<QString, QString> themesAfter = themesBefore;
        themesAfter[newTid] = "3,100,2.7.2023";
        QCOMPARE(themeRows(), themesAfter);
        QCOMPARE(header(), newTid);
    }

    // A question of the pool that the quiz found in another row than its start read it from
    // (another program wrote it again) is kept by that row: put back into the pool by "Ask
    // again", it follows a change of the theme's ID, and is asked again under its new ID.
    void questionFoundInANewRowFollowsTheTheme() {
        Tavix* app = App();
        quizOver({{"RV10A", "River fish", "RV101A", "RV102B", "RV103C"}}, "RV10A", "options", "RV101A");
        QVERIFY(app->db.exec("UPDATE Questions SET rowid=rowid+100 WHERE qid='RV102B'").ok);
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {2, 1};
        app->random = std::move(rng);
        fx.push(&W::PushLater);
        QCOMPARE(app->runningQuiz.qid, QString("RV102B"));
        fx.push(&W::PushLater);
        QCOMPARE(app->runningQuiz.qid, QString("RV101A"));
        fromOptions(OptionsRadio::Change);
        QVERIFY(app->themeWindow());
        app->themeWindow()->FieldID->setText("RX20A");
        app->themeWindow()->PushOK->click();
        QVERIFY(fx.window());
        QCOMPARE(runToTheEnd(), 3);
        QCOMPARE(questionRows(),
                 (QMap<QString, QString>{{"RX101A", "2,1,0"}, {"RX102B", "2,1,0"}, {"RX103C", "1,1,0"}}));
    }

    // The options window names the current theme while it is open: every step that makes
    // another theme current or changes the current one (its name and ID, its questions' counts)
    // renews it at once, keeping the command the user chose where the theme still offers it, and
    // one OK then acts on the theme it names.
    void optionsNameTheCurrentTheme_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("chosen");      // the command chosen before the step (OptionsRadio)
        QTest::addColumn<QString>("named");   // the theme the window names after it
        QTest::addColumn<QString>("offered"); // its enabled commands
        QTest::addColumn<int>("kept");        // the command chosen after it
        QTest::addColumn<int>("ok");          // the command its one OK then starts
        using R = OptionsRadio;
        const QString withQuestions = "All Add Edit Delete List Create Change Erase Import Export";
        QTest::newRow("a change made from the window")
            << "change" << int(R::Change) << "Parrots" << withQuestions << int(R::Change) << int(R::Change);
        QTest::newRow("a create made from the window")
            << "create" << int(R::Create) << "Owls"
            << "Add Create Change Erase Import Export" << int(R::Add) << int(R::Add);
        QTest::newRow("an erase made from the window")
            << "erase" << int(R::Erase) << "Fish" << withQuestions << int(R::Erase) << int(R::Change);
        QTest::newRow("an import of another theme")
            << "import Cats" << int(R::Edit) << "Cats" << withQuestions << int(R::Edit) << int(R::Change);
        QTest::newRow("an import that replaces the theme")
            << "import Birds" << int(R::Add) << "Birds"
            << "All Marked Add Edit Delete List Create Change Erase Import Export" << int(R::Add)
            << int(R::Marked);
        QTest::newRow("a quiz step that makes a question difficult")
            << "quiz step" << int(R::All) << "Birds"
            << "All Difficult Add Edit Delete List Create Change Erase Import Export" << int(R::All)
            << int(R::Difficult);
        QTest::newRow("the arrow key in the main list")
            << "arrow key" << int(R::List) << "Fish" << withQuestions << int(R::List) << int(R::Change);
    }
    void optionsNameTheCurrentTheme() {
        QFETCH(QString, step);
        QFETCH(int, chosen);
        QFETCH(QString, named);
        QFETCH(QString, offered);
        QFETCH(int, kept);
        QFETCH(int, ok);
        Tavix* app = App();
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB101B");
        fx.addTheme("FI12A", "Fish");
        fx.addQuestion("FI12A", "FI100A");
        QVERIFY(
            app->db.exec("UPDATE Themes SET tquestions=(SELECT COUNT(*) FROM Questions WHERE qtid=tid)").ok);
        app->tid = "AB12C";
        app->ListThemes1();
        app->SelectTheme();
        app->App5MenuItems();
        QVERIFY(app->Options1());
        QPointer<WindowOptions> options = app->optionsWindow();
        options->setTab(radioTab(OptionsRadio(chosen)));
        options->check(OptionsRadio(chosen));

        if (step == "change") {
            options->PushOK->click();
            QVERIFY(app->themeWindow());
            app->themeWindow()->FieldName->setText("Parrots");
            app->themeWindow()->FieldID->setText("PA12C");
            app->themeWindow()->PushOK->click();
        } else if (step == "create") {
            options->PushOK->click();
            QVERIFY(app->themeWindow());
            app->themeWindow()->FieldName->setText("Owls");
            app->themeWindow()->PushOK->click();
        } else if (step == "erase") {
            options->PushOK->click();
            QVERIFY(app->themeWindow());
            app->themeWindow()->PushOK->click();
            sheetAnswer(true);
        } else if (step == "import Cats") {
            writeThemeFile(dir.filePath("cats.txt"), "Cats", "CA12T", {"CA101A"});
            importFile(dir.filePath("cats.txt"));
        } else if (step == "import Birds") {
            // The same theme again, one question of it marked.
            QStringList lines = files::headLines("Tavix 2023/1", "Birds", "AB12C", "1.1.2023", "2.2.2024", 0);
            lines << files::questionLine("Wings?", "Two.",
                                         files::infoBlock("AB100A", "1.1.2023", "*", 0, 0, 0, " "));
            QFile f(dir.filePath("birds.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(files::fileBytes(lines));
            f.close();
            importFile(dir.filePath("birds.txt"));
        } else if (step == "quiz step") {
            options->PushOK->click();
            QVERIFY(fx.window());
            fx.push(&W::PushDont);
            fx.push(&W::PushNext);
        } else if (step == "arrow key") {
            arrowTo("FI12A");
        }
        QVERIFY(options);
        QCOMPARE(app->tname, named);
        QCOMPARE(options->LabelHeader->text(), named);
        QStringList enabled;
        const char* names[] = {"All",  "Difficult", "Marked", "Add",   "Edit",   "Delete",
                               "List", "Create",    "Change", "Erase", "Import", "Export"};
        for (int r = 0; r < optionsRadioCount; ++r)
            if (options->view().isEnabled(OptionsRadio(r)))
                enabled << names[r];
        QCOMPARE(enabled.join(' '), offered);
        QCOMPARE(int(chosenCommand(options->view()).value_or(OptionsRadio::Export)), kept);

        // One OK acts, on the theme the window names.
        if (app->themeWindow())
            app->themeWindow()->close();
        if (app->windowQnA)
            app->windowQnA->close();
        QVERIFY(options);
        fromOptions(OptionsRadio(ok));
        switch (OptionsRadio(ok)) {
        case OptionsRadio::Change:
            QVERIFY(app->themeWindow());
            QCOMPARE(app->themeWindow()->FieldName->text(), named);
            break;
        case OptionsRadio::Add:
            QVERIFY(app->windowQnA);
            QCOMPARE(app->windowQnA->LabelHeader->text(), named);
            QCOMPARE(app->windowQnA->addTid, app->tid);
            break;
        default:
            QVERIFY(fx.window());
            QCOMPARE(app->runningQuiz.tname, named);
            QCOMPARE(app->runningQuiz.kind,
                     ok == int(OptionsRadio::Marked) ? quiz::Kind::Marked : quiz::Kind::Difficult);
            break;
        }
    }

    // A verdict taken back ("Redo later", "Oops, wrong") after the question's scores were reset
    // (an edit, or another program) takes back only what the row still holds of it: no counter
    // goes below 0.
    void takeBackNeverBelowZero_data() {
        QTest::addColumn<bool>("know");
        QTest::addColumn<int>("finish");  // quiz::Finish
        QTest::addColumn<bool>("edit");   // the reset: an edit of the question, else another program
        QTest::addColumn<QString>("row"); // asked, right, wrong afterwards
        QTest::newRow("I know it, redo later") << true << int(quiz::Finish::Redo) << true << "0,0,0";
        QTest::newRow("Don't know, redo later") << false << int(quiz::Finish::Redo) << true << "0,0,0";
        QTest::newRow("I know it, oops") << true << int(quiz::Finish::Oops) << true << "0,0,1";
        QTest::newRow("I know it, redo later, reset by another program")
            << true << int(quiz::Finish::Redo) << false << "0,0,0";
    }
    void takeBackNeverBelowZero() {
        QFETCH(bool, know);
        QFETCH(int, finish);
        QFETCH(bool, edit);
        QFETCH(QString, row);
        // In listing mode Edit opens its form beside the quiz, on the question it shows.
        quizOver({{"RV10A", "Rivers", "RV101A", "RV102B"}}, "RV10A", "listing", "RV101A");
        fx.push(know ? &W::PushKnow : &W::PushDont);
        if (edit) {
            menu("MenuEditEdit");
            QVERIFY(App()->windowQnA);
            App()->windowQnA->CheckReset->setChecked(true);
            App()->windowQnA->PushOK->click();
        } else {
            QVERIFY(App()->db.exec("UPDATE Questions SET qasked=0, qright=0, qwrong=0").ok);
        }
        QCOMPARE(questionRows().value("RV101A"), QString("0,0,0"));
        static_cast<ScriptedRng*>(App()->random.get())->script = {2}; // the next draw: the other one
        fx.push(finish == int(quiz::Finish::Redo) ? &W::PushRedo : &W::PushOops);
        QCOMPARE(questionRows().value("RV101A"), row);
    }

    // The quiz's theme replaced by an import of the same name, or erased and then imported again
    // under its IDs: the theme is gone for the quiz, even where another bears its IDs; the
    // verdict is not counted and the quiz ends.
    void themeGoneStaysGone_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("replaced by an import") << "replaced";
        QTest::newRow("erased, then imported again") << "erased";
    }
    void themeGoneStaysGone() {
        QFETCH(QString, how);
        Tavix* app = App();
        const QStringList qids{"RV101A", "RV102B"};
        quizOver({QStringList{"RV10A", "River fish"} + qids, {"RB20B", "River birds", "RB201A"}}, "RV10A",
                 "options", "RV101A");
        if (how == "erased") {
            fromOptions(OptionsRadio::Erase);
            app->themeWindow()->PushOK->click();
            sheetAnswer(true);
            QVERIFY(!themeRows().contains("RV10A"));
        }
        writeThemeFile(dir.filePath("same.txt"), "River fish", "RV10A", qids);
        importFile(dir.filePath("same.txt"));
        QCOMPARE(app->tid, QString("RV10A"));
        QVERIFY(fx.window());
        fx.push(&W::PushKnow);
        QCOMPARE(questionRows().value("RV101A"), QString("0,0,0"));
        QCOMPARE(questionRows().value("RV102B"), QString("0,0,0"));
        QVERIFY(!fx.window());
        QCOMPARE(fx.seams.messages->shown.last(),
                 QString("The questions left in this quiz are no longer in the theme. The quiz ends here."));
    }
};

TAVIX_TEST_MAIN(TestQuizBeside)
#include "tst_quizbeside.moc"
