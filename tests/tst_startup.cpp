#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "menus/menutavix.h"
#include "menus/splash.h"
#include "platform/quitsignals.h"
#include "quiz/windowquiz.h"
#include "store/records.h"
#include "ui/common/windowsheet.h"
#include "ui/main/logo.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

namespace {
const QString question =
    "The Tavix database is empty - would you like to fill it with trial quizzes provided for free?";
const QString busyNotice = "The Tavix database is busy (locked by another program).";
const QString busyAtStart = busyNotice + "\nTavix can start once that program has let go of it.";

// Records besides each question whether the main window was already showing its list.
class WatchingMessages : public RecordingMessages {
public:
    QList<bool> listShownAtQuestion;
    std::function<bool()> answerWhen; // a notice stays open until this holds, the event loop running
    QStringList callsWhileShown;      // steps of the second half that ran while a notice was open
    QStringList listAtNotice;         // the theme list's rows and heading line as each notice came
    void show(const QString& text) override {
        RecordingMessages::show(text);
        if (const WindowMain* w = App()->windowMain)
            listAtNotice << QString::number(w->themes->rowCount()) + " " + w->LabelWelcome->text();
        if (answerWhen)
            QTRY_VERIFY_WITH_TIMEOUT(answerWhen(), 10000);
        // The second half shows the menus: that must not happen under an open notice.
        if (App()->menuTavix()->menu("MenuFile")->menuAction()->isVisible())
            callsWhileShown << "App5MenuItems";
    }
    std::function<void()> onAsk; // runs as each question comes, before it is answered
    bool askYesNo(const QString& text, Preset preset) override {
        const WindowMain* w = App()->windowMain;
        listShownAtQuestion << (w && w->isVisible());
        const bool answer = RecordingMessages::askYesNo(text, preset);
        if (onAsk)
            onAsk();
        return answer;
    }
};

// Names without a shared first word, so that no folder hides them.
const QStringList themeNames{"Alpha", "Beta", "Gamma", "Delta"};
const QStringList sampleNames{"Birds", "Rivers"};

// The real program, headless, with a private home under `home` (made when missing).
struct RealProgram {
    QString home;
    QString program = path();
    QProcess process;
    static QString path() { return QCoreApplication::applicationDirPath() + "/../tavix"; }
    explicit RealProgram(const QString& homePath) : home(homePath) {
        process.setProcessEnvironment(privateHomeEnvironment(home));
    }
    ~RealProgram() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool start() {
        process.start(program, {});
        return process.waitForStarted(5000);
    }
    void signal(int number) { ::kill(pid_t(process.processId()), number); }
    QString databasePath() const { return home + "/data/Tavix/Tavix Database"; }
    QString lockPath() const { return home + "/data/Tavix.lock"; }
};

// The number of starts the header of a database file counts; -1 when it cannot be read.
qint64 countedStarts(const QString& path) {
    Database db;
    if (!QFileInfo::exists(path) || !db.open(path))
        return -1;
    const DbResult r = db.exec("SELECT hvisits FROM Header WHERE hid='HDR'");
    return r.ok && !r.isEmpty() ? r.number(0, "hvisits") : -1;
}

// A database file as an earlier run left it: 5 starts counted, three themes (Alpha, Beta at
// 100 % and Gamma; Beta with two questions) and Beta the theme last worked on.
void storedDatabase(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(openFixtureDatabase(path));
    Database& db = App()->db;
    QVERIFY(
        db.exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2023', '2023.1.0', 3, 'TH11A', 5, '1.6.2023')")
            .ok);
    QVERIFY(db.exec("INSERT INTO Themes VALUES ('TH10A', 'Alpha', '1.1.2023', 0, 0, 0, ' '), "
                    "('TH11A', 'Beta', '3.3.2021', 2, 4, 100, '1.6.2023'), "
                    "('TH12A', 'Gamma', '1.1.2023', 0, 0, 0, ' ')")
                .ok);
    QVERIFY(
        db.exec("INSERT INTO Questions VALUES ('TH11A', 'TH100A', '1.1.2023', 'Q1?', 'A1.', ' ', 1, 1, 0, "
                "'1.6.2023'), ('TH11A', 'TH200B', '1.1.2023', 'Q2?', 'A2.', ' ', 1, 1, 0, '1.6.2023')")
            .ok);
    db.close();
}

// Every row of the three tables of a database file, read through a connection of its own.
QString storedRows(const QString& path) {
    Database db;
    if (!db.open(path))
        return "<not readable>";
    QStringList all;
    for (const char* table : {"Header", "Themes", "Questions"}) {
        const DbResult r = db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
        if (!r.ok)
            return "<not readable>";
        for (const QStringList& row : r.rows)
            all << row.join(QLatin1Char('|'));
    }
    return all.join(QLatin1Char('\n'));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether a signal mask of a process's status line (SigCgt: caught, SigPnd and ShdPnd: pending)
// holds the signal.
bool inSignalMask(qint64 pid, const QByteArray& mask, int number) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(mask + ':'))
            return (line.mid(mask.size() + 1).trimmed().toULongLong(nullptr, 16) >> (number - 1)) & 1;
    return false;
}

QByteArray sampleTheme(const QString& name, const QString& id) {
    return "Tavix 2023/1\rTheme: " + name.toUtf8() + "\rID: " + id.toUtf8() + "\rScore: 0\r\rQ?\tA.\r";
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestSeams seams;
    WatchingMessages* watching = nullptr;

    static bool prefsWritten() { return QFile::exists(App()->prefsfile); }

    // A new database file through the program's own opening, holding this many themes.
    void databaseWithThemes(int themes) {
        Tavix* app = App();
        app->DatabaseOpen();
        QVERIFY(app->db.isOpen());
        for (int k = 0; k < themes; ++k)
            QVERIFY(app->db
                        .insert(app->ttab, {{"tid", QStringLiteral("TH%1A").arg(10 + k)},
                                            {"tname", themeNames.at(k)},
                                            {"tcre", "1.1.2023"},
                                            {"tquestions", 0},
                                            {"tvisits", 0},
                                            {"tscore", 0},
                                            {"tdate", " "}})
                        .ok);
        QVERIFY(app->db.exec("UPDATE " + app->htab + " SET hthemes=?", {themes}).ok);
        app->hthemes = themes;
    }

    void closeSplash() {
        if (WindowIntro* splash = splashWindow()) {
            splash->timer()->stop();
            splash->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The sample folder with the first `count` sample themes in it.
    void writeSamples(int count) {
        QDir().mkpath(App()->trialfolder);
        for (int k = 0; k < count; ++k) {
            QFile file(App()->trialfolder + "/Tavix - " + sampleNames.at(k));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sampleTheme(sampleNames.at(k), QString("SA%1AB").arg(10 + k)));
        }
    }

private slots:
    // The five menus of the bar are shown (File first stands for them all).
    static bool menusShown() { return App()->menuTavix()->menu("MenuFile")->menuAction()->isVisible(); }

    void init() {
        seams = installTestSeams(dir.path());
        Tavix* app = App();
        QDir(dir.path() + "/app").removeRecursively();
        QDir(app->dbfolder).removeRecursively();
        QFile::remove(app->prefsfile);
        auto messages = std::make_unique<WatchingMessages>();
        watching = messages.get();
        seams.messages = watching;
        app->messages = std::move(messages);
    }
    void cleanup() {
        closeSplash();
        if (WindowSheet* sheet = openSheet()) {
            App()->quitGranted = true;
            sheet->close();
        }
    }

    void firstHalfOrder() {
        Tavix* app = App();
        app->logThread.reset();
        app->logOK = Tavix::LogStatus::NotRun;
        app->App0Init();
        // The report's start step ran on its thread; with no report host it is skipped ("X").
        QVERIFY(reportIdle(5000));
        QCOMPARE(app->logOK.load(), Tavix::LogStatus::Failed);
        // The database was created and is open before the report starts.
        QVERIFY(QFile::exists(app->dbfile));
        QVERIFY(app->db.isOpen());
        QVERIFY(!app->quitOnLastWindowClosed());
        WindowIntro* splash = splashWindow();
        QVERIFY(splash && splash->isVisible());
        QVERIFY(splash->timer()->isActive());
    }

    void splashTime_data() {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<int>("interval");
        QTest::newRow("normal") << false << 2500;
        QTest::newRow("debug") << true << 500;
    }
    void splashTime() {
        QFETCH(bool, debug);
        QFETCH(int, interval);
        App()->pDebug = debug;
        App()->App3Intro();
        QTimer* timer = splashWindow()->timer();
        QCOMPARE(timer->interval(), interval);
        QVERIFY(timer->isSingleShot());
        QVERIFY(timer->isActive());
    }

    void splashVersionLine_data() {
        QTest::addColumn<int>("stage");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("line");
        QTest::newRow("final") << 3 << false << "2023.1.0";
        QTest::newRow("final debug") << 3 << true << "2023.1.0 DEBUG";
        QTest::newRow("beta") << 2 << false << "2023.1.0 (Beta)";
        QTest::newRow("beta debug") << 2 << true << "2023.1.0 (Beta) DEBUG";
    }
    void splashVersionLine() {
        QFETCH(int, stage);
        QFETCH(bool, debug);
        QFETCH(QString, line);
        QCOMPARE(::splashVersionLine("2023.1.0", stage, debug), line);
    }

    void splashPlace_data() {
        QTest::addColumn<int>("availableHeight");
        QTest::addColumn<int>("fullWidth");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("875 high") << 875 << 1440 << QPoint(550, 267);
        QTest::newRow("tiny screen") << 300 << 301 << QPoint(-19, -20);
    }
    void splashPlace() {
        QFETCH(int, availableHeight);
        QFETCH(int, fullWidth);
        QFETCH(QPoint, topLeft);
        QCOMPARE(splashTopLeft(availableHeight, fullWidth), topLeft);
    }

    void splashWindowLayout() {
        App()->pDebug = true;
        App()->App3Intro();
        WindowIntro* splash = splashWindow();
        QCOMPARE(splash->size(), QSize(340, 340));
        QCOMPARE(splash->pos(), QPoint((1440 - 340) / 2, (900 - 340) / 2)); // the test screen is 1440x900
        QCOMPARE(splash->labelVersion()->text(), QStringLiteral("2023.1.0 DEBUG"));
        QCOMPARE(splash->findChild<QLabel*>("LabelTitel")->text(), QStringLiteral("Tavix"));
        QCOMPARE(splash->findChild<QLabel*>("LabelCopyright")->text(), App()->copyrightNotice);
        QVERIFY(splash->findChild<QLabel*>("LabelSlogan")->text().startsWith(QChar(0x2026)));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        // The logo is the picture the main window shows.
        QCOMPARE(splash->canvas()->geometry(), QRect(120, 114, 100, 100));
        const QImage logo = splash->canvas()->pixmap().toImage();
        QVERIFY(!logo.isNull());
        QCOMPARE(logo, TavixLogo().scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation).toImage());
        // Clicks and keys change nothing.
        QTest::mouseClick(splash, Qt::LeftButton);
        QTest::keyClick(splash, Qt::Key_Escape);
        QVERIFY(splash->isVisible());
    }

    // The timer closes the splash and runs the second half exactly once.
    void splashHandsOver() {
        Tavix* app = App();
        app->pDebug = true;
        databaseWithThemes(3);
        app->App3Intro();
        QPointer<WindowIntro> splash = splashWindow();
        QVERIFY(!app->windowMain);
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 3000);
        QTRY_VERIFY(app->windowMain && app->windowMain->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(menusShown());
        QCOMPARE(listedCell("TH11A", 0), QStringLiteral("Beta"));
        QVERIFY(!splashWindow());
    }

    // The second half by the database's content and the sample folder: the list is filled (the
    // main window comes up) before the question, and once more after it; Yes imports the samples.
    void secondHalf_data() {
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("samples"); // -1: no folder
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("fills"); // -1: the import fills the list too, not counted
        QTest::newRow("themes present") << 4 << 2 << QList<bool>{} << false << false << 1;
        QTest::newRow("empty, no folder") << 0 << -1 << QList<bool>{} << false << false << 2;
        QTest::newRow("empty, empty folder") << 0 << 0 << QList<bool>{} << false << false << 2;
        QTest::newRow("empty, samples, no") << 0 << 1 << QList<bool>{false} << false << true << 2;
        QTest::newRow("empty, samples, yes") << 0 << 2 << QList<bool>{true} << false << true << -1;
        QTest::newRow("debug: no version check") << 4 << -1 << QList<bool>{} << true << false << 1;
    }
    void secondHalf() {
        QFETCH(int, themes);
        QFETCH(int, samples);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, debug);
        QFETCH(bool, asked);
        QFETCH(int, fills);
        Tavix* app = App();
        databaseWithThemes(themes);
        if (samples >= 0)
            writeSamples(samples);
        app->pDebug = debug;
        seams.messages->answers = answers;
        // Every fill starts from an emptied list: count those.
        int emptied = 0;
        ThemeListModel* list = app->mainWindow()->themes;
        const QMetaObject::Connection counting = connect(list, &QAbstractItemModel::modelReset, this, [&] {
            if (list->rowCount() == 0)
                ++emptied;
        });
        delete app->logTimer.data();
        app->App4Start();
        disconnect(counting);
        // The version check's timer runs, except in debug mode.
        QCOMPARE(bool(app->logTimer && app->logTimer->isActive()), !debug);
        if (fills >= 0)
            QCOMPARE(emptied, fills);
        QVERIFY(menusShown());
        QCOMPARE(seams.messages->asked, asked ? QStringList{question} : QStringList{});
        if (asked)
            QCOMPARE(watching->listShownAtQuestion, QList<bool>{true});
        QVERIFY(app->windowMain && app->windowMain->isVisible());
        const bool filled = answers.value(0);
        if (themes > 0) {
            QCOMPARE(listedCell("TH10A", 0), QStringLiteral("Alpha"));
        } else if (filled) {
            // The second fill shows what the samples brought.
            QCOMPARE(app->hthemes, qint64(samples));
            QCOMPARE(listedCell("SA10AB", 0), QStringLiteral("Birds"));
            QCOMPARE(listedCell("SA11AB", 0), QStringLiteral("Rivers"));
            QCOMPARE(seams.messages->shown.value(0),
                     QStringLiteral("2 trial quizzes have been imported. Enjoy..."));
            // The message comes over the filled list.
            QCOMPARE(watching->listAtNotice, QStringList{"2 Please select one of these themes:"});
        } else {
            QCOMPARE(app->hthemes, 0);
            QCOMPARE(app->windowMain->themes->rowCount(), 0);
            QCOMPARE(app->windowMain->LabelWelcome->text(),
                     QStringLiteral("Hello! No theme is present. Please create or import a theme now..."));
        }
    }

    // Another program holds the database locked (nobody else reads) as the program starts: the
    // start waits, then asks once whether to try again (the preset answer) or to quit, and never
    // takes the locked file for an empty one. Once the lock has gone, the start goes on as usual.
    void lockedStart_data() {
        QTest::addColumn<QList<bool>>("answers"); // to the busy question: true tries again
        QTest::addColumn<int>("releaseAt");       // the lock goes at that question; 0: never
        QTest::newRow("released, try again") << QList<bool>{true} << 1;
        QTest::newRow("still locked, try again twice") << QList<bool>{true, true} << 2;
        QTest::newRow("quit") << QList<bool>{false} << 0;
    }
    void lockedStart() {
        QFETCH(QList<bool>, answers);
        QFETCH(int, releaseAt);
        Tavix* app = App();
        storedDatabase(app->dbfile);
        // A sample the start would offer to a database it took for empty.
        QDir().mkpath(app->trialfolder);
        QFile sample(app->trialfolder + "/Tavix - Birds");
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write(sampleTheme("Birds", "SA10AB"));
        sample.close();
        app->PrefsWrite();
        const QByteArray prefsBefore = fileBytes(app->prefsfile);
        const QString before = storedRows(app->dbfile);
        app->logThread.reset();
        seams.clock->when = seams.clock->when.addSecs(3600); // a later write of the preferences differs

        LockHolder lock(app->dbfile, {"BEGIN EXCLUSIVE"});
        QVERIFY(lock.held());
        seams.messages->answers = answers;
        watching->onAsk = [&] {
            if (seams.messages->asked.size() == releaseAt)
                lock.release();
        };
        app->App0Init();
        watching->onAsk = nullptr;
        lock.release();

        QCOMPARE(seams.messages->asked, QStringList(answers.size(), busyAtStart));
        QCOMPARE(seams.messages->presets,
                 QList<platform::MessageSink::Preset>(answers.size(), platform::MessageSink::Preset::Yes));
        QCOMPARE(seams.messages->shown, QStringList{});
        if (releaseAt == 0) {
            // Quit: nothing was read, so nothing is written, the preferences neither.
            QVERIFY(app->quitGranted && app->endDone);
            QVERIFY(!app->startupBusy);
            QVERIFY(!app->logThread);
            QTRY_VERIFY(!splashWindow());
            QVERIFY(!app->windowMain);
            QCOMPARE(fileBytes(app->prefsfile), prefsBefore);
            QCOMPARE(storedRows(app->dbfile), before);
            return;
        }
        QVERIFY(!app->quitGranted);
        QCOMPARE(app->hthemes, 3);
        QCOMPARE(app->tid, QStringLiteral("TH11A"));
        QCOMPARE(app->hvisits, 5);
        QCOMPARE(countedStarts(app->dbfile), 6); // counted once
        closeSplash();
        app->App4Start();
        QCOMPARE(seams.messages->asked.size(), answers.size()); // no sample offer
        QCOMPARE(seams.messages->shown, QStringList{});
        QCOMPARE(app->windowMain->themes->rowCount(), 3);
        QCOMPARE(listedCell("TH11A", 0), QStringLiteral("Beta"));
        QCOMPARE(app->tid, QStringLiteral("TH11A"));
        const DbResult themes = app->db.exec("SELECT tid FROM Themes ORDER BY tid");
        QCOMPARE(themes.rows, (QList<QStringList>{{"TH10A"}, {"TH11A"}, {"TH12A"}}));
    }

    // The lock comes after the first half has read the database, before the list is filled: the
    // same question; the window never shows an empty list for themes it could not read.
    void lockBeforeTheList_data() {
        QTest::addColumn<bool>("again");
        QTest::newRow("try again") << true;
        QTest::newRow("quit") << false;
    }
    void lockBeforeTheList() {
        QFETCH(bool, again);
        Tavix* app = App();
        databaseWithThemes(3);
        QDir().mkpath(app->trialfolder);
        QFile sample(app->trialfolder + "/Tavix - Birds");
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write(sampleTheme("Birds", "SA10AB"));
        sample.close();
        LockHolder lock(app->dbfile, {"BEGIN EXCLUSIVE"});
        QVERIFY(lock.held());
        QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
        seams.messages->answers = {again};
        watching->onAsk = [&] {
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
            lock.release();
        };
        delete app->logTimer.data();
        app->App4Start();
        watching->onAsk = nullptr;
        QCOMPARE(seams.messages->asked, QStringList{busyAtStart});
        QCOMPARE(seams.messages->shown, QStringList{});
        if (!again) {
            QVERIFY(app->quitGranted);
            QVERIFY(!app->logTimer || !app->logTimer->isActive());
            return;
        }
        QVERIFY(!app->quitGranted);
        QCOMPARE(app->windowMain->themes->rowCount(), 3);
        QCOMPARE(listedCell("TH11A", 0), QStringLiteral("Beta"));
    }

    // Another program holds the write lock (others may still read) as the program starts: the
    // start reads as usual; the count of this start is its own bookkeeping, which the lock lets
    // pass without a word.
    void startUnderAWriteLock() {
        Tavix* app = App();
        storedDatabase(app->dbfile);
        LockHolder lock(app->dbfile, {"BEGIN IMMEDIATE", "UPDATE Header SET hdate='9.9.2099'"});
        QVERIFY(lock.held());
        app->App0Init();
        lock.release();
        QCOMPARE(seams.messages->shown, QStringList{});
        QCOMPARE(seams.messages->asked, QStringList{});
        QCOMPARE(app->hthemes, 3);
        QCOMPARE(app->tid, QStringLiteral("TH11A"));
        QCOMPARE(countedStarts(app->dbfile), 5); // not counted
        closeSplash();
        app->App4Start();
        QCOMPARE(seams.messages->asked, QStringList{});
        QCOMPARE(app->windowMain->themes->rowCount(), 3);
    }

    // The theme last worked on is current after a start as after a click on its row: a quiz right
    // after the start compares with its stored score.
    void startLoadsTheWholeLastTheme() {
        Tavix* app = App();
        storedDatabase(app->dbfile);
        app->App0Init();
        closeSplash();
        app->App4Start();
        QCOMPARE(app->tid, QStringLiteral("TH11A"));
        QCOMPARE(app->tcre, QStringLiteral("3.3.2021"));
        QCOMPARE(app->tscore, 100);
        app->menuCommand("MenuQuizAll");
        for (QPushButton* WindowQuiz::*verdict : {&WindowQuiz::PushKnow, &WindowQuiz::PushDont}) {
            QVERIFY(app->windowQuiz);
            (app->windowQuiz->*verdict)->click();
            app->windowQuiz->PushNext->click();
        }
        QVERIFY(!app->windowQuiz);
        const QString summary = seams.messages->shown.value(0);
        QVERIFY2(summary.endsWith("\nYour high score remains as it was."), qPrintable(summary));
    }

    // The sample fill meets another program's lock (its write lock at the fill's start, or its
    // read at the fill's end): the busy notice, and none of the samples is stored.
    void fillUnderALock_data() {
        QTest::addColumn<QStringList>("lock");
        QTest::newRow("write lock") << QStringList{"BEGIN IMMEDIATE", "UPDATE Header SET hdate='9.9.2099'"};
        QTest::newRow("reading") << QStringList{"BEGIN", "SELECT * FROM Header"};
    }
    void fillUnderALock() {
        QFETCH(QStringList, lock);
        Tavix* app = App();
        databaseWithThemes(0);
        writeSamples(2);
        seams.messages->answers = {true};
        {
            LockHolder holder(app->dbfile, lock);
            QVERIFY(holder.held());
            QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
            app->App6Window();
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        }
        QCOMPARE(seams.messages->asked, QStringList{question});
        QCOMPARE(seams.messages->shown,
                 QStringList{busyNotice + "\nThis change is not saved; please try again in a moment."});
        QCOMPARE(app->hthemes, 0);
        QCOMPARE(app->db.exec("SELECT COUNT(*) AS n FROM Themes").text(0, "n"), QStringLiteral("0"));
        QCOMPARE(app->windowMain->themes->rowCount(), 0);
    }

    void shutDownWritesPrefsAndGivesTheReportItsChance() {
        Tavix* app = App();
        app->App9End();
        QVERIFY(prefsWritten());
        // The report's run was queued and waited for.
        QVERIFY(app->logThread);
        QVERIFY(reportIdle(0));
    }

    // A quit without a pending backup goes through: close check, preferences, status 0.
    void quitGoesThrough() {
        Tavix* app = App();
        app->requestQuit();
        QVERIFY(app->fEnd);
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
        QVERIFY(app->logThread);
        // A second request changes nothing.
        QFile::remove(app->prefsfile);
        app->requestQuit();
        QVERIFY(!prefsWritten());
    }

    void quitDuringTheSplashStopsItsTimer() {
        Tavix* app = App();
        app->App3Intro();
        QPointer<WindowIntro> splash = splashWindow();
        app->requestQuit();
        QVERIFY(app->quitGranted);
        QTRY_VERIFY(splash.isNull());
        QCoreApplication::processEvents();
        QVERIFY(!menusShown());
    }

    void createdThemeWithoutOfferQuits() {
        Tavix* app = App();
        app->fNew = true;
        app->requestQuit();
        QVERIFY(app->quitGranted);
        QVERIFY(!App()->windowSheet); // no created theme with questions here: no offer
        QVERIFY(prefsWritten());
    }

    // The system's quit signal passes the same close check: a pending backup offer holds it.
    void signalGoesThroughTheCloseCheck_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalGoesThroughTheCloseCheck() {
        QFETCH(int, signalNumber);
        Tavix* app = App();
        platform::QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        connect(&quitSignals, &platform::QuitSignals::quitRequested, app, &Tavix::requestQuit);
        QSignalSpy spy(&quitSignals, &platform::QuitSignals::quitRequested);

        app->fNew = true;
        app->sheetShow("You have created a new theme...", Tavix::SheetAction::BackupAtQuit);
        ::raise(signalNumber);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toInt(), signalNumber);
        QVERIFY(app->fEnd);
        QVERIFY(!app->quitGranted);
        QVERIFY(openSheet() && openSheet()->isVisible());
        QVERIFY(!prefsWritten());

        // The offer's "Quit" ends it.
        openSheet()->pushCancel()->click();
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
    }

    void signalsRestoredAfterwards() {
        {
            platform::QuitSignals first;
            QVERIFY(first.isActive());
            platform::QuitSignals second; // only one listens
            QVERIFY(!second.isActive());
        }
        platform::QuitSignals again;
        QVERIFY(again.isActive());
    }

    // The real program, headless with a private home: SIGTERM ends it with status 0.
    void realProgramEndsWithStatusZero_data() {
        QTest::addColumn<bool>("afterSplash");
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("TERM after the splash") << true << SIGTERM;
        QTest::newRow("TERM during the splash") << false << SIGTERM;
        QTest::newRow("INT") << false << SIGINT;
        QTest::newRow("HUP") << false << SIGHUP;
    }
    void realProgramEndsWithStatusZero() {
        QFETCH(bool, afterSplash);
        QFETCH(int, signalNumber);
        if (!QFile::exists(RealProgram::path()))
            QSKIP("the program is not built");
        QTemporaryDir home;
        RealProgram tavix(home.path());
        // The program in a folder of its own, beside an empty samples folder: its database being
        // new, the second half of the start looks into that folder once the main window is up.
        QTemporaryDir folder(QCoreApplication::applicationDirPath() + "/program-XXXXXX");
        tavix.program = folder.path() + "/tavix";
        QVERIFY(::link(QFile::encodeName(RealProgram::path()).constData(),
                       QFile::encodeName(tavix.program).constData()) == 0 ||
                QFile::copy(RealProgram::path(), tavix.program));
        QVERIFY(QDir(folder.path()).mkdir("Quizzes"));
        FileEvents samples(folder.path() + "/Quizzes", IN_OPEN);
        QProcess& process = tavix.process;
        QVERIFY(tavix.start());
        // The database file appears in the first half of the start, right after the splash has
        // started its 2.5 s timer: from then on the splash shows, until the timer runs out.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tavix.databasePath()), 15000);
        if (afterSplash)
            QTRY_VERIFY_WITH_TIMEOUT(samples.seen(), 15000);
        QCOMPARE(process.state(), QProcess::Running);
        tavix.signal(signalNumber);
        QVERIFY(process.waitForFinished(15000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // The quit wrote the preferences: once the main window was up, its place is in them.
        QFile prefs(home.path() + "/config/Tavix Prefs");
        QVERIFY(prefs.open(QIODevice::ReadOnly));
        const QByteArray written = prefs.readAll();
        QVERIFY(written.contains("Windows: WM"));
        QCOMPARE(written.contains("WM00000000"), !afterSplash);
    }

    // A quit signal during the first half of the start ends it there, before the event loop runs:
    // the start is not counted and the preferences are not written. The first half cannot end
    // before the signal has come: another program holds the database locked until the program
    // has taken the signal, which comes as soon as the program hears signals at all (mostly
    // before it reads anything), or once it has opened the database and waits for the lock.
    void realProgramSignalInTheFirstHalfWritesNothing_data() {
        QTest::addColumn<bool>("waitForTheLock");
        QTest::newRow("as soon as it hears signals") << false;
        QTest::newRow("while the database waits for the lock") << true;
    }
    void realProgramSignalInTheFirstHalfWritesNothing() {
        QFETCH(bool, waitForTheLock);
        if (!QFile::exists(RealProgram::path()))
            QSKIP("the program is not built");
        QTemporaryDir home;
        RealProgram tavix(home.path());
        storedDatabase(tavix.databasePath()); // 5 starts counted
        const QString prefsPath = home.path() + "/config/Tavix Prefs";
        QFile prefs(prefsPath);
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write("Tavix Prefs\n-----------\n\nVersion: 2023.1.0\nVisits: 7\n/*\n");
        prefs.close();
        const QByteArray prefsBefore = fileBytes(prefsPath);
        LockHolder lock(tavix.databasePath(), {"BEGIN EXCLUSIVE"});
        QVERIFY(lock.held());
        FileEvents opened(tavix.databasePath(), IN_OPEN);
        QVERIFY(tavix.start());
        const qint64 pid = tavix.process.processId();
        QElapsedTimer waited;
        waited.start();
        while (!inSignalMask(pid, "SigCgt", SIGTERM) && waited.elapsed() < 10000)
            QThread::usleep(200);
        QVERIFY(inSignalMask(pid, "SigCgt", SIGTERM));
        if (waitForTheLock)
            QTRY_VERIFY_WITH_TIMEOUT(opened.seen(), 10000);
        tavix.signal(SIGTERM);
        QTRY_VERIFY(!inSignalMask(pid, "SigPnd", SIGTERM) && !inSignalMask(pid, "ShdPnd", SIGTERM));
        lock.release();
        // (It may have ended already, before the lock went.)
        QTRY_COMPARE_WITH_TIMEOUT(tavix.process.state(), QProcess::NotRunning, 15000);
        QCOMPARE(tavix.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavix.process.exitCode(), 0);
        QCOMPARE(countedStarts(tavix.databasePath()), 5);
        QCOMPARE(fileBytes(prefsPath), prefsBefore);
    }

    // A start that waits in a system call, here for a display that never answers, before any
    // event loop runs: a quit signal still ends it within about 2 s, with status 0.
    void realProgramQuitsAStartThatWaits_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("TERM") << SIGTERM;
        QTest::newRow("INT") << SIGINT;
    }
    void realProgramQuitsAStartThatWaits() {
        QFETCH(int, signalNumber);
        if (!QFile::exists(RealProgram::path()))
            QSKIP("the program is not built");
        // X display n listens on TCP port 6000 + n.
        QTcpServer display;
        int number = 100;
        while (number < 200 && !display.listen(QHostAddress::LocalHost, quint16(6000 + number)))
            ++number;
        QVERIFY(display.isListening());
        QTemporaryDir home;
        RealProgram tavix(home.path());
        QProcessEnvironment env = tavix.process.processEnvironment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", "127.0.0.1:" + QString::number(number));
        tavix.process.setProcessEnvironment(env);
        QVERIFY(tavix.start());
        // It has connected and waits for the display's answer, which never comes.
        QTRY_VERIFY_WITH_TIMEOUT(display.hasPendingConnections(), 10000);
        tavix.signal(signalNumber);
        QVERIFY(tavix.process.waitForFinished(5000));
        QCOMPARE(tavix.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavix.process.exitCode(), 0);
    }

    // A second copy on the same data folder says so and ends before it reads or writes a file.
    void secondCopyEndsAtOnce() {
        Tavix* app = App();
        app->instanceLock.reset();
        QLockFile running(app->instanceLockPath());
        QVERIFY(running.tryLock(0));
        QTest::ignoreMessage(QtWarningMsg, "Tavix is already running.");
        app->App0Init();
        QCOMPARE(seams.messages->shown, QStringList{"Tavix is already running."});
        QVERIFY(app->secondInstance && app->quitGranted && app->endDone);
        QVERIFY(!prefsWritten());
        QVERIFY(!QFile::exists(app->dbfile));
        QVERIFY(!splashWindow());
        running.unlock();
        app->secondInstance = false;
        // Once the other copy has ended, the lock is this copy's.
        QCOMPARE(app->takeInstanceLock(), Tavix::InstanceLock::Taken);
    }

    // A lock that cannot be taken for any cause but a running copy is said plainly, with its
    // path and cause, and the program ends as a second copy does: it never runs unguarded and
    // never waits on what stands at the lock's path.
    void lockThatCannotBeTaken_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("asUser"); // the folder's permissions decide: not for the superuser
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe" << false;
        QTest::newRow("folder") << "folder"
                                << "it is a folder" << false;
        QTest::newRow("link to a named pipe") << "link"
                                              << "it is a symbolic link" << false;
        QTest::newRow("its folder is a file") << "no folder"
                                              << "it cannot be looked at (Not a directory)" << false;
        QTest::newRow("read-only folder") << "read-only"
                                          << "it cannot be created (Permission denied)" << true;
        QTest::newRow("read-only folder, a lock left behind")
            << "read-only, stale"
            << "a lock left by a copy that has ended cannot be removed (Permission denied)" << true;
    }
    void lockThatCannotBeTaken() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QFETCH(bool, asUser);
        if (asUser && ::geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        Tavix* app = App();
        app->instanceLock.reset();
        const QString path = app->instanceLockPath();
        const QString folder = QFileInfo(path).absolutePath();
        // The next tests find the data folder as it was.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (QFileInfo(folder).isFile())
                QFile::remove(folder);
            QDir(path).removeRecursively();
            QFile::remove(path);
            QFile::remove(path + ".pipe");
            QDir().mkpath(folder);
        });
        if (kind == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "link") {
            QCOMPARE(::mkfifo(QFile::encodeName(path + ".pipe").constData(), 0600), 0);
            QVERIFY(QFile::link(path + ".pipe", path));
        } else if (kind == "no folder") {
            QVERIFY(QDir(folder).removeRecursively());
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            if (kind.contains("stale")) {
                QFile left(path); // a copy killed long ago: its process number names nobody now
                QVERIFY(left.open(QIODevice::WriteOnly));
                left.write("999999999\ntavix\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            }
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString text = "Tavix cannot take its lock file \"" + path + "\": " + cause +
                             ".\nThe lock keeps two copies of Tavix from working on the same files, so Tavix "
                             "ends now.";
        QTest::ignoreMessage(QtWarningMsg, qPrintable(text));
        app->App0Init();
        QCOMPARE(seams.messages->shown, QStringList{text});
        QVERIFY(app->quitGranted && app->endDone);
        QVERIFY(!app->secondInstance);
        QVERIFY(!app->instanceLock);
        QVERIFY(!prefsWritten());
        QVERIFY(!QFile::exists(app->dbfile));
        QVERIFY(!splashWindow());
    }

    // A lock file left by a killed copy whose process number now belongs to another live
    // program of the same name: the lock is taken over, no "already running".
    void lockNamingAnotherLiveProgram() {
        QTemporaryDir bin;
        QVERIFY(QFile::copy("/bin/sleep", bin.path() + "/tavix"));
        QProcess other;
        other.start(bin.path() + "/tavix", {"30"});
        QVERIFY(other.waitForStarted(5000));
        Tavix* app = App();
        app->instanceLock.reset();
        QDir().mkpath(QFileInfo(app->instanceLockPath()).absolutePath());
        QFile left(app->instanceLockPath());
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(QByteArray::number(other.processId()) + "\ntavix\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
        left.close();
        QCOMPARE(app->takeInstanceLock(), Tavix::InstanceLock::Taken);
        QVERIFY(app->instanceLock && app->instanceLock->isLocked());
        other.kill();
        other.waitForFinished(5000);
    }

    // The splash time runs out while a box of the first half waits for its answer: the second
    // half waits until the first has finished. A database that did not open is offered nothing.
    void secondHalfWaitsForTheFirst() {
        Tavix* app = App();
        QDir().mkpath(app->dbfolder);
        QFile garbage(app->dbfile);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray("This is not a database at all. ").repeated(200));
        garbage.close();
        QDir().mkpath(app->trialfolder);
        QFile sample(app->trialfolder + "/Tavix - Birds");
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write(sampleTheme("Birds", "SA10AB"));
        sample.close();
        seams.messages->answers = {true};
        // The notice is answered once the splash time has run out.
        watching->answerWhen = [] {
            const WindowIntro* splash = splashWindow();
            return splash && !splash->timer()->isActive();
        };
        app->App0Init();
        QVERIFY(watching->callsWhileShown.isEmpty());
        QVERIFY(!menusShown());
        QTRY_VERIFY(menusShown());
        QVERIFY(app->windowMain && app->windowMain->isVisible());
        QCOMPARE(seams.messages->shown,
                 QStringList{"DB error opening database.\nTavix cannot use its database file \"" +
                             app->dbfile + "\": it is not a database."});
        QVERIFY(seams.messages->asked.isEmpty());
        QCOMPARE(QFileInfo(app->dbfile).size(), 31 * 200); // left as it was
    }

    // A quit during the sample fill stops it between files; the fill is all or nothing, so the
    // database stays empty and the next start offers the samples again.
    void quitDuringTheFillLeavesTheDatabaseEmpty() {
        Tavix* app = App();
        databaseWithThemes(0);
        writeSamples(2);
        seams.messages->answers = {true};
        QTimer::singleShot(0, app, &Tavix::requestQuit); // runs while the first theme is listed
        app->App4Start();
        QVERIFY(app->quitGranted);
        QVERIFY(prefsWritten());
        QVERIFY(seams.messages->shown.isEmpty()); // no count of imported samples
        QVERIFY(!app->windowMain || !app->windowMain->isVisible());
        const DbResult themes = app->db.exec("SELECT tid FROM Themes");
        QVERIFY(themes.ok);
        QCOMPARE(themes.count(), 0);
        QCOMPARE(store::readHeader(app->db)->hthemes, 0);

        app->quitGranted = app->endDone = false;
        app->DatabaseOpen();
        QCOMPARE(app->hthemes, 0);
        seams.messages->answers = {false};
        app->App6Window();
        QCOMPARE(seams.messages->asked, (QStringList{question, question}));
    }

    // The real program: a second start while one runs says so and never counts a start; after
    // the first was killed (its lock left behind), the next start takes the lock over.
    void realProgramRunsOnce() {
        if (!QFile::exists(RealProgram::path()))
            QSKIP("the program is not built");
        QTemporaryDir home;
        RealProgram first(home.path());
        QVERIFY(first.start());
        QTRY_VERIFY_WITH_TIMEOUT(countedStarts(first.databasePath()) == 1, 10000);
        QVERIFY(QFile::exists(first.lockPath()));

        RealProgram second(home.path());
        QVERIFY(second.start());
        // It says so on standard error, right before its notice, which then waits for OK.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += second.process.readAllStandardError()).contains("Tavix is already running."), 10000);
        QCOMPARE(second.process.state(), QProcess::Running);
        QCOMPARE(countedStarts(first.databasePath()), 1);
        second.signal(SIGTERM);
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);

        first.signal(SIGKILL);
        QVERIFY(first.process.waitForFinished(5000));
        QVERIFY(QFile::exists(first.lockPath())); // stale now
        RealProgram third(home.path());
        QVERIFY(third.start());
        QTRY_VERIFY_WITH_TIMEOUT(countedStarts(third.databasePath()) == 2, 10000);
        third.signal(SIGTERM);
        QVERIFY(third.process.waitForFinished(15000));
        QCOMPARE(third.process.exitCode(), 0);
        QVERIFY(!QFile::exists(third.lockPath()));
    }

    // A quit signal that meets a notice at quit (the preferences cannot be written) still ends
    // the program within seconds, with status 0.
    void realProgramSignalEndsDespiteANotice() {
        if (!QFile::exists(RealProgram::path()))
            QSKIP("the program is not built");
        QTemporaryDir home;
        RealProgram tavix(home.path());
        QVERIFY(tavix.start());
        // The start writes the preferences once; from then on only the quit writes them.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.path() + "/config/Tavix Prefs"), 10000);
        // A folder where the file should be: the preferences cannot be written (also as root).
        const QString prefs = home.path() + "/config/Tavix Prefs";
        QVERIFY(QFile::remove(prefs));
        QVERIFY(QDir().mkpath(prefs));
        tavix.signal(SIGTERM);
        const bool ended = tavix.process.waitForFinished(10000);
        QVERIFY(ended);
        QCOMPARE(tavix.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavix.process.exitCode(), 0);
    }
};

TAVIX_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
