/*
 * Tests the main window's commands against a fresh fixture database of five themes, shown as four
 * rows because MA10B and MG10C share the folder row "Math". init installs the recording seams and
 * rebuilds the list before every test, and cleanup closes any sheet and work window afterwards.
 * Each test then calls a command such as MainCellClick, MainKeyDown or MainOpen directly, or sends
 * real mouse, key, drag and drop events to the window. The results are read from the app's window
 * flags, its current row and theme id, the selection model, the Header table, the prefs file, and
 * what the seams recorded. UrlRecorder takes the https handler so that an opened link can be
 * checked without a browser.
 */
#include "testsupport.h"

#include <QDesktopServices>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include "questions/windowqna.h"
#include "quiz/windowquiz.h"
#include "ui/common/windowsheet.h"
#include "ui/main/maincommands.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// One theme row that listThemes inserts, with its id, display name and the number of question rows
// to create for it.
struct Theme {
    QString id;
    QString name;
    // Also stored as tquestions. Zero gives a theme with no questions, which double-click and Open
    // treat differently (see doubleClick and openRightAfterStartUp).
    int questions;
};
// Listed as: 0 Alpha, 1 the folder "Math" (two themes), 2 Physics, 3 Zoology.
const QList<Theme> fixtureThemes{{"AL10A", "Alpha", 4},
                                 {"MA10B", "Math algebra", 1},
                                 {"MG10C", "Math geometry", 1},
                                 {"PH10D", "Physics", 0},
                                 {"ZO10E", "Zoology", 7}};

// Builds the id the current theme takes when a folder row is current: the character 0xF0 followed
// by the folder's word, so the row grouping the two Math themes yields folderTag("Math").
QString folderTag(const QString& word) {
    return QString(QChar(0xF0)) + word;
}
// The current theme each row of the fixture's list makes.
const QStringList rowIds{"AL10A", folderTag("Math"), "PH10D", "ZO10E"};
} // namespace

// Records the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // URLs in the order the desktop services handed them over.
    QList<QUrl> opened;
public slots:
    // QDesktopServices::setUrlHandler calls this slot by the name "open", so renaming it stops the
    // recording.
    void open(const QUrl& url) { opened << url; }
};

// Test class for the main window's commands; every private slot below is a Qt Test case, run
// between init and cleanup.
class TestMainCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Recording seams from installTestSeams, renewed in each init; the drop and drag tests read
    // its messages and fileDialogs.
    TestSeams seams;
    // Numbers the database files, so each listThemes call opens a new file (db1, db2, …) under dir
    // instead of one holding earlier rows.
    int dbCounter = 0;

    static WindowMain* window() { return App()->windowMain; }
    static Tavix::MainListView& list() { return App()->windowMain->listView(); }
    static ThemeListModel* rows() { return App()->windowMain->themes; }
    // init deletes the prefs file, so its existence shows that the command under test wrote the
    // preferences.
    static bool prefsWritten() { return QFile::exists(App()->prefsfile); }
    // Reads one column of the single Header row 'HDR'. With no such row, value(0) yields an empty
    // string. The column name is pasted into the SQL text, so pass only plain column names.
    static QString header(const QString& column) {
        return App()->db.exec("SELECT " + column + " FROM Header WHERE hid='HDR'").rows.value(0).value(0);
    }

    // A fresh database holding these themes (with their questions), listed in the main window
    // with the given theme current.
    void listThemes(const QList<Theme>& themes, const QString& current = "AL10A") {
        // Callers must invoke this from the test function itself: a failed QVERIFY here returns
        // only from this helper, and the test goes on with a half-built list.
        Tavix* app = App();
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/db%1").arg(++dbCounter)));
        Transaction transaction(app->db);
        // The Header row stores the theme count and an empty hlast, so no last theme is
        // remembered.
        QVERIFY(app->db
                    .insert(app->htab, {{"hid", "HDR"},
                                        {"hthemes", themes.size()},
                                        {"hlast", ""},
                                        {"hvisits", 1},
                                        {"hdate", ""}})
                    .ok);
        for (const Theme& t : themes) {
            QVERIFY(app->db
                        .insert(app->ttab, {{"tid", t.id},
                                            {"tname", t.name},
                                            {"tcre", "1.1.2023"},
                                            {"tquestions", t.questions},
                                            {"tvisits", 0},
                                            {"tscore", 0},
                                            {"tdate", " "}})
                        .ok);
            // Question ids are the theme id's first two letters, then 100 + q, then "Q": Alpha
            // with 4 questions gives AL100Q to AL103Q.
            for (int q = 0; q < t.questions; ++q)
                QVERIFY(app->db
                            .insert(app->qtab, {{"qtid", t.id},
                                                {"qid", t.id.left(2) + QString::number(100 + q) + "Q"},
                                                {"qcre", "1.1.2023"},
                                                {"qquest", "Question?"},
                                                {"qanswer", "Answer."},
                                                {"qmarked", " "},
                                                {"qasked", 0},
                                                {"qright", 0},
                                                {"qwrong", 0},
                                                {"qdate", ""}})
                            .ok);
        }
        QVERIFY(transaction.commit());
        // The app's own count and current id are set to match what was written before ListThemes1
        // builds the rows; openRightAfterStartUp passes "" as the current id.
        app->hthemes = themes.size();
        app->tid = current;
        app->ListThemes1();
        // The window's first activation is over before a test sets its flags.
        QVERIFY(QTest::qWaitForWindowActive(app->windowMain.data()));
        // Cleared after activation so that no test starts with a pending move, which would hold
        // back the next activation's sweep (see activationAfterMoveClearsIt).
        app->wMainMove = false;
    }

    // The theme command whose window is open.
    static QStringList started() {
        // Empty when no theme window is open. Otherwise fCreate is checked before fChange, and a
        // theme window with neither flag counts as erase.
        QStringList steps;
        if (App()->wTheme)
            steps << (App()->fCreate ? "ThemeCreate1" : App()->fChange ? "ThemeChange1" : "ThemeErase1");
        return steps;
    }

    // Sets only the eight flags the sweep visits; no window is created or closed here.
    void setAllWindowFlags(bool on) {
        Tavix* app = App();
        app->wOptions = app->wQuiz = app->wTheme = app->wQnA = app->wList = app->wPrefs = app->wAbout =
            app->wHints = on;
    }
    // False only when every one of the eight sweep flags is clear.
    bool anyWindowOpen() const {
        Tavix* app = App();
        return app->wOptions || app->wQuiz || app->wTheme || app->wQnA || app->wList || app->wPrefs ||
               app->wAbout || app->wHints;
    }

private slots:
    // Runs before every test. Removing the prefs file makes prefsWritten meaningful, and listing
    // with AL10A current must leave row 0 current and the only selected row.
    void init() {
        seams = installTestSeams(dir.path());
        Tavix* app = App();
        QFile::remove(app->prefsfile);
        listThemes(fixtureThemes);
        QCOMPARE(app->trow, 0);
        QCOMPARE(rows()->selectedRows(), QList<int>{0});
    }
    // Runs after every test. An open sheet closes only while quitGranted is set (closeBox does the
    // same), so the flag is raised around the close and then dropped. The DeferredDelete flush
    // destroys closed windows now, before the next init.
    void cleanup() {
        Tavix* app = App();
        if (WindowSheet* sheet = openSheet()) {
            app->quitGranted = true;
            sheet->close();
        }
        app->quitGranted = false;
        app->fFast = false;
        app->closeWindowQnA();
        app->closeWindowQuiz();
        app->closeWindowTheme();
        app->closeWindowOptions();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Pins the order in which the sweep visits the windows; sweepSkipsWindowsAlreadyClosed depends
    // on Options coming first.
    void sweepOrder() {
        QStringList names;
        for (const SweepTurn& turn : mainSweepTurns())
            names << turn.window;
        QCOMPARE(names, (QStringList{"WindowOptions", "WindowQuiz", "WindowTheme", "WindowQnA", "WindowList",
                                     "WindowPrefs", "WindowAbout", "WindowHints"}));
    }

    // Each flag is read at its turn: a window closed by an earlier one's close handling is skipped.
    void sweepSkipsWindowsAlreadyClosed() {
        Tavix* app = App();
        setAllWindowFlags(true);
        // wPrefs starts clear, so its turn never reaches the callback.
        app->wPrefs = false;
        QStringList closed;
        runSweep(*app, [&](const SweepTurn& turn) {
            closed << turn.window;
            // The callback must clear the flag itself; turn.flag is a member pointer into the app
            // naming that window's flag.
            app->*turn.flag = false;
            // Of the eight turns, Prefs was already clear, and closing Options clears Theme, QnA,
            // List and Quiz, so only Options, About and Hints are visited: three calls.
            if (QLatin1String(turn.window) ==
                "WindowOptions") // a fast command: options take the others along
                app->wTheme = app->wQnA = app->wList = app->wQuiz = false;
        });
        QCOMPARE(closed, (QStringList{"WindowOptions", "WindowAbout", "WindowHints"}));
        QVERIFY(!anyWindowOpen());
    }

    // Even with fFast set, sweepWindows leaves all eight flags clear.
    void sweepClosesEveryOpenWindow() {
        setAllWindowFlags(true);
        App()->fFast = true;
        App()->sweepWindows();
        QVERIFY(!anyWindowOpen());
    }

    // row and x give the click position, modifier a held Ctrl, wasSelected whether the row was
    // already selected. swept means wOptions and wQuiz were cleared, toggled that folder row 1
    // opened, selects that the row became current. On a selected folder, x=12 does not toggle and
    // x=13 does; a theme row at x=13 never toggles.
    void cellClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<bool>("wasSelected");
        QTest::addColumn<bool>("swept");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<bool>("selects");
        QTest::newRow("modifier") << 2 << 40 << true << false << false << false << false;
        QTest::newRow("same row") << 0 << 40 << false << true << false << false << true;
        QTest::newRow("other row") << 2 << 40 << false << false << true << false << true;
        QTest::newRow("folder first click") << 1 << 40 << false << false << true << false << true;
        QTest::newRow("selected folder x=12") << 1 << 12 << false << true << true << false << true;
        QTest::newRow("selected folder x=13") << 1 << 13 << false << true << true << true << true;
        QTest::newRow("theme row x=13") << 3 << 13 << false << true << true << false << true;
    }
    void cellClick() {
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(bool, modifier);
        QFETCH(bool, wasSelected);
        QFETCH(bool, swept);
        QFETCH(bool, toggled);
        QFETCH(bool, selects);
        Tavix* app = App();
        // These flags and the sentinel tid show whether a sweep ran and whether the current theme
        // was rewritten.
        app->wOptions = app->wQuiz = true;
        app->fSelectall = true;
        app->tid = "XX00X";
        // MainCellClick returns false in every case.
        QCOMPARE(app->MainCellClick(list(), row, x, modifier, wasSelected), false);
        QCOMPARE(!app->wOptions && !app->wQuiz, swept);
        QCOMPARE(rows()->isExpanded(1), toggled);
        // Opening folder row 1 inserts its two themes below it, so 4 rows become 6.
        QCOMPARE(rows()->rowCount(), toggled ? 6 : 4);
        QCOMPARE(app->trow, qint64(selects ? row : 0));
        // fSelectall is cleared exactly when the click selects.
        QCOMPARE(app->fSelectall, !selects);
        // The clicked row is the current theme and recorded as the last one.
        QCOMPARE(app->tid, selects ? rowIds.at(row) : QStringLiteral("XX00X"));
        // hlast stays empty, as listThemes wrote it, unless the click selects.
        QCOMPARE(header("hlast"), selects ? rowIds.at(row) : QString());
    }

    // Row 1 is the folder (nothing happens), row 0 is Alpha with 4 questions (options and quiz),
    // row 2 is Physics with none (the question add form opens).
    void doubleClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("options");
        QTest::addColumn<bool>("quiz");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("folder row") << 1 << false << false << QStringList{};
        QTest::newRow("with questions") << 0 << true << true << QStringList{};
        QTest::newRow("no questions") << 2 << true << false << QStringList{"QuestionAdd1"};
    }
    void doubleClick() {
        QFETCH(int, row);
        QFETCH(bool, options);
        QFETCH(bool, quiz);
        QFETCH(QStringList, calls);
        Tavix* app = App();
        // The first click of the double-click made the row current.
        app->trow = row;
        // trow is set first; SelectTheme then makes that row current, as the first click would.
        app->SelectTheme();
        app->MainDoubleClick(list());
        QStringList started;
        if (app->windowQnA && app->fAdd)
            started << "QuestionAdd1"; // the add form is open
        QCOMPARE(started, calls);
        QCOMPARE(app->wOptions && app->optionsWindow(), options);
        QCOMPARE(app->wQuiz && app->windowQuiz && app->windowQuiz->isVisible(), quiz);
        // Only the quiz run writes the theme id into logtids.
        QCOMPARE(app->logtids, quiz ? QStringLiteral("AL10A(a)") : QString());
        QCOMPARE(app->fQuizAll, quiz);
        // fFast is set exactly when the options window opened.
        QCOMPARE(app->fFast, options);
    }

    // Escape and Ctrl+Period quit; a bare Period or Backspace does nothing; Ctrl+Backspace starts
    // erasing; Up and Down move by one row and stop at rows 0 and 3, the ends of the four-row
    // list.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("quits");
        // Held as int because the data columns are int; keys casts them back to
        // Qt::KeyboardModifiers.
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0 << 0 << QStringList{} << true;
        QTest::newRow("ctrl+period") << int(Qt::Key_Period) << ctrl << 0 << 0 << QStringList{} << true;
        QTest::newRow("bare period") << int(Qt::Key_Period) << none << 0 << 0 << QStringList{} << false;
        QTest::newRow("bare backspace") << int(Qt::Key_Backspace) << none << 0 << 0 << QStringList{} << false;
        QTest::newRow("ctrl+backspace")
            << int(Qt::Key_Backspace) << ctrl << 0 << 0 << QStringList{"ThemeErase1"} << false;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 0 << 1 << QStringList{} << false;
        QTest::newRow("down on last") << int(Qt::Key_Down) << none << 3 << 3 << QStringList{} << false;
        QTest::newRow("up") << int(Qt::Key_Up) << none << 2 << 1 << QStringList{} << false;
        QTest::newRow("up on first") << int(Qt::Key_Up) << none << 0 << 0 << QStringList{} << false;
        QTest::newRow("other key") << int(Qt::Key_A) << ctrl << 2 << 2 << QStringList{} << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, startRow);
        QFETCH(int, endRow);
        QFETCH(QStringList, calls);
        QFETCH(bool, quits);
        Tavix* app = App();
        app->trow = startRow;
        // A second selected row opposite the start: start 0 gives 3, start 2 gives 1, start 3
        // gives 0.
        const int other = 3 - startRow == startRow ? 0 : 3 - startRow;
        rows()->clearSelection();
        rows()->setSelected(startRow, true);
        rows()->setSelected(other, true);
        // Sentinels: tid shows whether a move rewrote the current theme, and wOptions and
        // fSelectall show whether a sweep ran.
        app->tid = "XX00X";
        app->wOptions = true;
        app->fSelectall = true;
        app->MainKeyDown(list(), key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app->trow, qint64(endRow));
        QVERIFY(rows()->isSelected(endRow));
        if (endRow != startRow)
            QVERIFY(!rows()->isSelected(startRow));
        // For "up" (start 2, end 1) the other row is the end row, so this check is skipped.
        if (other != endRow && other != startRow)
            QVERIFY(rows()->isSelected(other)); // the rest of the selection stays
        // A move makes the new row the current theme.
        QCOMPARE(app->tid, endRow != startRow ? rowIds.at(endRow) : QStringLiteral("XX00X"));
        QCOMPARE(app->quitGranted, quits);
        if (quits) {
            QVERIFY(app->fEnd);
            // Quitting writes the preferences, unlike the other keys.
            QVERIFY(prefsWritten());
        } else {
            QCOMPARE(started(), calls);
            QVERIFY(app->wOptions); // no sweep
            QVERIFY(app->fSelectall);
            QVERIFY(!prefsWritten());
        }
        // Erase also sets fErase and fFast and opens options on tab 2 with RadioErase checked.
        if (calls.contains("ThemeErase1")) {
            QVERIFY(app->fErase && app->fFast);
            // The options window shows the themes tab with Erase chosen.
            QCOMPARE(app->optionsWindow()->tab(), 2);
            QVERIFY(app->optionsWindow()->RadioErase->isChecked());
        }
    }

    // An emptied list keeps an old current row: the arrow keys then have no row to move from.
    void arrowsOnAnEmptiedList() {
        Tavix* app = App();
        listThemes({});
        QCOMPARE(rows()->rowCount(), 0);
        // Starts before, at and past the empty list's range; after Up then Down each one stays
        // unchanged.
        for (const qint64 start : {qint64(-1), qint64(0), qint64(3)}) {
            app->trow = start;
            app->MainKeyDown(list(), Qt::Key_Up, Qt::NoModifier);
            app->MainKeyDown(list(), Qt::Key_Down, Qt::NoModifier);
            QCOMPARE(app->trow, start);
        }
    }

    // viaReturn chooses between the Return key and MainOpen. On a folder row both only open the
    // folder. On a theme row options open on tab 0; on an empty list ThemeCreate1 starts with
    // options on tab 2.
    void returnOpensAndOpen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("viaReturn");
        QTest::addColumn<bool>("toggled");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("folder row") << 1 << false << false << true << QStringList{};
        QTest::newRow("theme row") << 0 << false << false << false << QStringList{};
        QTest::newRow("return on theme row") << 0 << false << true << false << QStringList{};
        QTest::newRow("return on folder row") << 1 << false << true << true << QStringList{};
        QTest::newRow("empty list") << 0 << true << false << false << QStringList{"ThemeCreate1"};
    }
    void returnOpensAndOpen() {
        QFETCH(int, row);
        QFETCH(bool, empty);
        QFETCH(bool, viaReturn);
        QFETCH(bool, toggled);
        QFETCH(QStringList, calls);
        Tavix* app = App();
        if (empty)
            listThemes({});
        app->trow = row;
        app->SelectTheme();
        // Set so that a sweep would show as wQuiz going false.
        app->wOptions = app->wQuiz = true;
        if (viaReturn)
            app->MainKeyDown(list(), Qt::Key_Return, Qt::NoModifier);
        else
            app->MainOpen(list());
        QCOMPARE(!empty && rows()->isExpanded(1), toggled);
        QCOMPARE(started(), calls);
        QCOMPARE(app->wQuiz, toggled); // a folder toggle closes no window
        if (!toggled) {
            // The options window shows the current theme, or the themes tab to create the first.
            QVERIFY(app->optionsWindow());
            QCOMPARE(app->optionsWindow()->tab(), empty ? 2 : 0);
        }
    }

    // With no last theme stored the list makes its first row current; Open then acts on that
    // theme with its stored question count, whatever the current theme held before.
    void openRightAfterStartUp_data() {
        // A first theme with 4 questions opens options on tab 0 with RadioAll enabled; one with
        // none opens tab 1 with RadioAll disabled.
        QTest::addColumn<int>("firstQuestions");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("quizAll");
        QTest::newRow("first theme with questions") << 4 << 0 << true;
        QTest::newRow("first theme without questions") << 0 << 1 << false;
    }
    void openRightAfterStartUp() {
        QFETCH(int, firstQuestions);
        QFETCH(int, tab);
        QFETCH(bool, quizAll);
        Tavix* app = App();
        // Stale count: the listing must replace it with the first row's stored count.
        app->tquestions = 9; // left from an earlier theme
        // An empty current id makes the list take its first row, AL10A.
        listThemes({{"AL10A", "Alpha", firstQuestions}, {"ZO10E", "Zoology", 7}}, "");
        QCOMPARE(app->tid, QStringLiteral("AL10A"));
        QCOMPARE(app->tquestions, qint64(firstQuestions));
        app->MainOpen(list());
        QVERIFY(app->optionsWindow());
        QCOMPARE(app->optionsWindow()->LabelHeader->text(), QStringLiteral("Alpha"));
        QCOMPARE(app->optionsWindow()->tab(), tab);
        QCOMPARE(app->optionsWindow()->RadioAll->isEnabled(), quizAll);
    }

    // ---- The window's own events reach the commands ------------------------------------

    void mouseOnTheWindow() {
        Tavix* app = App();
        WindowMain* w = window();
        QWidget* viewport = w->ListBoxTheme->viewport();
        // A plain click on another row closes the work windows and makes the row current.
        app->wOptions = true;
        // The y value 3 * 18 + 9 = 63 is where this test expects row 3, as the trow and tid checks
        // confirm.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 3 * 18 + 9));
        QVERIFY(!app->wOptions);
        QCOMPARE(app->trow, 3);
        QCOMPARE(app->tid, QStringLiteral("ZO10E"));
        // A Ctrl click only adds to the selection.
        app->wOptions = true;
        // y = 9 falls in row 0, which joins the selection while row 3 stays current.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 9));
        QVERIFY(app->wOptions);
        QCOMPARE(app->trow, 3);
        QCOMPARE(rows()->selectedRows(), (QList<int>{0, 3}));
        // The background: fFast off, then the sweep; the mouse-up ends a move.
        app->fFast = true;
        app->wMainMove = true;
        // A point on the content widget outside the list; the press and release reach the
        // background handlers, MainMouseDown and MainMouseUp.
        QTest::mouseClick(w->content, Qt::LeftButton, Qt::NoModifier, QPoint(650, 120));
        QVERIFY(!app->fFast);
        QVERIFY(!app->wOptions);
        QVERIFY(!app->wMainMove);
        // The version label opens the maker's page and is no background click.
        UrlRecorder recorder;
        // Only https is redirected, and it is unset straight after so later tests open nothing;
        // the comparison shows itsite went through this handler.
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        app->wOptions = true;
        QTest::mouseClick(w->LabelVersion, Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(app->itsite)});
        QVERIFY(app->wOptions);
        app->wOptions = false;
        // A double-click on a theme with questions starts its quiz.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
        // The single click first makes row 0 current, as a real double-click would, before
        // mouseDClick sends the double-click.
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
        QVERIFY(app->wQuiz);
        QCOMPARE(app->logtids, QStringLiteral("AL10A(a)"));
    }

    void keysAndButtonsOnTheWindow() {
        Tavix* app = App();
        WindowMain* w = window();
        // Return with the Quit button focused still opens.
        w->PushQuit->setFocus();
        // Return goes to MainOpen, not to the focused Quit button: options open and no quit is
        // granted.
        QTest::keyClick(w->PushQuit, Qt::Key_Return);
        QVERIFY(started().isEmpty());
        QVERIFY(app->optionsWindow());
        QVERIFY(!app->quitGranted);
        // Closed so that the Open button's folder toggle below can be seen to leave wOptions
        // clear.
        app->closeWindowOptions();
        // The Open button on a folder row folds it open.
        app->trow = 1;
        w->PushOpen->click();
        QVERIFY(rows()->isExpanded(1));
        QVERIFY(!app->wOptions);
        // Keys typed in the list reach the window.
        QTest::keyClick(w->ListBoxTheme, Qt::Key_Period);
        QVERIFY(!app->quitGranted);
        QTest::keyClick(w->ListBoxTheme, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
    }

    // A focused button (the first one tabbed to, or Open after a click) leaves the arrow keys to
    // the window: they move the current row, not the focus.
    void arrowKeysWithAButtonFocused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Open") << "PushOpen";
        QTest::newRow("Quit") << "PushQuit";
    }
    void arrowKeysWithAButtonFocused() {
        QFETCH(QString, button);
        Tavix* app = App();
        WindowMain* w = window();
        QPushButton* focused = w->findChild<QPushButton*>(button);
        QVERIFY(focused);
        // Down from row 0 lands on the folder row, whose tid is the folder tag; Down then Up
        // returns to row 1, which is the only selected row.
        QTest::keyClick(focused, Qt::Key_Down);
        QCOMPARE(app->trow, 1);
        QCOMPARE(app->tid, folderTag("Math"));
        QTest::keyClick(focused, Qt::Key_Down);
        QCOMPARE(app->trow, 2);
        QTest::keyClick(focused, Qt::Key_Up);
        QCOMPARE(app->trow, 1);
        QCOMPARE(rows()->selectedRows(), QList<int>{1});
        QVERIFY(!app->wOptions); // the focused button was not pressed
        QVERIFY(!app->quitGranted);
    }

    void quitButtonAndEscapeQuit_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Quit button") << false;
        QTest::newRow("Escape") << true;
    }
    void quitButtonAndEscapeQuit() {
        QFETCH(bool, escape);
        Tavix* app = App();
        // Both paths must grant the quit, set fEnd, hide the window and write the preferences.
        if (escape)
            QTest::keyClick(window(), Qt::Key_Escape);
        else
            window()->PushQuit->click();
        QVERIFY(app->quitGranted);
        QVERIFY(app->fEnd);
        QVERIFY(!window()->isVisible());
        QVERIFY(prefsWritten());
    }

    void dropOnTheWindow() {
        WindowMain* w = window();
        QVERIFY(w->acceptDrops());
        QTemporaryDir drop;
        QDir().mkpath(drop.path() + "/folder");
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(drop.path() + "/folder")});
        QMimeData text;
        text.setText("just some text");
        // Text-only data is refused at drag enter and at drop; the local folder URL is accepted at
        // both.
        QDragEnterEvent enterText(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enterText);
        QVERIFY(!enterText.isAccepted());
        QDropEvent dropText(QPointF(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dropText);
        QVERIFY(!dropText.isAccepted());
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dropped);
        QVERIFY(dropped.isAccepted());
        // The empty folder reaches the import, which found nothing to store.
        QTRY_COMPARE(seams.messages->shown, QStringList{"No theme could be imported. Sorry."});
    }

    void dragOutOfTheList() {
        QWidget* viewport = window()->ListBoxTheme->viewport();
        // Press on row 0, then two moves down the list; the export's file dialog must have been
        // asked exactly once, with its title.
        const QPoint start(40, 9); // row 0, selected
        QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        const QPoint end(40, 60);
        for (const QPoint& at : {QPoint(40, 12), end}) { // the first move starts dragging, the next drags
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        QCOMPARE(seams.fileDialogs->asked.size(), 1);
        QCOMPARE(seams.fileDialogs->asked[0].title, QStringLiteral("Tavix - Export Theme"));
        // Released afterwards so the mouse button is not left held for later tests.
        QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }

    void closeBox() {
        Tavix* app = App();
        WindowMain* w = window();
        // Held back while the backup offer waits.
        app->fNew = true;
        app->sheetShow("backup?", Tavix::SheetAction::BackupAtQuit);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(app->fEnd);
        QVERIFY(!app->quitGranted);
        // Without a created theme it closes and quits.
        app->quitGranted = true; // the offer's sheet closes unanswered
        openSheet()->close();
        app->quitGranted = false;
        app->fNew = false;
        // Once the sheet is gone and fNew is clear, close succeeds, clears wMain, grants the quit
        // and writes the preferences.
        QVERIFY(w->close());
        QVERIFY(!app->wMain);
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
    }

    void versionLabel_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("opens");
        // Only the first colour opens itsite; MainVersionClick returns false either way.
        QTest::newRow("blue") << QColor(0x0F, 0x7F, 0xFE) << true;
        QTest::newRow("black") << QColor(0, 0, 0) << false;
    }
    void versionLabel() {
        QFETCH(QColor, color);
        QFETCH(bool, opens);
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        QCOMPARE(App()->MainVersionClick(color), false);
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(recorder.opened, opens ? QList<QUrl>{QUrl(App()->itsite)} : QList<QUrl>{});
    }

    void backgroundMouse() {
        Tavix* app = App();
        app->fFast = true;
        app->wOptions = app->wTheme = true;
        // MainMouseDown clears fFast and sweeps wOptions and wTheme; MainMouseUp then clears
        // wMainMove.
        app->MainMouseDown();
        QVERIFY(!app->fFast);
        QVERIFY(!anyWindowOpen());
        app->wMainMove = true;
        app->MainMouseUp();
        QVERIFY(!app->wMainMove);
    }

    void activation_data() {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("swept");
        // Any one of fAdd, fEdit, fDelete or wMainMove holds back the activation sweep; with none
        // set, wOptions and wHints are closed.
        QTest::newRow("plain") << "" << true;
        QTest::newRow("adding") << "fAdd" << false;
        QTest::newRow("editing") << "fEdit" << false;
        QTest::newRow("deleting") << "fDelete" << false;
        QTest::newRow("moved") << "wMainMove" << false;
    }
    void activation() {
        QFETCH(QString, flag);
        QFETCH(bool, swept);
        Tavix* app = App();
        // At most one flag is set, by comparing its name; "plain" sets none.
        app->fAdd = flag == "fAdd";
        app->fEdit = flag == "fEdit";
        app->fDelete = flag == "fDelete";
        app->wMainMove = flag == "wMainMove";
        app->wOptions = app->wHints = true;
        app->MainActivate();
        QCOMPARE(!anyWindowOpen(), swept);
    }

    // After a move by the title bar no mouse-up comes: the next activation sweeps again.
    void activationAfterMoveClearsIt() {
        Tavix* app = App();
        app->wMainMove = true;
        app->wOptions = true;
        // The first activation only consumes wMainMove and leaves wOptions; the second sweeps.
        app->MainActivate();
        QVERIFY(app->wOptions);
        QVERIFY(!app->wMainMove);
        app->MainActivate();
        QVERIFY(!app->wOptions);
    }

    void dragStartsTheExport() {
        // MainDragRow returns true and asks one file dialog whose accept button reads "Export".
        QVERIFY(App()->MainDragRow());
        QCOMPARE(seams.fileDialogs->asked.size(), 1);
        QCOMPARE(seams.fileDialogs->asked[0].acceptLabel, QStringLiteral("Export"));
    }

    void dropTakesFilesAndFolders() {
        QTemporaryDir drop;
        QDir().mkpath(drop.path() + "/folder");
        // Three files: a .txt file, an extension-less file and a .png file, which
        // droppedLocalPaths is expected to leave out.
        for (const char* name : {"theme.txt", "picture.png", "Tavix - Capitals"}) {
            QFile file(drop.path() + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The explicit length 10 keeps the embedded zero bytes; the other files get one
            // tab-separated question and answer ending in a carriage return.
            file.write(QByteArray(name).startsWith("picture") ? QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)
                                                              : QByteArray("Question\tAnswer\r"));
        }
        QMimeData data;
        // Also dropped: a remote URL and a local file that does not exist. Neither appears in the
        // result, which keeps the drop order.
        data.setUrls({QUrl::fromLocalFile(drop.path() + "/folder"),
                      QUrl::fromLocalFile(drop.path() + "/theme.txt"), QUrl("https://example.org/x.txt"),
                      QUrl::fromLocalFile(drop.path() + "/missing.txt"),
                      QUrl::fromLocalFile(drop.path() + "/picture.png"),
                      QUrl::fromLocalFile(drop.path() + "/Tavix - Capitals")});
        // Folders, files of the document type and export files (no extension); no picture.
        const QStringList paths = droppedLocalPaths(&data);
        QCOMPARE(paths, (QStringList{drop.path() + "/folder", drop.path() + "/theme.txt",
                                     drop.path() + "/Tavix - Capitals"}));
    }

    void dropOfTextIsIgnored() {
        QMimeData data;
        data.setText("just some text");
        QVERIFY(droppedLocalPaths(&data).isEmpty());
        // Null mime data also yields an empty list, and MainDrop given no paths returns false.
        QVERIFY(droppedLocalPaths(nullptr).isEmpty());
        QVERIFY(!App()->MainDrop(droppedLocalPaths(&data)));
    }

    void closeCheck() {
        Tavix* app = App();
        // Nothing created this run: the window closes.
        QVERIFY(!app->MainCancelClose());
        QVERIFY(app->fEnd);
        QVERIFY(!openSheet()); // no backup offer
        // A created theme but no offer shown (no questions, row gone, read error): closes.
        app->fNew = true;
        QVERIFY(!app->MainCancelClose());
        // The offer waits on the sheet: the close is refused.
        app->sheetShow(
            "You have created a new theme 'X' with 3 questions before. Do you want to make a backup of it?",
            Tavix::SheetAction::BackupAtQuit);
        QVERIFY(app->MainCancelClose());
        // A notice on the sheet is no offer.
        app->sheetShow("Some notice", Tavix::SheetAction::Notice);
        QVERIFY(!app->MainCancelClose());
    }

    void closingTheMainWindowQuits() {
        Tavix* app = App();
        app->wMain = true;
        // MainWindowClosing returns true, clears wMain, grants the quit, writes the preferences
        // and leaves logThread set.
        QVERIFY(app->MainWindowClosing());
        QVERIFY(!app->wMain);
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
        QVERIFY(app->logThread); // the report's closing run was queued
    }

    void closingRefusedWhileTheOfferWaits() {
        Tavix* app = App();
        app->wMain = true;
        app->fNew = true;
        app->sheetShow("backup?", Tavix::SheetAction::BackupAtQuit);
        // With the offer waiting it returns false and changes nothing: wMain stays set, no quit is
        // granted and no preferences are written.
        QVERIFY(!app->MainWindowClosing());
        QVERIFY(app->wMain);
        QVERIFY(!app->quitGranted);
        QVERIFY(!prefsWritten());
    }
};

TAVIX_TEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
