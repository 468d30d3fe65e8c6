// The preferences window: the score-band rules, the colour ovals, filling, placement, keys,
// and what Save, Cancel and Reset leave on the application object and in the preferences file.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QTabWidget>

#include "testsupport.h"
#include "ui/main/windowmain.h"
#include "ui/prefs/prefsrules.h"
#include "ui/prefs/scorebands.h"
#include "ui/prefs/windowprefs.h"

using Bands = QList<int>;
Q_DECLARE_METATYPE(Bands)

namespace {

// Holds the handler that was installed before the filter below. It is a namespace-scope variable
// because qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture
// anything.
QtMessageHandler previousHandler = nullptr;

// Answers the colour picker from a queue (an invalid colour = Cancel) and records the starts.
class QueuedPicker : public platform::ColorPicker {
public:
    // Consumed front first, one entry per pick. An empty queue yields an invalid colour, which
    // pick turns into nullopt, the same as Cancel.
    QList<QColor> answers;
    // Every prompt passed to pick, in call order; ovalColours checks the last one.
    QStringList prompts;
    std::optional<QColor> pick(const QString& prompt, const QColor&) override {
        prompts << prompt;
        const QColor c = answers.isEmpty() ? QColor() : answers.takeFirst();
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    }
};

// Counts beep calls, so tests can tell a refused colour or a Reset (one beep each) from silent
// actions.
class CountingBeeper : public platform::Beeper {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

// Copies the six model values into a Bands list so they can be compared with a data row's end
// column.
Bands modelValues(const ScoreBandModel& m) {
    return Bands(m.values.begin(), m.values.end());
}

// Slider[0] is band 1, so the result lines up with the Bands data rows.
Bands sliderValues(const WindowPrefs* w) {
    Bands v;
    for (QSlider* s : w->Slider)
        v << s->value();
    return v;
}

// Label texts in slider order, in the "(n)" form the tests expect.
QStringList slideLabels(const WindowPrefs* w) {
    QStringList labels;
    for (QLabel* l : w->LabelSlide)
        labels << l->text();
    return labels;
}

// The default band colours in band order 1 to 6, as init installs them through setBands.
const QColor green(0x40, 0xFF, 0x40), blue(0x00, 0x00, 0xFF), lightblue(0x66, 0xCC, 0xFF),
    magenta(0xFF, 0x00, 0xFF), orange(0xFF, 0x80, 0x00), red(0xFF, 0x00, 0x00);

} // namespace

// Each test starts from the state init builds: a fresh seam set, a queued picker and counting
// beeper, its own database, no preferences file, default bands, tab 0 and upgrade on. cleanup
// closes whatever window is left and flushes deferred deletes, so no window outlives its test.
class TestPrefsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Rebuilt by init for every test; it exposes the screen size the window is placed on and the
    // record of messages shown.
    TestSeams seams;
    // Not owned: init moves the picker and the beeper into the application object and keeps these
    // raw pointers to queue answers and read counts.
    QueuedPicker* picker = nullptr;
    CountingBeeper* beeper = nullptr;
    // Gives each test its own database file: prefs-1.sqlite, prefs-2.sqlite and so on.
    int dbCounter = 0;

    // Null when no preferences window is open; cleanup relies on that check.
    WindowPrefs* window() { return App()->prefsWindow(); }

    // Writes indices 1 to 6 of pValue and pColor, with values[0] going to band 1; index 0 is left
    // as it is. Both lists need at least six entries.
    void setBands(const Bands& values, const QList<QColor>& colors) {
        for (int k = 1; k <= 6; ++k) {
            App()->pValue[k] = values[k - 1];
            App()->pColor[k] = colors[k - 1];
        }
    }

    QByteArray prefsFile() {
        QFile f(App()->prefsfile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    // Runs a small script on the window: open, tick, untick, reset, scores, save, cancel.
    void run(const QStringList& steps) {
        // Steps act in order on whatever window is open at that moment. "open" calls PrefsPrep,
        // which refills an already open window rather than building a second one.
        for (const QString& step : steps) {
            if (step == "open")
                App()->PrefsPrep();
            else if (step == "tick")
                window()->CheckUpgrade->setChecked(true);
            else if (step == "untick")
                window()->CheckUpgrade->setChecked(false);
            else if (step == "reset")
                window()->PushReset->click();
            else if (step == "scores")
                window()->TabPanel1->setCurrentIndex(1);
            else if (step == "save")
                window()->PushSave->click();
            else if (step == "cancel")
                window()->PushCancel->click();
            else
                QFAIL(qPrintable("unknown step " + step));
        }
    }

private slots:
    // Installed once for the whole run, not per test.
    void initTestCase() {
        // The offscreen platform cannot raise windows and says so each time.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                // Every message except the raise() warning is passed on unchanged.
                if (!text.contains(QLatin1String("does not support raise()")))
                    previousHandler(type, context, text);
            });
    }

    void init() {
        Tavix* app = App();
        // Drops any window an earlier test left behind, so PrefsPrep builds a fresh one.
        delete app->windowPrefs.data();
        // A fresh seam set per test, so the shown-message record starts empty; ovalColours expects
        // an empty list when nothing was refused.
        seams = installTestSeams(dir.path());
        auto p = std::make_unique<QueuedPicker>();
        auto b = std::make_unique<CountingBeeper>();
        // The raw pointers must be taken before the moves below, because the unique_ptrs are empty
        // afterwards.
        picker = p.get();
        beeper = b.get();
        app->colorPicker = std::move(p);
        app->beeper = std::move(b);
        app->prefsfile = dir.path() + "/config/Tavix Prefs";
        QFile::remove(app->prefsfile);
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/prefs-%1.sqlite").arg(++dbCounter)));
        // Baseline kept settings: the general tab, upgrade on, no pending upgrade flag, and no
        // window open. A saved top and left of 0 make placement centre the window.
        app->hthemes = 0;
        app->pPrefTab = 0;
        app->pUpgrade = true;
        app->fUpgrade = false;
        app->wPrefs = false;
        app->wpt = app->wpl = 0;
        setBands({100, 90, 80, 70, 60, 50}, {green, blue, lightblue, magenta, orange, red});
    }

    void cleanup() {
        if (WindowPrefs* w = window())
            w->close();
        // Processes pending deleteLater calls so that a window closed here is really destroyed
        // before the next init runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Score-band thresholds ----------------------------------------------------------

    void sliderCascades_data() {
        QTest::addColumn<Bands>("start");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("value");
        QTest::addColumn<Bands>("end");
        const Bands defaults{100, 90, 80, 70, 60, 50};
        // Row 1 drops to 30, which pushes row 2 to 25 and each lower row to 5 under the one above:
        // 20, 15, 10, 5.
        QTest::newRow("Best 30") << defaults << 1 << 30 << Bands{30, 25, 20, 15, 10, 5};
        QTest::newRow("Best 10: rows 1 and 2 meet at 25")
            << defaults << 1 << 10 << Bands{25, 25, 20, 15, 10, 5};
        // Row 2 would go to 22 but stops at its floor of 25, above row 1's 27. This is allowed
        // because only rows 3 to 6 are tied to the row above.
        QTest::newRow("Best 27: a push turned back by row 2's limit")
            << defaults << 1 << 27 << Bands{27, 25, 20, 15, 10, 5};
        QTest::newRow("Best 90") << defaults << 1 << 90 << Bands{90, 85, 80, 70, 60, 50};
        QTest::newRow("Best 100 unchanged") << defaults << 1 << 100 << defaults;
        // Row 2 rises to 100, level with row 1, and row 1 is not pushed.
        QTest::newRow("Good 100: band 1 stays") << defaults << 2 << 100 << Bands{100, 100, 80, 70, 60, 50};
        QTest::newRow("Good 0") << defaults << 2 << 0 << Bands{100, 25, 20, 15, 10, 5};
        QTest::newRow("Average 95") << defaults << 3 << 95 << Bands{100, 95, 90, 70, 60, 50};
        QTest::newRow("Average 85: exactly 5 apart") << defaults << 3 << 85 << Bands{100, 90, 85, 70, 60, 50};
        // Row 3 stops at its floor of 15, and rows 4 to 6 are pushed to 10, 5 and 0.
        QTest::newRow("Average 0") << defaults << 3 << 0 << Bands{100, 90, 15, 10, 5, 0};
        QTest::newRow("Poor 0") << defaults << 4 << 0 << Bands{100, 90, 80, 10, 5, 0};
        QTest::newRow("Poor 100") << defaults << 4 << 100 << Bands{100, 95, 90, 85, 60, 50};
        QTest::newRow("Embarrasing 100") << defaults << 5 << 100 << Bands{100, 95, 90, 85, 80, 50};
        // Row 6 is held at 75. Rows 5 up to 2 are pushed to 80, 85, 90 and 95, and row 1 keeps its
        // 100.
        QTest::newRow("Horrible 100: held at 75, pushes up to row 2")
            << defaults << 6 << 100 << Bands{100, 95, 90, 85, 80, 75};
        QTest::newRow("Horrible 0") << defaults << 6 << 0 << Bands{100, 90, 80, 70, 60, 0};
        QTest::newRow("Good above Best")
            << Bands{90, 85, 80, 70, 60, 50} << 2 << 98 << Bands{90, 98, 80, 70, 60, 50};
        // The upward push climbs from 75 to 95 and stops at row 2, leaving row 1 at 30, below row
        // 2.
        QTest::newRow("Horrible 75 from crowded")
            << Bands{30, 25, 20, 15, 10, 5} << 6 << 75 << Bands{30, 95, 90, 85, 80, 75};
        QTest::newRow("Horrible 0 from the top")
            << Bands{100, 95, 90, 85, 80, 75} << 6 << 0 << Bands{100, 95, 90, 85, 80, 0};
    }

    void sliderCascades() {
        QFETCH(Bands, start);
        QFETCH(int, row);
        QFETCH(int, value);
        QFETCH(Bands, end);
        ScoreBandModel model;
        // Filling values directly bypasses setValue, so only the single call under test marks rows
        // as changed.
        std::copy(start.begin(), start.end(), model.values.begin());
        model.setValue(row, value);
        QCOMPARE(modelValues(model), end);
        // Every changed row shows its final value; untouched rows keep their text.
        for (int k = 0; k < 6; ++k) {
            // For example, "Best 30" changes every row, so the labels read (30) down to (5). "Best
            // 100 unchanged" leaves all six at "(-)".
            const QString expected =
                end[k] != start[k] ? "(" + QString::number(end[k]) + ")" : QStringLiteral("(-)");
            QCOMPARE(model.labels[k], expected);
        }
    }

    void bandRulesHoldOnAnyWalk() {
        // From the defaults, any sequence of moves keeps every row in its limits and rows 3 to 6
        // at least 5 under the row above; from any values at all, the pushes end.
        QRandomGenerator rng(17);
        ScoreBandModel model;
        model.values = {100, 90, 80, 70, 60, 50};
        for (int i = 0; i < 3000; ++i) {
            // Picks a row from 1 to 6 and a value from 0 to 100; bounded's upper bound is
            // exclusive.
            model.setValue(1 + int(rng.bounded(6)), int(rng.bounded(101)));
            for (int k = 0; k < 6; ++k) {
                // bandLimits is indexed from 0, so bandLimits[k] holds row k+1's range.
                QVERIFY(model.values[k] >= bandLimits[k].lowest && model.values[k] <= bandLimits[k].highest);
                if (k >= 2)
                    QVERIFY2(model.values[k] <= model.values[k - 1] - 5, qPrintable(QString::number(i)));
            }
        }
        // The random starting values may already break the rules, so nothing is asserted here. The
        // loop passes only if each setValue call returns.
        for (int i = 0; i < 3000; ++i) {
            ScoreBandModel wild;
            for (int& v : wild.values)
                v = int(rng.bounded(101));
            wild.setValue(1 + int(rng.bounded(6)), int(rng.bounded(101)));
        }
    }

    void windowSlidersFollowTheRules() {
        App()->PrefsPrep();
        WindowPrefs* w = window();
        QVERIFY(w);
        // A slider move runs the same cascade as the model's "Best 30" row, on both the sliders
        // and their labels.
        w->Slider[0]->setValue(30);
        QCOMPARE(sliderValues(w), (Bands{30, 25, 20, 15, 10, 5}));
        QCOMPARE(slideLabels(w), (QStringList{"(30)", "(25)", "(20)", "(15)", "(10)", "(5)"}));
        // The kept bands do not move until Save.
        QCOMPARE(App()->pValue.mid(1, 6), (QList<qint64>{100, 90, 80, 70, 60, 50}));
    }

    // ---- Colours ----------------------------------------------------------------------------

    void ovalColours_data() {
        // Each earlier colour is picked on band 2's oval before the tested click. The rows show
        // that a choice is refused when it equals another band's current oval colour exactly. The
        // band's own colour is accepted.
        QTest::addColumn<QList<QColor>>("earlier"); // accepted choices for bands 2 first
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("chosen");
        QTest::addColumn<bool>("accepted");
        const QList<QColor> none;
        QTest::newRow("own colour") << none << 3 << lightblue << true;
        QTest::newRow("band 1 takes band 6's") << none << 1 << red << false;
        QTest::newRow("band 2 takes band 1's") << none << 2 << green << false;
        QTest::newRow("band 3 takes band 4's") << none << 3 << magenta << false;
        QTest::newRow("band 4 takes band 5's") << none << 4 << orange << false;
        QTest::newRow("band 5 takes band 2's") << none << 5 << blue << false;
        QTest::newRow("band 6 takes band 3's") << none << 6 << lightblue << false;
        // After the earlier pick, 0x123456 sits on band 2's oval, so band 4 may not take it.
        QTest::newRow("chosen for band 2 earlier, refused for band 4")
            << QList<QColor>{QColor(0x12, 0x34, 0x56)} << 4 << QColor(0x12, 0x34, 0x56) << false;
        // Blue is still band 2's kept colour but no longer on any oval, so the check goes by the
        // ovals, not by pColor.
        QTest::newRow("band 2's kept colour after band 2 changed")
            << QList<QColor>{QColor(0x12, 0x34, 0x56)} << 4 << blue << true;
        // Differs from green by one in the blue component and is accepted, so only exact matches
        // are refused.
        QTest::newRow("one step from green") << none << 3 << QColor(0x40, 0xFF, 0x41) << true;
        // An invalid colour makes the picker return nullopt: the oval stays the same, with no beep
        // and no message.
        QTest::newRow("cancelled") << none << 3 << QColor() << false;
    }

    void ovalColours() {
        QFETCH(QList<QColor>, earlier);
        QFETCH(int, row);
        QFETCH(QColor, chosen);
        QFETCH(bool, accepted);
        App()->PrefsPrep();
        WindowPrefs* w = window();
        for (const QColor& c : earlier) {
            picker->answers << c;
            // Oval[1] is band 2's oval.
            QTest::mouseClick(w->Oval[1], Qt::LeftButton);
        }
        // Taken after the earlier picks, so it already reflects them.
        const QColor before = w->Oval[row - 1]->color();
        picker->answers << chosen;
        QTest::mouseClick(w->Oval[row - 1], Qt::LeftButton);
        QCOMPARE(picker->prompts.last(), QStringLiteral("Choose a new color..."));
        QCOMPARE(w->Oval[row - 1]->color(), accepted ? chosen : before);
        // A cancelled pick counts as neither accepted nor refused, so it must not beep or show a
        // message.
        const bool refused = chosen.isValid() && !accepted;
        QCOMPARE(beeper->beeps, refused ? 1 : 0);
        QCOMPARE(seams.messages->shown,
                 refused ? QStringList{"This color is already choosen for another score..."} : QStringList{});
        // The kept colours change only on Save.
        QCOMPARE(App()->pColor[row], (QList<QColor>{green, blue, lightblue, magenta, orange, red})[row - 1]);
    }

    // ---- Filling, placement, keys ---------------------------------------------------------

    void fillShowsTheKeptSettings_data() {
        // Any pPrefTab other than 0 or 1 opens the general tab, as the rows with 7 and -1 show.
        QTest::addColumn<qint64>("prefTab");
        QTest::addColumn<int>("shownTab");
        QTest::newRow("general") << qint64(0) << 0;
        QTest::newRow("scores") << qint64(1) << 1;
        QTest::newRow("hand-edited 7 opens general") << qint64(7) << 0;
        QTest::newRow("hand-edited -1 opens general") << qint64(-1) << 0;
    }

    void fillShowsTheKeptSettings() {
        QFETCH(qint64, prefTab);
        QFETCH(int, shownTab);
        Tavix* app = App();
        app->pPrefTab = prefTab;
        app->pUpgrade = false;
        // Non-default bands, colours and upgrade setting prove the window is filled from the
        // application object, not from defaults.
        setBands({95, 90, 40, 35, 30, 0}, {red, orange, magenta, lightblue, blue, green});
        app->PrefsPrep();
        WindowPrefs* w = window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->TabPanel1->currentIndex(), shownTab);
        QVERIFY(!w->CheckUpgrade->isChecked());
        QCOMPARE(sliderValues(w), (Bands{95, 90, 40, 35, 30, 0}));
        QCOMPARE(slideLabels(w), (QStringList{"(95)", "(90)", "(40)", "(35)", "(30)", "(0)"}));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(w->Oval[k]->color(), (QList<QColor>{red, orange, magenta, lightblue, blue, green})[k]);
        // Showing the window sets the open flag.
        QVERIFY(app->wPrefs);
    }

    void cancelledEditsAreNotShownAgain() {
        Tavix* app = App();
        app->pPrefTab = 1;
        app->fUpgrade = true; // left over from an earlier visit
        app->PrefsPrep();
        // PrefsPrep clears the flag left over from the earlier visit.
        QVERIFY(!app->fUpgrade);
        // Every control is changed before Cancel, so reopening shows whether any of the edits
        // leaked into the kept settings.
        picker->answers << QColor(1, 2, 3);
        QTest::mouseClick(window()->Oval[0], Qt::LeftButton);
        window()->Slider[2]->setValue(50);
        window()->TabPanel1->setCurrentIndex(0);
        window()->CheckUpgrade->setChecked(false);
        run({"cancel"});
        // Waits, because the flag may clear only once the event loop has run.
        QTRY_VERIFY(!app->wPrefs);
        run({"open"});
        WindowPrefs* w = window();
        QCOMPARE(w->TabPanel1->currentIndex(), 1);
        // The kept pUpgrade is still true from init, so the untick made before Cancel is gone.
        QVERIFY(w->CheckUpgrade->isChecked());
        QCOMPARE(sliderValues(w), (Bands{100, 90, 80, 70, 60, 50}));
        QCOMPARE(w->Oval[0]->color(), green);
        QVERIFY(!app->fUpgrade);
    }

    void openWindowIsFilledAgainInPlace() {
        Tavix* app = App();
        app->PrefsPrep();
        WindowPrefs* w = window();
        w->move(300, 200);
        const QRect before = w->geometry();
        // An unsaved slider move that the second PrefsPrep must throw away.
        w->Slider[0]->setValue(40);
        app->PrefsPrep();
        // The same window object is reused and keeps its position, while its controls are refilled
        // from the kept bands.
        QCOMPARE(window(), w);
        QCOMPARE(w->geometry(), before);
        QCOMPARE(sliderValues(w), (Bands{100, 90, 80, 70, 60, 50}));
    }

    void placement_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qint64>("savedTop");
        QTest::addColumn<qint64>("savedLeft");
        QTest::addColumn<QPoint>("topLeft"); // (top, left)
        // Width 480 on a 1440 screen centres at left (1440-480)/2 = 480. Height 400 on a 900
        // screen centres at top (900-400)/2 = 250.
        QTest::newRow("centred") << QSize(1440, 900) << qint64(0) << qint64(0) << QPoint(250, 480);
        // (901-400)/2 = 250.5, which is cut down to 250.
        QTest::newRow("half cut") << QSize(1440, 901) << qint64(0) << qint64(0) << QPoint(250, 480);
        // The lowest screen the window fits without scrolling: 45 above it, nothing below.
        QTest::newRow("low screen") << QSize(1440, 445) << qint64(0) << qint64(0) << QPoint(45, 480);
        // A saved top of 30 is raised to the 45 minimum, while the saved left of 300 is kept.
        QTest::newRow("saved top 30") << QSize(1440, 900) << qint64(30) << qint64(300) << QPoint(45, 300);
        // A negative left is raised to 0, and the saved top of 200 is kept.
        QTest::newRow("saved left -100") << QSize(1440, 900) << qint64(200) << qint64(-100) << QPoint(200, 0);
        // A saved top of -5 is treated like 0: the window is centred, left included, and the saved
        // left of 300 is ignored.
        QTest::newRow("saved top -5 centres")
            << QSize(1440, 900) << qint64(-5) << qint64(300) << QPoint(250, 480);
    }

    void placement() {
        QFETCH(QSize, screen);
        QFETCH(qint64, savedTop);
        QFETCH(qint64, savedLeft);
        QFETCH(QPoint, topLeft);
        Tavix* app = App();
        seams.screen->value = screen;
        app->wpt = savedTop;
        app->wpl = savedLeft;
        app->PrefsPrep();
        const QRect g = window()->geometry();
        // topLeft holds (top, left), so the comparison swaps the geometry's order.
        QCOMPARE(QPoint(g.top(), g.left()), topLeft);
        // After placement the application records the position actually used, not the saved input:
        // a saved top of 30 is stored as 45.
        QCOMPARE(QList<qint64>({app->wpt, app->wpl, app->wph, app->wpw}),
                 QList<qint64>({topLeft.x(), topLeft.y(), 400, 480}));
    }

    void movesAreStoredWithoutLimits() {
        Tavix* app = App();
        app->PrefsPrep();
        // Top 20 lies below the 45 that placement would enforce, yet it is stored as is.
        window()->setGeometry(QRect(QPoint(10, 20), window()->size()));
        // Waits for the move to reach the application object.
        QTRY_COMPARE(app->wpt, qint64(20));
        QCOMPARE(app->wpl, qint64(10));
        run({"cancel"});
        app->PrefsPrep();
        // Reopening applies the placement rules to the stored move: top 20 is raised to 45 and
        // left 10 stays.
        QCOMPARE(window()->geometry().top(), 45);
        QCOMPARE(window()->geometry().left(), 10);
    }

    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
        // Return and keypad Enter close the window the way Cancel does, not Save.
        QTest::newRow("Return is Cancel") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("Enter is Cancel") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("period alone") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_S) << int(Qt::NoModifier) << false;
    }

    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        Tavix* app = App();
        app->PrefsPrep();
        WindowPrefs* w = window();
        // An unsaved change to band 1, so a key that saved would turn pValue[1] into 30 and write
        // the file.
        w->Slider[0]->setValue(30);
        QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Checked straight after the key, without waiting for the event loop.
        QCOMPARE(app->wPrefs, !closes);
        QCOMPARE(app->prefsWindow() == nullptr, closes);
        // No way of closing but Save keeps anything.
        QCOMPARE(app->pValue[1], qint64(100));
        QCOMPARE(prefsFile(), QByteArray("<none>"));
    }

    // Closing through the application object clears both the flag and the window pointer.
    void closingFromOutsideClearsTheFlag() {
        Tavix* app = App();
        app->PrefsPrep();
        app->closeWindowPrefs();
        QVERIFY(!app->wPrefs);
        QVERIFY(!app->prefsWindow());
        app->closeWindowPrefs(); // nothing open: nothing happens
        QVERIFY(!app->wPrefs);
    }

    // ---- Save, Reset, the version check ---------------------------------------------------

    void saveKeepsTheWindowsValues() {
        Tavix* app = App();
        app->hthemes = 1;
        QVERIFY(app->db
                    .exec("INSERT INTO Themes VALUES ('ALP10A', 'Alpha', '1.1.2023', '3', '1', '75', "
                          "'2.7.2023')")
                    .ok);
        delete app->windowMain.data();
        app->PrefsPrep();
        WindowPrefs* w = window();
        // Changes the tab, the check, band 3 and band 6's colour. A band 3 value of 85 is exactly
        // 5 under 90, so nothing cascades.
        w->TabPanel1->setCurrentIndex(1);
        w->CheckUpgrade->setChecked(false);
        w->Slider[2]->setValue(85);
        picker->answers << QColor(0x12, 0x34, 0x56);
        QTest::mouseClick(w->Oval[5], Qt::LeftButton);
        run({"save"});
        QTRY_VERIFY(!app->prefsWindow());
        QVERIFY(!app->wPrefs);
        QCOMPARE(app->pPrefTab, qint64(1));
        QVERIFY(!app->pUpgrade);
        QCOMPARE(app->pValue.mid(1, 6), (QList<qint64>{100, 90, 85, 70, 60, 50}));
        QCOMPARE(app->pColor[6], QColor(0x12, 0x34, 0x56));
        QCOMPARE(app->pColor[1], green);
        // The theme list was rebuilt (it paints scores by the kept bands).
        QCOMPARE(listedCell("ALP10A", 0), QStringLiteral("Alpha"));
        // Written at once, not only at quit.
        const QByteArray file = prefsFile();
        // Prints the whole file if the line is missing.
        QVERIFY2(file.contains("\nTab: 1\n"), file.constData());
        QVERIFY(file.contains("\nUpgrade: False\n"));
        // Each value is padded to three digits (85 becomes 085) and paired with its colour as &c
        // plus six uppercase hex digits. The bands are joined by " / ".
        QVERIFY(file.contains("\nScorings: 100 &c40FF40 / 090 &c0000FF / 085 &c66CCFF / 070 &cFF00FF / 060 "
                              "&cFF8000 / 050 &c123456\n"));
    }

    // A switched check runs the report: on, a new start step and then the version check (the
    // label turns black); off, the closing step, which leaves the status alone. Without a
    // report host the start step is skipped ("X").
    void reportCalls_data() {
        QTest::addColumn<bool>("upgrade");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("report"); // "", "open" or "close"
        QTest::newRow("unchanged save") << true << QStringList{"open", "save"} << "";
        // Only the kept value against the check at Save counts, so a tick undone before Save
        // starts no report.
        QTest::newRow("tick and untick") << false << QStringList{"open", "tick", "untick", "save"} << "";
        QTest::newRow("switched on") << false << QStringList{"open", "tick", "save"} << "open";
        QTest::newRow("switched off") << true << QStringList{"open", "untick", "save"} << "close";
        // Only the first Save sees a switch; the second finds the check equal to the kept value.
        QTest::newRow("second save") << false << QStringList{"open", "tick", "save", "open", "save"}
                                     << "open";
        // Cancel throws the untick away, so the later Save sees no change.
        QTest::newRow("switch, cancel, save")
            << true << QStringList{"open", "untick", "cancel", "open", "save"} << "";
        // Reset ticks the check, because the defaults have upgrade on; saving that switches the
        // report on.
        QTest::newRow("reset while off") << false << QStringList{"open", "reset", "save"} << "open";
        QTest::newRow("reset while on") << true << QStringList{"open", "reset", "save"} << "";
    }

    void reportCalls() {
        QFETCH(bool, upgrade);
        QFETCH(QStringList, steps);
        QFETCH(QString, report);
        Tavix* app = App();
        // Cleared so the thread and status below show only what these steps start.
        app->logThread.reset();
        app->logOK = Tavix::LogStatus::NotRun;
        WindowMain* main = app->mainWindow();
        // A distinctive colour, so a repaint of the label to black is clearly visible.
        const QColor before(0x0F, 0x7F, 0xFE);
        QPalette palette = main->LabelVersion->palette();
        palette.setColor(QPalette::WindowText, before);
        main->LabelVersion->setPalette(palette);
        app->pUpgrade = upgrade;
        run(steps);
        QVERIFY(!App()->fUpgrade);
        // A thread exists only when Save ran a report, either opening or closing.
        QCOMPARE(bool(app->logThread), !report.isEmpty());
        QVERIFY(reportIdle(5000));
        // The opening report ends Failed in this setup; without one, the status stays NotRun.
        QCOMPARE(app->logOK.load(), report == "open" ? Tavix::LogStatus::Failed : Tavix::LogStatus::NotRun);
        const QColor after = report == "open" ? app->colblack : before;
        QTRY_COMPARE(main->LabelVersion->palette().color(QPalette::WindowText), after);
    }

    void resetThenCancelKeepsBandsButNotTabAndTops() {
        Tavix* app = App();
        app->pPrefTab = 1;
        app->pUpgrade = false;
        setBands({30, 25, 20, 15, 10, 5}, {red, orange, magenta, lightblue, blue, green});
        // The eight saved window tops, all set to 111 so Reset's zeroing is visible. The left
        // value wml is set apart to show that lefts are untouched.
        qint64* tops[] = {&app->wmt, &app->wpt, &app->wlt, &app->wht,
                          &app->wot, &app->wtt, &app->wqt, &app->wzt};
        for (qint64* t : tops)
            *t = 111;
        app->wml = 222;
        app->PrefsPrep();
        WindowPrefs* w = window();
        w->PushReset->click();
        // Reset beeps once.
        QCOMPARE(beeper->beeps, 1);
        // The window shows the defaults; the tab shown stays.
        QCOMPARE(sliderValues(w), (Bands{100, 90, 80, 70, 60, 50}));
        QCOMPARE(slideLabels(w), (QStringList{"(100)", "(90)", "(80)", "(70)", "(60)", "(50)"}));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(w->Oval[k]->color(), (QList<QColor>{green, blue, lightblue, magenta, orange, red})[k]);
        QVERIFY(w->CheckUpgrade->isChecked());
        QCOMPARE(w->TabPanel1->currentIndex(), 1);
        // At once on the application object: the tab to open and every saved top.
        QCOMPARE(app->pPrefTab, qint64(0));
        for (qint64* t : tops)
            QCOMPARE(*t, qint64(0));
        QCOMPARE(app->wml, qint64(222));
        // A move after Reset is stored again, and Cancel does not roll it back.
        w->setGeometry(QRect(QPoint(300, 260), w->size()));
        QTRY_COMPARE(app->wpt, qint64(260));
        run({"cancel"});
        // Reset changed only what the window shows, so Cancel leaves the kept bands, colours and
        // upgrade setting as they were.
        QCOMPARE(app->pValue.mid(1, 6), (QList<qint64>{30, 25, 20, 15, 10, 5}));
        QCOMPARE(app->pColor[1], red);
        QVERIFY(!app->pUpgrade);
        QCOMPARE(app->wpt, qint64(260));
    }

    void resetThenScoresTabIsSaved() {
        Tavix* app = App();
        setBands({30, 25, 20, 15, 10, 5}, {red, orange, magenta, lightblue, blue, green});
        // Reset set pPrefTab to 0. Switching to the scores tab before Save stores 1, because Save
        // takes the tab the window shows.
        run({"open", "reset", "scores", "save"});
        QCOMPARE(app->pPrefTab, qint64(1));
        QCOMPARE(app->pValue.mid(1, 6), (QList<qint64>{100, 90, 80, 70, 60, 50}));
        QCOMPARE(app->pColor.mid(1, 6), (QList<QColor>{green, blue, lightblue, magenta, orange, red}));
    }
};

TAVIX_TEST_MAIN(TestPrefsWindow)
#include "tst_prefswindow.moc"
