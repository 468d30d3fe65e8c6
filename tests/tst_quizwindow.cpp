// The quiz window: key tables, clock, placement and closing.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "menus/menutavix.h"
#include "quiz/quizlogic.h"
#include "quizfixture.h"
#include "store/textlimit.h"
#include "ui/common/placement.h"

using W = WindowQuiz;
using quiz::KeyAction;
// Registers the enum with Qt's meta-type system, which QTest::addColumn<KeyAction> and QFETCH need
// to carry KeyAction values through the data rows of keyTables.
Q_DECLARE_METATYPE(quiz::KeyAction)

class TestQuizWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Rebuilt by init() for each test in the shared temporary directory. Tests reach the quiz
    // window through fx.window(), which is null once the window has closed, and set the screen
    // size, available area and shown messages through fx.seams.
    QuizFixture fx;

    // Whether a control of the window is wholly in its visible part: within the window and,
    // inside its scroll area, within the area's viewport.
    static bool inView(QWidget* window, QWidget* control) {
        // The control's rectangle is first mapped into window coordinates. For example, a 80x30
        // button mapped to (10, 700) in a 570x750 window spans rows 700 to 729 and passes, while
        // one mapped to (10, 730) would end at 759 and fail.
        if (!window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size())))
            return false;
        const auto* scroll = window->findChild<QScrollArea*>();
        // Without a scroll area, or for a control kept outside the scrolled content (Cancel, as
        // fitsTheScreen checks), lying within the window is enough.
        if (!scroll || !scroll->widget()->isAncestorOf(control))
            return true;
        // Inside the scroll area, a control that has been scrolled away maps to a negative y, or
        // past the viewport's height, and so fails here even though it lies within the window.
        return scroll->viewport()->rect().contains(
            QRect(control->mapTo(scroll->viewport(), QPoint(0, 0)), control->size()));
    }

    // A theme of three questions, quiz started.
    void start() {
        // The theme's 20, 2 and date are read back unchanged as its row in
        // cancelKeepsTheVerdictsGiven. The question rows are likewise the values that test
        // compares after its verdicts.
        fx.addTheme("AB12C", "Birds", 20, 2, "1.6.2023");
        fx.addQuestion("AB12C", "AB100A", 1, 1, 0, " ", "Q one", "A one");
        fx.addQuestion("AB12C", "AB200B", 1, 1, 0, " ", "Q two", "A two");
        fx.addQuestion("AB12C", "AB300C", 1, 1, 0, " ", "Q three", "A three");
        fx.select("AB12C");
        // Starts the quiz over the selected theme. The QVERIFY ends only this helper, so callers
        // go on to call fx.window() themselves.
        App()->Quiz1All();
        QVERIFY(fx.window());
    }

private slots:
    void init() { fx.setUp(dir.path()); }
    // Closes a quiz window that a test left open, so the next test starts without one. After a
    // cancel or close test, windowQuiz is already null and nothing is done.
    void cleanup() {
        if (App()->windowQuiz)
            App()->windowQuiz->close();
    }

    // In each row, the leading "q" or "a" of the name matches the answerArea column, and command
    // stands for the Command (Ctrl) modifier. The same key can mean different things in the two
    // areas: K is Know while asking but Next with the answer, and L is Later but Redo. Esc cancels
    // in both areas with or without the modifier, while "." cancels only with it. Most keys held
    // with the modifier give Nothing, but "q Ctrl+R" and "a Ctrl+C" give Pass, so Nothing and Pass
    // are checked as distinct results.
    void keyTables_data() {
        QTest::addColumn<bool>("answerArea");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("command");
        QTest::addColumn<KeyAction>("action");
        // A local table keeps each case on one line. The loop below turns each entry into a named
        // test row.
        const struct {
            const char* name;
            bool answer;
            int key;
            bool command;
            KeyAction action;
        } rows[] = {
            {"q Esc", false, Qt::Key_Escape, false, KeyAction::Cancel},
            {"q Ctrl+Esc", false, Qt::Key_Escape, true, KeyAction::Cancel},
            {"q .", false, Qt::Key_Period, false, KeyAction::Nothing},
            {"q Ctrl+.", false, Qt::Key_Period, true, KeyAction::Cancel},
            {"q Return", false, Qt::Key_Return, false, KeyAction::Know},
            {"q down", false, Qt::Key_Down, false, KeyAction::Know},
            {"q space", false, Qt::Key_Space, false, KeyAction::Know},
            {"q k", false, Qt::Key_K, false, KeyAction::Know},
            {"q i", false, Qt::Key_I, false, KeyAction::Know},
            {"q left", false, Qt::Key_Left, false, KeyAction::Dont},
            {"q d", false, Qt::Key_D, false, KeyAction::Dont},
            {"q right", false, Qt::Key_Right, false, KeyAction::Later},
            {"q up", false, Qt::Key_Up, false, KeyAction::Later},
            {"q a", false, Qt::Key_A, false, KeyAction::Later},
            {"q l", false, Qt::Key_L, false, KeyAction::Later},
            {"q n", false, Qt::Key_N, false, KeyAction::Pass},
            {"q r", false, Qt::Key_R, false, KeyAction::Pass},
            {"q Ctrl+Return", false, Qt::Key_Return, true, KeyAction::Nothing},
            {"q Ctrl+left", false, Qt::Key_Left, true, KeyAction::Nothing},
            {"q Ctrl+R", false, Qt::Key_R, true, KeyAction::Pass},
            {"q 7", false, Qt::Key_7, false, KeyAction::Pass},
            {"a Esc", true, Qt::Key_Escape, false, KeyAction::Cancel},
            {"a .", true, Qt::Key_Period, false, KeyAction::Nothing},
            {"a Ctrl+.", true, Qt::Key_Period, true, KeyAction::Cancel},
            {"a Return", true, Qt::Key_Return, false, KeyAction::Next},
            {"a down", true, Qt::Key_Down, false, KeyAction::Next},
            {"a space", true, Qt::Key_Space, false, KeyAction::Next},
            {"a n", true, Qt::Key_N, false, KeyAction::Next},
            {"a k", true, Qt::Key_K, false, KeyAction::Next},
            {"a i", true, Qt::Key_I, false, KeyAction::Pass},
            {"a left", true, Qt::Key_Left, false, KeyAction::Oops},
            {"a o", true, Qt::Key_O, false, KeyAction::Oops},
            {"a w", true, Qt::Key_W, false, KeyAction::Oops},
            {"a d", true, Qt::Key_D, false, KeyAction::Pass},
            {"a right", true, Qt::Key_Right, false, KeyAction::Redo},
            {"a up", true, Qt::Key_Up, false, KeyAction::Redo},
            {"a r", true, Qt::Key_R, false, KeyAction::Redo},
            {"a l", true, Qt::Key_L, false, KeyAction::Redo},
            {"a a", true, Qt::Key_A, false, KeyAction::Pass},
            {"a Ctrl+R", true, Qt::Key_R, true, KeyAction::Nothing},
            {"a Ctrl+space", true, Qt::Key_Space, true, KeyAction::Nothing},
            {"a Ctrl+up", true, Qt::Key_Up, true, KeyAction::Nothing},
            {"a Ctrl+C", true, Qt::Key_C, true, KeyAction::Pass},
        };
        for (const auto& r : rows)
            QTest::newRow(r.name) << r.answer << r.key << r.command << r.action;
    }
    // Checks the pure key tables directly, with no window: answerKey for the answer area and
    // questionKey for the question area.
    void keyTables() {
        QFETCH(bool, answerArea);
        QFETCH(int, key);
        QFETCH(bool, command);
        QFETCH(KeyAction, action);
        QCOMPARE(answerArea ? quiz::answerKey(key, command) : quiz::questionKey(key, command), action);
    }

    // Drives a running quiz by key clicks on the text areas and checks that each key pushes the
    // button its table names, through the counters and the enabled group.
    void keysPushTheButtons() {
        start();
        WindowQuiz* w = fx.window();
        const QString first = App()->qid;
        // These three keys map to Pass and Nothing in the question table. The next two checks show
        // that none of them changed the question text or left the question phase.
        QTest::keyClick(w->FieldQuestion, Qt::Key_7);
        QTest::keyClick(w->FieldQuestion, Qt::Key_Period);
        QTest::keyClick(w->FieldQuestion, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w->FieldQuestion->toPlainText(), QString(App()->qquest));
        QVERIFY(w->GroupQuestion->isEnabled());
        // "l" in the question area: Ask again.
        QTest::keyClick(w->FieldQuestion, Qt::Key_L);
        QVERIFY(App()->qid != first);
        // Asking again brings up another question (a new qid) but leaves the question counter at
        // 1.
        QCOMPARE(App()->runningQuiz.qctr, 1);
        // Shift+K: I know it!
        QTest::keyClick(w->FieldQuestion, Qt::Key_K, Qt::ShiftModifier);
        QVERIFY(w->GroupAnswer->isEnabled());
        QVERIFY(App()->runningQuiz.fKnow);
        // "l" in the answer area: Redo later.
        QTest::keyClick(w->FieldAnswer, Qt::Key_L);
        QCOMPARE(App()->runningQuiz.qctr, 1);
        QVERIFY(w->GroupQuestion->isEnabled());
        QCOMPARE(w->FieldDidOK->text(), QString("0"));
        // "k" twice: I know it!, then OK, next!
        QTest::keyClick(w->FieldQuestion, Qt::Key_K);
        // K in the question area, then K in the answer area, is Know followed by Next. This
        // advances the counter to 2 and counts one OK.
        QTest::keyClick(w->FieldAnswer, Qt::Key_K);
        QCOMPARE(App()->runningQuiz.qctr, 2);
        QCOMPARE(w->FieldDidOK->text(), QString("1"));
    }

    // A theme of a single question, so every control that depends on there being a later question
    // is disabled. Keys mapped to those controls must then have no effect.
    void keyOfADisabledButtonDoesNothing() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.select("AB12C");
        App()->Quiz1All();
        WindowQuiz* w = fx.window();
        QTest::keyClick(w->FieldQuestion, Qt::Key_Right); // Ask again is off on the last question
        QCOMPARE(App()->runningQuiz.qctr, 1);
        // nmax of 1 confirms that this quiz has a single question, which is why Ask again stays
        // off.
        QCOMPARE(App()->runningQuiz.nmax, 1);
        QTest::keyClick(w->FieldQuestion, Qt::Key_D);
        QTest::keyClick(w->FieldAnswer, Qt::Key_O); // Oops is off after Don't know
        // D (Don't know) did take effect: the Didnot count is 1 and the answer phase is shown. The
        // later O changed nothing.
        QCOMPARE(w->FieldDidnot->text(), QString("1"));
        QTest::keyClick(w->FieldAnswer, Qt::Key_R); // Redo is off on the last question
        QCOMPARE(App()->runningQuiz.qctr, 1);
        // The window is still open, so none of these keys ended the quiz.
        QVERIFY(fx.window());
    }

    // A negative key marks a row that is sent to the window itself rather than to a text area.
    // cancelKeys recovers the key with qAbs: for example, -Key_Escape is sent as Escape to the
    // window.
    void cancelKeys_data() {
        QTest::addColumn<bool>("answerArea");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("question Ctrl+.") << false << int(Qt::Key_Period) << int(Qt::ControlModifier);
        QTest::newRow("question Ctrl+Esc") << false << int(Qt::Key_Escape) << int(Qt::ControlModifier);
        QTest::newRow("answer Esc") << true << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("window Esc") << false << -int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("window Ctrl+.") << false << -int(Qt::Key_Period) << int(Qt::ControlModifier);
    }
    void cancelKeys() {
        QFETCH(bool, answerArea);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        start();
        WindowQuiz* w = fx.window();
        if (answerArea)
            fx.push(&W::PushKnow);
        QWidget* target = key < 0 ? static_cast<QWidget*>(w) : answerArea ? w->FieldAnswer : w->FieldQuestion;
        // Passes the modifier through an int column and converts it back to KeyboardModifiers
        // here.
        QTest::keyClick(target, Qt::Key(qAbs(key)), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!fx.window());
        // Cancelling must close the window and also clear the application's wQuiz flag.
        QVERIFY(!App()->wQuiz);
    }

    // Runs the clock tick by tick by calling TimerQuiz_Action directly rather than waiting. Each
    // call adds one second to qtime and shows the result as mm:ss.
    void clockLimits() {
        start();
        WindowQuiz* w = fx.window();
        QVERIFY(w->TimerQuiz->isActive());
        QCOMPARE(w->TimerQuiz->interval(), 1000);
        w->TimerQuiz_Action();
        QCOMPARE(w->FieldTime->text(), QString("00:01"));
        // Together with the tick above, these 59 calls make 60 seconds, shown as "01:00".
        for (int k = 1; k < 60; ++k)
            w->TimerQuiz_Action();
        QCOMPARE(w->FieldTime->text(), QString("01:00"));
        // One second below the limit: the next tick reaches 3599, shows "59:59" and stops the
        // timer, so the clock never passes that value.
        App()->windowQuiz->qtime = 3598;
        w->TimerQuiz_Action();
        QCOMPARE(w->FieldTime->text(), QString("59:59"));
        QCOMPARE(App()->windowQuiz->qtime, 3599);
        QVERIFY(!w->TimerQuiz->isActive());
    }

    // Each row gives a screen, a saved top and left, and the place expected for a 570x750 window.
    // A saved top of 0 centres the window, as the first two rows show: (1440-570)/2 = 435 and
    // (900-750)/2 = 75. On the 795-high screen, centring would give a top of 22, which is raised
    // to the top limit of 45.
    void placement_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<QPoint>("at"); // left, top
        QTest::newRow("centred on a low screen") << QSize(1024, 795) << 0 << 0 << QPoint(227, 45);
        QTest::newRow("centred") << QSize(1440, 900) << 0 << 300 << QPoint(435, 75);
        // A top of 30 is raised to 45, and a left of -20 is raised to 0.
        QTest::newRow("saved, clamped") << QSize(1440, 900) << 30 << -20 << QPoint(0, 45);
        QTest::newRow("saved") << QSize(1440, 900) << 100 << 200 << QPoint(200, 100);
        // Saved places that would put the window (570x750) partly or wholly off the screen.
        QTest::newRow("far off the screen") << QSize(1440, 900) << 9999 << 9999 << QPoint(870, 150);
        QTest::newRow("right edge") << QSize(1440, 900) << 100 << 1000 << QPoint(870, 100);
    }
    void placement() {
        QFETCH(QSize, screen);
        QFETCH(int, savedTop);
        QFETCH(int, savedLeft);
        QFETCH(QPoint, at);
        // The pure placeWindow function is checked first. The window opened with the same screen
        // and saved values must then land at the same place.
        QCOMPARE(placeWindow(screen, savedTop, savedLeft, QSize(570, 750)), at);
        fx.seams.screen->value = screen;
        App()->wzt = savedTop;
        App()->wzl = savedLeft;
        start();
        QCOMPARE(fx.window()->geometry(), QRect(at, QSize(570, 750)));
        // Opening stores the clamped place and the design size back into wzt, wzl, wzh and wzw.
        QCOMPARE(App()->wzt, at.y());
        QCOMPARE(App()->wzl, at.x());
        QCOMPARE(App()->wzh, 750);
        QCOMPARE(App()->wzw, 570);
        QVERIFY(App()->wQuiz);
        // A move is stored as it is, without the limits.
        fx.window()->setGeometry(QRect(QPoint(at.x() + 5, 10), QSize(570, 750)));
        QCOMPARE(App()->wzt, 10);
        QCOMPARE(App()->wzl, at.x() + 5);
    }

    // With its menu bar the window is 750 + the bar high. Where that does not fit below the top
    // limit of 45 (and above a panel), the question and answer areas give up height first, down
    // to four and six lines: then every control shows at once, the counters too. Only where
    // that is not enough is the window cut to the room, its controls scrolling but for Cancel,
    // which stays below them.
    void fitsTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("area"); // empty: the whole screen
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1440x900") << QSize(1440, 900) << QRect() << 9999 << false;
        QTest::newRow("1366x768") << QSize(1366, 768) << QRect() << 0 << false;
        QTest::newRow("1366x768, a panel of 48 below")
            << QSize(1366, 768) << QRect(0, 0, 1366, 720) << 0 << false;
        QTest::newRow("1366x768, a panel of 32 above")
            << QSize(1366, 768) << QRect(0, 32, 1366, 736) << 9999 << false;
        QTest::newRow("1024x768") << QSize(1024, 768) << QRect() << 300 << false;
        QTest::newRow("1024x600") << QSize(1024, 600) << QRect() << 9999 << true;
        QTest::newRow("800x600") << QSize(800, 600) << QRect() << 300 << true;
        QTest::newRow("800x600, centred") << QSize(800, 600) << QRect() << 0 << true;
    }
    void fitsTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(QRect, area);
        QFETCH(int, savedTop);
        QFETCH(bool, scrolls);
        // Shows the menus so that the window has a menu bar, whose height is added to the 750 of
        // the design.
        App()->menuTavix()->showMenus();
        fx.seams.screen->value = screen;
        fx.seams.screen->area = area;
        if (area.isEmpty())
            area = QRect(QPoint(0, 0), screen);
        App()->wzt = savedTop;
        // A far-off left is clamped to the right edge, so every row also tests the horizontal
        // limit.
        App()->wzl = 9999;
        start();
        WindowQuiz* w = fx.window();
        const QRect g = w->geometry();
        QVERIFY(g.top() >= 45 && g.top() >= area.top() && g.bottom() <= area.bottom());
        QVERIFY(g.left() >= 0 && g.right() < screen.width());
        QCOMPARE(App()->wzh, g.height());
        // The height available below the top limit. For a full 1366x768 screen this is 767+1-45 =
        // 723. With a 48-high panel below, it is 719+1-45 = 675. With a 32-high panel above, it
        // stays 723, because the limit of 45 lies lower than the panel.
        const int room = area.bottom() + 1 - std::max(45, area.top());
        const int tall = 750 + w->findChild<QMenuBar*>()->height(); // the whole window's design
        QCOMPARE(g.height(), std::min(tall, room));
        // The areas give up height only where the window would not fit, and never below their least.
        const int question = w->FieldQuestion->height(), answer = w->FieldAnswer->height();
        // When the window fits, both areas keep their design heights of 102 and 178. Otherwise
        // their sum loses exactly the overflow (tall - room), but never drops below the sum of
        // their least heights.
        if (tall <= room)
            QVERIFY(question == 102 && answer == 178);
        else
            QVERIFY(question + answer ==
                    std::max(102 + 178 - (tall - room), quiz::kQuestionAreaLeast + quiz::kAnswerAreaLeast));
        QVERIFY(question >= quiz::kQuestionAreaLeast && answer >= quiz::kAnswerAreaLeast);
        // The scroll area exists only where the window had to be cut to the room.
        auto* scroll = w->findChild<QScrollArea*>();
        QCOMPARE(scroll != nullptr, scrolls);
        w->show();
        if (!scrolls) {
            // Every control in view, within its group, and nothing covering another.
            QList<QWidget*> controls = w->findChildren<QWidget*>();
            // Keeps only the controls placed directly in a group box or in the widget named
            // "content". This leaves out the inner parts of composite widgets, such as a scroll
            // area's viewport.
            controls.removeIf([](QWidget* c) {
                return !qobject_cast<QGroupBox*>(c->parentWidget()) &&
                       c->parentWidget()->objectName() != "content";
            });
            // Guards the filter: if it matched too few widgets, the loop below would prove
            // nothing.
            QVERIFY(controls.size() > 30);
            for (QWidget* control : std::as_const(controls)) {
                QVERIFY2(inView(w, control), qPrintable(control->metaObject()->className()));
                // Each control must also lie whole within its parent, so no control is clipped by
                // its group.
                QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
            }
            // Checks the vertical order: the groups are stacked without overlap, Cancel lies below
            // the statistics, and the answer field lies above Next.
            QVERIFY(w->GroupQuestion->geometry().bottom() < w->GroupAnswer->geometry().top());
            QVERIFY(w->GroupAnswer->geometry().bottom() < w->GroupStatistics->geometry().top());
            QVERIFY(w->GroupStatistics->geometry().bottom() < w->PushCancel->geometry().top());
            QVERIFY(w->FieldAnswer->geometry().bottom() < w->PushNext->geometry().top());
            return;
        }
        // The window is cut and its controls scroll, so each end of the content (the header at the
        // top and the statistics at the bottom) must be reachable by scrolling to it with no
        // margin.
        for (QWidget* control :
             {static_cast<QWidget*>(w->LabelHeader), static_cast<QWidget*>(w->GroupStatistics)}) {
            scroll->ensureWidgetVisible(control, 0, 0);
            QVERIFY(inView(w, control));
        }
        QVERIFY(!scroll->widget()->isAncestorOf(w->PushCancel));
        // Cancel's bottom lies 20 pixels above the bottom of the window, so it stays in place
        // while the content scrolls.
        QCOMPARE(w->PushCancel->mapTo(w, QPoint(0, 0)).y() + w->PushCancel->height() + 20, g.height());
    }

    // The live buttons, Cancel and the text of the phase are in view after every step; on a
    // screen too low for the whole window the view follows the phase, also when the user had
    // scrolled elsewhere.
    void liveButtonsStayInView_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1366x768") << QSize(1366, 768) << false;
        QTest::newRow("1024x600") << QSize(1024, 600) << true;
        QTest::newRow("800x600") << QSize(800, 600) << true;
    }
    void liveButtonsStayInView() {
        QFETCH(QSize, screen);
        QFETCH(bool, scrolls);
        App()->menuTavix()->showMenus();
        fx.seams.screen->value = screen;
        start();
        WindowQuiz* w = fx.window();
        w->show();
        // Waits until the window is really shown, so that geometry and scrolling have taken effect
        // before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* scroll = w->findChild<QScrollArea*>();
        QCOMPARE(scroll != nullptr, scrolls);
        // Scrolling the bar as a user would. On a screen where nothing scrolls, this does nothing.
        const auto scrollTo = [scroll](bool bottom) {
            if (scroll)
                scroll->verticalScrollBar()->setValue(bottom ? scroll->verticalScrollBar()->maximum() : 0);
        };
        const auto allInView = [w](std::initializer_list<QWidget*> controls) {
            for (QWidget* control : controls)
                if (!inView(w, control))
                    return false;
            return true;
        };
        // Each round asks and then shows the answer. The first two rounds end with Redo and the
        // last with Next, and the live controls of each phase are checked in view at every step.
        for (int question = 0; question < 3; ++question) {
            QVERIFY(allInView({w->FieldQuestion, w->PushDont, w->PushKnow, w->PushLater, w->PushCancel}));
            // Scrolling to the top before Know, and to the bottom before the next push, means the
            // window itself must bring the new phase's controls into view, whatever the user had
            // done.
            scrollTo(false); // the user scrolled up, as to read the header
            QTest::mouseClick(w->PushKnow, Qt::LeftButton);
            QVERIFY(w->GroupAnswer->isEnabled());
            QVERIFY(allInView({w->FieldAnswer, w->PushOops, w->PushNext, w->PushRedo, w->PushCancel}));
            scrollTo(true);
            QTest::mouseClick(question == 2 ? w->PushNext : w->PushRedo, Qt::LeftButton);
            if (question < 2)
                QVERIFY(w->GroupQuestion->isEnabled());
        }
    }

    // How much each text area gives up: in proportion to what it has above its least height.
    void areaCuts_data() {
        // The design heights 102 and 178 have 36 and 84 to give up ("all they have"), a ratio of
        // 3:7. An excess of 12 splits as 3.6 and 8.4: the question's share is rounded down to 3
        // and the answer takes the remaining 9. For 52, the split is 15.6 and 36.4, giving 15 and
        // 37. Any excess beyond 120 is capped at 36 and 84.
        QTest::addColumn<int>("excess");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("answer");
        QTest::newRow("the window fits") << 0 << 0 << 0;
        QTest::newRow("a little") << 12 << 3 << 9;
        QTest::newRow("a laptop's 1366x768") << 52 << 15 << 37;
        QTest::newRow("all they have") << 120 << 36 << 84;
        QTest::newRow("more than they have") << 400 << 36 << 84;
    }
    void areaCuts() {
        QFETCH(int, excess);
        QFETCH(int, question);
        QFETCH(int, answer);
        const quiz::AreaCuts cuts = quiz::areaCuts(excess, 102, 178);
        QCOMPARE(cuts.question, question);
        QCOMPARE(cuts.answer, answer);
        // Areas that are already at their least heights give up nothing, whatever the excess.
        const quiz::AreaCuts least = quiz::areaCuts(10, quiz::kQuestionAreaLeast, quiz::kAnswerAreaLeast);
        QVERIFY(least.question == 0 && least.answer == 0);
    }

    void closingClearsFlagsAndFollowsFastMode_data() {
        QTest::addColumn<bool>("fast");
        QTest::newRow("from a menu") << true;
        QTest::newRow("from the options window") << false;
    }
    // Closing with fFast set must also clear the wOptions flag. Without it, the flag is left as it
    // was.
    void closingClearsFlagsAndFollowsFastMode() {
        QFETCH(bool, fast);
        start();
        App()->fFast = fast;
        App()->wOptions = true;
        App()->fQuizQuestion = true;
        App()->fQuizAnswer = true;
        App()->closeWindowQuiz();
        QVERIFY(!App()->wQuiz);
        QVERIFY(!App()->fQuizQuestion);
        QVERIFY(!App()->fQuizAnswer);
        QCOMPARE(App()->wOptions, !fast);
        // Restores the shared application flag so that it does not carry over into later tests.
        App()->fFast = false;
    }

    // A theme name that looks like markup is shown as it was typed.
    void headerShowsTheNameAsTyped() {
        fx.addTheme("AB12C", "<i>Latin</i> & Greek");
        fx.addQuestion("AB12C", "AB100A");
        fx.select("AB12C");
        App()->Quiz1All();
        const QLabel* header = fx.window()->LabelHeader;
        QCOMPARE(header->text(), QString("<i>Latin</i> & Greek"));
        // The size hint must cover the literal text, including its tags. A label sized for
        // rendered markup would cut the name.
        QVERIFY(header->sizeHint().width() >= header->fontMetrics().horizontalAdvance(header->text()));
    }

    // A stored text longer than the limit (stored before there was one) is shown cut, and a
    // verdict leaves it stored whole.
    void longStoredTextsShowCut() {
        // The stored text is five times the limit long, with a leading "%39" before the run of
        // q's.
        const QString stored = "%39" + QString(5 * texts::kTextLimit, 'q');
        fx.addTheme("AB12C", "Long");
        fx.addQuestion("AB12C", "AB100A", 0, 0, 0, " ", stored, stored);
        fx.select("AB12C");
        App()->Quiz1All();
        WindowQuiz* w = fx.window();
        QVERIFY(w);
        // The expected display is exactly kTextLimit characters: one leading "'" followed by
        // kTextLimit - 1 q's.
        const QString shown = "'" + QString(texts::kTextLimit - 1, 'q');
        QCOMPARE(w->FieldQuestion->toPlainText(), shown);
        w->PushKnow->click();
        QCOMPARE(w->FieldAnswer->toPlainText(), shown);
        // Reads both texts back from the Questions table after the Know verdict. Each must still
        // equal the full stored text, so showing them cut did not rewrite them.
        QCOMPARE(App()->db.exec("SELECT qquest || qanswer AS t FROM Questions").text(0, "t"),
                 stored + stored);
    }

    // A new quiz started from a menu while the quiz window lies minimised shows its first
    // question in front.
    void questionShownOutOfAMinimisedWindow() {
        start();
        WindowQuiz* w = fx.window();
        w->setWindowState(Qt::WindowMinimized);
        App()->Quiz1All();
        // The running window is reused rather than a second one being opened. It must also be
        // restored from its minimised state and show the new quiz's first question.
        QCOMPARE(fx.window(), w);
        QVERIFY(!(w->windowState() & Qt::WindowMinimized));
        QVERIFY(w->isVisible());
        QCOMPARE(App()->runningQuiz.qctr, 1);
    }

    // A menu shortcut such as Select All reaches the menu from either text area, as a menu key
    // comes first; a Command key without a shortcut is still consumed by the area.
    void menuShortcutsComeFirst() {
        start();
        WindowQuiz* w = fx.window();
        // Shortcuts only reach a window that is active, so the test waits for activation.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QAction selectAll(w);
        selectAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
        w->addAction(&selectAll);
        QSignalSpy fired(&selectAll, &QAction::triggered);
        QTest::keyClick(w->FieldQuestion, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(fired.size(), 1);
        // The shortcut fired once, the quiz did not advance, and the question phase is unchanged.
        QCOMPARE(App()->runningQuiz.qctr, 1);
        QVERIFY(w->GroupQuestion->isEnabled());
        // Ctrl+K has no shortcut and is not in the question table's command keys, so it must not
        // act as Know. The question phase stays.
        QTest::keyClick(w->FieldQuestion, Qt::Key_K, Qt::ControlModifier);
        QVERIFY(w->GroupQuestion->isEnabled());
        fx.push(&W::PushKnow);
        // Rebinds the action to Ctrl+W because W alone is Oops in the answer area. The check is
        // that the modified key goes to the menu instead.
        selectAll.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        QTest::keyClick(w->FieldAnswer, Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(fired.size(), 2);
        QVERIFY(w->GroupAnswer->isEnabled());
        // The answer phase and the OK count are unchanged, so no Oops was taken.
        QCOMPARE(w->FieldDidOK->text(), QString("1"));
    }

    // The Edit menu learns from these flags which text area it acts on.
    void focusFlagsFollowThePhase() {
        start();
        WindowQuiz* w = fx.window();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // While asking, only the question flag is set. Know and Next swap the flags back and
        // forth.
        QVERIFY(App()->fQuizQuestion);
        QVERIFY(!App()->fQuizAnswer);
        fx.push(&W::PushKnow);
        QVERIFY(!App()->fQuizQuestion);
        QVERIFY(App()->fQuizAnswer);
        fx.push(&W::PushNext);
        QVERIFY(App()->fQuizQuestion);
        QVERIFY(!App()->fQuizAnswer);
        fx.push(&W::PushKnow);
        // Closing in the answer phase must clear both flags, not only the flag of the current
        // phase.
        w->close();
        QVERIFY(!App()->fQuizQuestion);
        QVERIFY(!App()->fQuizAnswer);
    }

    void cancelKeepsTheVerdictsGiven() {
        // Adds a fourth question to the theme that start() then creates, so the quiz is still
        // running when Cancel is pushed after three verdicts.
        fx.addQuestion("AB12C", "AB400D", 1, 1, 0);
        start();
        QStringList changed;
        changed << App()->qid;
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        changed << App()->qid;
        fx.push(&W::PushDont);
        fx.push(&W::PushNext);
        changed << App()->qid;
        fx.push(&W::PushLater);
        // Cancel, pushed after two completed verdicts and a Later, must close the window.
        fx.window()->PushCancel->click();
        QVERIFY(!fx.window());
        // Each question acted on keeps its new row values after the cancel, and the theme row
        // below is unchanged.
        QCOMPARE(fx.questionRow(changed[0]), QString("2,2,0,2.7.2023"));
        QCOMPARE(fx.questionRow(changed[1]), QString("2,1,1,2.7.2023"));
        QCOMPARE(fx.questionRow(changed[2]), QString("2,1,0,5.5.2023"));
        QCOMPARE(fx.themeRow("AB12C"), QString("2,20,1.6.2023"));
        const DbResult h = App()->db.exec("SELECT hlast FROM Header");
        QCOMPARE(h.text(0, "hlast"), QString());
        // Cancelling opens no main window, and the seam records no message shown.
        QVERIFY(App()->windowMain.isNull());
        QCOMPARE(fx.seams.messages->shown, QStringList());
    }

    // Every caption is shown whole and stays clear of the field beside it.
    // The phase's main button is the default one ("I know it!" while asking, "OK, next!" with
    // the answer), and the read-only text areas show no caret in either phase.
    void defaultButtonsAndNoCaret() {
        start();
        W* w = fx.window();
        QVERIFY(w->PushKnow->isDefault());
        QVERIFY(!w->PushNext->isDefault());
        // A cursor width of 0 hides the caret in the read-only areas.
        QCOMPARE(w->FieldQuestion->cursorWidth(), 0);
        QCOMPARE(w->FieldAnswer->cursorWidth(), 0);
        fx.push(&W::PushKnow);
        QVERIFY(!w->PushKnow->isDefault());
        QVERIFY(w->PushNext->isDefault());
        QCOMPARE(w->FieldAnswer->cursorWidth(), 0);
        QTest::keyClick(w->FieldAnswer, Qt::Key_Return);
        QCOMPARE(w->GroupQuestion->title(), QStringLiteral("  Question 2 of 3"));
        QVERIFY(w->PushKnow->isDefault());
        QVERIFY(!w->PushNext->isDefault());
    }

    void captionsShowWhole() {
        start();
        WindowQuiz* w = fx.window();
        const QList<QLabel*> labels = w->findChildren<QLabel*>();
        // The window has exactly 12 labels. Labels without text are skipped in the check below.
        QCOMPARE(labels.size(), 12);
        for (QLabel* label : labels) {
            if (label->text().isEmpty())
                continue;
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            // The x position where the caption's drawn text ends, measured with the label's own
            // font.
            const int textEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
            for (QLineEdit* field :
                 label->parentWidget()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
                // A line edit in the same parent, to the right of the label and within 5 pixels of
                // its top, counts as the field beside it. The caption's text must end at or before
                // that field's left edge.
                if (field->x() > label->x() && qAbs(field->y() - label->y()) < 5)
                    QVERIFY2(textEnd <= field->x(), qPrintable(label->text()));
            }
        }
    }
};

TAVIX_TEST_MAIN(TestQuizWindow)
#include "tst_quizwindow.moc"
