#include "testsupport.h"

#include <QDesktopServices>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include "ui/common/windowsheet.h"
#include "ui/main/maincommands.h"

// A theme list in memory: rows with a folder mark and cells; selection and toggles recorded.
class FakeList : public Tavix::MainListView {
public:
    struct Row {
        bool folder;
        QString questions; // column 2
    };
    QList<Row> rows;
    QSet<int> selected;
    QList<int> toggled;
    int rowCount() const override { return int(rows.size()); }
    bool isFolderRow(int row) const override { return rows.at(row).folder; }
    QString cellText(int row, int column) const override {
        return column == 2 ? rows.at(row).questions : QString();
    }
    void setRowSelected(int row, bool on) override {
        if (on)
            selected.insert(row);
        else
            selected.remove(row);
    }
    void toggleExpanded(int row) override { toggled << row; }
};

// Records the addresses the program asks the desktop to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestMainCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestSeams seams;
    FakeList list;

    void setAllWindowFlags(bool on) {
        Tavix* app = App();
        app->wOptions = app->wQuiz = app->wTheme = app->wQnA = app->wList = app->wPrefs = app->wAbout =
            app->wHints = on;
    }
    bool anyWindowOpen() const {
        Tavix* app = App();
        return app->wOptions || app->wQuiz || app->wTheme || app->wQnA || app->wList || app->wPrefs ||
               app->wAbout || app->wHints;
    }

private slots:
    void init() {
        seams = installTestSeams(dir.path());
        Tavix* app = App();
        app->seamCalls.clear();
        app->quitGranted = app->endDone = false;
        app->trow = 0;
        app->fSelectall = app->fFast = app->fQuizAll = app->fErase = false;
        app->fAdd = app->fEdit = app->fDelete = app->fList = false;
        app->fNew = app->fEnd = app->wMainMove = false;
        app->tquestions = 0;
        app->hthemes = 3;
        setAllWindowFlags(false);
        list = FakeList();
        list.rows = {{false, "4"}, {true, "(2)"}, {false, "0"}, {false, "7"}};
        list.selected = {0};
    }
    void cleanup() {
        if (WindowSheet* sheet = openSheet()) {
            App()->quitGranted = true;
            sheet->close();
        }
    }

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
        app->wPrefs = false;
        QStringList closed;
        runSweep(*app, [&](const SweepTurn& turn) {
            closed << turn.window;
            app->*turn.flag = false;
            if (QLatin1String(turn.window) ==
                "WindowOptions") // a fast command: options take the others along
                app->wTheme = app->wQnA = app->wList = app->wQuiz = false;
        });
        QCOMPARE(closed, (QStringList{"WindowOptions", "WindowAbout", "WindowHints"}));
        QVERIFY(!anyWindowOpen());
    }

    void sweepClosesEveryOpenWindow() {
        setAllWindowFlags(true);
        App()->fFast = true;
        App()->sweepWindows();
        QVERIFY(!anyWindowOpen());
    }

    void cellClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("x");
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<bool>("wasSelected");
        QTest::addColumn<bool>("swept");
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<bool>("selects");
        QTest::newRow("modifier") << 2 << 40 << true << false << false << QList<int>{} << false;
        QTest::newRow("same row") << 0 << 40 << false << true << false << QList<int>{} << true;
        QTest::newRow("other row") << 2 << 40 << false << false << true << QList<int>{} << true;
        QTest::newRow("folder first click") << 1 << 40 << false << false << true << QList<int>{} << true;
        QTest::newRow("selected folder x=12") << 1 << 12 << false << true << true << QList<int>{} << true;
        QTest::newRow("selected folder x=13") << 1 << 13 << false << true << true << QList<int>{1} << true;
        QTest::newRow("theme row x=13") << 3 << 13 << false << true << true << QList<int>{} << true;
    }
    void cellClick() {
        QFETCH(int, row);
        QFETCH(int, x);
        QFETCH(bool, modifier);
        QFETCH(bool, wasSelected);
        QFETCH(bool, swept);
        QFETCH(QList<int>, toggled);
        QFETCH(bool, selects);
        Tavix* app = App();
        app->wOptions = app->wQuiz = true;
        app->fSelectall = true;
        QCOMPARE(app->MainCellClick(list, row, x, modifier, wasSelected), false);
        QCOMPARE(!app->wOptions && !app->wQuiz, swept);
        QCOMPARE(list.toggled, toggled);
        QCOMPARE(app->trow, qint64(selects ? row : 0));
        QCOMPARE(app->fSelectall, !selects);
        QCOMPARE(app->seamCalls, selects ? QStringList{"SelectTheme"} : QStringList{});
    }

    void doubleClick_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("quizAll");
        QTest::newRow("folder row") << 1 << 0 << QStringList{} << false;
        QTest::newRow("with questions") << 0 << 4 << QStringList{"Options1", "Quiz1All"} << true;
        QTest::newRow("no questions") << 2 << 0 << QStringList{"Options1", "QuestionAdd1"} << false;
    }
    void doubleClick() {
        QFETCH(int, row);
        QFETCH(int, questions);
        QFETCH(QStringList, calls);
        QFETCH(bool, quizAll);
        Tavix* app = App();
        app->trow = row;
        app->tquestions = questions;
        app->MainDoubleClick(list);
        QCOMPARE(app->seamCalls, calls);
        QCOMPARE(app->fQuizAll, quizAll);
        QCOMPARE(app->fFast, !calls.isEmpty());
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("endRow");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("quits");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0 << 0 << QStringList{} << true;
        QTest::newRow("ctrl+period") << int(Qt::Key_Period) << ctrl << 0 << 0 << QStringList{} << true;
        QTest::newRow("bare period") << int(Qt::Key_Period) << none << 0 << 0 << QStringList{} << false;
        QTest::newRow("bare backspace") << int(Qt::Key_Backspace) << none << 0 << 0 << QStringList{} << false;
        QTest::newRow("ctrl+backspace")
            << int(Qt::Key_Backspace) << ctrl << 0 << 0 << QStringList{"Options1", "ThemeErase1"} << false;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 0 << 1 << QStringList{"SelectTheme"} << false;
        QTest::newRow("down on last") << int(Qt::Key_Down) << none << 3 << 3 << QStringList{} << false;
        QTest::newRow("up") << int(Qt::Key_Up) << none << 2 << 1 << QStringList{"SelectTheme"} << false;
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
        list.selected = {startRow, 3 - startRow == startRow ? 0 : 3 - startRow};
        const QSet<int> others = list.selected - QSet<int>{startRow, endRow};
        app->wOptions = true;
        app->fSelectall = true;
        app->MainKeyDown(list, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(app->trow, qint64(endRow));
        QVERIFY(list.selected.contains(endRow));
        if (endRow != startRow)
            QVERIFY(!list.selected.contains(startRow));
        QVERIFY(list.selected.contains(others)); // the rest of the selection stays
        QCOMPARE(app->quitGranted, quits);
        if (quits) {
            QVERIFY(app->fEnd);
            QVERIFY(app->seamCalls.contains("PrefsWrite"));
        } else {
            QCOMPARE(app->seamCalls, calls);
            QVERIFY(app->wOptions); // no sweep
            QVERIFY(app->fSelectall);
        }
        if (calls.contains("ThemeErase1"))
            QVERIFY(app->fErase && app->fFast);
    }

    void returnOpensAndOpen_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("viaReturn");
        QTest::addColumn<QList<int>>("toggled");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("folder row") << 1 << false << false << QList<int>{1} << QStringList{};
        QTest::newRow("theme row") << 0 << false << false << QList<int>{}
                                   << QStringList{"ListThemes2", "Options1"};
        QTest::newRow("return on theme row")
            << 0 << false << true << QList<int>{} << QStringList{"ListThemes2", "Options1"};
        QTest::newRow("return on folder row") << 1 << false << true << QList<int>{1} << QStringList{};
        QTest::newRow("empty list") << 0 << true << false << QList<int>{}
                                    << QStringList{"ListThemes2", "Options1", "Options2"};
    }
    void returnOpensAndOpen() {
        QFETCH(int, row);
        QFETCH(bool, empty);
        QFETCH(bool, viaReturn);
        QFETCH(QList<int>, toggled);
        QFETCH(QStringList, calls);
        Tavix* app = App();
        if (empty) {
            list.rows.clear();
            app->hthemes = 0;
        }
        app->trow = row;
        app->wOptions = app->wQuiz = true;
        if (viaReturn)
            app->MainKeyDown(list, Qt::Key_Return, Qt::NoModifier);
        else
            app->MainOpen(list);
        QCOMPARE(list.toggled, toggled);
        QCOMPARE(app->seamCalls, calls);
        QCOMPARE(app->wQuiz, !toggled.isEmpty()); // a folder toggle closes no window
    }

    void versionLabel_data() {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("opens");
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
        app->MainActivate();
        QVERIFY(app->wOptions);
        QVERIFY(!app->wMainMove);
        app->MainActivate();
        QVERIFY(!app->wOptions);
    }

    void dragStartsTheExport() {
        QVERIFY(App()->MainDragRow());
        QCOMPARE(App()->seamCalls, QStringList{"ThemeExport1"});
    }

    void dropTakesFilesAndFolders() {
        QTemporaryDir drop;
        QDir().mkpath(drop.path() + "/folder");
        QFile file(drop.path() + "/theme.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(drop.path() + "/folder"),
                      QUrl::fromLocalFile(drop.path() + "/theme.txt"), QUrl("https://example.org/x.txt"),
                      QUrl::fromLocalFile(drop.path() + "/missing.txt")});
        const QStringList paths = droppedLocalPaths(&data);
        QCOMPARE(paths, (QStringList{drop.path() + "/folder", drop.path() + "/theme.txt"}));
        QVERIFY(App()->MainDrop(paths));
        QCOMPARE(App()->seamCalls, QStringList{"ThemeImport9:" + paths.join(',')});
    }

    void dropOfTextIsIgnored() {
        QMimeData data;
        data.setText("just some text");
        QVERIFY(droppedLocalPaths(&data).isEmpty());
        QVERIFY(droppedLocalPaths(nullptr).isEmpty());
        QVERIFY(!App()->MainDrop(droppedLocalPaths(&data)));
        QVERIFY(App()->seamCalls.isEmpty());
    }

    void closeCheck() {
        Tavix* app = App();
        // Nothing created this run: the window closes.
        QVERIFY(!app->MainCancelClose());
        QVERIFY(app->fEnd);
        QVERIFY(app->seamCalls.isEmpty());
        // A created theme but no offer shown (no questions, row gone, read error): closes.
        app->fNew = true;
        QVERIFY(!app->MainCancelClose());
        QCOMPARE(app->seamCalls, QStringList{"ThemeExport9"});
        // The offer waits on the sheet: the close is refused.
        app->sheetShow(
            "You have created a new theme 'X' with 3 questions before. Do you want to make a backup of it?",
            Tavix::SheetKind::BackupAtQuit);
        QVERIFY(app->MainCancelClose());
        // A notice on the sheet is no offer.
        app->sheetShow("Some notice", Tavix::SheetKind::Notice);
        QVERIFY(!app->MainCancelClose());
    }

    void closingTheMainWindowQuits() {
        Tavix* app = App();
        app->wMain = true;
        QVERIFY(app->MainWindowClosing());
        QVERIFY(!app->wMain);
        QVERIFY(app->quitGranted);
        QCOMPARE(app->seamCalls, (QStringList{"PrefsWrite", "LogStart", "LogWait:6000"}));
    }

    void closingRefusedWhileTheOfferWaits() {
        Tavix* app = App();
        app->wMain = true;
        app->fNew = true;
        app->sheetShow("backup?", Tavix::SheetKind::BackupAtQuit);
        QVERIFY(!app->MainWindowClosing());
        QVERIFY(app->wMain);
        QVERIFY(!app->quitGranted);
        QVERIFY(!app->seamCalls.contains("PrefsWrite"));
    }
};

TAVIX_TEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
