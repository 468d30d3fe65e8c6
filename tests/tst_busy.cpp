// Another program holds the database file locked while a command runs: the command shows one
// plain notice that the database is busy and stops there, having stored nothing, or, when the
// lock passes within the wait, runs as usual; either way the program goes on.
#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include "menus/menutavix.h"
#include "questions/questionlist.h"
#include "questions/windowqna.h"
#include "quiz/quizstate.h"
#include "quizfixture.h"
#include "themes/windowtheme.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"

namespace {

const QString busyNotice = QStringLiteral("The Tavix database is busy (locked by another program).");

// Every row of the three tables: nothing stored leaves it as it was.
QString databaseText() {
    QStringList all;
    for (const char* table : {"Header", "Themes", "Questions"}) {
        const DbResult r = App()->db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
        for (const QStringList& row : r.rows)
            all << row.join(QLatin1Char('|'));
    }
    return all.join(QLatin1Char('\n'));
}

QString cell(const QString& sql, const QVariantList& binds = {}) {
    const DbResult r = App()->db.exec(sql, binds);
    return r.rows.value(0).value(0);
}

void answerSheet() {
    QVERIFY(openSheet());
    openSheet()->pushOK()->click();
}

// A command as the user gives it: what leads up to it (before the lock), the step the lock
// meets, and whether its effect is there. `changes`: it writes, so a reserved lock (others may
// still read) refuses it too. A command that only reads (a move in the list, export, print) runs
// under a reserved lock: its stamp in the header is bookkeeping, let pass without a word.
struct Command {
    std::function<void()> prepare;
    std::function<void()> act;
    std::function<bool()> done;
    bool changes = false;
};

using W = WindowQuiz;

const QString kToday = QStringLiteral("2.7.2023");

QHash<QString, Command> commands(QTemporaryDir& dir) {
    Tavix* app = App();
    const auto menu = [app](const char* name) { return [app, name] { app->menuCommand(name); }; };
    const auto formOK = [app] { app->windowQnA->PushOK->click(); };
    const auto quizOpen = [app] { return app->windowQuiz != nullptr; };
    const QString questionsOfBirds = QStringLiteral("SELECT COUNT(*) FROM Questions WHERE qtid='AB12C'");
    QHash<QString, Command> c;
    // The theme moved to becomes current; its stamp in the header is bookkeeping that a lock
    // lets pass unsaid.
    c["list move"] = {[] {}, [app] { QTest::keyClick(app->windowMain->ListBoxTheme, Qt::Key_Down); },
                      [app] { return app->tid != "AB12C"; }};
    c["open"] = {[] {}, menu("MenuFileOpen"), [app] { return app->optionsWindow() != nullptr; }};
    c["quiz all"] = {[] {}, menu("MenuQuizAll"), quizOpen};
    c["quiz difficult"] = {[] {}, menu("MenuQuizDiff"), quizOpen};
    c["quiz marked"] = {[] {}, menu("MenuQuizMarked"), quizOpen};
    c["add form"] = {[] {}, menu("MenuEditAdd"), [app] { return app->windowQnA != nullptr; }};
    c["add"] = {[app, menu] {
                    menu("MenuEditAdd")();
                    app->windowQnA->FieldQuestion->setPlainText("Wings?");
                    app->windowQnA->FieldAnswer->setPlainText("Two.");
                },
                formOK, [questionsOfBirds] { return cell(questionsOfBirds) == "4"; }, true};
    c["edit"] = {[app, menu, formOK] {
                     menu("MenuEditEdit")();
                     app->windowQnA->FieldID->setText("AB200B");
                     formOK();
                     app->windowQnA->FieldQuestion->setPlainText("Beaks?");
                 },
                 formOK, [] { return cell("SELECT qquest FROM Questions WHERE qid='AB200B'") == "Beaks?"; },
                 true};
    c["delete"] = {[app, menu, formOK] {
                       menu("MenuEditDelete")();
                       app->windowQnA->FieldID->setText("AB300C");
                       formOK();
                   },
                   answerSheet, [questionsOfBirds] { return cell(questionsOfBirds) == "2"; }, true};
    // The listing's own read (the options window's, which comes first by the menu, has passed).
    c["listing"] = {[] {}, [app] { app->QuestionsList(); },
                    [app] { return app->windowList && app->windowList->rows->rowCount() == 3; }};
    c["erase window"] = {[] {}, menu("MenuFileErase"), [app] { return app->themeWindow() != nullptr; }};
    c["erase"] = {[app, menu] {
                      menu("MenuFileErase")();
                      app->ThemeErase2();
                  },
                  answerSheet, [] { return cell("SELECT COUNT(*) FROM Themes WHERE tid='AB12C'") == "0"; },
                  true};
    // Erasing all themes after Select All: under a lock nothing may be deleted.
    c["erase all"] = {[app, menu] {
                          for (int r = 0; r < app->windowMain->themes->rowCount(); ++r)
                              app->windowMain->themes->setSelected(r, true);
                          app->fSelectall = true;
                          menu("MenuFileErase")();
                          app->ThemeErase2();
                      },
                      answerSheet, [] { return cell("SELECT COUNT(*) FROM Themes") == "0"; }, true};
    c["change"] = {[app, menu] {
                       menu("MenuFileChange")();
                       app->themeWindow()->FieldName->setText("Songbirds");
                   },
                   [app] { app->ThemeChange2(); },
                   [] { return cell("SELECT tname FROM Themes WHERE tid='AB12C'") == "Songbirds"; }, true};
    const QString fishFile = dir.filePath("Fish.txt");
    c["import"] = {[fishFile] {
                       QFile file(fishFile);
                       QVERIFY(file.open(QIODevice::WriteOnly));
                       file.write("Tavix 2023/1 - notice\rTheme: Fish\rID: FI12A\rCreated: 1.1.2023\r"
                                  "Exported: 2.2.2024\rScore: 50\r\rFins?\tMany.\r");
                   },
                   [app, fishFile] {
                       static_cast<ScriptedFileDialogs*>(app->fileDialogs.get())->fileAnswers
                           << QStringList{fishFile};
                       app->menuCommand("MenuFileImport");
                   },
                   [] { return cell("SELECT COUNT(*) FROM Themes WHERE tid='FI12A'") == "1"; }, true};
    const QString exported = dir.filePath("out");
    c["export"] = {[exported] { QDir().mkpath(exported); },
                   [app, exported] {
                       static_cast<ScriptedFileDialogs*>(app->fileDialogs.get())->folderAnswers << exported;
                       app->menuCommand("MenuFileExport");
                   },
                   [exported] { return !QDir(exported).isEmpty(); }};
    const QString pdf = dir.filePath("print.pdf");
    c["print"] = {[pdf] { printIntoPdf(pdf); }, menu("MenuFilePrint"), [pdf] { return QFile::exists(pdf); }};
    c["verdict"] = {menu("MenuQuizAll"), [] { QuizFixture::push(&W::PushKnow); },
                    [] { return cell("SELECT SUM(qasked) FROM Questions WHERE qtid='AB12C'") == "4"; }, true};
    // The question before the one shown, shown again (Ctrl+L).
    const auto firstAsked = std::make_shared<QString>();
    c["previous"] = {
        [app, menu, firstAsked] {
            menu("MenuQuizAll")();
            *firstAsked = app->qid;
            QuizFixture::push(&W::PushKnow);
            QuizFixture::push(&W::PushNext);
        },
        menu("MenuQuizLast"),
        [app, firstAsked] { return app->windowQuiz && app->windowQuiz->FieldID->text() == *firstAsked; }};
    c["next"] = {[menu] {
                     menu("MenuQuizAll")();
                     QuizFixture::push(&W::PushKnow);
                 },
                 [] { QuizFixture::push(&W::PushNext); },
                 [] { return cell("SELECT COUNT(*) FROM Questions WHERE qdate=?", {kToday}) == "1"; }, true};
    return c;
}

// The command mode flags, as one text to compare.
QString modeFlags() {
    const Tavix* a = App();
    QString text;
    for (const bool flag : {a->fFast, a->fList, a->fAdd, a->fEdit, a->fDelete, a->fQid, a->fCreate,
                            a->fChange, a->fErase, a->fQuizAll})
        text += flag ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Takes an exclusive lock once the options window shows: its preparation has read the database,
// the command's own first step has not.
class LockAfterOptions : public QObject {
public:
    std::unique_ptr<LockHolder> holder;
    bool held = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!holder && event->type() == QEvent::Show && qobject_cast<WindowOptions*>(watched)) {
            holder = std::make_unique<LockHolder>(App()->db.path(), QStringList{"BEGIN EXCLUSIVE"});
            held = holder->held() && App()->db.exec("PRAGMA busy_timeout=100").ok;
        }
        return false;
    }
};

// The theme list as shown: every row's cells.
QString listText() {
    const ThemeListModel* list = App()->windowMain ? App()->windowMain->themes : nullptr;
    QStringList rows;
    for (int r = 0; list && r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << list->cell(r, c);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

// The current theme as the program holds it, the main list's current row and the header values
// the program keeps: what a command that stored nothing leaves as it was.
QString currentThemeText() {
    const Tavix* a = App();
    const ThemeListModel* list = a->windowMain->themes;
    QStringList selected;
    for (const int r : list->selectedRows())
        selected << QString::number(r);
    return QStringList{a->tid,
                       a->tname,
                       a->tcre,
                       QString::number(a->tquestions),
                       QString::number(a->tvisits),
                       QString::number(a->tscore),
                       a->tdate,
                       QString::number(a->trow) + ":" + list->cell(int(a->trow), ColId),
                       selected.join(','),
                       a->hlast,
                       a->hdate,
                       QString::number(a->hthemes)}
        .join(QLatin1Char('|'));
}

// The quiz window's fields and buttons as shown; `drawn`: also what depends on which question
// was drawn (its ID, texts and counters).
QString quizWindowText(bool drawn) {
    const WindowQuiz* w = App()->windowQuiz;
    if (!w)
        return QStringLiteral("no quiz");
    QStringList t{w->windowTitle(), w->GroupQuestion->title(), w->FieldDidOK->text(), w->FieldDidnot->text(),
                  w->FieldPercentage->text()};
    for (const QPushButton* b :
         {w->PushKnow, w->PushDont, w->PushLater, w->PushOops, w->PushNext, w->PushRedo})
        t << (b->isEnabled() ? "on" : "off");
    if (drawn)
        t << w->FieldID->text() << w->FieldAsked->text() << w->FieldRight->text() << w->FieldWrong->text()
          << w->FieldQuestion->toPlainText() << w->FieldAnswer->toPlainText() << w->FieldDate->text();
    return t.join(QLatin1Char('|'));
}

// The work windows, the sheet, the theme list and the mode flags as the user sees them.
QString windowsText(bool drawn) {
    Tavix* a = App();
    QStringList t{quizWindowText(drawn), listText(), modeFlags()};
    t << (a->optionsWindow() ? "options" : "no options");
    if (a->windowQnA)
        t << "form " + a->windowQnA->windowTitle() + "|" +
                 (drawn ? a->windowQnA->FieldID->text() : QString()) + "|" +
                 a->windowQnA->FieldQuestion->toPlainText();
    if (a->windowList)
        t << "listing " + QString::number(a->windowList->rows->rowCount());
    if (a->themeWindow())
        t << "theme window " + a->themeWindow()->windowTitle();
    if (openSheet())
        t << "sheet " + openSheet()->labelMessage()->text();
    return t.join(QLatin1Char('\n'));
}

// The running quiz as the program holds it, without what depends on the draw: where it stands,
// its counts, the questions not yet finished, the visits and the usage record's entries.
QString quizText() {
    const Tavix* a = App();
    const quiz::QuizState& q = a->runningQuiz;
    QStringList pending = q.questions ? q.idsIn(1, q.nmax - q.qctr + 1) : QStringList();
    pending.sort();
    return QStringList{QString::number(q.qctr),
                       QString::number(q.nmax),
                       QString::number(q.qok),
                       QString::number(q.qnot),
                       pending.join(','),
                       QString::number(a->tvisits),
                       a->logtids,
                       q.fLast ? "last" : ""}
        .join(QLatin1Char('|'));
}

// The quiz window agrees with the database: the counters shown are those stored.
bool quizAgrees() {
    const WindowQuiz* w = App()->windowQuiz;
    if (!w)
        return true;
    const QString stored = cell("SELECT qasked || '|' || qright || '|' || qwrong FROM Questions WHERE qid=?",
                                {w->FieldID->text()});
    return stored == w->FieldAsked->text() + "|" + w->FieldRight->text() + "|" + w->FieldWrong->text();
}

// A step as the user takes it: what leads up to it, and the step itself.
struct LockStep {
    std::function<void()> prepare;
    std::function<void()> act;
};

QHash<QString, LockStep> lockSteps() {
    Tavix* app = App();
    const auto menu = [app](const char* name) { return [app, name] { app->menuCommand(name); }; };
    const auto push = [](QPushButton* W::*button) { return [button] { QuizFixture::push(button); }; };
    // The options window is open, as after Open.
    const auto options = [menu] { menu("MenuFileOpen")(); };
    const auto quiz = [options, menu] {
        options();
        menu("MenuQuizAll")();
    };
    const auto answered = [quiz, push] {
        quiz();
        push (&W::PushKnow)();
    };
    const auto listed = [options, menu, app] {
        options();
        menu("MenuEditList")();
        app->qid = "AB200B";
    };
    QHash<QString, LockStep> c;
    c["quiz start"] = {options, menu("MenuQuizAll")};
    c["quiz of marked"] = {options, menu("MenuQuizMarked")};
    c["I know it"] = {quiz, push(&W::PushKnow)};
    c["don't know"] = {quiz, push(&W::PushDont)};
    c["ask again"] = {quiz, push(&W::PushLater)};
    c["OK, next"] = {answered, push(&W::PushNext)};
    c["oops"] = {answered, push(&W::PushOops)};
    c["redo later"] = {answered, push(&W::PushRedo)};
    c["done"] = {[quiz, push] {
                     quiz();
                     for (int n = 0; n < 2; ++n) {
                         push (&W::PushDont)();
                         push (&W::PushNext)();
                     }
                     push (&W::PushKnow)();
                 },
                 push(&W::PushNext)};
    c["previous again"] = {[answered, push] {
                               answered();
                               push (&W::PushNext)();
                           },
                           menu("MenuQuizLast")};
    c["listing's edit"] = {listed, menu("MenuEditEdit")};
    c["listing's delete"] = {listed, menu("MenuEditDelete")};
    c["list"] = {options, menu("MenuEditList")};
    c["add"] = {options, menu("MenuEditAdd")};
    c["edit"] = {options, menu("MenuEditEdit")};
    c["delete"] = {options, menu("MenuEditDelete")};
    c["erase"] = {options, menu("MenuFileErase")};
    c["change"] = {options, menu("MenuFileChange")};
    c["create"] = {options, menu("MenuFileCreate")};
    return c;
}

// Opens a menu of the bar (its items brought up to date first) and closes it again.
void openMenu(const QString& name) {
    QMenu* menu = App()->menuTavix()->menu(name);
    menu->popup(QPoint(10, 10));
    menu->close();
}

// The Quiz menu's difficult and marked items as opened now: "on on", "on off"...
QString quizItems() {
    openMenu("MenuQuiz");
    const MenuTavix* bar = App()->menuTavix();
    QStringList state;
    for (const char* name : {"MenuQuizDiff", "MenuQuizMarked"})
        state << (bar->item(name)->isEnabled() ? "on" : "off");
    return state.join(' ');
}

} // namespace

class TestBusy : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QuizFixture fx;

    // Birds (current; one difficult and marked question, two plain), Cats and Dogs in the
    // list, the header stamped by no command yet.
    void makeThemes() {
        Tavix* app = App();
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A", 3, 1, 2, "*");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.addTheme("CD12E", "Cats");
        fx.addQuestion("CD12E", "CD100A");
        fx.addTheme("DO12A", "Dogs");
        fx.addQuestion("DO12A", "DO100A");
        QVERIFY(
            app->db.exec("UPDATE Themes SET tquestions=(SELECT COUNT(*) FROM Questions WHERE qtid=tid)").ok);
        app->ListThemes1();
        const ThemeListModel* list = app->windowMain->themes;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->cell(r, ColId) == "AB12C") {
                app->windowMain->themes->setSelected(r, true);
                app->trow = r;
            }
        }
        app->SelectTheme();
        QCOMPARE(app->tid, QStringLiteral("AB12C"));
        QVERIFY(app->db.exec("UPDATE Header SET hlast='', hdate=''").ok);
        app->hlast.clear();
        app->hdate.clear();
    }

    int busyNotices() const {
        int n = 0;
        for (const QString& text : std::as_const(fx.seams.messages->shown))
            n += text.startsWith(busyNotice);
        return n;
    }

private slots:
    void init() {
        fx.setUp(dir.path());
        fx.seams.messages->shown.clear();
    }
    void cleanup() { App()->resetState(); }

    // Every command × a long exclusive lock (nobody else reads), a long reserved one (nobody
    // else writes), a long shared one (a reader: a change is refused at its commit) and a
    // reserved one released after 300 ms, within the wait.
    void lockedCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("lock");
        QTest::addColumn<int>("holdMsecs");
        const QStringList exclusive{"BEGIN EXCLUSIVE"};
        const QStringList reserved{"BEGIN IMMEDIATE", "UPDATE Header SET hvisits=hvisits+1000"};
        const QStringList shared{"BEGIN", "SELECT COUNT(*) FROM Header"};
        QTemporaryDir unused;
        QStringList names = commands(unused).keys();
        names.sort();
        for (const QString& name : std::as_const(names)) {
            QTest::newRow(qPrintable(name + ", exclusive")) << name << exclusive << -1;
            QTest::newRow(qPrintable(name + ", reserved")) << name << reserved << -1;
            QTest::newRow(qPrintable(name + ", shared")) << name << shared << -1;
            QTest::newRow(qPrintable(name + ", short")) << name << reserved << 300;
        }
    }
    void lockedCommand() {
        QFETCH(QString, command);
        QFETCH(QStringList, lock);
        QFETCH(int, holdMsecs);
        Tavix* app = App();
        makeThemes();
        const Command c = commands(dir).value(command);
        c.prepare();
        const QString before = databaseText();
        const bool refused = holdMsecs < 0 && (lock.size() == 1 || c.changes);
        fx.seams.messages->shown.clear();
        {
            LockHolder holder(app->db.path(), lock, holdMsecs);
            QVERIFY(holder.held());
            // A lock that is kept fails after a short wait here; the one that passes gets the
            // program's own wait.
            if (holdMsecs < 0)
                QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
            c.act();
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        }
        const QStringList shown = fx.seams.messages->shown;
        QCOMPARE(busyNotices(), refused ? 1 : 0);
        for (const QString& text : shown) {
            QVERIFY2(!text.contains("DB error") && !text.contains("DB check"), qPrintable(text));
            QVERIFY2(!text.contains("select a theme first"), qPrintable(text));
            // A command that ran is never told afterwards that it was not saved.
            QVERIFY2(refused || !text.contains("not saved"), qPrintable(text));
        }
        if (lock.size() == 1 && refused) // nothing could be read: the notice is all there is
            QCOMPARE(shown.size(), 1);
        QVERIFY(fx.seams.exiter->codes.isEmpty());
        QCOMPARE(c.done(), !refused);
        if (!refused)
            return;
        QCOMPARE(databaseText(), before);
        QCOMPARE(app->hlast + app->hdate, QString()); // nor taken as stored
        // The program goes on: with the lock gone, the command runs.
        fx.seams.messages->shown.clear();
        if (!openSheet() &&
            (command == "delete" || command == "erase" || command == "erase all")) // asked again
            command == "delete" ? app->windowQnA->PushOK->click() : app->ThemeErase2();
        c.act();
        QCOMPARE(busyNotices(), 0);
        QVERIFY(c.done());
    }

    // A command whose options preparation has read the database but whose first step meets the
    // lock: one notice, and its mode flags as they were, so that no later step acts on them.
    void refusedFirstStepKeepsFlags_data() {
        QTest::addColumn<QString>("command");
        for (const char* name : {"MenuEditList", "MenuQuizAll", "MenuQuizMarked", "MenuEditAdd",
                                 "MenuEditEdit", "MenuEditDelete", "MenuFileErase"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void refusedFirstStepKeepsFlags() {
        QFETCH(QString, command);
        Tavix* app = App();
        makeThemes();
        const QString before = modeFlags();
        fx.seams.messages->shown.clear();
        LockAfterOptions lock;
        qApp->installEventFilter(&lock);
        app->menuCommand(command);
        qApp->removeEventFilter(&lock);
        QVERIFY(lock.held);
        QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        lock.holder.reset();
        QCOMPARE(busyNotices(), 1);
        QCOMPARE(modeFlags(), before);
    }

    // Another program's lock can come before any statement of a step. For every statement n of
    // each step: with a lock taken just before it, the step is refused with one notice and the
    // database, the windows, the mode flags and the quiz are exactly as they were; once the lock
    // has gone, the step taken again does what it does without a lock, once.
    void lockBeforeEachStatement_data() {
        QTest::addColumn<QString>("step");
        QStringList names = lockSteps().keys();
        names.sort();
        for (const QString& name : std::as_const(names))
            QTest::newRow(qPrintable(name)) << name;
    }
    void lockBeforeEachStatement() {
        QFETCH(QString, step);
        Tavix* app = App();
        const auto fresh = [this, app, step] {
            app->resetState();
            fx.setUp(dir.path());
            makeThemes();
            lockSteps().value(step).prepare();
            fx.seams.messages->shown.clear();
        };
        const auto act = [step] { lockSteps().value(step).act(); };

        // Without a lock: the number of statements, and what the step leaves.
        fresh();
        int statements = 0;
        app->db.beforeStatement = [&statements] { ++statements; };
        act();
        app->db.beforeStatement = nullptr;
        QVERIFY(statements > 0);
        QCOMPARE(busyNotices(), 0);
        QVERIFY(quizAgrees());
        const QString storedAfter = databaseText();
        const QString shownAfter = windowsText(false) + "\n" + quizText();

        for (int n = 1; n <= statements; ++n) {
            const QString at = step + ", lock before statement " + QString::number(n);
            fresh();
            const QString storedBefore = databaseText();
            const QString shownBefore = windowsText(true);
            const quiz::QuizState quizBefore = app->runningQuiz;
            const QString countsBefore = quizText();
            std::unique_ptr<LockHolder> lock;
            int count = 0;
            app->db.beforeStatement = [&] {
                if (++count != n)
                    return;
                lock = lockNow(app->db.path());
                app->db.exec("PRAGMA busy_timeout=100");
            };
            act();
            app->db.beforeStatement = nullptr;
            QVERIFY2(lock, qPrintable(at));
            lock.reset();
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
            QVERIFY2(busyNotices() == 1, qPrintable(at + ": " + fx.seams.messages->shown.join(" / ")));
            QVERIFY2(fx.seams.messages->shown.size() == 1, qPrintable(at));
            QVERIFY2(databaseText() == storedBefore, qPrintable(at));
            QVERIFY2(windowsText(true) == shownBefore, qPrintable(at + ":\n" + windowsText(true)));
            QVERIFY2(app->runningQuiz == quizBefore && quizText() == countsBefore, qPrintable(at));

            fx.seams.messages->shown.clear();
            act();
            QVERIFY2(busyNotices() == 0, qPrintable(at));
            QVERIFY2(quizAgrees(), qPrintable(at));
            QVERIFY2(databaseText() == storedAfter, qPrintable(at));
            QVERIFY2(windowsText(false) + "\n" + quizText() == shownAfter,
                     qPrintable(at + ":\n" + windowsText(false) + "\n" + quizText()));
        }
    }

    // Opening a menu, or the shortcut of an item, under a lock: no wait (far less than the 3 s a
    // read waits for the lock) and no notice; the quiz items keep what is known of Birds.
    void menuOpeningUnderLock_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("ctrlKey"); // the shortcut typed instead of opening a menu
        for (const char* name : {"MenuFile", "MenuEdit", "MenuQuiz", "MenuWindow", "MenuHelp"})
            QTest::newRow(name) << QString::fromLatin1(name) << 0;
        QTest::newRow("Ctrl+6 difficult") << QString() << int(Qt::Key_6);
        QTest::newRow("Ctrl+7 marked") << QString() << int(Qt::Key_7);
    }
    void menuOpeningUnderLock() {
        QFETCH(QString, menu);
        QFETCH(int, ctrlKey);
        Tavix* app = App();
        makeThemes();
        app->App5MenuItems();
        fx.seams.messages->shown.clear();
        LockHolder holder(app->db.path(), {"BEGIN EXCLUSIVE"});
        QVERIFY(holder.held());
        QElapsedTimer took;
        took.start();
        if (ctrlKey) {
            // What comes before the shortcut is matched (its command would run after).
            QKeyEvent key(QEvent::ShortcutOverride, ctrlKey, Qt::ControlModifier);
            QCoreApplication::sendEvent(app->windowMain, &key);
        } else {
            openMenu(menu);
        }
        QVERIFY2(took.elapsed() < 1500, qPrintable(QString::number(took.elapsed())));
        QCOMPARE(fx.seams.messages->shown, QStringList());
        QCOMPARE(quizItems(), QStringLiteral("on on"));
    }

    // The quiz items follow the steps that make a theme current or change its questions: the
    // menu, opened under a lock, shows what the step found.
    void quizItemsFollowTheSteps_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("items");
        QTest::newRow("another theme clicked") << "click Cats"
                                               << "off off";
        QTest::newRow("a verdict makes a question difficult") << "wrong in Cats"
                                                              << "on off";
        QTest::newRow("its difficult and marked question deleted") << "delete"
                                                                   << "off off";
        QTest::newRow("an export ends on another theme") << "export"
                                                         << "off off";
    }
    void quizItemsFollowTheSteps() {
        QFETCH(QString, step);
        QFETCH(QString, items);
        Tavix* app = App();
        makeThemes();
        app->App5MenuItems();
        QCOMPARE(quizItems(), QStringLiteral("on on"));
        ThemeListModel* list = app->windowMain->themes;
        const auto rowOf = [list](const QString& id) {
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->cell(r, ColId) == id)
                    return r;
            return -1;
        };
        if (step == "click Cats" || step == "wrong in Cats") {
            list->setSelected(int(app->trow), false);
            app->trow = rowOf("CD12E");
            list->setSelected(int(app->trow), true);
            app->SelectTheme();
            QCOMPARE(app->tid, QStringLiteral("CD12E"));
        }
        if (step == "wrong in Cats") {
            app->menuCommand("MenuQuizAll");
            QuizFixture::push(&W::PushDont);
        } else if (step == "delete") {
            app->menuCommand("MenuEditDelete");
            app->windowQnA->FieldID->setText("AB100A");
            app->windowQnA->PushOK->click();
            answerSheet();
            QCOMPARE(cell("SELECT COUNT(*) FROM Questions WHERE qid='AB100A'"), QStringLiteral("0"));
        } else if (step == "export") {
            // Birds and Dogs selected: the walk ends on Dogs, which becomes the current theme.
            list->setSelected(rowOf("DO12A"), true);
            const QString out = dir.filePath("export-out");
            QVERIFY(QDir().mkpath(out));
            fx.seams.fileDialogs->folderAnswers << out;
            app->menuCommand("MenuFileExport");
            QCOMPARE(app->tid, QStringLiteral("DO12A"));
        }
        fx.seams.messages->shown.clear();
        LockHolder holder(app->db.path(), {"BEGIN EXCLUSIVE"});
        QVERIFY(holder.held());
        QCOMPARE(quizItems(), items);
        QCOMPARE(busyNotices(), 0);
    }

    // Every quiz step keeps the Quiz menu's items true to the theme's questions: a verdict that
    // makes a question difficult, one taken back or corrected, a right answer that leaves a
    // question difficult no more, and a plain question answered beside a difficult one. A step
    // refused at its commit (another program reads), the quiz's end too, leaves the items as they
    // were.
    void quizItemsFollowEveryStep_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<int>("slot"); // the pool's slot drawn first
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("items");
        QTest::newRow("don't know") << "CD12E"
                                    << "MenuQuizAll" << 1 << "D"
                                    << "on off";
        QTest::newRow("don't know, redo later") << "CD12E"
                                                << "MenuQuizAll" << 1 << "DR"
                                                << "off off";
        QTest::newRow("I know it, oops") << "CD12E"
                                         << "MenuQuizAll" << 1 << "KO"
                                         << "on off";
        QTest::newRow("right in a difficult quiz") << "AB12C"
                                                   << "MenuQuizDiff" << 1 << "K"
                                                   << "off on";
        QTest::newRow("right, then next") << "AB12C"
                                          << "MenuQuizAll" << 1 << "KN"
                                          << "off on";
        QTest::newRow("a plain question beside a difficult one") << "AB12C"
                                                                 << "MenuQuizAll" << 2 << "KN"
                                                                 << "on on";
        QTest::newRow("don't know, refused at the commit") << "CD12E"
                                                           << "MenuQuizAll" << 1 << "!D"
                                                           << "off off";
        QTest::newRow("the quiz's end, refused at the commit") << "DO12A"
                                                               << "MenuQuizAll" << 1 << "K!O"
                                                               << "off off";
    }
    void quizItemsFollowEveryStep() {
        QFETCH(QString, theme);
        QFETCH(QString, menuItem);
        QFETCH(int, slot);
        QFETCH(QString, steps);
        QFETCH(QString, items);
        Tavix* app = App();
        fx.addQuestion("CD12E", "CD200B"); // Cats: two plain questions
        makeThemes();
        app->App5MenuItems();
        ThemeListModel* list = app->windowMain->themes;
        for (int r = 0; r < list->rowCount(); ++r) {
            list->setSelected(r, list->cell(r, ColId) == theme);
            if (list->cell(r, ColId) == theme)
                app->trow = r;
        }
        app->SelectTheme();
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {slot, 2, 2}; // after the first, draws that avoid the question just shown
        app->random = std::move(rng);
        app->menuCommand(menuItem);
        std::unique_ptr<LockHolder> reader;
        for (const QChar step : steps) {
            if (step == '!') {
                // The steps after it meet another program reading: their commit is refused.
                reader = std::make_unique<LockHolder>(app->db.path(),
                                                      QStringList{"BEGIN", "SELECT COUNT(*) FROM Header"});
                QVERIFY(reader->held());
                QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
                fx.seams.messages->shown.clear();
                continue;
            }
            const QHash<QChar, QPushButton * W::*> buttons{{'K', &W::PushKnow},
                                                           {'D', &W::PushDont},
                                                           {'N', &W::PushNext},
                                                           {'O', &W::PushOops},
                                                           {'R', &W::PushRedo}};
            QuizFixture::push(buttons.value(step));
        }
        if (reader)
            QCOMPARE(busyNotices(), 1);
        QCOMPARE(quizItems(), items);
    }

    // The theme list read again after a command (an import, a quiz's end) under a lock keeps
    // the rows it shows.
    void listKeptUnderLock() {
        Tavix* app = App();
        makeThemes();
        {
            LockHolder holder(app->db.path(), {"BEGIN EXCLUSIVE"});
            QVERIFY(holder.held());
            QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
            app->ListThemes1();
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        }
        QCOMPARE(fx.seams.messages->shown, QStringList{busyNotice + "\nPlease try again in a moment."});
        QCOMPARE(app->windowMain->themes->rowCount(), 3);
        QCOMPARE(listedCell("AB12C", ColName), QStringLiteral("Birds"));
    }

    // A lock that comes between the files of a batch ends it there with one notice, whatever the
    // lock; the list shows the themes stored before it (as the batch stored them, where the lock
    // keeps them from being read back) before the summary tells of them.
    void batchMeetsALock_data() {
        QTest::addColumn<QStringList>("lock");
        QTest::newRow("exclusive") << QStringList{"BEGIN EXCLUSIVE"};
        QTest::newRow("reserved") << QStringList{"BEGIN IMMEDIATE", "UPDATE Header SET hvisits=hvisits+1000"};
    }
    void batchMeetsALock() {
        QFETCH(QStringList, lock);
        Tavix* app = App();
        makeThemes();
        QStringList files;
        for (const QString name : {"Fish", "Goats", "Hens"}) {
            files << dir.filePath(name + ".txt");
            QFile file(files.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Tavix 2023/1 - notice\rTheme: " + name.toUtf8() +
                       "\rID: " + name.left(2).toUpper().toUtf8() + "12A\rCreated: 1.1.2023\r\rQ?\tA.\r");
        }
        fx.seams.messages->shown.clear();
        std::unique_ptr<LockHolder> holder;
        QTimer::singleShot(0, app, [&] { // once the first file is stored
            holder = std::make_unique<LockHolder>(app->db.path(), lock);
            QVERIFY(holder->held());
            QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
        });
        fx.seams.fileDialogs->fileAnswers << files;
        app->menuCommand("MenuFileImport");
        QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        holder.reset();
        QCOMPARE(fx.seams.messages->shown,
                 (QStringList{busyNotice + "\nThis change is not saved; please try again in a moment.",
                              "The new theme '" + isolatedName("Fish") +
                                  "' containing 1 question has been successfully imported."}));
        QCOMPARE(cell("SELECT group_concat(tid) FROM Themes WHERE tid NOT IN ('AB12C', 'CD12E', 'DO12A')"),
                 QStringLiteral("FI12A"));
        QCOMPARE(app->windowMain->themes->rowCount(), 4);
        QCOMPARE(listedCell("FI12A", ColName), QStringLiteral("Fish"));
        QCOMPARE(listedCell("AB12C", ColName), QStringLiteral("Birds"));
        QCOMPARE(app->tid, QStringLiteral("FI12A"));
    }

    // An import whose commit another program's reader keeps waiting (its lock taken right before
    // the COMMIT): one notice, nothing stored, and the current theme, the list's current row and
    // the header values are those before the import; a batch ends at that file.
    void refusedImportCommitKeepsTheCurrentTheme_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("one file") << QStringList{"Fish"};
        QTest::newRow("batch of two") << QStringList{"Fish", "Goats"};
    }
    void refusedImportCommitKeepsTheCurrentTheme() {
        QFETCH(QStringList, names);
        Tavix* app = App();
        QStringList files;
        for (const QString& name : std::as_const(names)) {
            files << dir.filePath(name + ".txt");
            QFile file(files.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Tavix 2023/1 - notice\rTheme: " + name.toUtf8() + "\rID: " +
                       name.left(2).toUpper().toUtf8() + "12A\rCreated: 1.1.2023\rScore: 40\r\rQ?\tA.\r");
        }
        const auto fresh = [this, app] {
            app->resetState();
            fx.setUp(dir.path());
            makeThemes();
            fx.seams.messages->shown.clear();
        };
        const auto import = [this, app, files] {
            fx.seams.fileDialogs->fileAnswers << files;
            app->menuCommand("MenuFileImport");
        };

        // Without a lock: the first file's COMMIT is the first statement after which no
        // transaction is open any more.
        fresh();
        QList<int> depths;
        app->db.beforeStatement = [&depths, app] { depths << app->db.transactionDepth(); };
        import();
        app->db.beforeStatement = nullptr;
        QCOMPARE(app->tid, QStringLiteral("FI12A"));
        depths << 0;
        int commit = 0;
        for (int k = 0; k + 1 < depths.size() && !commit; ++k)
            if (depths[k] == 1 && depths[k + 1] == 0)
                commit = k + 1;
        QVERIFY(commit > 0);

        fresh();
        const QString stored = databaseText();
        const QString current = currentThemeText();
        std::unique_ptr<LockHolder> lock;
        int count = 0;
        app->db.beforeStatement = [&] {
            if (++count != commit)
                return;
            lock = lockNow(app->db.path());
            app->db.exec("PRAGMA busy_timeout=100");
        };
        import();
        app->db.beforeStatement = nullptr;
        QVERIFY(lock);
        lock.reset();
        QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        QCOMPARE(fx.seams.messages->shown,
                 QStringList{busyNotice + "\nThis change is not saved; please try again in a moment."});
        QCOMPARE(databaseText(), stored);
        QCOMPARE(currentThemeText(), current);
        QCOMPARE(app->db.transactionDepth(), 0);
    }

    // A quiz step refused by a lock: told once, the question still waits for its verdict with
    // the counters as stored; once the lock has gone the quiz goes on to its summary.
    void refusedVerdictLeavesTheQuestion() {
        Tavix* app = App();
        makeThemes();
        app->menuCommand("MenuQuizAll");
        QVERIFY(app->windowQuiz);
        const QString asked = app->windowQuiz->FieldAsked->text();
        {
            LockHolder holder(app->db.path(), {"BEGIN IMMEDIATE"});
            QVERIFY(holder.held());
            QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
            fx.push(&W::PushKnow);
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        }
        QCOMPARE(fx.seams.messages->shown,
                 QStringList{busyNotice + "\nThis change is not saved; please try again in a moment."});
        WindowQuiz* w = app->windowQuiz;
        QVERIFY(w && w->PushKnow->isEnabled() && !w->PushNext->isEnabled());
        QCOMPARE(w->FieldAsked->text(), asked);
        QCOMPARE(w->FieldDidOK->text(), QStringLiteral("0"));
        QCOMPARE(w->FieldPercentage->text(), QStringLiteral("0%"));
        for (int n = 0; n < 3; ++n) {
            fx.push(&W::PushKnow);
            fx.push(&W::PushNext);
        }
        QVERIFY(!app->windowQuiz);
        QCOMPARE(fx.seams.messages->shown.size(), 2);
        QVERIFY(fx.seams.messages->shown.last().contains("Birds"));
        QCOMPARE(cell("SELECT SUM(qasked) || ',' || SUM(qright) FROM Questions WHERE qtid='AB12C'"),
                 QStringLiteral("6,4"));
        QCOMPARE(cell("SELECT tscore FROM Themes WHERE tid='AB12C'"), QStringLiteral("100"));
    }
};

TAVIX_TEST_MAIN(TestBusy)
#include "tst_busy.moc"
