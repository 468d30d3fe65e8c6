// The command options window: preparation, presets, dispatch, placement, keys, activation
// and closing, and the difficult and marked question checks behind it.
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "questions/questionlist.h"
#include "questions/windowqna.h"
#include "testsupport.h"
#include "themes/windowtheme.h"

#include "files/filecommands.h"
#include "ui/common/windowsheet.h"
#include "ui/options/optionsrules.h"
#include "ui/options/windowoptions.h"

namespace {

// Holds the message handler that was installed before initTestCase, so the filter can forward
// every message except the raise() complaint. It is a plain global because the function given to
// qInstallMessageHandler is a bare function pointer, and the lambda cannot capture anything.
QtMessageHandler previousHandler = nullptr;

// Names indexed by OptionsRadio value: radioNamed casts a name's position straight to the enum,
// and enabledNames and checkedNames index this list by the enum, so the order here must follow the
// enum's order exactly.
const QStringList radioNames = {"All",  "Difficult", "Marked", "Add",   "Edit",   "Delete",
                                "List", "Create",    "Change", "Erase", "Import", "Export"};

// Maps a data row's radio name to the enum through its position in radioNames; for example
// "Marked" sits at index 2 and yields OptionsRadio(2). A misspelt name aborts the whole run
// through qFatal rather than testing the wrong radio.
OptionsRadio radioNamed(const QString& name) {
    const int i = int(radioNames.indexOf(name));
    if (i < 0)
        qFatal("unknown radio %s", qPrintable(name));
    return OptionsRadio(i);
}

// Collects the names of the enabled radios in enum order; callers sort both sides before
// comparing, so the order of the expected lists in the data rows does not matter.
QStringList enabledNames(const OptionsView& v) {
    QStringList names;
    for (int i = 0; i < optionsRadioCount; ++i) {
        if (v.enabled[i])
            names << radioNames[i];
    }
    return names;
}

// Collects the names of the checked radios; each tab keeps its own checked radio, so a view can
// report one name per tab.
QStringList checkedNames(const OptionsView& v) {
    QStringList names;
    for (int i = 0; i < optionsRadioCount; ++i) {
        if (v.checked[i])
            names << radioNames[i];
    }
    return names;
}

// Takes the list by value, so the caller's list keeps its order while the sorted copy is compared.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Runs the event loop a little, so that activations Qt reports later arrive.
void settle() {
    // Each round handles the queued events and then delivers posted ones; an event posted while
    // another is handled only arrives in a later round, hence several rounds rather than one.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

// Each test function and each data row gets a new database file and new seams from init, and
// cleanup closes every window the command steps can open and deletes the options window, so no row
// sees windows, flags of the quiz log or rows left by another.
class TestOptions : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced in every init, so the recorded file dialogs, messages and exit codes start empty,
    // and the screen size and dark flag start from the values installTestSeams gives.
    TestSeams seams;
    // Numbers the fixture files so each init opens a file no earlier row has written to; the
    // temporary directory removes them all when the test object goes.
    int dbCounter = 0;

    // Returns the options window the application holds now, without creating one; tests rely on it
    // being null once the window has closed, as in closeStartsNothing and closing.
    WindowOptions* window() { return App()->optionsWindow(); }

    // A fresh database with the three tables and no rows.
    void openFixture() {
        // The pre-increment gives fixture-1.sqlite to the first init, fixture-2.sqlite to the
        // second, and so on.
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/fixture-%1.sqlite").arg(++dbCounter)));
    }

    // One question row, every value stored as text as the program stores it.
    void addQuestion(const QString& qtid, const QString& qid, const QString& marked, const QString& right,
                     const QString& wrong) {
        // The mark is stored as "*" or " " and the answer counts as digit strings, so the
        // difficult and marked checks must parse text; the creation and answer dates are fixed
        // because no test reads them.
        const DbResult r = App()->db.insert(App()->qtab, {{"qtid", qtid},
                                                          {"qid", qid},
                                                          {"qcre", "1.7.2023"},
                                                          {"qquest", "Q"},
                                                          {"qanswer", "A"},
                                                          {"qmarked", marked},
                                                          {"qasked", "0"},
                                                          {"qright", right},
                                                          {"qwrong", wrong},
                                                          {"qdate", "1.7.2023"}});
        // A failing QVERIFY2 inside this helper returns only from the helper: the test is marked
        // failed, but the calling test goes on running its later lines.
        QVERIFY2(r.ok, qPrintable(r.message));
    }

    // The current theme "Alpha" (ID "ALP10A") with questions of the given kinds:
    // plain (not difficult, not marked), difficult, marked.
    void themeWith(const QStringList& kinds) {
        // Sets the application's current-theme fields directly and inserts the theme row, so
        // Options1 and the checks read a consistent theme without going through the theme window.
        Tavix* app = App();
        app->hthemes = 1;
        app->tid = "ALP10A";
        app->tname = "Alpha";
        // The question count follows the list given, even for kinds the loop below does not know;
        // an empty list gives a theme that reports no questions.
        app->tquestions = kinds.size();
        QVERIFY(
            app->db
                .insert(app->ttab, {{"tid", app->tid}, {"tname", app->tname}, {"tquestions", kinds.size()}})
                .ok);
        // Question IDs start after 100, so the first question is AL101B, the second AL102B.
        int n = 100;
        for (const QString& kind : kinds) {
            const QString qid = "AL" + QString::number(++n) + "B";
            // The kinds differ only in mark and counts: plain has 2 right and 2 wrong (equal, so
            // not difficult), difficult has 1 right and 2 wrong, and marked has the "*" mark with
            // no answers.
            if (kind == "plain")
                addQuestion(app->tid, qid, " ", "2", "2");
            else if (kind == "difficult")
                addQuestion(app->tid, qid, " ", "1", "2");
            else if (kind == "marked")
                addQuestion(app->tid, qid, "*", "0", "0");
        }
    }

    // Sets or clears every flag, so a flag left over from an earlier row cannot leak into this
    // one; a name that is not listed here is ignored.
    void setFlags(const QStringList& flags) {
        Tavix* app = App();
        app->fQuizAll = flags.contains("quizAll");
        app->fAdd = flags.contains("add");
        app->fEdit = flags.contains("edit");
        app->fDelete = flags.contains("delete");
        app->fList = flags.contains("list");
        app->fCreate = flags.contains("create");
        app->fChange = flags.contains("change");
        app->fErase = flags.contains("erase");
    }

private slots:
    // Installed once for the whole run; the forwarding handler keeps all other warnings visible.
    void initTestCase() {
        // The offscreen platform cannot raise windows and says so each time.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (!text.contains(QLatin1String("does not support raise()")))
                    previousHandler(type, context, text);
            });
    }

    void init() {
        // New seams for every row, installed before the database is opened for this row.
        seams = installTestSeams(dir.path());
        openFixture();
    }

    // The steps a command started: the import and export by the dialog they asked for, and a
    // quiz, theme or question command by the window it opened.
    QStringList started() const {
        // Maps each trace a command leaves back to the name of its first step, so a test can
        // compare with one expected list; an empty list means nothing started. The traces are read
        // in a fixed order: dialogs, the export message, the sheet, then the theme, question, list
        // and quiz windows.
        QStringList steps;
        // The import and export commands by the dialog they asked for.
        for (const platform::FileDialogRequest& request : std::as_const(seams.fileDialogs->asked))
            steps << (request.title == "Tavix - Import Theme" ? "ThemeImport1" : "ThemeExport1");
        // An export with nothing selected shows this message instead of a dialog, and it counts as
        // the same step.
        if (seams.messages->shown.contains(files::nothingToExport())) // an export with no list selection
            steps << "ThemeExport1";
        // An erase with no list selection (this fixture has no main window) says so on the sheet.
        if (const WindowSheet* sheet = openSheet();
            sheet && sheet->labelMessage()->text().startsWith("No theme is selected."))
            steps << "ThemeErase1";
        // The theme window must both exist and be flagged open; fCreate is tested before fChange,
        // and with neither set the window is taken as the erase step's.
        if (!App()->windowTheme.isNull() && App()->wTheme)
            steps << (App()->fCreate ? "ThemeCreate1" : App()->fChange ? "ThemeChange1" : "ThemeErase1");
        if (App()->windowQnA)
            steps << (App()->fAdd ? "QuestionAdd1" : App()->fEdit ? "QuestionEdit1" : "QuestionDelete1");
        if (App()->windowList)
            steps << "QuestionsList";
        if (!App()->windowQuiz.isNull() && App()->wQuiz) {
            // The last three characters of the quiz log name the quiz kind: "(a)" for all
            // questions, "(d)" for difficult ones, and anything else is read as a marked-question
            // quiz.
            const QString kind = App()->logtids.right(3);
            steps << (kind == "(a)" ? "Quiz1All" : kind == "(d)" ? "Quiz1Difficult" : "Quiz1Marked");
        }
        return steps;
    }

    void cleanup() {
        // Every window a command step can open is closed here so the next row's started() sees
        // only its own traces.
        App()->closeWindowQnA();
        App()->closeWindowList();
        App()->closeWindowQuiz();
        App()->closeWindowTheme();
        // Cleared because started() reads the quiz kind from the end of this log, and an old
        // suffix would name the wrong quiz.
        App()->logtids.clear();
        // The pointer is empty when the window is already gone, and deleting a null pointer does
        // nothing, so this also covers rows that closed the window themselves.
        delete App()->windowOptions.data();
        // Closed so the next init can open a fresh fixture file.
        App()->db.close();
    }

    // The header is black in the light appearance and takes the palette's light text in the
    // dark one, as the labels of the other windows do.
    void headerReadableInBothAppearances_data() {
        // The dark row sets a dark window colour and the light text colour it expects the header
        // to use.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("light") << false << QColor(Qt::black);
        QTest::newRow("dark") << true << QColor(0xEE, 0xEE, 0xEE);
    }
    void headerReadableInBothAppearances() {
        QFETCH(bool, dark);
        QFETCH(QColor, colour);
        // The application palette is saved so the row can put it back whatever the header shows.
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        if (dark) {
            palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
            palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        }
        QApplication::setPalette(palette);
        seams.darkMode->dark = dark;
        // The dark flag and the palette are set before Options1, since the header's colour is
        // taken when the window is prepared.
        App()->Options1();
        const QColor shown = window()->LabelHeader->palette().color(QPalette::WindowText);
        // The palette is restored before the comparison, because a failing QCOMPARE returns at
        // once and would otherwise leave the dark palette for every later test.
        QApplication::setPalette(before);
        QCOMPARE(shown, colour);
    }

    // ---- Preparation ------------------------------------------------------------------

    void prepare_data() {
        // Tab 0 is the quiz tab, 1 the questions tab and 2 the themes tab, as the tab captions in
        // controlsAtTheirPlaces show; "checked" is the radio expected on that tab.
        QTest::addColumn<int>("themes");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("checked");
        QTest::addColumn<QStringList>("enabled");
        QTest::addColumn<QString>("header");

        // The header text expected when there are no themes, in place of the theme's name.
        const QString none = "Please select 'Create Theme'...";
        // With a theme but no questions, the quiz radios and Edit, Delete, List and Export stay
        // disabled.
        const QStringList themeOnly = {"Add", "Create", "Change", "Erase", "Import"};
        // With questions, everything except Difficult and Marked is enabled; those two are added
        // by the rows that hold a qualifying question.
        const QStringList withQuestions = {"All",    "Add",    "Edit",  "Delete", "List",
                                           "Create", "Change", "Erase", "Import", "Export"};
        QTest::newRow("no themes") << 0 << QStringList{} << QStringList{} << 2 << "Create"
                                   << QStringList{"Create", "Import"} << none;
        QTest::newRow("theme without questions")
            << 1 << QStringList{} << QStringList{} << 1 << "Add" << themeOnly << "Alpha";
        QTest::newRow("questions, none difficult or marked")
            << 1 << QStringList{"plain", "plain"} << QStringList{} << 0 << "All" << withQuestions << "Alpha";
        QTest::newRow("a difficult question")
            << 1 << QStringList{"plain", "difficult"} << QStringList{} << 0 << "All"
            << (withQuestions + QStringList{"Difficult"}) << "Alpha";
        QTest::newRow("a marked question") << 1 << QStringList{"marked"} << QStringList{} << 0 << "All"
                                           << (withQuestions + QStringList{"Marked"}) << "Alpha";
        // A question command other than Add falls back to the questions tab with Add checked when
        // there is no question to edit.
        QTest::newRow("edit without questions")
            << 1 << QStringList{} << QStringList{"edit"} << 1 << "Add" << themeOnly << "Alpha";
        QTest::newRow("quiz preset without questions")
            << 1 << QStringList{} << QStringList{"quizAll"} << 1 << "Add" << themeOnly << "Alpha";
        // With no themes, a theme preset falls back to Create on the themes tab.
        QTest::newRow("change without themes") << 0 << QStringList{} << QStringList{"change"} << 2 << "Create"
                                               << QStringList{"Create", "Import"} << none;
        // A theme flag wins over a question flag: with both add and erase set, the window opens on
        // the themes tab with Erase checked.
        QTest::newRow("add and erase") << 1 << QStringList{"plain"} << QStringList{"add", "erase"} << 2
                                       << "Erase" << withQuestions << "Alpha";
        QTest::newRow("add and create")
            << 1 << QStringList{} << QStringList{"add", "create"} << 2 << "Create" << themeOnly << "Alpha";
        QTest::newRow("list with questions")
            << 1 << QStringList{"plain"} << QStringList{"list"} << 1 << "List" << withQuestions << "Alpha";
        // With both edit and delete set, Delete is the one checked.
        QTest::newRow("delete beats edit") << 1 << QStringList{"plain"} << QStringList{"edit", "delete"} << 1
                                           << "Delete" << withQuestions << "Alpha";
        QTest::newRow("add with questions")
            << 1 << QStringList{"plain"} << QStringList{"add"} << 1 << "Add" << withQuestions << "Alpha";
        QTest::newRow("quiz preset with questions")
            << 1 << QStringList{"plain"} << QStringList{"quizAll"} << 0 << "All" << withQuestions << "Alpha";
        QTest::newRow("change with themes")
            << 1 << QStringList{} << QStringList{"change"} << 2 << "Change" << themeOnly << "Alpha";
    }

    // Each row sets up a theme with the given questions and flags, runs Options1, and checks the
    // tab, header, checked radio and enabled set without anything starting.
    void prepare() {
        QFETCH(int, themes);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, flags);
        QFETCH(int, tab);
        QFETCH(QString, checked);
        QFETCH(QStringList, enabled);
        QFETCH(QString, header);

        themeWith(questions);
        // Overrides the one theme themeWith counts, so the no-themes rows still have a theme row
        // in the database but report none.
        App()->hthemes = themes;
        setFlags(flags);
        App()->Options1();

        WindowOptions* w = window();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->tab(), tab);
        QCOMPARE(w->LabelHeader->text(), header);
        const OptionsView v = w->view();
        // checkedOnTab returns nothing when the tab has no checked radio, so the expectation is
        // wrapped as an optional to compare like with like.
        QCOMPARE(checkedOnTab(v, tab), std::optional<OptionsRadio>(radioNamed(checked)));
        QCOMPARE(sorted(enabledNames(v)), sorted(enabled));
        // Preparation only sets up the window; no dialog, window or message may come out of it.
        QVERIFY(started().isEmpty()); // preparing starts nothing
        QVERIFY(seams.messages->shown.isEmpty());
    }

    // The current theme ID starts with the application's f0 value, and a marked question with 0
    // right and 3 wrong is stored under it. Because tquestions is 0, the window still opens on Add
    // with All disabled, so the stored row does not count as a question of the theme.
    void folderRowCountsAsThemeWithoutQuestions() {
        themeWith({"plain"});
        addQuestion(App()->f0 + "Alpha", "AL900C", "*", "0", "3");
        App()->tid = App()->f0 + "Alpha";
        App()->tname = "Alpha";
        App()->tquestions = 0;
        App()->hthemes = 3;
        App()->Options1();
        QCOMPARE(window()->tab(), 1);
        QCOMPARE(window()->LabelHeader->text(), QStringLiteral("Alpha"));
        QVERIFY(window()->isChecked(OptionsRadio::Add));
        QVERIFY(!window()->RadioAll->isEnabled());
    }

    // The two checks are expected to run exactly once when there is at least one theme and at
    // least one question, and not at all otherwise.
    void checksRunOnceAndOnlyWithQuestions_data() {
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("calls");
        QTest::newRow("no themes") << 0 << 3 << 0;
        QTest::newRow("no questions") << 1 << 0 << 0;
        QTest::newRow("questions") << 1 << 3 << 1;
    }
    void checksRunOnceAndOnlyWithQuestions() {
        QFETCH(int, themes);
        QFETCH(int, questions);
        QFETCH(int, calls);
        int diff = 0;
        int marked = 0;
        OptionsRequest request;
        request.themes = themes;
        request.questions = questions;
        // prepareOptions works on a plain view and takes the two checks as callbacks, so their
        // call counts can be observed. The difficult check answers true and the marked check
        // false, so Difficult is enabled exactly when the checks ran and Marked never is.
        const OptionsView v = prepareOptions(
            initialOptionsView(), request,
            [&] {
                ++diff;
                return true;
            },
            [&] {
                ++marked;
                return false;
            });
        QCOMPARE(diff, calls);
        QCOMPARE(marked, calls);
        QCOMPARE(v.isEnabled(OptionsRadio::Difficult), calls > 0);
        QVERIFY(!v.isEnabled(OptionsRadio::Marked));
    }

    // A new window's view has tab 0 and the "(Theme)" header, with one radio checked on each tab
    // and only Create and Import enabled.
    void newWindowStartsInItsInitialState() {
        const OptionsView v = initialOptionsView();
        QCOMPARE(v.tab, 0);
        QCOMPARE(v.header, QStringLiteral("(Theme)"));
        QCOMPARE(sorted(checkedNames(v)), sorted({"All", "Add", "Create"}));
        QCOMPARE(sorted(enabledNames(v)), sorted({"Create", "Import"}));
    }

    // Options1 clears the quiz preset once it has used it, so a later Options1 with questions
    // again picks its tab from the data rather than from the preset.
    void quizPresetIsUsedOnce() {
        themeWith({"plain"});
        App()->fQuizAll = true;
        App()->Options1();
        QVERIFY(!App()->fQuizAll);
        QCOMPARE(window()->tab(), 0);
    }

    // A window that is prepared again keeps Export enabled after the theme loses its last
    // question, while a new window starts from the initial view, where Export is disabled.
    void exportStaysEnabledAfterRerun() {
        themeWith({"plain", "difficult"});
        App()->Options1();
        QVERIFY(window()->RadioExport->isEnabled());
        window()->setTab(0);
        // Difficult is checked on the quiz tab so the rerun can show that this earlier choice
        // outlives the loss of questions.
        window()->check(OptionsRadio::Difficult);

        // Only the count is changed, not the rows, so the rerun decides by tquestions alone.
        App()->tquestions = 0; // the last question was deleted
        App()->Options1();
        WindowOptions* w = window();
        QCOMPARE(w->tab(), 1);
        QVERIFY(w->isChecked(OptionsRadio::Add));
        QVERIFY(w->RadioExport->isEnabled());
        QCOMPARE(sorted(enabledNames(w->view())),
                 sorted({"Add", "Create", "Change", "Erase", "Import", "Export"}));
        // The earlier Difficult choice survives, disabled; OK on the quiz tab starts nothing.
        QVERIFY(w->isChecked(OptionsRadio::Difficult));
        w->setTab(0);
        // With the surviving Difficult choice disabled, the test expects Options2 on the quiz tab
        // to start nothing.
        App()->Options2();
        QVERIFY(started().isEmpty());

        // After the close, Options1 is expected to build a new window rather than reuse this one.
        w->close();
        App()->Options1();
        // w is only compared as an address here, not used.
        QVERIFY(window() != w);
        QVERIFY(!window()->RadioExport->isEnabled());
    }

    // The window is a fixed 426 by 350 (its minimum equals its maximum) with no maximise button,
    // three tabs, and every radio at a fixed place given in window coordinates.
    void controlsAtTheirPlaces() {
        App()->Options1();
        WindowOptions* w = window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix Options"));
        QCOMPARE(w->size(), QSize(426, 350));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->font().pixelSize(), 12);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(w->TabOptions->count(), 3);
        QCOMPARE(w->TabOptions->tabText(0), QStringLiteral("Do a QUIZ"));
        QCOMPARE(w->TabOptions->tabText(1), QStringLiteral("Update Questions"));
        QCOMPARE(w->TabOptions->tabText(2), QStringLiteral("Manage Themes"));
        QCOMPARE(w->TabOptions->geometry(), QRect(20, 50, 385, 235));
        QCOMPARE(w->LabelHeader->geometry(), QRect(20, 20, 386, 14));
        QCOMPARE(w->PushClose->geometry(), QRect(20, 310, 105, 20));
        QCOMPARE(w->PushOK->geometry(), QRect(301, 310, 105, 20));
        QCOMPARE(w->PushClose->text(), QStringLiteral("Close"));
        QCOMPARE(w->PushOK->text(), QStringLiteral("OK"));
        QVERIFY(w->PushOK->isDefault());

        // One entry per radio: its caption, compared exactly including any leading space, and its
        // rectangle in window coordinates.
        const struct {
            OptionsRadio radio;
            const char* caption;
            QRect at; // window coordinates
        } expected[] = {
            {OptionsRadio::All, " All Questions", {130, 130, 165, 20}},
            {OptionsRadio::Difficult, " Difficult Questions", {130, 170, 165, 20}},
            {OptionsRadio::Marked, "Marked Questions", {130, 210, 165, 20}},
            {OptionsRadio::Add, " Add a question", {130, 120, 160, 20}},
            {OptionsRadio::Edit, " Edit a question", {130, 150, 160, 20}},
            {OptionsRadio::Delete, " Delete a question", {130, 180, 160, 20}},
            {OptionsRadio::List, " List all questions", {130, 210, 160, 20}},
            {OptionsRadio::Create, " Create a Theme", {130, 110, 160, 20}},
            {OptionsRadio::Change, " Change a Theme", {130, 140, 160, 20}},
            {OptionsRadio::Erase, " Erase a Theme", {130, 170, 160, 20}},
            {OptionsRadio::Import, " Import a Theme", {130, 200, 160, 20}},
            {OptionsRadio::Export, " Export a Theme", {130, 230, 160, 20}},
        };
        // Each radio's own tab is shown first, using radioTab, before its place is mapped to the
        // window; radios also take no keyboard focus.
        for (const auto& e : expected) {
            QRadioButton* r = w->radio(e.radio);
            QCOMPARE(r->text(), QString::fromLatin1(e.caption));
            QCOMPARE(r->focusPolicy(), Qt::NoFocus);
            w->setTab(radioTab(e.radio));
            QCOMPARE(QRect(r->mapTo(w, QPoint(0, 0)), r->size()), e.at);
        }
        // The group box on the quiz tab is measured in window coordinates; the themes group box is
        // measured by size only.
        QCOMPARE(QRect(w->QuizGroupBox->mapTo(w, QPoint(0, 0)), w->QuizGroupBox->size()),
                 QRect(90, 95, 245, 170));
        QCOMPARE(w->GroupThemes->size(), QSize(240, 170));
    }

    // ---- Dispatch ---------------------------------------------------------------------

    void dispatch_data() {
        // The steps are listed in the same order as radioNames, so row i pairs radio i with the
        // first step its command runs.
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("step");
        const QStringList steps = {"Quiz1All",      "Quiz1Difficult",  "Quiz1Marked",   "QuestionAdd1",
                                   "QuestionEdit1", "QuestionDelete1", "QuestionsList", "ThemeCreate1",
                                   "ThemeChange1",  "ThemeErase1",     "ThemeImport1",  "ThemeExport1"};
        for (int i = 0; i < optionsRadioCount; ++i)
            QTest::newRow(qPrintable(radioNames[i])) << radioNames[i] << steps[i];
    }
    // A difficult and a marked question enable all three quiz radios, so every radio can be
    // checked and dispatched. The options window is expected to stay open, the same window, after
    // OK.
    void dispatch() {
        QFETCH(QString, radio);
        QFETCH(QString, step);
        themeWith({"difficult", "marked"});
        App()->Options1();
        WindowOptions* w = window();
        const OptionsRadio r = radioNamed(radio);
        w->setTab(radioTab(r));
        w->check(r);
        w->PushOK->click();
        QCOMPARE(started(), QStringList{step});
        QVERIFY(App()->wOptions);
        QVERIFY(window() == w);
    }

    // Both the case with no checked radio on the shown tab and the case with no window at all must
    // start nothing.
    void nothingStartsWithoutAChoice() {
        // A theme without questions: the quiz tab shown by hand has no choice.
        themeWith({});
        App()->Options1();
        window()->setTab(0);
        App()->Options2();
        QVERIFY(started().isEmpty());
        // No window, no command.
        window()->close();
        App()->Options2();
        QVERIFY(started().isEmpty());
    }

    // The Close button closes the window and clears the open flag, and must not run the checked
    // command.
    void closeStartsNothing() {
        themeWith({"plain"});
        App()->Options1();
        window()->PushClose->click();
        QVERIFY(started().isEmpty());
        QVERIFY(!App()->wOptions);
        QVERIFY(!window());
    }

    // With no themes, ListThemes2 sets fCreate and fFast and goes straight to the create step. The
    // settle lets the activation Qt reports afterwards arrive, and both the theme and the options
    // window must still be open after it.
    void openWithoutThemesGoesToCreate() {
        App()->hthemes = 0;
        App()->ListThemes2();
        QVERIFY(App()->fCreate);
        QVERIFY(App()->fFast);
        QCOMPARE(started(), QStringList{"ThemeCreate1"});
        // The theme window the step opens must survive the activation Qt reports afterwards.
        settle();
        QVERIFY(App()->wTheme);
        QVERIFY(App()->wOptions);
    }

    // With a theme that has questions, ListThemes2 only shows the window on the quiz tab and
    // starts nothing.
    void openWithThemesOnlyShowsTheWindow() {
        themeWith({"plain"});
        App()->ListThemes2();
        QVERIFY(started().isEmpty());
        QVERIFY(window() && window()->isVisible());
        QCOMPARE(window()->tab(), 0);
    }

    // ---- Placement --------------------------------------------------------------------

    void placement_data() {
        // A saved top and left of 0 mean nothing is saved, so the window is centred on the screen.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<QPoint>("at"); // left, top

        // (1440 − 426) / 2 = 507 across and (900 − 350) / 2 = 275 down.
        QTest::newRow("centred") << QSize(1440, 900) << 0 << 0 << QPoint(507, 275);
        // (1001 − 426) / 2 = 287.5 and (701 − 350) / 2 = 175.5; the halves are dropped, giving 287
        // and 175.
        QTest::newRow("odd halves cut") << QSize(1001, 701) << 0 << 0 << QPoint(287, 175);
        // (430 − 350) / 2 = 40 is raised to the top limit of 45; across, (1024 − 426) / 2 = 299.
        QTest::newRow("low screen") << QSize(1024, 430) << 0 << 0 << QPoint(299, 45);
        // (400 − 426) / 2 = −13 is raised to 0, so the window is never placed left of the screen.
        QTest::newRow("narrow screen") << QSize(400, 900) << 0 << 0 << QPoint(0, 275);
        // A saved place inside the limits is used as it stands.
        QTest::newRow("saved") << QSize(1440, 900) << 200 << 300 << QPoint(300, 200);
        // The saved top of 30 is raised to 45 and the left of −20 to 0.
        QTest::newRow("saved too high and left") << QSize(1440, 900) << 30 << -20 << QPoint(0, 45);
        // A negative saved top counts as nothing saved, so the window is centred even though a
        // left is saved: (800 − 426) / 2 = 187 and (600 − 350) / 2 = 125.
        QTest::newRow("negative top means none") << QSize(800, 600) << -5 << 100 << QPoint(187, 125);
    }
    // optionsWindow(true) creates and places the window, then stores the final place and the
    // window's size back in the application; a later Options1 must leave the place alone.
    void placement() {
        QFETCH(QSize, screen);
        QFETCH(int, savedTop);
        QFETCH(int, savedLeft);
        QFETCH(QPoint, at);
        seams.screen->value = screen;
        App()->wot = savedTop;
        App()->wol = savedLeft;
        QVERIFY(!App()->wOptions);
        // The window must not exist yet, so that this call is the one that places it.
        WindowOptions* w = App()->optionsWindow(true);
        QCOMPARE(w->geometry().topLeft(), at);
        QCOMPARE(App()->wot, qint64(at.y()));
        QCOMPARE(App()->wol, qint64(at.x()));
        QCOMPARE(App()->woh, qint64(350));
        QCOMPARE(App()->wow, qint64(426));
        QVERIFY(App()->wOptions);
        App()->Options1();
        QCOMPARE(w->geometry().topLeft(), at);
    }

    // A move by the user is stored as it is, even off the left edge, and a closed window stores
    // nothing. The clamp to 0 is applied only when the window is placed again, and then that
    // clamped value is stored.
    void movesAreStoredUnclamped() {
        App()->Options1();
        WindowOptions* w = window();
        w->setGeometry(QRect(QPoint(-10, 120), w->size()));
        // The move is reported after the event loop runs, so the comparison waits for it.
        QTRY_COMPARE(App()->wol, qint64(-10));
        QCOMPARE(App()->wot, qint64(120));
        w->close();
        QVERIFY(!App()->wOptions);
        w->setGeometry(QRect(QPoint(300, 300), w->size())); // a closed window stores nothing
        settle();
        QCOMPARE(App()->wol, qint64(-10));
        App()->Options1();
        QCOMPARE(window()->geometry().topLeft(), QPoint(0, 120));
        QCOMPARE(App()->wol, qint64(0));
    }

    // ---- Keys -------------------------------------------------------------------------

    void returnRunsOkOnce_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    // One Return or Enter press must start exactly one command, here the quiz on All questions,
    // and leave the window open.
    void returnRunsOkOnce() {
        QFETCH(int, key);
        themeWith({"plain"});
        App()->Options1();
        QTest::keyClick(window(), Qt::Key(key));
        QCOMPARE(started(), QStringList{"Quiz1All"});
        QVERIFY(window());
    }

    void closingKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << true;
        QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true;
        QTest::newRow("period") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << false;
    }
    // Escape closes the window with any modifier shown, and period closes it only with Ctrl.
    // Ctrl+Q and period alone leave it open. No key row starts a command.
    void closingKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        themeWith({"plain"});
        App()->Options1();
        QTest::keyClick(window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // window() turns null exactly when the window closes, so the two comparisons must agree.
        QCOMPARE(!window(), closes);
        QCOMPARE(App()->wOptions, !closes);
        QVERIFY(started().isEmpty());
    }

    void tabKeys_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("left from quiz") << 0 << int(Qt::Key_Left) << 2;
        QTest::newRow("left from questions") << 1 << int(Qt::Key_Left) << 0;
        QTest::newRow("left from themes") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("right from quiz") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("right from questions") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("right from themes") << 2 << int(Qt::Key_Right) << 0;
    }
    // Left and Right step through the three tabs and wrap at either end, and nothing else in the
    // view may change.
    void tabKeys() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // With no questions the quiz tab has disabled radios, so the key can only change the tab.
        themeWith({}); // tab 1; the quiz tab has no choice and disabled buttons
        App()->Options1();
        WindowOptions* w = window();
        w->setTab(from);
        const OptionsView before = w->view();
        QTest::keyClick(w, Qt::Key(key));
        QCOMPARE(w->tab(), to);
        OptionsView after = w->view();
        // The tab is set back in the copy, so the comparison covers every other part of the view.
        after.tab = before.tab;
        QCOMPARE(after, before);
    }

    // The rows drive radioMove on its own, with a set of disabled radios, and give the radio
    // expected after an Up or Down move.
    void radioMoves_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QString>("to"); // empty: no change

        const QStringList none;
        // Quiz tab.
        QTest::newRow("All down") << "All" << true << none << "Difficult";
        QTest::newRow("All down, no Difficult") << "All" << true << QStringList{"Difficult"} << "Marked";
        QTest::newRow("All down, neither") << "All" << true << QStringList{"Difficult", "Marked"} << "";
        QTest::newRow("All up") << "All" << false << none << "Marked";
        QTest::newRow("All up, no Marked") << "All" << false << QStringList{"Marked"} << "Difficult";
        QTest::newRow("All up, neither") << "All" << false << QStringList{"Difficult", "Marked"} << "";
        QTest::newRow("Difficult down") << "Difficult" << true << none << "Marked";
        QTest::newRow("Difficult down, no Marked") << "Difficult" << true << QStringList{"Marked"} << "All";
        QTest::newRow("Difficult up, All disabled") << "Difficult" << false << QStringList{"All"} << "All";
        QTest::newRow("Marked down") << "Marked" << true << QStringList{"All"} << "All";
        QTest::newRow("Marked up") << "Marked" << false << none << "Difficult";
        QTest::newRow("Marked up, no Difficult") << "Marked" << false << QStringList{"Difficult"} << "All";
        // Questions tab.
        QTest::newRow("Add down") << "Add" << true << none << "Edit";
        QTest::newRow("Add down, no Edit") << "Add" << true << QStringList{"Edit"} << "";
        QTest::newRow("Add up") << "Add" << false << none << "List";
        QTest::newRow("Add up, no List") << "Add" << false << QStringList{"List"} << "";
        QTest::newRow("Edit down") << "Edit" << true << QStringList{"Delete"} << "Delete";
        QTest::newRow("Edit up") << "Edit" << false << QStringList{"Add"} << "Add";
        QTest::newRow("Delete down") << "Delete" << true << none << "List";
        QTest::newRow("Delete up") << "Delete" << false << none << "Edit";
        QTest::newRow("List down") << "List" << true << none << "Add";
        QTest::newRow("List up") << "List" << false << none << "Delete";
        // Themes tab.
        QTest::newRow("Create down") << "Create" << true << none << "Change";
        QTest::newRow("Create down, no Change") << "Create" << true << QStringList{"Change"} << "Erase";
        QTest::newRow("Create down, neither")
            << "Create" << true << QStringList{"Change", "Erase"} << "Import";
        QTest::newRow("Create up") << "Create" << false << none << "Export";
        QTest::newRow("Create up, no Export") << "Create" << false << QStringList{"Export"} << "Import";
        QTest::newRow("Change down") << "Change" << true << QStringList{"Erase"} << "Erase";
        QTest::newRow("Change up") << "Change" << false << none << "Create";
        QTest::newRow("Erase down") << "Erase" << true << none << "Import";
        QTest::newRow("Erase up") << "Erase" << false << QStringList{"Change"} << "Change";
        QTest::newRow("Import down") << "Import" << true << none << "Export";
        QTest::newRow("Import down, no Export") << "Import" << true << QStringList{"Export"} << "Create";
        QTest::newRow("Import up") << "Import" << false << none << "Erase";
        QTest::newRow("Import up, no Erase") << "Import" << false << QStringList{"Erase"} << "Change";
        QTest::newRow("Import up, neither")
            << "Import" << false << QStringList{"Erase", "Change"} << "Create";
        QTest::newRow("Export down") << "Export" << true << none << "Create";
        QTest::newRow("Export up") << "Export" << false << none << "Import";
    }
    // radioMove works without a window, so every wrap and skip can be checked against a predicate
    // made from the row.
    void radioMoves() {
        QFETCH(QString, from);
        QFETCH(bool, down);
        QFETCH(QStringList, disabled);
        QFETCH(QString, to);
        // A radio counts as enabled unless its name is in the row's disabled list.
        const auto enabled = [&](OptionsRadio r) { return !disabled.contains(radioNames[radioIndex(r)]); };
        const std::optional<OptionsRadio> moved = radioMove(radioNamed(from), down, enabled);
        // A missing move is compared as an empty name, matching the rows that expect no change.
        QCOMPARE(moved ? radioNames[radioIndex(*moved)] : QString(), to);
    }

    void arrowKeysMoveTheChoiceInTheWindow_data() {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("checked"); // on the tab, after the key; empty: none

        // The same moves, now through the window, where the stored questions decide which quiz
        // radios are enabled.
        QTest::newRow("All up, Marked on")
            << QStringList{"difficult", "marked"} << 0 << int(Qt::Key_Up) << "Marked";
        QTest::newRow("All up, only Difficult on")
            << QStringList{"difficult"} << 0 << int(Qt::Key_Up) << "Difficult";
        // With only plain questions, neither Difficult nor Marked is enabled, so Up leaves All
        // checked.
        QTest::newRow("All up, neither") << QStringList{"plain"} << 0 << int(Qt::Key_Up) << "All";
        QTest::newRow("All down, Difficult on")
            << QStringList{"difficult"} << 0 << int(Qt::Key_Down) << "Difficult";
        // Themes are set to none for this row, which disables Change and Erase, so Down from
        // Create skips to Import.
        QTest::newRow("Create down, Change and Erase off")
            << QStringList{} << 2 << int(Qt::Key_Down) << "Import";
        // With no questions Edit is disabled, so Down from Add finds no move and Add stays
        // checked.
        QTest::newRow("Add down, Edit off") << QStringList{} << 1 << int(Qt::Key_Down) << "Add";
        QTest::newRow("Add down, Edit on") << QStringList{"plain"} << 1 << int(Qt::Key_Down) << "Edit";
        QTest::newRow("quiz tab without a choice") << QStringList{} << 0 << int(Qt::Key_Down) << "";
    }
    void arrowKeysMoveTheChoiceInTheWindow() {
        QFETCH(QStringList, questions);
        QFETCH(int, tab);
        QFETCH(int, key);
        QFETCH(QString, checked);
        themeWith(questions);
        // Only the themes-tab row needs Change and Erase disabled.
        if (tab == 2)
            App()->hthemes = 0; // Change and Erase disabled
        App()->Options1();
        WindowOptions* w = window();
        w->setTab(tab);
        QTest::keyClick(w, Qt::Key(key));
        const std::optional<OptionsRadio> now = checkedOnTab(w->view(), tab);
        QCOMPARE(now ? radioNames[radioIndex(*now)] : QString(), checked);
        // An arrow key changes only the checked radio on the shown tab: the tab stays and no
        // command starts.
        QCOMPARE(w->tab(), tab);
        QVERIFY(started().isEmpty());
    }

    void keyTexts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Return and Enter both give 13, and Escape gives 27.
        QTest::newRow("Return") << int(Qt::Key_Return) << "\r" << QString(QChar(13));
        QTest::newRow("Enter") << int(Qt::Key_Enter) << "\r" << QString(QChar(13));
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << QString(QChar(27));
        // Arrow keys carry no text, so keyText gives them 28 to 31 in the order left, right, up,
        // down.
        QTest::newRow("left") << int(Qt::Key_Left) << "" << QString(QChar(28));
        QTest::newRow("right") << int(Qt::Key_Right) << "" << QString(QChar(29));
        QTest::newRow("up") << int(Qt::Key_Up) << "" << QString(QChar(30));
        QTest::newRow("down") << int(Qt::Key_Down) << "" << QString(QChar(31));
        // Ctrl+period carries no text either, and still gives ".".
        QTest::newRow("Ctrl+period") << int(Qt::Key_Period) << ""
                                     << ".";
        QTest::newRow("letter") << int(Qt::Key_A) << "a"
                                << "a";
    }
    void keyTexts() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(keyText(key, text), expected);
    }

    // ---- Activation, mouse and closing --------------------------------------------------

    void activation_data() {
        // Each row sets fFast and a set of open windows, runs the activation handler directly, and
        // lists which windows are expected still open and whether the options window stays.
        QTest::addColumn<bool>("fast");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("stillOpen");
        QTest::addColumn<bool>("optionsOpen");
        const QStringList all = {"quiz", "list", "theme", "qna", "prefs", "about", "hints"};
        // With fFast clear, every other window closes and the options window stays.
        QTest::newRow("fFast clear: everything closes") << false << all << QStringList{} << true;
        // With fFast set, the quiz and listing windows stay and the others close.
        QTest::newRow("fFast set: quiz and listing stay")
            << true << QStringList{"quiz", "list", "prefs", "about", "hints"} << QStringList{"quiz", "list"}
            << true;
        // With fFast set and the question window open, the options window closes too, and its
        // close takes the quiz and listing windows with it.
        QTest::newRow("fFast set with the question window")
            << true << QStringList{"quiz", "list", "qna"} << QStringList{} << false;
        // The theme window's close closes the options window, whose close closes the rest.
        QTest::newRow("fFast set with the theme window") << true << all << QStringList{} << false;
    }
    // The close count shows whether the options window received exactly one close event.
    void activation() {
        QFETCH(bool, fast);
        QFETCH(QStringList, open);
        QFETCH(QStringList, stillOpen);
        QFETCH(bool, optionsOpen);
        themeWith({"plain"});
        App()->Options1();
        settle();
        WindowOptions* w = window();
        int closeEvents = 0;
        // The counter lives until the end of the test, so closes caused by the activation are
        // counted.
        EventCounter counter(QEvent::Close, &closeEvents);
        w->installEventFilter(&counter);

        Tavix* app = App();
        app->fFast = fast;
        app->wQuiz = open.contains("quiz");
        app->wList = open.contains("list");
        app->wTheme = open.contains("theme");
        app->wQnA = open.contains("qna");
        app->wPrefs = open.contains("prefs");
        app->wAbout = open.contains("about");
        app->wHints = open.contains("hints");
        w->Event_Activate();

        QStringList nowOpen;
        // The flags are read after the activation, so they show what the handler closed.
        const std::pair<const char*, bool> flags[] = {
            {"quiz", app->wQuiz},   {"list", app->wList},   {"theme", app->wTheme}, {"qna", app->wQnA},
            {"prefs", app->wPrefs}, {"about", app->wAbout}, {"hints", app->wHints}};
        for (const auto& [name, on] : flags) {
            if (on)
                nowOpen << name;
        }
        QCOMPARE(nowOpen, stillOpen);
        QCOMPARE(app->wOptions, optionsOpen);
        QCOMPARE(bool(window()), optionsOpen);
        // A closed options window must have received exactly one close event, not one for each
        // window it closed.
        QCOMPARE(closeEvents, optionsOpen ? 0 : 1);
        QVERIFY(started().isEmpty());
        if (!optionsOpen) {
            QVERIFY(w->isClosing());
            QVERIFY(!w->isVisible());
            // The close triggered by activation keeps the fFast value it found.
            QCOMPARE(app->fFast, fast); // closing keeps fFast
        }
    }

    // The activation that follows the window's own show must close nothing, while a later
    // activation the user causes does.
    void echoOfOurShowClosesNothing() {
        themeWith({});
        App()->fFast = true;
        App()->Options1();
        // The question window is flagged open as the next step would leave it, so an echo would be
        // seen closing it.
        App()->wQnA = true; // the question window the next step opens
        settle();
        QVERIFY(App()->wQnA);
        QVERIFY(App()->wOptions);

        // The user brings another window forward, then the options window: that closes it.
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        WindowOptions* w = window();
        // Cleared so the user's later activation takes the path that closes the other work
        // windows.
        App()->fFast = false;
        // The key press on the other window counts as input from the user, as Alt+Tab would.
        QTest::keyClick(&other, Qt::Key_Alt); // the user's own doing, as Alt+Tab is
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        QTRY_VERIFY(!App()->wQnA);
        QVERIFY(App()->wOptions);
    }

    // The options window's activation that the window system reports after the command's own
    // window has come up is an echo; only what the user does makes it the user's.
    void activationCountsOnlyAfterTheUsersInput_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("themeCloses");
        QTest::newRow("nothing: the echo of the show") << "" << false;
        QTest::newRow("a key first, as Alt+Tab") << "key" << true;
        QTest::newRow("a click into it afterwards") << "click" << true;
    }
    // With fFast set, the options window and then the theme form are opened, as Create Theme from
    // the menu does. The activation of the options window then closes the theme window only after
    // a key or a click from the user.
    void activationCountsOnlyAfterTheUsersInput() {
        QFETCH(QString, user);
        QFETCH(bool, themeCloses);
        themeWith({"plain"});
        Tavix* app = App();
        app->fFast = true; // Create Theme from the menu: the options window, then the form
        app->Options1();
        app->ThemeCreate1();
        QVERIFY(QTest::qWaitForWindowActive(app->themeWindow()));
        QVERIFY(app->wTheme && app->wOptions);

        if (user == "key")
            QTest::keyClick(app->themeWindow(), Qt::Key_Alt);
        // The theme window closing closes the options window as well (fFast).
        QPointer<WindowOptions> options = window();
        options->activateWindow();
        // The wait also ends when the options window is already gone.
        QTRY_VERIFY(!options || options->isActiveWindow());
        // Only the key row closes the theme window on activation alone.
        QCOMPARE(app->wTheme, user != "key");
        if (user == "click")
            QTest::mouseClick(options->LabelHeader, Qt::LeftButton);
        // A click into the header after the echo also counts as the user's doing.
        QCOMPARE(!app->wTheme, themeCloses);
    }

    // A window that had the focus when asked to close passes it on when it goes, even when its
    // close handler has taken it away meanwhile; a refused close (the main window's quit check)
    // marks nothing, so that the window hidden later hands on no focus it did not have.
    void focusPassesOnOnlyWhenTheWindowCloses_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("the close goes through") << true;
        QTest::newRow("the close is refused, the window hidden later") << false;
    }
    // The close handler clears the active window before deciding, so the focus must be passed on
    // from what was active when the close was asked for, and only when the close goes through.
    void focusPassesOnOnlyWhenTheWindowCloses() {
        QFETCH(bool, accept);
        class Closing : public QWidget {
        public:
            bool accept = true;
            void closeEvent(QCloseEvent* e) override {
                QApplication::setActiveWindow(nullptr); // the handler moves the focus away
                e->setAccepted(accept);
            }
        };
        // The first call starts the window stack watching, so the windows shown below are on it.
        App()->windows(); // the stack watches from here on
        QWidget next;
        next.show();
        Closing closing;
        closing.accept = accept;
        closing.show();
        closing.activateWindow();
        QTRY_VERIFY(closing.isActiveWindow());
        closing.close();
        QCOMPARE(closing.isVisible(), !accept);
        // The refused close leaves the window visible; hiding it afterwards must not hand the
        // focus on.
        if (!accept)
            closing.hide();
        if (accept) {
            QTRY_VERIFY(QApplication::activeWindow());
            return;
        }
        // The focus would have been passed on at the first turn of the event loop.
        bool turned = false;
        // A zero-delay timer fires only after the event loop turns, so by then any passing of the
        // focus would already have happened.
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        QTRY_VERIFY(turned);
        settle();
        QCOMPARE(QApplication::activeWindow(), nullptr);
    }

    // The focus passes to the next window in front that is not minimised: a minimised window
    // stays down, though it was in front more recently.
    void focusPassesOverAMinimisedWindow() {
        App()->windows(); // the stack watches from here on
        QWidget behind, minimised, closing;
        for (QWidget* w : {&behind, &minimised, &closing}) {
            w->show();
            w->activateWindow();
            QTRY_VERIFY(w->isActiveWindow());
        }
        minimised.setWindowState(Qt::WindowMinimized);
        // Only the top three entries are compared, so other windows lower on the stack do not
        // matter.
        QCOMPARE(App()->windows()->windows().mid(0, 3), (QList<QWidget*>{&closing, &minimised, &behind}));
        closing.close();
        QTRY_VERIFY(behind.isActiveWindow());
        QVERIFY(!minimised.isActiveWindow());
        QVERIFY(minimised.windowState() & Qt::WindowMinimized);
    }

    // Options1 runs the activation at once: the theme window flagged open is closed and the
    // options window stays.
    void optionsOneActivatesAtOnce() {
        themeWith({"plain"});
        App()->wTheme = true; // left open by an earlier command
        App()->Options1();
        QVERIFY(!App()->wTheme);
        QVERIFY(App()->wOptions);
    }

    // The points are in content coordinates. Only bare background, including the gap between the
    // buttons, counts; the header, the tab page, the group box, a disabled radio and a button do
    // not.
    void mouseDownOnBackground_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("background");
        QTest::newRow("background") << QPoint(8, 300) << true;
        QTest::newRow("between the buttons") << QPoint(200, 318) << true;
        QTest::newRow("header label") << QPoint(200, 25) << false;
        QTest::newRow("tab page beside the group box") << QPoint(50, 200) << false;
        QTest::newRow("group box") << QPoint(110, 200) << false;
        QTest::newRow("disabled radio") << QPoint(140, 180) << false;
        QTest::newRow("OK button") << QPoint(350, 318) << false;
    }
    // A press on the background clears fFast and closes the four work windows, leaving the
    // preferences window; a press on any control leaves everything as it was.
    void mouseDownOnBackground() {
        QFETCH(QPoint, at);
        QFETCH(bool, background);
        themeWith({"plain"});
        App()->Options1();
        settle();
        Tavix* app = App();
        app->fFast = true;
        app->wTheme = app->wQnA = app->wList = app->wQuiz = true;
        app->wPrefs = true;
        // The places are in the content area, below the menu bar.
        const QWidget* content = window()->findChild<QWidget*>("content");
        QTest::mousePress(window(), Qt::LeftButton, {}, content ? content->mapTo(window(), at) : at);
        if (background) {
            QVERIFY(!app->fFast);
            QVERIFY(!app->wTheme && !app->wQnA && !app->wList && !app->wQuiz);
            QVERIFY(app->wPrefs); // not one of the work windows
        } else {
            QVERIFY(app->fFast);
            QVERIFY(app->wTheme && app->wQnA && app->wList && app->wQuiz);
        }
        // Neither kind of press closes the options window itself.
        QVERIFY(app->wOptions);
        QVERIFY(window());
        QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    }

    void closing_data() {
        QTest::addColumn<bool>("fast");
        QTest::newRow("fFast clear: the others stay") << false;
        QTest::newRow("fFast set: the work windows close") << true;
    }
    // closeWindowOptions sends one close event; with fFast set, the four work windows close with
    // it, and the preferences window stays in both rows.
    void closing() {
        QFETCH(bool, fast);
        themeWith({"plain"});
        App()->Options1();
        WindowOptions* w = window();
        int closeEvents = 0;
        EventCounter counter(QEvent::Close, &closeEvents);
        w->installEventFilter(&counter);
        Tavix* app = App();
        app->fFast = fast;
        app->wTheme = app->wQnA = app->wList = app->wQuiz = app->wPrefs = true;
        // fFast is expected to be unchanged by the close.
        app->closeWindowOptions();
        QCOMPARE(closeEvents, 1);
        QVERIFY(!app->wOptions);
        QCOMPARE(app->fFast, fast);
        QCOMPARE(app->wTheme, !fast);
        QCOMPARE(app->wQnA, !fast);
        QCOMPARE(app->wList, !fast);
        QCOMPARE(app->wQuiz, !fast);
        QVERIFY(app->wPrefs);
        // A second request for the closed window does nothing and creates nothing.
        app->closeWindowOptions();
        QCOMPARE(closeEvents, 1);
        QVERIFY(!app->optionsWindow());
        // The held pointer empties only once events have run, so the test waits for it.
        QTRY_VERIFY(!app->windowOptions);
    }

    // ---- Difficult and marked question checks -----------------------------------------

    void checks_data() {
        // A question is difficult when its right count is below its wrong count, and marked when
        // its mark is "*", in both cases only for the current theme.
        QTest::addColumn<QString>("qtid");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<bool>("difficult");
        QTest::addColumn<bool>("isMarked");
        // 1 < 2, so difficult.
        QTest::newRow("1 right, 2 wrong") << "ALP10A"
                                          << " "
                                          << "1"
                                          << "2" << true << false;
        // 2 is not below 2, so not difficult.
        QTest::newRow("2 right, 2 wrong") << "ALP10A"
                                          << " "
                                          << "2"
                                          << "2" << false << false;
        // 0 is not below 0, so a question never answered is not difficult.
        QTest::newRow("never answered") << "ALP10A"
                                        << " "
                                        << "0"
                                        << "0" << false << false;
        // Marked with "*"; 5 right against 1 wrong is not difficult.
        QTest::newRow("marked") << "ALP10A"
                                << "*"
                                << "5"
                                << "1" << false << true;
        // An empty mark is not marked, and 0 < 1 makes the question difficult.
        QTest::newRow("empty mark") << "ALP10A"
                                    << ""
                                    << "0"
                                    << "1" << true << false;
        // The row expects the non-numeric right count to behave as 0, so 0 < 1 counts as
        // difficult.
        QTest::newRow("right not a number") << "ALP10A"
                                            << " "
                                            << "abc"
                                            << "1" << true << false;
        // The wrong count 3.7 is cut to 3, and 3 is not below 3.
        QTest::newRow("wrong fraction cut") << "ALP10A"
                                            << " "
                                            << "3"
                                            << "3.7" << false << false;
        // 3.7 is cut to 3, and 2 < 3.
        QTest::newRow("wrong fraction, fewer right") << "ALP10A"
                                                     << " "
                                                     << "2"
                                                     << "3.7" << true << false;
        // This question would be both marked and difficult, but it belongs to another theme, so
        // neither check counts it.
        QTest::newRow("another theme's question") << "BET20B"
                                                  << "*"
                                                  << "0"
                                                  << "4" << false << false;
    }
    void checks() {
        QFETCH(QString, qtid);
        QFETCH(QString, marked);
        QFETCH(QString, right);
        QFETCH(QString, wrong);
        QFETCH(bool, difficult);
        QFETCH(bool, isMarked);
        // The question is stored before the current theme ID is set; the checks read the database
        // at the time of the call.
        addQuestion(qtid, "XX100A", marked, right, wrong);
        App()->tid = "ALP10A";
        QCOMPARE(App()->checkQdiff(), difficult);
        QCOMPARE(App()->checkQmarked(), isMarked);
        QVERIFY(seams.messages->shown.isEmpty());
    }

    // The rows have 3 right with 1 wrong, 2 with 2, and 0 with 1; only the last qualifies as
    // difficult, and none is marked.
    void checksAcrossSeveralRows() {
        // Only one row of many needs to qualify.
        for (const auto& [qid, right, wrong] :
             {std::tuple{"AL101A", "3", "1"}, std::tuple{"AL102A", "2", "2"}, std::tuple{"AL103A", "0", "1"}})
            addQuestion("ALP10A", qid, " ", right, wrong);
        App()->tid = "ALP10A";
        QVERIFY(App()->checkQdiff());
        QVERIFY(!App()->checkQmarked());
    }

    // A theme ID with no questions, an ID starting with a 0xF0 character, and an ID containing
    // quotes must all find nothing and show no message.
    void checksWithoutQuestionsOrForFolder_data() {
        QTest::addColumn<QString>("tid");
        QTest::newRow("no questions") << "ZZZ99Z";
        QTest::newRow("folder") << QString(QChar(0xF0)) + "Alpha";
        QTest::newRow("quote in the ID") << "x' OR '1'='1";
    }
    void checksWithoutQuestionsOrForFolder() {
        QFETCH(QString, tid);
        addQuestion("ALP10A", "AL101A", "*", "0", "3");
        App()->tid = tid;
        QVERIFY(!App()->checkQdiff());
        QVERIFY(!App()->checkQmarked());
        QVERIFY(seams.messages->shown.isEmpty());
    }

    // The checks must not load a row into the application's current-question fields; the values
    // set beforehand have to survive both calls.
    void checksLeaveTheQuestionAlone() {
        addQuestion("ALP10A", "AL101A", "*", "0", "3");
        Tavix* app = App();
        app->tid = "ALP10A";
        app->qid = "AL555Q";
        app->qright = 7;
        app->qwrong = 9;
        app->qasked = 16;
        app->qmarked = " ";
        QVERIFY(app->checkQdiff());
        QVERIFY(app->checkQmarked());
        QCOMPARE(app->qid, QStringLiteral("AL555Q"));
        QCOMPARE(app->qright, qint64(7));
        QCOMPARE(app->qwrong, qint64(9));
        QCOMPARE(app->qasked, qint64(16));
        QCOMPARE(app->qmarked, QStringLiteral(" "));
    }

    // With the question table dropped, each check answers false and shows its own database
    // message, and no exit code is recorded.
    void checksReportFailures() {
        App()->tid = "ALP10A";
        QVERIFY(App()->db.exec("DROP TABLE " + App()->qtab).ok);
        QVERIFY(!App()->checkQdiff());
        QVERIFY(!App()->checkQmarked());
        QCOMPARE(seams.messages->shown, QStringList({"DB error selecting difficult questions.",
                                                     "DB error selecting marked questions."}));
        QVERIFY(seams.exiter->codes.isEmpty());

        // Options1 enables Difficult and Marked by what the failed checks answered.
        App()->hthemes = 1;
        App()->tquestions = 2;
        // tquestions is 2, so All is enabled, while the failed checks leave Difficult and Marked
        // disabled.
        App()->Options1();
        QVERIFY(!window()->RadioDifficult->isEnabled());
        QVERIFY(!window()->RadioMarked->isEnabled());
        QVERIFY(window()->RadioAll->isEnabled());
    }

private:
    // Counts events of one type reaching a watched object.
    class EventCounter : public QObject {
    public:
        EventCounter(QEvent::Type type, int* count) : type_(type), count_(count) {}
        // Returns false, so every event still reaches the watched object; the count pointer must
        // outlive the filter's installation.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == type_)
                ++*count_;
            return false;
        }

    private:
        QEvent::Type type_;
        int* count_;
    };
};

TAVIX_TEST_MAIN(TestOptions)
#include "tst_options.moc"
