// The about and hints windows: the version line, the counts, the hints text, placement, and
// every way they close.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "menus/pictures.h"
#include "menus/windowabout.h"
#include "menus/windowhints.h"
#include "testsupport.h"

namespace {
// Qt Test cases for the about and hints windows, run against a fresh temporary SQLite fixture for
// each test. init installs test seams, which record shown messages, exit codes and the screen size
// used for placement, and resets the counters and saved hints position; cleanup closes both
// windows and flushes deferred deletes so the next test starts with neither open. Tests reach the
// windows only through open(), which calls the app's show method and returns the widget, and
// through flag(), which reads the app's open flag. Data-driven cases pair each test with a _data
// method that builds its rows.
QtMessageHandler previousHandler = nullptr;
}

// Uses a single QTemporaryDir for the whole run, and each test gets its own database file inside
// it.
class TestInfoWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced in every init, so recorded messages, exit codes and screen values never carry over
    // from one test to the next.
    TestSeams seams;
    // Numbers the fixture files info-1.sqlite, info-2.sqlite and so on, so no test sees themes
    // added by an earlier one.
    int dbCounter = 0;

    // The questions value is bound as text, which is how the "5.7" row reaches the count. A failed
    // QVERIFY returns only from this helper, so the calling test runs on but is still marked
    // failed.
    void addTheme(const QString& tid, const QString& questions) {
        QVERIFY(
            App()
                ->db.exec("INSERT INTO Themes VALUES (?, 'T', '1.1.2023', ?, '0', '0', '')", {tid, questions})
                .ok);
    }

    // The window of the kind named: "about" or "hints", opened afresh.
    QWidget* open(const QString& kind) {
        if (kind == "about") {
            App()->showWindowAbout();
            return App()->aboutWindow();
        }
        App()->showWindowHints();
        return App()->hintsWindow();
    }
    // True while the window of that kind is open. The tests check it to see whether a close path
    // cleared it.
    bool flag(const QString& kind) { return kind == "about" ? App()->wAbout : App()->wHints; }

private slots:
    void initTestCase() {
        // Passes every message except warnings containing that text on to the handler that was
        // there before.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                if (!text.contains(QLatin1String("does not support raise()")))
                    previousHandler(type, context, text);
            });
    }

    void init() {
        seams = installTestSeams(dir.path());
        Tavix* app = App();
        // The database is opened before the header values are set below, so those values are the
        // ones the about window shows.
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/info-%1.sqlite").arg(++dbCounter)));
        // These values surface in the about text as its second and third lines: "1" and
        // "2.7.2023".
        app->hvisits = 1;
        app->hcre = "2.7.2023";
        app->hthemes = 0;
        app->pDebug = false;
        // A saved top and left of zero make the hints window centre itself, as the first
        // hintsPlacement row shows.
        app->wht = app->whl = 0;
    }

    void cleanup() {
        App()->closeWindowAbout();
        App()->closeWindowHints();
        // Windows closed with deleteLater would otherwise survive into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void versionLine_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<QString>("longvers");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("line");
        // A stage of 2 or a longvers ending in a letter each add " (Beta)", but it appears only
        // once when both hold. DEBUG always comes after it.
        QTest::newRow("final") << 3 << "Version 2023 Release 1" << false << "2023.1.0";
        QTest::newRow("letter at the end") << 3 << "Version 2023 Release 1b" << false << "2023.1.0 (Beta)";
        QTest::newRow("stage 2") << 2 << "Version 2023 Release 1" << false << "2023.1.0 (Beta)";
        QTest::newRow("both, once") << 2 << "Version 2023 Release 1)" << false << "2023.1.0 (Beta)";
        QTest::newRow("debug last") << 2 << "Version 2023 Release 1" << true << "2023.1.0 (Beta) DEBUG";
        QTest::newRow("debug") << 3 << "Version 2023 Release 1" << true << "2023.1.0 DEBUG";
    }

    void versionLine() {
        QFETCH(int, stage);
        QFETCH(QString, longvers);
        QFETCH(bool, debug);
        QFETCH(QString, line);
        QCOMPARE(aboutVersionLine("2023.1.0", stage, longvers, debug), line);
    }

    void aboutCountsTheTables_data() {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QString>("counts"); // themes, questions
        QTest::newRow("empty") << QStringList{} << "0\n0";
        // Three rows give 3 themes, and the questions sum to 12 + 0 + 5 = 17.
        QTest::newRow("three themes") << QStringList{"12", "0", "5"} << "3\n17";
        // The fractional part is dropped before summing: 5.7 counts as 5, plus 2 gives 7.
        QTest::newRow("a fraction is cut") << QStringList{"5.7", "2"} << "2\n7";
    }

    void aboutCountsTheTables() {
        QFETCH(QStringList, questions);
        QFETCH(QString, counts);
        App()->hthemes = 9; // the header's count is not used
        int n = 10;
        for (const QString& q : questions)
            addTheme("AB" + QString::number(++n) + "C", q);
        auto* w = qobject_cast<WindowAbout*>(open("about"));
        QVERIFY(w && w->isVisible());
        QVERIFY(App()->wAbout);
        QCOMPARE(w->windowTitle(), QStringLiteral("About Tavix"));
        QCOMPARE(w->LabelInfo->text(),
                 QStringLiteral("Tavix version:\nTavix visits:\nDB created:\nThemes:\nQuestions:"));
        QCOMPARE(w->FieldVersion->toPlainText(), "2023.1.0\n1\n2.7.2023\n" + counts);
        QCOMPARE(seams.messages->shown, QStringList{});
        // Placed centred, 45 taken off the height; the size is fixed.
        QCOMPARE(w->geometry(), QRect(510, 192, 420, 470));
    }

    void aboutWithAFailingQueryStillOpens() {
        // With the connection closed, the themes query fails. The window still opens, shows zero
        // counts and reports the failure as a message, not an exit.
        App()->db.close();
        auto* w = qobject_cast<WindowAbout*>(open("about"));
        QVERIFY(w);
        QCOMPARE(seams.messages->shown, QStringList{"DB no themes found for About window."});
        QVERIFY(w->FieldVersion->toPlainText().endsWith("\n0\n0"));
        QVERIFY(seams.exiter->codes.isEmpty());
    }

    void aboutAgainOnlyBringsItToTheFront() {
        addTheme("AB11C", "4");
        QWidget* first = open("about");
        addTheme("AB12C", "4");
        // A second show returns the same widget instead of building a new one.
        QCOMPARE(open("about"), first);
        // The text is not refreshed: it still reads 1 theme with 4 questions even though a second
        // theme of 4 was added after the first opening.
        QVERIFY(qobject_cast<WindowAbout*>(first)->FieldVersion->toPlainText().endsWith("\n1\n4"));
    }

    void aboutClosesWhenAnotherWindowComesToTheFront() {
        QWidget* w = open("about");
        QApplication::setActiveWindow(w);
        // Activation is asynchronous, so the test waits for it. Otherwise the switch below might
        // happen before the about window was ever active.
        QTRY_VERIFY(w->isActiveWindow());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        // Losing activation closes the window and clears the flag, and aboutWindow() then returns
        // null.
        QTRY_VERIFY(!App()->wAbout);
        QVERIFY(!App()->aboutWindow());
    }

    void pressesClose_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("target");
        QTest::newRow("about, the info field") << "about"
                                               << "FieldVersion";
        QTest::newRow("about, the logo") << "about"
                                         << "Canvas2";
        QTest::newRow("hints, the text") << "hints"
                                         << "LabelHints";
        QTest::newRow("hints, Close") << "hints"
                                      << "PushClose";
    }

    void pressesClose() {
        QFETCH(QString, kind);
        QFETCH(QString, target);
        QWidget* w = open(kind);
        auto* child = w->findChild<QWidget*>(target);
        QVERIFY(child);
        // Where the child lies; a press there reaches the window unless the child is a button.
        const QPoint at = child->mapTo(w, child->rect().center());
        // childAt returns the innermost widget at that point, such as a text field's viewport. The
        // click is sent there, or to the window itself when nothing lies under the point.
        QWidget* hit = w->childAt(at) ? w->childAt(at) : w;
        // The point is converted from window coordinates into the hit widget's own coordinates.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(w, at));
        // Closing may finish after the click returns, so the flag is polled.
        QTRY_VERIFY(!flag(kind));
    }

    void keys_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        for (const QString kind : {"about", "hints"}) {
            auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(kind + ": " + name)) << kind;
            };
            row("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
            row("Ctrl+Period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
            row("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
            row("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
            // The keypad modifier makes this a keypad Enter rather than a main-keyboard Return.
            row("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
            // Period closes the window only together with Ctrl. On its own, like a plain letter,
            // it leaves the flag set.
            row("period alone") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
            row("a letter") << int(Qt::Key_Q) << int(Qt::NoModifier) << false;
        }
    }

    void keys() {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        QWidget* w = open(kind);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(flag(kind), !closes);
    }

    void closingFromOutsideClearsTheFlags() {
        open("about");
        open("hints");
        App()->closeWindowAbout();
        App()->closeWindowHints();
        QVERIFY(!App()->wAbout && !App()->wHints);
        QVERIFY(!App()->aboutWindow() && !App()->hintsWindow());
    }

    // The hints window opens at its saved place, or centred, wholly within the screen's available
    // area (below 45 and any panel above, above any panel below). Where the area is lower than
    // the window, the window is cut to it and its text scrolls, Close included.
    void hintsPlacement_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("area"); // empty: the whole screen
        QTest::addColumn<qint64>("savedTop");
        QTest::addColumn<qint64>("savedLeft");
        QTest::addColumn<QPoint>("topLeft"); // (top, left)
        QTest::addColumn<int>("height");
        const QSize wide(1440, 900), laptop(1366, 768);
        // Centred on 1440x900: top (900 - 690) / 2 = 105, and a left of 400 means a width of 1440
        // - 2*400 = 640.
        QTest::newRow("first opening centres")
            << wide << QRect() << qint64(0) << qint64(0) << QPoint(105, 400) << 690;
        // A saved top above 45 is pushed down to 45, while the saved left of 100 is kept.
        QTest::newRow("saved top 10")
            << wide << QRect() << qint64(10) << qint64(100) << QPoint(45, 100) << 690;
        // A negative left is clamped to the screen edge at 0.
        QTest::newRow("saved left -30")
            << wide << QRect() << qint64(200) << qint64(-30) << QPoint(200, 0) << 690;
        // 98 + 690 = 788 passes the bottom at 768, so the window is moved up to 768 - 690 = 78.
        QTest::newRow("1366x768, saved top 98")
            << laptop << QRect() << qint64(98) << qint64(363) << QPoint(78, 363) << 690;
        // The top is raised to 78 as before, which is still below 45 and the panel's 32. A left of
        // 2000 is pulled back to 1366 - 640 = 726.
        QTest::newRow("1366x768, a panel of 32 above")
            << laptop << QRect(0, 32, 1366, 736) << qint64(98) << qint64(2000) << QPoint(78, 726) << 690;
        // The area ends at 720, and 720 - 45 = 675 is less than 690, so the window is cut to 675
        // at top 45 and its text scrolls.
        QTest::newRow("1366x768, a panel of 48 below")
            << laptop << QRect(0, 0, 1366, 720) << qint64(98) << qint64(363) << QPoint(45, 363) << 675;
        // 600 - 45 = 555 is less than 690, so the window is placed at top 45 and cut to 555.
        QTest::newRow("1024x600") << QSize(1024, 600) << QRect() << qint64(300) << qint64(100)
                                  << QPoint(45, 100) << 555;
    }

    void hintsPlacement() {
        QFETCH(QSize, screen);
        QFETCH(QRect, area);
        QFETCH(qint64, savedTop);
        QFETCH(qint64, savedLeft);
        QFETCH(QPoint, topLeft);
        QFETCH(int, height);
        Tavix* app = App();
        seams.screen->value = screen;
        seams.screen->area = area;
        // An empty area in the data means the seam reports none, so the whole screen is the bounds
        // for the check below.
        if (area.isEmpty())
            area = QRect(QPoint(0, 0), screen);
        app->wht = savedTop;
        app->whl = savedLeft;
        auto* w = qobject_cast<WindowHints*>(open("hints"));
        const QRect g = w->geometry();
        QCOMPARE(QPoint(g.top(), g.left()), topLeft);
        QCOMPARE(g.height(), height);
        QVERIFY(area.contains(g));
        // Opening stores the geometry it settled on back into the app's saved values, not the
        // values it was given.
        QCOMPARE(QList<qint64>({app->wht, app->whl, app->whh, app->whw}),
                 QList<qint64>({g.top(), g.left(), g.height(), g.width()}));
        QVERIFY(app->wHints);
        auto* scroll = w->findChild<QScrollArea*>();
        // A scroll area is added only when the window had to be cut below its full 690.
        QCOMPARE(scroll != nullptr, height < 690);
        if (scroll) {
            // Scrolling so that Close is visible must leave it wholly inside the viewport. This
            // proves the cut window can still reach it.
            scroll->ensureWidgetVisible(w->PushClose, 0, 0);
            QVERIFY(scroll->viewport()->rect().contains(
                QRect(w->PushClose->mapTo(scroll->viewport(), QPoint(0, 0)), w->PushClose->size())));
        }
    }

    void hintsMoveIsStoredAndReused() {
        Tavix* app = App();
        QWidget* w = open("hints");
        w->setGeometry(QRect(QPoint(70, 120), w->size()));
        // The move event arrives after setGeometry returns, so the test waits for the stored top,
        // which is the y of 120.
        QTRY_COMPARE(app->wht, qint64(120));
        QCOMPARE(app->whl, qint64(70));
        w->close();
        QVERIFY(!app->wHints);
        w = open("hints");
        // The stored left and top are reused on the next opening instead of centring again.
        QCOMPARE(w->geometry().topLeft(), QPoint(70, 120));
    }

    void hintsText() {
        auto* w = qobject_cast<WindowHints*>(open("hints"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Tavix Hints"));
        const QStringList lines = w->LabelHints->text().split('\n');
        // The first line is followed by four blank lines, so the body text starts at index 5.
        QCOMPARE(lines.size(), 29);
        QCOMPARE(lines[0], QStringLiteral("Hi there!"));
        QCOMPARE(lines.mid(1, 4), (QStringList{"", "", "", ""}));
        QCOMPARE(lines[5],
                 QStringLiteral(
                     "Tavix allows a quizing with Questions & Answers to aid leraning any subject (theme)."));
        QCOMPARE(lines[16],
                 QStringLiteral("\u2022 Themes can be exported and imported by a menu 'Export' and "
                                "'Import', or by drag & drop!"));
        QCOMPARE(lines[19], QStringLiteral("   - Save just as text file"));
        QCOMPARE(lines[28],
                 QStringLiteral("Enjoy working with Tavix\u00A9 and I wish you good time while learning!"));
        int bullets = 0;
        for (const QString& line : lines)
            bullets += line.startsWith(QStringLiteral("\u2022 ")) ? 1 : 0;
        // Eleven lines start with a bullet and a space. Indented dash lines such as index 19 are
        // not counted.
        QCOMPARE(bullets, 11);
        // Close is the default button, which lets Return work as a close in the keys test.
        QVERIFY(w->PushClose->isDefault());
    }

    void picturesShipWithTheProgram() {
        // The images are built into the program, and only their sizes are checked.
        QCOMPARE(TavixLogo48().size(), QSize(48, 48));
        QCOMPARE(jvq_logolongsmall15058().size(), QSize(150, 58));
    }
};

TAVIX_TEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
