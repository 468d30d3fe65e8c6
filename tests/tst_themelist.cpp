// The main theme list on real database files: filling, current theme, folders, sorting,
// fitting and the window's layout.
#include "menus/menutavix.h"
#include "testsupport.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace {
// One row of the Themes table. The date " " counts as no date, and a score is only shown for a
// theme with a date.
struct ThemeFixture {
    QString id;
    QString name;
    int questions = 0;
    QString date = QStringLiteral(" ");
    int score = 0;
};

// Builds the tag that tid and the header's hlast hold when a folder is current. The tests compare
// both with this form.
QString folderTag(const QString& word) {
    return QString(QChar(0xF0)) + word;
}
} // namespace

// Tests of the main theme list. They fill a fresh database file, run ListThemes1 or SelectTheme on
// the application object, and check the model rows, the selection, the current theme fields, the
// header table and the window's geometry.
class TestThemeList : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The seams collect notices in messages->shown and exit requests in exiter->codes. They also
    // set the screen size and dark mode. init replaces them before every test.
    TestSeams seams;
    // Each database gets a new file name (db1, db2 and so on). A test that makes two databases
    // therefore never reopens the first file.
    int dbCounter = 0;

    ThemeListModel* list() { return App()->mainWindow()->themes; }
    WindowMain* window() { return App()->mainWindow(); }

    // A fresh database file holding these themes; hthemes is their number unless given.
    void makeDatabase(const QList<ThemeFixture>& themes, qint64 hthemes = -1) {
        Tavix* app = App();
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/db%1").arg(++dbCounter)));
        // The header and the themes are written together and committed at the end. A failed
        // QVERIFY here only leaves this helper, and the failure is still recorded for the calling
        // test.
        Transaction transaction(app->db);
        QVERIFY(app->db
                    .insert(app->htab, {{"hid", "HDR"},
                                        {"hcopy", "x"},
                                        {"hcre", "1.1.2023"},
                                        {"hvers", "2023.1.0"},
                                        {"hthemes", themes.size()},
                                        {"hlast", ""},
                                        {"hvisits", 1},
                                        {"hdate", ""}})
                    .ok);
        for (const ThemeFixture& t : themes) {
            QVERIFY(app->db
                        .insert(app->ttab, {{"tid", t.id},
                                            {"tname", Tavix::convert4SQL(t.name)},
                                            {"tcre", "1.1.2023"},
                                            {"tquestions", t.questions},
                                            {"tvisits", 3},
                                            {"tscore", t.score},
                                            {"tdate", t.date}})
                        .ok);
        }
        QVERIFY(transaction.commit());
        // ListThemes1 relies on this count. countOutOfStepKeepsOrder and countAboveRowsReadsNoRow
        // set it apart from the rows on purpose.
        app->hthemes = hthemes < 0 ? themes.size() : hthemes;
    }

    // The shown text of column c for every row, top to bottom, as the model gives it.
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < list()->rowCount(); ++r)
            out << list()->cell(r, c);
        return out;
    }

    // Reads one column of the HDR row with plain SQL. col is spliced into the query, so only the
    // fixed column names of these tests are passed.
    QString header(const QString& col) {
        return App()->db.exec("SELECT " + col + " FROM Header WHERE hid='HDR'").rows.value(0).value(0);
    }

    // Seven themes that form two folders: Math with two and Art with three, where "Art" is the
    // word the three names begin with. Physics and Zoology stay single rows. Only Physics, Math
    // algebra and Zoology have dates and scores.
    static QList<ThemeFixture> folderFixture() {
        return {{"PH10A", "Physics", 4, "2.7.2023", 80},
                {"MG10B", "Math geometry", 30},
                {"MA10C", "Math algebra", 12, "1.6.2023", 95},
                {"AR10D", "Art history", 1},
                {"AR10E", "Artemis", 2},
                {"AR10F", "Arts club", 3},
                {"ZO10G", "Zoology", 9, "12.11.2023", 50}};
    }

private slots:
    // Runs before each test. New seams in the temporary directory and default preferences keep one
    // test's notices and settings from reaching the next.
    void init() {
        seams = installTestSeams(dir.path());
        Tavix* app = App();
        app->PrefsDefaults();
    }

    // The first fill gives the list one row, so the second fill, on an empty database, must clear
    // it. The empty case also leaves trow and fSelectall as they were, 7 and true.
    void noThemes() {
        makeDatabase({{"PH10A", "Physics"}});
        App()->ListThemes1();
        QCOMPARE(list()->rowCount(), 1);
        makeDatabase({});
        App()->trow = 7;
        App()->fSelectall = true;
        App()->ListThemes1();
        QCOMPARE(window()->LabelWelcome->text(),
                 QStringLiteral("Hello! No theme is present. Please create or import a theme now..."));
        QVERIFY(!window()->ListBoxTheme->isEnabled());
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(App()->trow, 7);
        QVERIFY(App()->fSelectall);
    }

    // tid names no listed theme, so row 0 becomes current and its ID and name are copied into tid
    // and tname. With a single theme, the heading is singular and fSelectall is cleared.
    void oneTheme() {
        makeDatabase({{"PH10A", "Physics", 4, "2.7.2023", 80}});
        App()->tid = "XX99X";
        App()->trow = 5;
        App()->fSelectall = true;
        App()->ListThemes1();
        QCOMPARE(window()->LabelWelcome->text(), QStringLiteral("Please select the theme below:"));
        QCOMPARE(list()->heading(0), QStringLiteral("    Theme"));
        QVERIFY(window()->ListBoxTheme->isEnabled());
        // The cells are name, ID, question count, date and score with a percent sign, followed by
        // two empty columns.
        QCOMPARE(list()->row(0).cells, (QStringList{"Physics", "PH10A", "4", "2.7.2023", "80%", "", ""}));
        QCOMPARE(App()->trow, 0);
        QCOMPARE(App()->tid, QStringLiteral("PH10A"));
        QCOMPARE(App()->tname, QStringLiteral("Physics"));
        QCOMPARE(list()->selectedRows(), QList<int>{0});
        QVERIFY(!App()->fSelectall);
        QVERIFY(window()->PushOpen->isDefault());
    }

    // A score shows only next to a real date. Alpha's " " and Beta's "" hide 70 and 60, while
    // Gamma's date shows even a score of 0 as "0%". The heading is plural for three themes.
    void scoreOnlyWithDate() {
        makeDatabase({{"AA10A", "Alpha", 1, " ", 70},
                      {"BB10B", "Beta", 2, "", 60},
                      {"CC10C", "Gamma", 3, "2.7.2023", 0}});
        App()->ListThemes1();
        QCOMPARE(window()->LabelWelcome->text(), QStringLiteral("Please select one of these themes:"));
        QCOMPARE(list()->heading(0), QStringLiteral("    Themes"));
        QCOMPARE(column(ColScore), (QStringList{"", "", "0%"}));
        QCOMPARE(column(ColDate), (QStringList{" ", "", "2.7.2023"}));
    }

    // hthemes is 1 while three rows exist. The rows come back in table order, not by name, the two
    // Zed themes get no folder, and the heading follows the count and stays singular.
    void countOutOfStepKeepsOrder() {
        makeDatabase({{"ZZ10A", "Zed one"}, {"AA10B", "Alpha"}, {"ZZ10C", "Zed two"}}, 1);
        App()->ListThemes1();
        QCOMPARE(column(ColName), (QStringList{"Zed one", "Alpha", "Zed two"}));
        QCOMPARE(list()->heading(0), QStringLiteral("    Theme"));
    }

    // Each row gives theme names and the top-level rows expected. A folder row reads "word  (n
    // themes)", with two blanks before the parenthesis.
    void folders_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("math and physics") << QStringList{"Physics", "Math geometry", "Math algebra"}
                                          << QStringList{"Math  (2 themes)", "Physics"};
        QTest::newRow("art prefix") << QStringList{"Arts club", "Art history", "Artemis"}
                                    << QStringList{"Art  (3 themes)"};
        // Names that differ only in letter case share a folder. The row expects the folder word
        // "math".
        QTest::newRow("letter case") << QStringList{"Math test", "math tables"}
                                     << QStringList{"math  (2 themes)"};
        // A theme named exactly "Math" stays its own row, beside the folder of the two longer
        // names.
        QTest::newRow("plain Math") << QStringList{"Math geometry", "Math", "Math algebra"}
                                    << QStringList{"Math", "Math  (2 themes)"};
    }
    // Each theme gets an ID ID10X, ID11X and so on, and five questions.
    void folders() {
        QFETCH(QStringList, names);
        QFETCH(QStringList, rows);
        QList<ThemeFixture> themes;
        int i = 0;
        for (const QString& name : names)
            themes << ThemeFixture{QStringLiteral("ID%1X").arg(10 + i++), name, 5};
        makeDatabase(themes);
        App()->ListThemes1();
        QCOMPARE(column(ColName), rows);
        // With no current theme row 0 is current; a folder there stays collapsed.
        QCOMPARE(App()->trow, 0);
        // When row 0 is a folder, tid becomes that folder's tag, not a theme's ID, and the folder
        // is not opened for it.
        if (list()->row(0).isFolder()) {
            QCOMPARE(App()->tid, list()->tag(0));
            QVERIFY(!list()->isExpanded(0));
        }
    }

    // tid "mg10b" matches MG10B although the case differs. The folder holding the current theme is
    // opened, and its children are indented by two blanks.
    void currentThemeInsideFolder() {
        makeDatabase(folderFixture());
        App()->tid = "mg10b"; // letter case does not count
        App()->ListThemes1();
        QCOMPARE(column(ColName), (QStringList{"Art  (3 themes)", "Math  (2 themes)", "  Math algebra",
                                               "  Math geometry", "Physics", "Zoology"}));
        QVERIFY(list()->isExpanded(1));
        // The folder's questions cell sums its children in parentheses: 30 + 12 = "(42)".
        QCOMPARE(list()->row(1).cells, (QStringList{"Math  (2 themes)", "", "(42)", "", "", "1", ""}));
        QCOMPARE(list()->row(3).cells.mid(0, 5), (QStringList{"  Math geometry", "MG10B", "30", " ", ""}));
        QCOMPARE(App()->trow, 3);
        QCOMPARE(list()->selectedRows(), QList<int>{3});
        QCOMPARE(App()->tname, QStringLiteral("Math geometry"));
        QVERIFY(!App()->fFoldmake);
        // ftab holds one entry per folder, Art and Math, and fFoldmake is false once the fill is
        // done.
        QCOMPARE(App()->ftab.size(), 2);
    }

    // A folder tag as tid matches the Math folder although the tag is lower case. That folder is
    // opened and selected, giving 6 rows: four top rows and two children.
    void folderAsCurrent() {
        makeDatabase(folderFixture());
        App()->tid = folderTag("math");
        App()->ListThemes1();
        QCOMPARE(App()->trow, 1);
        QVERIFY(list()->isExpanded(1));
        QCOMPARE(list()->selectedRows(), QList<int>{1});
        QCOMPARE(App()->tname, QStringLiteral("Math"));
        QCOMPARE(list()->rowCount(), 6);
    }

    // An unknown ID falls back to row 0, the Art folder. tid and tname become that folder's, and
    // the folder stays closed.
    void unknownCurrentTakesRowZero() {
        makeDatabase(folderFixture());
        App()->tid = "NO00X";
        App()->ListThemes1();
        QCOMPARE(App()->trow, 0);
        QCOMPARE(App()->tid, folderTag("Art"));
        QCOMPARE(App()->tname, QStringLiteral("Art"));
        QVERIFY(!list()->isExpanded(0));
        QCOMPARE(list()->selectedRows(), QList<int>{0});
    }

    // Both rows with ID AA10A are selected. trow and tname come from the last match, row 2
    // "Omega".
    void sameIdTwiceSelectsBoth() {
        makeDatabase({{"AA10A", "Alpha"}, {"ZZ10Z", "Middle"}, {"AA10A", "Omega"}});
        App()->tid = "AA10A";
        App()->ListThemes1();
        QCOMPARE(list()->selectedRows(), (QList<int>{0, 2}));
        QCOMPARE(App()->trow, 2);
        QCOMPARE(App()->tname, QStringLiteral("Omega"));
    }

    // With the Themes table gone, the query fails. There is one notice, no rows and a trow of -1,
    // and the program is not told to end.
    void failedQueryReadsNoRow() {
        makeDatabase(folderFixture());
        QVERIFY(App()->db.exec("DROP TABLE Themes").ok);
        App()->tid = "PH10A";
        App()->ListThemes1();
        QCOMPARE(seams.messages->shown, QStringList{"DB error listing themes."});
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(App()->trow, -1);
        QVERIFY(seams.exiter->codes.isEmpty());
    }

    // A count of 3 with no rows gives an empty list and a trow of -1, with no notice.
    void countAboveRowsReadsNoRow() {
        makeDatabase({}, 3);
        App()->ListThemes1();
        QCOMPARE(list()->rowCount(), 0);
        QCOMPARE(App()->trow, -1);
        QVERIFY(seams.messages->shown.isEmpty());
    }

    // 22 folders of two themes (W00 to W21) and one folder of 51 Zed themes. The current theme
    // ZZ50 opens the Zed folder, so the rows are 22 closed folders, the Zed folder and its 51
    // children: 23 + 51.
    void noFolderLimit() {
        QList<ThemeFixture> themes;
        for (int f = 0; f < 22; ++f)
            for (int t = 0; t < 2; ++t)
                themes << ThemeFixture{QStringLiteral("F%1%2").arg(f, 2, 10, QChar('0')).arg(t),
                                       QStringLiteral("W%1 %2").arg(f, 2, 10, QChar('0')).arg(t)};
        for (int t = 0; t < 51; ++t)
            themes << ThemeFixture{QStringLiteral("ZZ%1").arg(t, 2, 10, QChar('0')),
                                   QStringLiteral("Zed %1").arg(t, 2, 10, QChar('0'))};
        makeDatabase(themes);
        App()->tid = "ZZ50";
        App()->ListThemes1();
        QCOMPARE(list()->rowCount(), 23 + 51);
        QCOMPARE(list()->cell(22, ColName), QStringLiteral("Zed  (51 themes)"));
        // The Zed folder sits at row 22. "Zed 50" is its 51st child, so it is at row 22 + 51 = 73.
        QCOMPARE(App()->trow, 22 + 51);
        QCOMPARE(list()->cell(int(App()->trow), ColId), QStringLiteral("ZZ50"));
    }

    // After the fill, the rows are Art, Math, Math algebra, Math geometry, Physics and Zoology.
    // Math geometry, row 3, is current.
    void expandAndCollapse() {
        makeDatabase(folderFixture());
        App()->tid = "MG10B";
        App()->ListThemes1();
        // Collapse the open folder: exactly its two rows go, the folder alone is selected.
        list()->setSelected(5, true);
        // Row 5 was selected as well, but closing row 1 leaves only the folder selected. trow
        // moves to the folder while tid still names MG10B.
        list()->setExpanded(1, false);
        QCOMPARE(column(ColName), (QStringList{"Art  (3 themes)", "Math  (2 themes)", "Physics", "Zoology"}));
        QCOMPARE(list()->selectedRows(), QList<int>{1});
        QCOMPARE(App()->trow, 1);
        QCOMPARE(App()->tid, QStringLiteral("MG10B"));
        // A folder without the current theme: only the folder row is selected.
        list()->setExpanded(0, true);
        QCOMPARE(list()->rowCount(), 7);
        QCOMPARE(list()->selectedRows(), QList<int>{0});
        QCOMPARE(App()->trow, 0);
        // The folder holding the current theme adds its child to the selection.
        list()->setExpanded(4, true);
        QCOMPARE(list()->selectedRows(), (QList<int>{0, 6}));
        QCOMPARE(App()->trow, 6);
        // Setting the state it has raises nothing.
        list()->setExpanded(4, true);
        QCOMPARE(list()->rowCount(), 9);
    }

    // Header clicks on every column, both ways: folders keep their children, and the
    // current row still names the current theme.
    void headerSorting_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("name") << 0 << QStringList{"Art  (3 themes)", "Math  (2 themes)", "  Math algebra",
                                                  "  Math geometry", "Physics",          "Zoology"};
        QTest::newRow("id") << 1 << QStringList{"Art  (3 themes)", "Math  (2 themes)", "  Math algebra",
                                                "  Math geometry", "Physics",          "Zoology"};
        // Folders sort by their total: Physics 4, Art 1 + 2 + 3 = 6, Zoology 9, Math 42. Inside
        // Math, algebra (12) comes before geometry (30).
        QTest::newRow("questions") << 2
                                   << QStringList{"Physics",          "Art  (3 themes)", "Zoology",
                                                  "Math  (2 themes)", "  Math algebra",  "  Math geometry"};
        // Dates are compared as dates, not as text. Physics "2.7.2023" comes before Zoology
        // "12.11.2023", and the folders with no date come first.
        QTest::newRow("date") << 3 << QStringList{"Art  (3 themes)", "Math  (2 themes)", "  Math geometry",
                                                  "  Math algebra",  "Physics",          "Zoology"};
        QTest::newRow("score") << 4 << QStringList{"Art  (3 themes)", "Math  (2 themes)", "  Math geometry",
                                                   "  Math algebra",  "Zoology",          "Physics"};
    }
    // MG10B is current, so after each sort trow must still point at its row, and that row must be
    // the only one selected.
    void headerSorting() {
        QFETCH(int, column);
        QFETCH(QStringList, ascending);
        makeDatabase(folderFixture());
        App()->tid = "MG10B";
        App()->ListThemes1();
        WindowMain* w = window();
        if (column == 0)
            w->ListBoxTheme_HeaderPressed(0); // the fill left column 0 ascending: turn it round first
        // The handler returns true for a header press that sorts.
        QVERIFY(w->ListBoxTheme_HeaderPressed(column));
        QCOMPARE(list()->direction(column), ThemeListModel::SortAscending);
        QCOMPARE(this->column(ColName), ascending);
        QCOMPARE(list()->cell(int(App()->trow), ColId), QStringLiteral("MG10B"));
        QCOMPARE(list()->selectedRows(), QList<int>{int(App()->trow)});

        w->ListBoxTheme_HeaderPressed(column);
        QCOMPARE(list()->direction(column), ThemeListModel::SortDescending);
        const QStringList descending = this->column(ColName);
        const int f = int(descending.indexOf("Math  (2 themes)"));
        // In descending order too, the two Math children follow their folder row directly.
        QVERIFY(descending.value(f + 1).startsWith("  Math") && descending.value(f + 2).startsWith("  Math"));
        QCOMPARE(list()->cell(int(App()->trow), ColId), QStringLiteral("MG10B"));
        // The model sorts by the hidden key column. The header's sort indicator still shows the
        // column that was clicked.
        QCOMPARE(list()->sortColumn(), int(ColKey));
        QCOMPARE(w->ListBoxTheme->horizontalHeader()->sortIndicatorSection(), column);
    }

    // The first SelectTheme makes the Art folder current. The fields set afterwards show which of
    // them a folder selection keeps.
    void selectFolder() {
        makeDatabase(folderFixture());
        App()->ListThemes1();
        Tavix* app = App();
        app->trow = 0;
        app->SelectTheme(); // Art folder, row 0
        app->tcre = "keep";
        app->tvisits = 17;
        app->tscore = 42;
        app->tdate = "9.9.2029";
        app->dt = QDateTime(QDate(2024, 2, 29), QTime(23, 59));
        app->trow = 1;
        // Selecting the Math folder sets tid, tname and a question count of 0. tcre, tvisits,
        // tscore and tdate keep the values set just before.
        app->SelectTheme();
        QCOMPARE(app->tid, folderTag("Math"));
        QCOMPARE(app->tname, QStringLiteral("Math"));
        QCOMPARE(app->tquestions, 0);
        QCOMPARE(app->tcre, QStringLiteral("keep"));
        QCOMPARE(app->tvisits, 17);
        QCOMPARE(app->tscore, 42);
        QCOMPARE(app->tdate, QStringLiteral("9.9.2029"));
        QCOMPARE(header("hlast"), folderTag("Math"));
        // For a folder, the header's hdate is dt written as day.month.year without leading zeros:
        // 29 February 2024 becomes "29.2.2024".
        QCOMPARE(header("hdate"), QStringLiteral("29.2.2024"));
        QCOMPARE(app->hdate, QStringLiteral("29.2.2024"));
        QVERIFY(window()->PushOpen->isEnabled());
    }

    // The name keeps its <lf> marker as stored. tcre and tvisits come from the values makeDatabase
    // writes for every theme.
    void selectTheme() {
        makeDatabase({{"PH10A", "Physics<lf>two", 4, "2.7.2023", 80}, {"ZO10G", "Zoology", 9}});
        App()->ListThemes1();
        Tavix* app = App();
        app->pDebug = true;
        app->trow = 0;
        app->SelectTheme();
        QCOMPARE(app->tid, QStringLiteral("PH10A"));
        QCOMPARE(app->tname, QStringLiteral("Physics<lf>two"));
        QCOMPARE(app->tcre, QStringLiteral("1.1.2023"));
        QCOMPARE(app->tquestions, 4);
        QCOMPARE(app->tvisits, 3);
        QCOMPARE(app->tscore, 80);
        QCOMPARE(app->tdate, QStringLiteral("2.7.2023"));
        // With pDebug on, the Tid label shows the selected ID.
        QCOMPARE(window()->LabelTid->text(), QStringLiteral("Tid: PH10A"));
        QCOMPARE(header("hlast"), QStringLiteral("PH10A"));
        // hlast is stamped with the theme's ID, and hdate with "2.7.2023", which is also this
        // theme's own date.
        QCOMPARE(header("hdate"), QStringLiteral("2.7.2023"));
    }

    // A database that cannot be written (read-only, a full disk): a click still selects, and
    // one notice says so, never a fatal end.
    void unwritableDatabaseSelectsWithOneNotice() {
        makeDatabase({{"PH10A", "Physics", 4}, {"ZO10G", "Zoology", 9}});
        App()->ListThemes1();
        Tavix* app = App();
        // The flag is cleared so that the one notice can be shown in this test.
        app->notWritableShown = false;
        // The trigger makes every UPDATE of Header fail with the full-disk message. Reading still
        // works.
        QVERIFY(app->db
                    .exec("CREATE TRIGGER full_disk BEFORE UPDATE ON Header "
                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                    .ok);
        // Three selections, of which only the first shows the notice. The last one leaves Zoology
        // current.
        for (int row : {1, 0, 1}) {
            app->trow = row;
            app->SelectTheme();
        }
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(seams.messages->shown,
                 QStringList{"The Tavix database cannot be written: database or disk is full.\n"
                             "What you see is shown from it, but changes are not saved."});
        QCOMPARE(app->tid, QStringLiteral("ZO10G"));
        QCOMPARE(app->tquestions, 9);
        QVERIFY(window()->PushOpen->isEnabled());
        // The failed stamp leaves hlast as the fixture wrote it.
        QCOMPARE(header("hlast"), QString()); // nothing claims to be stored
    }

    // A folder word with a quote is a bound value, not the end of the program.
    void quoteInFolderWord() {
        // The apostrophes sit in folder words, in an ID and in a name. The third theme, ID "O'K1'"
        // and name "Zoo'", has 6 questions and lists below the "Don't" folder.
        makeDatabase({{"DP10A", "Don't panic"}, {"DW10B", "Don't worry"}, {"O'K1'", "Zoo'", 6}});
        App()->ListThemes1();
        QCOMPARE(list()->cell(0, ColName), QStringLiteral("Don't  (2 themes)"));
        App()->trow = 0;
        App()->SelectTheme();
        QVERIFY(seams.exiter->codes.isEmpty());
        // The folder word "Don't" is written to hlast through its tag without ending the program.
        QCOMPARE(header("hlast"), folderTag("Don't"));
        // An imported ID may hold a quote too.
        App()->trow = 1;
        App()->SelectTheme();
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(App()->tquestions, 6);
        QCOMPARE(header("hlast"), QStringLiteral("O'K1'"));
    }

    // ZO10G is deleted after the list was filled, so row 1 names a theme that is gone. hthemes is
    // lowered to match the one remaining row.
    void vanishedThemeRefills() {
        makeDatabase({{"PH10A", "Physics"}, {"ZO10G", "Zoology"}});
        App()->ListThemes1();
        QVERIFY(App()->db.exec("DELETE FROM Themes WHERE tid=?", {"ZO10G"}).ok);
        App()->hthemes = 1;
        App()->trow = 1;
        // Selecting the gone row shows one notice and fills the list again. PH10A at row 0 becomes
        // current.
        App()->SelectTheme();
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(seams.messages->shown.size(), 1);
        QCOMPARE(list()->rowCount(), 1);
        QCOMPARE(App()->tid, QStringLiteral("PH10A"));
        QCOMPARE(App()->trow, 0);
    }

    // A header that cannot be written ends nothing: the notice that the database cannot be
    // written, and the theme is selected.
    void failedHeaderIsANotice() {
        makeDatabase({{"PH10A", "Physics"}, {"ZO10G", "Zoology"}});
        App()->ListThemes1();
        // Cleared so that the not-writable notice can be shown here.
        App()->notWritableShown = false;
        // Without the Header table, the stamp after a selection fails, as in the full-disk case.
        QVERIFY(App()->db.exec("DROP TABLE Header").ok);
        App()->trow = 0;
        App()->SelectTheme();
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->shown.value(0).startsWith("The Tavix database cannot be written"));
        QCOMPARE(App()->tid, QStringLiteral("PH10A"));
    }

    // Another program holds a lock while Down moves to the next theme: a long exclusive lock
    // (no reading) is one plain notice and the theme stays; under a reserved one (no writing)
    // the next theme is selected without a word, only the header's last theme is not stamped;
    // a short lock passes unnoticed.
    void lockedDatabase_data() {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<int>("holdMsecs");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("hlast");
        QTest::newRow("exclusive lock")
            << "BEGIN EXCLUSIVE" << -1
            << QStringList{"The Tavix database is busy (locked by another program).\n"
                           "Please try again in a moment."}
            << "PH10A"
            << "";
        // Under a reserved lock, reading still works, so Zoology becomes current silently. The
        // header write does not get through, and hlast stays empty.
        QTest::newRow("reserved lock") << "BEGIN IMMEDIATE" << -1 << QStringList{} << "ZO10G"
                                       << "";
        // A lock held for 300 ms is waited out, so the selection and the header stamp both get
        // through.
        QTest::newRow("short lock") << "BEGIN EXCLUSIVE" << 300 << QStringList{} << "ZO10G"
                                    << "ZO10G";
    }
    void lockedDatabase() {
        QFETCH(QString, begin);
        QFETCH(int, holdMsecs);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);
        QFETCH(QString, hlast);
        makeDatabase(folderFixture());
        Tavix* app = App();
        app->tid = "PH10A";
        app->ListThemes1();
        // With the folders closed, the rows are Art, Math, Physics and Zoology. PH10A is row 2,
        // and Down moves to Zoology at row 3.
        const int before = int(app->trow);
        {
            // The Down key is pressed while the holder exists. The checks after the block run once
            // it is destroyed.
            LockHolder lock(app->db.path(), {begin}, holdMsecs);
            QVERIFY(lock.held());
            QTest::keyClick(window()->ListBoxTheme, Qt::Key_Down);
        }
        QCOMPARE(seams.messages->shown, shown);
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(app->tid, current);
        // Under the exclusive lock, the current row does not move. Otherwise it moves one row
        // down.
        const int row = current == "PH10A" ? before : before + 1;
        QCOMPARE(app->trow, row);
        QCOMPARE(list()->selectedRows(), QList<int>{row});
        QCOMPARE(header("hlast"), hlast);
        // The program goes on: once the lock has gone, Down works.
        if (current == "PH10A") {
            QTest::keyClick(window()->ListBoxTheme, Qt::Key_Down);
            QCOMPARE(app->tid, QStringLiteral("ZO10G"));
        }
    }

    // Physics is row 2 with both folders closed. Row 0 is selected as well, to see how arrow keys
    // treat an extra selection.
    void arrowKeys() {
        makeDatabase(folderFixture());
        App()->tid = "PH10A";
        App()->ListThemes1();
        WindowMain* w = window();
        QCOMPARE(App()->trow, 2);
        list()->setSelected(0, true);
        // Down moves the current row to Zoology and stamps hlast. The extra selection of row 0
        // stays.
        QTest::keyClick(w->ListBoxTheme, Qt::Key_Down);
        QCOMPARE(App()->trow, 3);
        QCOMPARE(App()->tid, QStringLiteral("ZO10G"));
        QCOMPARE(list()->selectedRows(), (QList<int>{0, 3}));
        QCOMPARE(header("hlast"), QStringLiteral("ZO10G"));
        // Zoology is the last row, so Down changes neither trow nor the selection.
        QTest::keyClick(w->ListBoxTheme, Qt::Key_Down); // the last row stays
        QCOMPARE(App()->trow, 3);
        QCOMPARE(list()->selectedRows(), (QList<int>{0, 3}));
        QTest::keyClick(w->ListBoxTheme, Qt::Key_Up);
        QCOMPARE(App()->trow, 2);
        QCOMPARE(App()->tid, QStringLiteral("PH10A"));
    }

    // The arguments after the column position tell whether Shift is held and whether the row was
    // already selected, as the comments below show.
    void clickSelectsAndToggles() {
        makeDatabase(folderFixture());
        App()->tid = "PH10A";
        App()->ListThemes1();
        WindowMain* w = window();
        // Not yet selected: the click only selects the folder.
        App()->MainCellClick(w->listView(), 1, 40, false, false);
        QCOMPARE(App()->tid, folderTag("Math"));
        QVERIFY(!list()->isExpanded(1));
        // Clicked again while selected, right of the triangle: it opens.
        App()->MainCellClick(w->listView(), 1, 40, false, true);
        QVERIFY(list()->isExpanded(1));
        QCOMPARE(list()->rowCount(), 6);
        // A Shift click changes nothing of the current theme.
        App()->MainCellClick(w->listView(), 2, 40, true, false);
        // After the Shift click on row 2, row 1 is still current.
        QCOMPARE(App()->trow, 1);
    }

    // Real mouse clicks on the list: the triangle opens a folder, a click makes a row current.
    void mouseOnTheList() {
        makeDatabase(folderFixture());
        App()->tid = "PH10A";
        App()->ListThemes1();
        QWidget* viewport = window()->ListBoxTheme->viewport();
        // In the closed list, row 3 is Zoology. Clicking it makes it current and stamps hlast.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 3 * 18 + 9));
        QCOMPARE(App()->trow, 3);
        QCOMPARE(App()->tid, QStringLiteral("ZO10G"));
        QCOMPARE(list()->selectedRows(), QList<int>{3});
        QCOMPARE(header("hlast"), QStringLiteral("ZO10G"));
        // A click on Math's triangle opens it, adding two rows, and makes the folder current.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(7, 1 * 18 + 9));
        QVERIFY(list()->isExpanded(1));
        QCOMPARE(list()->rowCount(), 6);
        QCOMPARE(App()->tid, folderTag("Math"));
        // A second click on the triangle closes the folder again, leaving 4 rows.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(7, 1 * 18 + 9));
        QVERIFY(!list()->isExpanded(1));
        QCOMPARE(list()->rowCount(), 4);
    }

    // On a 1280 by 800 screen, 40 themes make the list 454 pixels high. Everything below the list
    // sits at fixed places under it.
    void fitsTheWindow() {
        seams.screen->value = QSize(1280, 800);
        QList<ThemeFixture> themes;
        for (int i = 0; i < 40; ++i)
            themes << ThemeFixture{QStringLiteral("T%1").arg(i, 3, 10, QChar('0')),
                                   QStringLiteral("Theme%1").arg(i, 3, 10, QChar('0'))};
        makeDatabase(themes);
        App()->ListThemes1();
        WindowMain* w = window();
        QCOMPARE(w->ListBoxTheme->height(), 454);
        QCOMPARE(w->content->height(), 748);
        QCOMPARE(w->LabelVersion->y(), 694);
        QCOMPARE(w->Line1->y(), 714);
        QCOMPARE(w->LabelCopyright->y(), 716);
        QCOMPARE(w->PushOpen->y(), 705);
        QCOMPARE(w->PushQuit->y(), 705);
        QCOMPARE(w->LabelTrace->y(), 734);
        QCOMPARE(w->LabelTid->y(), 517);

        makeDatabase({{"PH10A", "Physics"}});
        App()->ListThemes1();
        // One theme gives the list 295 pixels, 159 less than before. The content and the Open
        // button, 748 to 589 and 705 to 546, move by the same 159.
        QCOMPARE(w->ListBoxTheme->height(), 295);
        QCOMPARE(w->content->height(), 589);
        QCOMPARE(w->PushOpen->y(), 546);
        // Rows fill the list as the fitting expects: 15 rows of 18 below a 25-pixel head.
        QCOMPARE(w->ListBoxTheme->rowHeight(0), 18);
        QCOMPARE(w->ListBoxTheme->viewport()->height(), 295 - 25);
    }

    // The whole window, its menu bar included, lies on the screen with Quit and Open: at a saved
    // place beyond the bottom, centred, and after a long list has made it grow.
    void staysOnTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("themes");
        QTest::newRow("saved off the screen") << QSize(1440, 900) << 9999 << 1;
        QTest::newRow("saved at the lowest top for the content") << QSize(1440, 900) << 306 << 1;
        QTest::newRow("28 themes, centred") << QSize(1440, 900) << 0 << 28;
        QTest::newRow("40 themes, 1440x900") << QSize(1440, 900) << 200 << 40;
        QTest::newRow("40 themes, 1366x768") << QSize(1366, 768) << 0 << 40;
        QTest::newRow("40 themes, 1024x600") << QSize(1024, 600) << 9999 << 40;
    }
    void staysOnTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(int, savedTop);
        QFETCH(int, themes);
        seams.screen->value = screen;
        Tavix* app = App();
        // The menu bar is shown so that its height counts in the window's geometry, which the
        // checks below must fit on the screen.
        app->menuTavix()->showMenus();
        app->wmt = savedTop;
        app->wml = 9999;
        QList<ThemeFixture> fixtures;
        for (int i = 0; i < themes; ++i)
            fixtures << ThemeFixture{QStringLiteral("T%1").arg(i, 3, 10, QChar('0')),
                                     QStringLiteral("Theme%1").arg(i, 3, 10, QChar('0'))};
        makeDatabase(fixtures);
        app->ListThemes1();
        WindowMain* w = window();
        QVERIFY(w->menuHeight() > 0);
        const QRect g = w->geometry();
        // 45 is the lowest top allowed. layoutAndOpening shows a saved top of 30 raised to 45.
        QVERIFY2(g.top() >= 45 && g.bottom() < screen.height(), qPrintable(QString::number(g.bottom())));
        QVERIFY(g.left() >= 0 && g.right() < screen.width());
        // The top the window ends at is also stored as the saved place.
        QCOMPARE(app->wmt, g.top());
        // Both buttons must lie wholly inside the window, not be cut off by its edge.
        for (QWidget* button : {static_cast<QWidget*>(w->PushQuit), static_cast<QWidget*>(w->PushOpen)})
            QVERIFY(w->rect().contains(QRect(button->mapTo(w, QPoint(0, 0)), button->size())));
        // The list shows whole rows and scrolls for the rest.
        if (themes == 40)
            QVERIFY(w->ListBoxTheme->verticalScrollBar()->maximum() > 0);
    }

    // A move stores the place only while the window is open, and is always noted.
    void movesStoreThePlace() {
        makeDatabase({{"PH10A", "Physics"}});
        App()->ListThemes1();
        WindowMain* w = window();
        Tavix* app = App();
        // The window must be shown and active, or the moves below might not produce move events.
        QVERIFY(QTest::qWaitForWindowActive(w));
        app->wMain = false;
        app->wmt = 7;
        app->wml = 8;
        app->wMainMove = false;
        w->move(w->x() + 5, w->y() + 6);
        // Move events arrive through the event loop, so the flag is awaited, not checked at once.
        QTRY_VERIFY(app->wMainMove);
        QCOMPARE(app->wmt, 7);
        QCOMPARE(app->wml, 8);
        app->wMain = true;
        app->wMainMove = false;
        w->move(100, 120);
        QTRY_VERIFY(app->wMainMove);
        QCOMPARE(app->wmt, w->geometry().top());
        QCOMPARE(app->wml, w->geometry().left());
    }

    // The fixed layout of the 720-wide content: places and fonts of the widgets, column
    // alignments, the first column's width and the hidden key column.
    void layoutAndOpening() {
        makeDatabase({{"PH10A", "Physics"}});
        App()->ListThemes1();
        WindowMain* w = window();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix"));
        QCOMPARE(w->content->width(), 720);
        QCOMPARE(w->CanvasFirstTavix->geometry(), QRect(310, 60, 100, 100));
        QVERIFY(!w->CanvasFirstTavix->pixmap().isNull());
        QCOMPARE(w->LabelTitle->geometry(), QRect(20, 20, 680, 24));
        QCOMPARE(w->LabelWelcome->geometry(), QRect(20, 180, 680, 20));
        QCOMPARE(w->ListBoxTheme->geometry().topLeft(), QPoint(20, 222));
        QCOMPARE(w->ListBoxTheme->font().pixelSize(), 12);
        QVERIFY(w->ListBoxTheme->font().underline());
        QVERIFY(!w->ListBoxTheme->horizontalHeader()->font().underline());
        QCOMPARE(w->LabelTitle->font().pixelSize(), 18);
        QVERIFY(w->LabelTitle->font().italic());
        QVERIFY(!w->LabelCopyright->isEnabled());
        QCOMPARE(w->LabelVersion->palette().color(QPalette::WindowText), QColor(0x0F, 0x7F, 0xFE));
        QCOMPARE(list()->alignment(ColQuestions), Qt::AlignHCenter);
        QCOMPARE(list()->alignment(ColScore), Qt::AlignRight);
        QCOMPARE(w->ListBoxTheme->columnWidth(0), 300);
        QVERIFY(w->ListBoxTheme->isColumnHidden(ColKey));

        // Opening again on a saved place beyond the limits.
        Tavix* app = App();
        app->wMain = false;
        app->wmt = 30;
        app->wml = -20;
        app->pDebug = true;
        // A saved top of 30 is raised to 45 and a left of -20 to 0. The content's size is stored,
        // and pDebug adds " DEBUG" to the version and shows the Tid label.
        w->Event_Open();
        QCOMPARE(app->wmt, 45);
        QCOMPARE(app->wml, 0);
        QCOMPARE(app->wmh, w->content->height());
        QCOMPARE(app->wmw, 720);
        QVERIFY(app->wMain);
        QCOMPARE(w->LabelVersion->text(), app->longvers + " DEBUG");
        QVERIFY(!w->LabelTid->isHidden());
        // Centred when no place is saved.
        app->wMain = false;
        app->wmt = 0;
        app->wml = 999;
        // A top of 0 counts as no saved place, so the window is centred. 360 is (1440 - 720) / 2,
        // and the top is half of 900 less the content height, matching a 1440 by 900 screen.
        w->Event_Open();
        QCOMPARE(app->wmt, (900 - w->content->height()) / 2);
        QCOMPARE(app->wml, 360);
    }

    // Three themes, of which only Alpha and Beta have dates and show scores. The current theme,
    // Gamma, is row 2, which the samples below skip.
    void paintsColours() {
        makeDatabase({{"AA10A", "Alpha", 1, "2.7.2023", 95},
                      {"BB10B", "Beta", 2, "2.7.2023", 20},
                      {"CC10C", "Gamma", 3}});
        App()->tid = "CC10C";
        App()->ListThemes1();
        WindowMain* w = window();
        // Each mode grabs the list afresh. Rows 0 and 4 keep their colours in both modes, while
        // row 1 and the first empty row below the list change with dark mode.
        for (bool dark : {false, true}) {
            seams.darkMode->dark = dark;
            const QImage image = w->ListBoxTheme->viewport()->grab().toImage();
            const int y = 9;
            // Left part of column 3 (its text is right-aligned): the row backgrounds.
            QCOMPARE(QColor(image.pixel(480, y)).name(), QStringLiteral("#ffffdf"));
            QCOMPARE(QColor(image.pixel(480, y + 18)).name(),
                     dark ? QStringLiteral("#a0a0a0") : QStringLiteral("#ffffff"));
            // Empty rows below the list are striped too.
            QCOMPARE(QColor(image.pixel(480, 18 * 3 + y)).name(),
                     dark ? QStringLiteral("#a0a0a0") : QStringLiteral("#ffffff"));
            QCOMPARE(QColor(image.pixel(480, 18 * 4 + y)).name(), QStringLiteral("#fff7d7"));
            // The score of row 0 (95%) is painted in band 2, the colour the quiz gives it.
            bool found = false;
            // Any pixel of the band colour inside row 0's score cell passes, rather than one fixed
            // pixel that would depend on the glyph shapes.
            for (int x = 590; x < 660 && !found; ++x)
                for (int yy = 2; yy < 16 && !found; ++yy)
                    found = QColor(image.pixel(x, yy)) == App()->pColor[2];
            QVERIFY(found);
        }
        // Dark mode is switched back off after the loop.
        seams.darkMode->dark = false;
    }
};

TAVIX_TEST_MAIN(TestThemeList)
#include "tst_themelist.moc"
