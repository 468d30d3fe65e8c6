/*
 * Checks the definitions held by the App() object, mostly after installTestSeams points its
 * folders into a temporary directory: version and feedback texts, the administrator flag, folder
 * and file paths, and key characters and arrays. The resetState tests first give properties other
 * values, open a window and a database, and then check that reset brings each back to its start
 * value. Their data rows each pair a setter with a check, carried in KeptValue, so one test body
 * serves every kept value.
 */
#include "testsupport.h"

#include "ui/main/windowmain.h"

#include <functional>

namespace {
// Gives a property kept next to its steps a value other than its start value; then tells whether
// it has its start value.
struct KeptValue {
    // Must leave the property at a value that atStart rejects. The test checks this before the
    // reset, so a row whose setter changes nothing cannot pass by accident.
    std::function<void(Tavix&)> set;
    std::function<bool(const Tavix&)> atStart;
};
} // namespace
// Lets QTest::addColumn and QFETCH carry KeptValue in data rows.
Q_DECLARE_METATYPE(KeptValue)

class TestDefinitions : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // All these texts come from one version: "2023.1.0" gives the short "2023/1" and the long
    // "Version 2023 Release 1". The long text also ends the feedback mail's subject.
    void versionTexts() {
        installTestSeams(dir.path());
        QCOMPARE(App()->Version, QStringLiteral("2023.1.0"));
        QCOMPARE(App()->shortVersion, QStringLiteral("2023/1"));
        QCOMPARE(App()->longvers, QStringLiteral("Version 2023 Release 1"));
        QVERIFY(App()->emailaddr.startsWith("mailto:feedback@tavix.example.org?"));
        QVERIFY(App()->emailaddr.endsWith("?subject=Tavix Version 2023 Release 1 Feedback"));
    }

    void administratorMode_data() {
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("admin");
        // Matching ignores case, so "VERARU" and "VeRaRu" count, but it needs the whole name: one
        // more character or an empty name does not.
        QTest::newRow("exact") << "veraru" << true;
        QTest::newRow("upper") << "VERARU" << true;
        QTest::newRow("mixed") << "VeRaRu" << true;
        QTest::newRow("longer") << "veraru2" << false;
        QTest::newRow("empty") << "" << false;
    }
    void administratorMode() {
        QFETCH(QString, home);
        QFETCH(bool, admin);
        // The seams are kept so the home name can be replaced before App2Definitions runs again.
        // App2Definitions copies that name into osUser and sets fAdmin from it.
        TestSeams seams = installTestSeams(dir.path());
        seams.paths->home = home;
        App()->App2Definitions();
        QCOMPARE(App()->osUser, home);
        QCOMPARE(App()->fAdmin, admin);
    }

    // Every property goes back to its start value; the windows and the database close.
    void resetStateRestoresTheStartValues() {
        installTestSeams(dir.path());
        Tavix* app = App();
        // A real database and main window give resetState something to close, so the isOpen and
        // isNull checks below have meaning.
        QVERIFY(openFixtureDatabase(dir.path() + "/reset.sqlite"));
        app->mainWindow();
        QVERIFY(app->windowMain);
        app->tid = "AB12C";
        app->qid = "AB100Q";
        app->tquestions = 5;
        app->wOptions = app->wQuiz = true;
        app->wot = 120;
        app->runningQuiz.qidlast = "AB100Q";
        app->pValue = {1, 2};
        app->importBatch = true;
        app->runningQuiz.kind = Tavix::QuizKind::Marked;
        app->resetState();
        QVERIFY(app->windowMain.isNull());
        QVERIFY(!app->db.isOpen());
        QCOMPARE(app->tid, QString());
        QCOMPARE(app->qid, QString());
        QCOMPARE(app->tquestions, qint64(0));
        QVERIFY(!app->wOptions && !app->wQuiz);
        QCOMPARE(app->wot, qint64(0));
        QVERIFY(app->runningQuiz == quiz::QuizState());
        // The reset does not leave an empty list: pValue comes back as eight zeros, and pColor
        // keeps its eight entries.
        QCOMPARE(app->pValue, QList<qint64>(8, 0));
        QCOMPARE(app->pColor.size(), 8);
        QVERIFY(!app->importBatch);
        // The definitions are start values too, until the start-up runs them again.
        QCOMPARE(app->lf, QString());
    }

    // What a step kept for a later answer (a confirmation, the erase question, the import dialog's
    // files) or made once for the run (the export icon's file, in the data folder of its time) is
    // forgotten too: the next test would act on it.
    void resetStateForgetsWhatStepsKept_data() {
        QTest::addColumn<KeptValue>("kept");
        QTest::newRow("delete confirmation's theme") << KeptValue{
            [](Tavix& a) { a.deleteTid = "AB12C"; }, [](const Tavix& a) { return a.deleteTid.isNull(); }};
        QTest::newRow("delete confirmation's question") << KeptValue{
            [](Tavix& a) { a.deleteQid = "AB100Q"; }, [](const Tavix& a) { return a.deleteQid.isNull(); }};
        QTest::newRow("delete confirmation's theme gone")
            << KeptValue{[](Tavix& a) { a.deleteGone = true; }, [](const Tavix& a) { return !a.deleteGone; }};
        QTest::newRow("erase question") << KeptValue{[](Tavix& a) {
                                                         a.eraseAsked.all = true;
                                                         a.eraseAsked.count = 2;
                                                         a.eraseAsked.ids = {"AB12C", "CD34E"};
                                                     },
                                                     [](const Tavix& a) {
                                                         return !a.eraseAsked.all &&
                                                                a.eraseAsked.count == 0 &&
                                                                a.eraseAsked.ids.isEmpty();
                                                     }};
        QTest::newRow("import dialog's files") << KeptValue{[](Tavix& a) { a.dlg = {"/tmp/Tavix - Birds"}; },
                                                            [](const Tavix& a) { return a.dlg.isEmpty(); }};
        QTest::newRow("export icon's file")
            << KeptValue{[](Tavix& a) { a.exportIconFile = "/gone/data/Tavix/TavixText48.jpg"; },
                         [](const Tavix& a) { return a.exportIconFile.isNull(); }};
    }
    void resetStateForgetsWhatStepsKept() {
        QFETCH(KeptValue, kept);
        installTestSeams(dir.path());
        kept.set(*App());
        // Without this check, a row whose setter left the start value would pass after the reset
        // without proving anything.
        QVERIFY(!kept.atStart(*App()));
        // One reset must undo every kind of kept value listed in the data rows.
        App()->resetState();
        QVERIFY(kept.atStart(*App()));
    }

    void pathsResolveWithoutFiles() {
        installTestSeams(dir.path());
        QCOMPARE(App()->prefsfile, dir.path() + "/config/Tavix Prefs");
        QCOMPARE(App()->dbfolder, dir.path() + "/data/Tavix");
        QCOMPARE(App()->dbfile, dir.path() + "/data/Tavix/Tavix Database");
        QCOMPARE(App()->trialfolder, dir.path() + "/app/Quizzes");
        // Resolving the paths does not create the database file.
        QVERIFY(!QFile::exists(App()->dbfile));
    }

    // No seams are installed here, so platform::Paths reads the real environment variables.
    void defaultPathsFollowXdgFolders() {
        // Without seams the folders come from the environment the test program set up.
        platform::Paths real;
        QCOMPARE(real.preferencesFolder(), qEnvironmentVariable("XDG_CONFIG_HOME"));
        QCOMPARE(real.applicationSupport(), qEnvironmentVariable("XDG_DATA_HOME"));
        QCOMPARE(real.desktopFolder(), qEnvironmentVariable("HOME"));
    }

    void keyCharactersAndArrays() {
        installTestSeams(dir.path());
        QCOMPARE(App()->f0, QString(QChar(0xF0)));
        QCOMPARE(App()->arrowdown.at(0).unicode(), 31);
        // zeros holds eighteen '0' characters, and pValue has eight entries, the same count that
        // resetState restores.
        QCOMPARE(App()->zeros, QString(18, '0'));
        QCOMPARE(App()->pValue.size(), 8);
    }
};

TAVIX_TEST_MAIN(TestDefinitions)
#include "tst_definitions.moc"
