// The real program on an X display (Xvfb), with a window manager (openbox) or without one, as
// TAVIX_DESKTOP_WM says (1 or 0): every command route opens its window, keeps it a second later
// with the keyboard focus, and Escape closes it while the program goes on. Keys and clicks go
// through xdotool, as a user's would.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

#include "store/database.h"
#include "testsupport.h"

namespace {

const QString mainTitle = QStringLiteral("Tavix");
// How long a window may take to come up, take the focus or go on a busy machine.
constexpr int windowWait = 10000;
// How long the display server, the window manager or the program may take to start on a busy
// machine.
constexpr int startWait = 30000;

// A point of a window's client area, in the window's own coordinates.
struct Click {
    QString window;
    QPoint at;
    bool twice = false;
};

// One step of a route: keys to type, a click, or a window brought to the front by the window
// system (as by a task bar or Alt+Tab; the focus alone where no window manager runs). As a user
// would, a step waits for the window it acts on: keys and clicks for the window that must hold
// the focus, an activation for its window to be there and for the one in front before it.
struct Step {
    QString keys;
    Click click;
    QString activate;
    QString focus; // the window that holds the focus when the step begins
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestDesktop : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString display;
    QProcess xvfb;
    QProcess windowManager;
    QProcess tavix;
    bool withWindowManager = true;

    QProcessEnvironment displayEnvironment(const QString& home = {}) const {
        QProcessEnvironment env = privateHomeEnvironment(home.isEmpty() ? dir.path() + "/home" : home);
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        return env;
    }

    // Runs xdotool with these arguments; its standard output, trimmed; empty on failure.
    QString xdotool(const QStringList& args) const {
        QProcess p;
        p.setProcessEnvironment(displayEnvironment());
        p.start("xdotool", args);
        if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QStringList visibleTitles() const {
        const QString out = xdotool({"search", "--onlyvisible", "--name", ".", "getwindowname", "%@"});
        QStringList titles = out.split('\n', Qt::SkipEmptyParts);
        titles.removeAll(QString()); // windows without a title (the window manager's own)
        titles.sort();
        return titles;
    }

    // The title of the window holding the keyboard focus (the X input focus).
    QString focusTitle() const { return xdotool({"getwindowfocus", "getwindowname"}); }

    QString windowId(const QString& title) const {
        const QString ids =
            xdotool({"search", "--onlyvisible", "--name", "^" + QRegularExpression::escape(title) + "$"});
        return ids.section('\n', 0, 0);
    }

    void press(const QString& key) const { xdotool({"key", "--clearmodifiers", key}); }

    // The id of the visible window with this title, once it is there; empty (and the test
    // failed) when it does not come.
    QString waitForWindow(const QString& title) const {
        QString id;
        if (!waitFor([&] { return !(id = windowId(title)).isEmpty(); }, windowWait))
            QTest::qFail(qPrintable("no window " + title), __FILE__, __LINE__);
        return id;
    }

    void click(const Click& c) const {
        const QString id = waitForWindow(c.window);
        if (id.isEmpty())
            return;
        xdotool({"mousemove", "--window", id, QString::number(c.at.x()), QString::number(c.at.y())});
        xdotool({"click", "--repeat", c.twice ? "2" : "1", "--delay", "80", "1"});
    }

    void activate(const QString& title) const {
        const QString id = waitForWindow(title);
        if (id.isEmpty())
            return;
        if (withWindowManager) {
            xdotool({"windowactivate", "--sync", id});
        } else {
            xdotool({"windowraise", id});
            xdotool({"windowfocus", "--sync", id});
        }
    }

    static bool waitFor(const std::function<bool()>& condition, int ms) {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // Escape closes the front window, one at a time, until the main window has the focus again.
    // Each Escape waits for the focus to rest on another window of the program: one Escape more
    // in the main window would quit.
    void backToMain() const {
        for (int i = 0; i < 4; ++i) {
            QString front;
            bool mainAlone = false;
            QVERIFY2(waitFor(
                         [&] {
                             const QStringList titles = visibleTitles();
                             front = focusTitle();
                             mainAlone = titles == QStringList{mainTitle};
                             return mainAlone || (front != mainTitle && titles.contains(front));
                         },
                         windowWait),
                     qPrintable(visibleTitles().join('|') + " focus " + front));
            if (mainAlone)
                break;
            press("Escape");
            QVERIFY2(waitFor([&] { return !visibleTitles().contains(front) || focusTitle() != front; },
                             windowWait),
                     qPrintable(front + " stays after Escape"));
        }
        QVERIFY2(waitFor([this] { return onlyMainWindow() && focusTitle() == mainTitle; }, windowWait),
                 qPrintable(visibleTitles().join('|') + " focus " + focusTitle()));
        QCOMPARE(tavix.state(), QProcess::Running);
    }

    bool onlyMainWindow() const { return visibleTitles() == QStringList{mainTitle}; }

    QString databasePath() const { return dir.path() + "/home/data/Tavix/Tavix Database"; }

    // Starts the program and waits for the main window alone, with the focus (after the splash).
    void startProgram() {
        tavix.setProcessEnvironment(displayEnvironment());
        tavix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tavix.start(QCoreApplication::applicationDirPath() + "/../tavix", {});
        QVERIFY(tavix.waitForStarted(5000));
        QVERIFY2(waitFor([this] { return onlyMainWindow() && focusTitle() == mainTitle; }, startWait),
                 qPrintable(visibleTitles().join('|') + " focus " + focusTitle()));
    }

    // The program's windows that show, titled or not (an open menu has no title).
    int programWindows() const {
        return int(
            xdotool({"search", "--onlyvisible", "--class", "tavix"}).split('\n', Qt::SkipEmptyParts).size());
    }

    // Clicks the Help menu's title in the main window's menu bar and waits for a second window
    // of the program: the menu.
    void openHelpMenu() {
        click({mainTitle, {198, 12}});
        QVERIFY2(waitFor([this] { return programWindows() == 2; }, windowWait),
                 qPrintable(QString::number(programWindows())));
    }

    void makeDatabase(const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        Tavix* app = App();
        QVERIFY(openFixtureDatabase(path));
        QVERIFY(app->db
                    .insert(app->htab, {{"hid", "HDR"},
                                        {"hcopy", ""},
                                        {"hcre", "1.1.2026"},
                                        {"hvers", ""},
                                        {"hthemes", 2},
                                        {"hlast", "BI12A"},
                                        {"hvisits", 1},
                                        {"hdate", "1.1.2026"}})
                    .ok);
        const QList<QVariantList> themes = {{"BI12A", "Birds", 2}, {"CA34B", "Cats", 1}};
        for (const QVariantList& t : themes)
            QVERIFY(app->db
                        .insert(app->ttab, {{"tid", t[0]},
                                            {"tname", t[1]},
                                            {"tcre", "1.1.2026"},
                                            {"tquestions", t[2]},
                                            {"tvisits", 0},
                                            {"tscore", 0},
                                            {"tdate", ""}})
                        .ok);
        // The second of Birds is marked and was answered wrong: the difficult and marked quizzes
        // have a question to ask.
        const QList<QVariantList> questions = {{"BI12A", "BI123A", "Sparrow?", "A bird", " ", 0, 0, 0},
                                               {"BI12A", "BI456B", "Eagle?", "A big bird", "*", 1, 0, 1},
                                               {"CA34B", "CA789C", "Lion?", "A cat", " ", 0, 0, 0}};
        for (const QVariantList& q : questions)
            QVERIFY(app->db
                        .insert(app->qtab, {{"qtid", q[0]},
                                            {"qid", q[1]},
                                            {"qcre", "1.1.2026"},
                                            {"qquest", q[2]},
                                            {"qanswer", q[3]},
                                            {"qmarked", q[4]},
                                            {"qasked", q[5]},
                                            {"qright", q[6]},
                                            {"qwrong", q[7]},
                                            {"qdate", ""}})
                        .ok);
        app->db.close();
    }

private slots:
    void initTestCase() {
        withWindowManager = qEnvironmentVariable("TAVIX_DESKTOP_WM", "1") != "0";
        for (const char* tool : {"Xvfb", "xdotool"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
        if (withWindowManager)
            QVERIFY2(!QStandardPaths::findExecutable("openbox").isEmpty(), "openbox");
        installTestSeams(dir.path() + "/seams");

        // Xvfb picks a free display and names it on the descriptor given.
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1440x900x24", "-nolisten", "tcp"});
        QVERIFY(xvfb.waitForStarted(5000));
        QVERIFY(waitFor([this] { return xvfb.canReadLine(); }, startWait));
        display = ":" + QString::fromLatin1(xvfb.readLine()).trimmed();
        QVERIFY(display.size() > 1);

        if (withWindowManager) {
            windowManager.setProcessEnvironment(displayEnvironment());
            windowManager.start("openbox", {"--sm-disable"});
            QVERIFY(windowManager.waitForStarted(5000));
            // The window manager is there once it answers for its desktops.
            QVERIFY2(waitFor([this] { return !xdotool({"get_num_desktops"}).isEmpty(); }, startWait),
                     windowManager.state() == QProcess::Running
                         ? "openbox does not answer"
                         : windowManager.readAllStandardError().constData());
        }

        makeDatabase(databasePath());
        startProgram();
    }

    void cleanupTestCase() {
        if (tavix.state() == QProcess::Running) {
            tavix.terminate();
            tavix.waitForFinished(5000);
        }
        for (QProcess* p : {&windowManager, &xvfb})
            if (p->state() == QProcess::Running) {
                p->terminate();
                p->waitForFinished(5000);
            }
    }

    void routes_data() {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QString>("title"); // the window the route opens
        QTest::addColumn<QString>("focus"); // the window that then holds the focus

        const QString options = QStringLiteral("Tavix Options");
        const QString listing = QStringLiteral("Tavix Listing");
        const QString quiz = QStringLiteral("Tavix: All Questions");
        auto key = [](const QString& k, const QString& in = mainTitle) { return Step{k, {}, {}, in}; };
        auto keys = [&](const QString& k) { return QList<Step>{key(k)}; };
        auto clickAt = [](const QString& window, QPoint at, bool twice = false) {
            return Step{{}, {window, at, twice}, {}, window};
        };
        auto front = [](const QString& window, const QString& after) { return Step{{}, {}, window, after}; };
        auto row = [](const char* name, const QList<Step>& steps, const QString& title,
                      const QString& focus = {}) {
            QTest::newRow(name) << steps << title << (focus.isEmpty() ? title : focus);
        };
        // The options window's OK (Return), on the command it preselects
        // (first: the listing mode that Ctrl+4 switches on for the run changes what it preselects).
        row("options OK", {key("ctrl+o"), key("Return", options)}, quiz);
        row("options OK, add", {key("ctrl+o"), key("Right", options), key("Return", options)},
            "Tavix: Add a Question");
        // The menus' shortcuts (File, Edit, Quiz, application and Help menus).
        row("Ctrl+N create", keys("ctrl+n"), "Tavix: Create a Theme");
        row("Ctrl+Z change", keys("ctrl+z"), "Tavix: Change a Theme");
        row("Ctrl+E erase", keys("ctrl+e"), "Tavix: Erase a Theme");
        row("Ctrl+1 add", keys("ctrl+1"), "Tavix: Add a Question");
        row("Ctrl+2 edit", keys("ctrl+2"), "Tavix: Edit a Question");
        row("Ctrl+3 delete", keys("ctrl+3"), "Tavix: Delete a Question");
        row("Ctrl+5 quiz all", keys("ctrl+5"), quiz);
        row("Ctrl+6 quiz difficult", keys("ctrl+6"), "Tavix: Difficult Questions");
        row("Ctrl+7 quiz marked", keys("ctrl+7"), "Tavix: Marked Questions");
        row("Ctrl+O open", keys("ctrl+o"), options);
        row("Ctrl+, preferences", keys("ctrl+comma"), "Tavix Preferences");
        row("Ctrl+I about", keys("ctrl+i"), "About Tavix");
        row("Ctrl+? hints", keys("ctrl+question"), "Tavix Hints");
        // The main window's own keys and mouse.
        row("Return opens", keys("Return"), options);
        row("Ctrl+Backspace erases", keys("ctrl+BackSpace"), "Tavix: Erase a Theme");
        row("double-click quizzes", {clickAt(mainTitle, {120, 278}, true)}, quiz);
        // The listing, last: it switches the listing mode on for the rest of the run.
        row("Ctrl+4 list", keys("ctrl+4"), listing);
        row("listing Return edits", {key("ctrl+4"), key("Return", listing)}, "Tavix: Edit a Question");
        row("listing click edits", {key("ctrl+4"), clickAt(listing, {120, 96})}, "Tavix: Edit a Question");
        row("listing Ctrl+Backspace deletes", {key("ctrl+4"), key("ctrl+BackSpace", listing)},
            "Tavix: Delete a Question", "Warning!");
        // The sheet's OK that lists the questions during a quiz.
        // During a quiz started from the menu the options window comes to the front, the quiz
        // stays, and List asks on the sheet whether to abort the quiz: OK lists.
        row("listing during a quiz",
            {key("ctrl+5"), front(options, quiz), key("ctrl+4", options), clickAt("Warning!", {60, 102})},
            listing);
    }

    void routes() {
        QFETCH(QList<Step>, steps);
        QFETCH(QString, title);
        QFETCH(QString, focus);
        QVERIFY2(waitFor([this] { return onlyMainWindow() && focusTitle() == mainTitle; }, windowWait),
                 qPrintable(visibleTitles().join('|') + " focus " + focusTitle()));

        for (const Step& step : steps) {
            QVERIFY2(
                waitFor([&] { return focusTitle() == step.focus; }, windowWait),
                qPrintable(visibleTitles().join('|') + " focus " + focusTitle() + ", not " + step.focus));
            if (!step.keys.isEmpty())
                press(step.keys);
            else if (!step.activate.isEmpty())
                activate(step.activate);
            else
                click(step.click);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(
            waitFor([&] { return visibleTitles().contains(title) && focusTitle() == focus; }, windowWait),
            qPrintable(visibleTitles().join('|') + " focus " + focusTitle()));
        // Still there a second later, still with the focus.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 1000) {
            QVERIFY2(visibleTitles().contains(title), qPrintable(visibleTitles().join('|')));
            QTest::qWait(200);
        }
        QCOMPARE(focusTitle(), focus);

        backToMain();
    }

    // After every route, also a failed one: Escape closes the front window, one at a time,
    // until the main window has the focus again (one Escape more there would quit).
    void cleanup() {
        if (QTest::currentTestFunction() == QByteArray("routes"))
            backToMain();
    }

    // Quitting by the keyboard ends the program normally.
    void quits() {
        press("ctrl+q");
        QVERIFY(tavix.waitForFinished(10000));
        QCOMPARE(tavix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavix.exitCode(), 0);
    }

    // A named pipe where the lock file belongs: the start never waits on it. It says why it
    // cannot run, in a box and on standard error, and ends once the box is answered.
    void lockThatIsAPipe() {
        const QString home = dir.path() + "/pipe-home";
        QProcess copy;
        copy.setProcessEnvironment(displayEnvironment(home));
        QCOMPARE(::mkfifo(QFile::encodeName(home + "/data/Tavix.lock").constData(), 0600), 0);
        copy.start(QCoreApplication::applicationDirPath() + "/../tavix", {});
        QVERIFY(copy.waitForStarted(5000));
        QByteArray said;
        // Read first, then named: the text grows while the wait reads.
        const bool told = waitFor(
            [&] { return (said += copy.readAllStandardError()).contains("it is a named pipe"); }, startWait);
        QVERIFY2(told, said.constData());
        activate(mainTitle);
        QVERIFY2(waitFor([this] { return focusTitle() == mainTitle; }, windowWait),
                 qPrintable(visibleTitles().join('|') + " focus " + focusTitle()));
        press("Return");
        QVERIFY(copy.waitForFinished(windowWait));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(home + "/data/Tavix"));
    }

    // Something at the preferences', the report settings' or the database's place that the start
    // reads: a window of the program comes within seconds (the preferences' or the database's
    // notice, the splash after the report settings were read), a quit signal then ends the
    // program with status 0, and what stands there is as it was, never opened. A signal at the
    // preferences' notice ends the start there, writing nothing: no database, no preferences (a
    // damaged file is only set aside).
    void somethingElseAtAFileTheStartReads_data() {
        QTest::addColumn<QString>("name"); // under the home folder
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("said"); // on standard error
        const QString prefs = "config/Tavix Prefs";
        const QString report = "config/Tavix Report";
        const QString database = "data/Tavix/Tavix Database";
        QTest::newRow("preferences: link to a device") << prefs << "link to device" << QByteArray();
        QTest::newRow("preferences: named pipe") << prefs << "pipe" << QByteArray();
        QTest::newRow("preferences: folder") << prefs << "folder" << QByteArray();
        QTest::newRow("preferences: socket") << prefs << "socket" << QByteArray();
        QTest::newRow("preferences: damaged") << prefs << "damaged" << QByteArray();
        QTest::newRow("report: named pipe")
            << report << "pipe" << QByteArray("is skipped: it is a named pipe");
        QTest::newRow("report: folder") << report << "folder" << QByteArray("is skipped: it is a folder");
        QTest::newRow("report: socket") << report << "socket" << QByteArray("is skipped: it is a socket");
        QTest::newRow("database: named pipe") << database << "pipe" << QByteArray();
    }
    void somethingElseAtAFileTheStartReads() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QByteArray, said);
        QTemporaryDir home(dir.path() + "/home-XXXXXX");
        QProcess copy;
        copy.setProcessEnvironment(displayEnvironment(home.path()));
        const QString path = home.path() + "/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (kind == "damaged") {
            QFile damaged(path);
            QVERIFY(damaged.open(QIODevice::WriteOnly));
            damaged.write("Tavix Prefs\n-----------\n\nVisits: 7\n"); // no end line
        } else {
            QVERIFY(makeSpecialFile(path, kind)); // owner only: the report settings' permissions pass
        }
        // A link itself is watched, not the device it leads to.
        FileEvents touched(path, IN_ALL_EVENTS | (kind.startsWith("link") ? IN_DONT_FOLLOW : 0));
        copy.start(QCoreApplication::applicationDirPath() + "/../tavix", {});
        QVERIFY(copy.waitForStarted(5000));
        const QString pid = QString::number(copy.processId());
        // The report settings are read at the end of the start's first half, after the splash
        // shows: a signal before that would end the start before it reads them.
        QByteArray heard;
        const bool started = waitFor(
            [&] {
                heard += copy.readAllStandardError();
                return heard.contains(said) && !xdotool({"search", "--onlyvisible", "--pid", pid}).isEmpty();
            },
            startWait);
        QVERIFY2(started, heard.constData());
        ::kill(pid_t(copy.processId()), SIGTERM);
        QVERIFY(copy.waitForFinished(windowWait));
        QCOMPARE(copy.exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy.exitCode(), 0);
        if (kind == "damaged") {
            QCOMPARE(fileKind(path), QStringLiteral("none"));
        } else {
            QCOMPARE(fileKind(path), kind);
            QVERIFY(!touched.seen());
        }
        QCOMPARE(QFileInfo::exists(home.path() + "/data/Tavix"), !name.endsWith("Tavix Prefs"));
    }

    // While another program holds the database locked, the Help menu opens at once (no wait, no
    // notice) and its item works; a quit signal while it is open ends the program with status 0.
    void helpMenuUnderALockAndASignal() {
        startProgram();
        LockHolder lock(databasePath(), {"BEGIN EXCLUSIVE"});
        QVERIFY(lock.held());
        openHelpMenu();
        if (QTest::currentTestFailed())
            return;
        press("Down");
        press("Return");
        if (waitForWindow("Tavix Hints").isEmpty())
            return;
        backToMain();
        openHelpMenu();
        if (QTest::currentTestFailed())
            return;
        ::kill(pid_t(tavix.processId()), SIGTERM);
        QVERIFY(tavix.waitForFinished(windowWait));
        QCOMPARE(tavix.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavix.exitCode(), 0);
    }
};

TAVIX_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
