/*
 * Tests reading and writing the preferences file, the repair of its values, and what happens to
 * damaged files, stray saves and things at the file's place that are not plain files. Before each
 * test, init gives a fresh temporary folder, installs the test seams for it and fetches the app
 * object. A test then writes raw bytes to the app's prefsfile, calls PrefsRead or PrefsWrite, and
 * checks the app's fields, the file's bytes and the notices collected in the seams' messages. The
 * seams also fix the screen size and the time the code sees, so expected texts can hold a fixed
 * time of writing.
 */
#include "store/prefsformat.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

const QByteArray defaultScorings =
    "Scorings: 100 &c40FF40 / 090 &c0000FF / 080 &c66CCFF / 070 &cFF00FF / 060 &cFF8000 / 050 &cFF0000";

// A complete file as the program writes it, with a few settings changed.
QByteArray sampleFile(const QByteArray& visits = "7") {
    return "Tavix Prefs\n-----------\n\nVersion: 2023.1.0\nVisits: " + visits +
           "\nLast: 1.7.2023,18:30\nDebug mode: False\n"
           "Windows: "
           "WM00450120,WH00000000,WL00000000,WO00600200,WP00000000,WQ00000000,WT00000000,WZ00300040\n\n"
           "Upgrade: False\nTab: 2\n"
           "Scorings: 095 &c112233 / 085 &c0000FF / 075 &c66CCFF / 065 &cFF00FF / 055 &cFF8000 / 045 "
           "&cFF0000\n"
           "Import directory: /home/me/Themes\n/*\n";
}

// Bands and colours are kept at indices 1 to 6, so mid(1, 6) takes exactly the six bands and skips
// index 0.
QList<qint64> bands(const QList<qint64>& values) {
    return values.mid(1, 6);
}

} // namespace

// Each test function gets a fresh folder, seams and app from init, so no file or field is carried
// over from one test to the next.
class TestPrefs : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Keeps the fakes from installTestSeams so tests can set the screen size and home name and
    // read the notices shown.
    TestSeams seams;
    Tavix* app = nullptr;

    // Opening with WriteOnly truncates the file first, so the file holds exactly the given bytes.
    void writeFile(const QByteArray& bytes) {
        QFile file(app->prefsfile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing or unreadable file reads as an empty array, which no expected content in these
    // tests equals.
    QByteArray readFile() {
        QFile file(app->prefsfile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // The old temporary folder is dropped and a new one made before the seams are installed on its
    // path and before the app is fetched.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        seams = installTestSeams(dir->path());
        app = App();
    }

    // With no file present, reading writes the defaults. There is one visit, Upgrade is True, Tab
    // is 0, every window is zeros and "-" stands for no import directory. No notice is shown.
    void firstStartWritesTheDefaults() {
        app->PrefsRead();
        const QByteArray expected =
            "Tavix Prefs\n-----------\n\nVersion: 2023.1.0\nVisits: 1\nLast: 2.7.2023,09:05\nDebug mode: "
            "False\n"
            "Windows: "
            "WM00000000,WH00000000,WL00000000,WO00000000,WP00000000,WQ00000000,WT00000000,WZ00000000\n\n"
            "Upgrade: True\nTab: 0\n" +
            defaultScorings + "\nImport directory: -\n/*\n";
        QCOMPARE(readFile(), expected);
        QCOMPARE(app->pVisits, 1);
        QCOMPARE(seams.messages->shown, QStringList());
    }

    // The same sample is read with LF, CR LF and a lone CR after each line.
    void fileIsReadWithAnyLineEnd_data() {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void fileIsReadWithAnyLineEnd() {
        QFETCH(QByteArray, lineEnd);
        writeFile(sampleFile().replace("\n", lineEnd));
        app->PrefsRead();
        QCOMPARE(seams.messages->shown, QStringList());
        QCOMPARE(app->pVisits, 8);
        QCOMPARE(app->pLast, QStringLiteral("1.7.2023,18:30"));
        QCOMPARE(app->pUpgrade, false);
        QCOMPARE(app->pPrefTab, 2);
        QCOMPARE(app->pImpDir, QStringLiteral("/home/me/Themes"));
        QCOMPARE(bands(app->pValue), (QList<qint64>{95, 85, 75, 65, 55, 45}));
        QCOMPARE(app->pColor[1], QColor(0x11, 0x22, 0x33));
        // The three window entries with values in the sample give the main window (WM), the O
        // window and the Z window their top and left.
        QCOMPARE((QList<qint64>{app->wmt, app->wml, app->wot, app->wol, app->wzt, app->wzl}),
                 (QList<qint64>{45, 120, 60, 200, 30, 40}));
    }

    // The file says 7 and reading counts this run, so the field holds 8 and the save writes 8.
    void visitsAreCountedAndWrittenBack() {
        writeFile(sampleFile("7"));
        app->PrefsRead();
        QCOMPARE(app->pVisits, 8);
        app->PrefsWrite();
        const QByteArray written = readFile();
        QVERIFY(written.contains("\nVisits: 8\n"));
        // Everything read goes back out unchanged, but for the count and the time of writing.
        QCOMPARE(written, sampleFile("8").replace("Last: 1.7.2023,18:30", "Last: 2.7.2023,09:05"));
    }

    // Only the exact text "True" turns debug on, and only for the home name that counts as
    // administrator. The other home name, "False" and any other text leave it off.
    void debugModeNeedsAdministrator_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("debug");
        QTest::newRow("True, user") << "True"
                                    << "tester" << false;
        QTest::newRow("True, administrator") << "True"
                                             << "veraru" << true;
        QTest::newRow("False, administrator") << "False"
                                              << "veraru" << false;
        QTest::newRow("other text, administrator") << "yes"
                                                   << "veraru" << false;
    }
    void debugModeNeedsAdministrator() {
        QFETCH(QString, value);
        QFETCH(QString, home);
        QFETCH(bool, debug);
        seams.paths->home = home;
        // App2Definitions runs after the home is set and before the read, so the read sees which
        // home is in use.
        app->App2Definitions();
        writeFile(sampleFile().replace("Debug mode: False", "Debug mode: " + value.toUtf8()));
        app->PrefsRead();
        QCOMPARE(app->pDebug, debug);
        app->PrefsWrite();
        // The save writes the value in force, not the text that was read, so "yes" or a user's
        // "True" goes back out as False.
        QVERIFY(readFile().contains(debug ? "\nDebug mode: True\n" : "\nDebug mode: False\n"));
    }

    // Each band must fall below the one before it. When it does not, it becomes the band before
    // minus 5, so "all 100" gives 100, 95, 90 and on down. A 000 keeps the default: 100, 000 (90),
    // then 095 is not below 90 and becomes 85. A colour that is not six hex digits keeps its
    // default, and lower case is read and written back in upper case.
    void scoringsAreRepaired_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QString>("colors");
        const QString defaults = "40FF40 0000FF 66CCFF FF00FF FF8000 FF0000";
        QTest::newRow("defaults") << QString(defaultScorings.mid(10))
                                  << QList<qint64>{100, 90, 80, 70, 60, 50} << defaults;
        QTest::newRow("all 100")
            << "100 &c40FF40 / 100 &c0000FF / 100 &c66CCFF / 100 &cFF00FF / 100 &cFF8000 / "
               "100 &cFF0000"
            << QList<qint64>{100, 95, 90, 85, 80, 75} << defaults;
        QTest::newRow("000 keeps the default")
            << "100 &c40FF40 / 000 &c0000FF / 095 &c66CCFF / 070 &cFF00FF / "
               "060 &cFF8000 / 050 &cFF0000"
            << QList<qint64>{100, 90, 85, 70, 60, 50} << defaults;
        QTest::newRow("colours, lower case and bad ones")
            << "090 &caabbcc / 080 &cZZ0000 / 070 &c12345G / 060 &c000000 / 050 &cFFFFFF / 040 &c0A0B0C"
            << QList<qint64>{90, 80, 70, 60, 50, 40} << "AABBCC 0000FF 66CCFF 000000 FFFFFF 0A0B0C";
        // An entry that is missing keeps its default band and colour, and 95 still falls below
        // nothing before it.
        QTest::newRow("only one entry") << "095 &c123456" << QList<qint64>{95, 90, 80, 70, 60, 50}
                                        << "123456 0000FF 66CCFF FF00FF FF8000 FF0000";
    }
    void scoringsAreRepaired() {
        QFETCH(QString, value);
        QFETCH(QList<qint64>, values);
        QFETCH(QString, colors);
        // Defaults are set first so that 000 bands, missing entries and bad colours fall back to
        // known values.
        app->PrefsDefaults();
        prefs::readScorings(value, app->pValue, app->pColor);
        QCOMPARE(bands(app->pValue), values);
        QStringList hex;
        for (int k = 1; k <= 6; ++k)
            hex << prefs::colorHex(app->pColor[k]);
        QCOMPARE(hex.join(' '), colors);
    }

    // Bands that the falling rule pushes below 0 are written with three digits, as 000, and
    // read back the same.
    void bandsBelowZeroAreWrittenAsZero() {
        // 004 repeated falls by 5 each time: 4, -1, -6, -11, -16, -21.
        app->PrefsDefaults();
        prefs::readScorings("004 &c40FF40 / 004 &c0000FF / 004 &c66CCFF / 004 &cFF00FF / 004 &cFF8000 / 004 "
                            "&cFF0000",
                            app->pValue, app->pColor);
        const QList<qint64> read = bands(app->pValue);
        QCOMPARE(read, (QList<qint64>{4, -1, -6, -11, -16, -21}));
        app->PrefsWrite();
        QVERIFY(readFile().contains("\nScorings: 004 &c40FF40 / 000 &c0000FF / 000 &c66CCFF / 000 &cFF00FF / "
                                    "000 &cFF8000 / 000 &cFF0000\n"));
        // The written 000 bands read back as kept values. None of them is below the band before,
        // so the falling rule gives the same six numbers again.
        app->PrefsRead();
        QCOMPARE(bands(app->pValue), read);
    }

    // What a save cut short left beside the file goes at the next start; every other file stays,
    // the user's own backups and names of QSaveFile's form among them.
    void staleSaveIsRemovedAndNothingElse() {
        // The sample already stands at "Tavix Prefs" before the other names are made.
        writeFile(sampleFile());
        const QString folder = QFileInfo(app->prefsfile).absolutePath();
        const QStringList kept = {
            "Tavix Prefs",        "Tavix Prefs.bad",        "Tavix Prefs.backup",
            "Tavix Prefs.old",    "Tavix Prefs.Ab12Cd",     "Tavix Prefs.AbCdEf",
            "Tavix Prefs.qwerty", "Tavix Prefs.AbCdEf.txt", "Other Prefs.AbCdEf",
            "Tavix Prefs.AbCdE",  "Other Prefs.tavix-save", "Tavix Prefs.tavix-save.old"};
        // Append opens without truncating, so the sample at "Tavix Prefs" keeps its content. Only
        // the exact save name "Tavix Prefs.tavix-save" is expected to go.
        for (const QString& name : kept + QStringList{"Tavix Prefs.tavix-save"}) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
        }
        app->PrefsRead();
        QStringList left = QDir(folder).entryList(QDir::Files);
        QStringList expected = kept;
        left.sort();
        expected.sort();
        QCOMPARE(left, expected);
        // Tab 2 comes from the sample, so the file was read in spite of the names around it.
        QCOMPARE(app->pPrefTab, 2);
        // A save leaves nothing beside the file either.
        app->PrefsWrite();
        left = QDir(folder).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, expected);
    }

    // A top is pulled back so the window fits the screen's height: 800 - 594 gives 206. A left is
    // pulled back the same way: 1440 - 500 gives 940. Negative values become 0. A window taller
    // than the screen gets top 0, and an all-zero place stays zeros.
    void windowEntries_data() {
        QTest::addColumn<QList<qint64>>("place"); // top, left, height, width
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("entry");
        QTest::newRow("on screen") << QList<qint64>{45, 120, 594, 800} << QSize(1440, 900) << "WM00450120";
        QTest::newRow("top pulled back")
            << QList<qint64>{900, 0, 594, 800} << QSize(1440, 800) << "WM02060000";
        QTest::newRow("negative left")
            << QList<qint64>{100, -20, 594, 800} << QSize(1440, 900) << "WM01000000";
        QTest::newRow("left pulled back")
            << QList<qint64>{10, 1000, 300, 500} << QSize(1440, 900) << "WM00100940";
        QTest::newRow("taller than the screen")
            << QList<qint64>{50, 10, 1000, 300} << QSize(1440, 900) << "WM00000010";
        QTest::newRow("unopened window") << QList<qint64>{0, 0, 0, 0} << QSize(800, 600) << "WM00000000";
    }
    void windowEntries() {
        QFETCH(QList<qint64>, place);
        QFETCH(QSize, screen);
        QFETCH(QString, entry);
        QCOMPARE(prefs::windowEntry("WM", place[0], place[1], place[2], place[3], screen), entry);
    }

    void writtenCornersUseTheScreenAndKeepTheWindow() {
        // The screen size comes from the seam, so the corners are clamped to 1440 by 800.
        seams.screen->value = QSize(1440, 800);
        app->wmt = 900;
        app->wml = -20;
        app->wmh = 594;
        app->wmw = 800;
        QCOMPARE(app->getWindowCorners("WM", app->wmt, app->wml, app->wmh, app->wmw),
                 QStringLiteral("WM02060000"));
        app->PrefsWrite();
        QVERIFY(readFile().contains("Windows: WM02060000,"));
        // Only the written entry is clamped. The fields keep the place the window had.
        QCOMPARE(app->wmt, 900);
        QCOMPARE(app->wml, -20);
    }

    // Entries come in another order and with the Z window twice. The later WZ09990999 leaves 10
    // and 20 in place.
    void windowsAreReadInAnyOrder() {
        app->wot = 77;
        writeFile(sampleFile().replace(
            "Windows: "
            "WM00450120,WH00000000,WL00000000,WO00600200,WP00000000,WQ00000000,WT00000000,WZ00300040",
            "Windows: WZ00100020,WM00450120,WZ09990999"));
        app->PrefsRead();
        QCOMPARE((QList<qint64>{app->wzt, app->wzl, app->wmt, app->wml}), (QList<qint64>{10, 20, 45, 120}));
        QCOMPARE(app->wot, 77); // a window without an entry keeps its place
    }

    // Values read before the damage stay: visits 8 and main top 45 when the file is only cut
    // short. The empty file and the oversized one (a million extra bytes) give neither.
    void incompleteFileFallsBackToDefaults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("visits");
        QTest::addColumn<qint64>("mainTop");
        const QByteArray full = sampleFile();
        QTest::newRow("cut after Scorings")
            << full.left(full.indexOf("Import directory")) << qint64(8) << qint64(45);
        QTest::newRow("no end line") << full.left(full.indexOf("/*")) << qint64(8) << qint64(45);
        QTest::newRow("empty") << QByteArray() << qint64(0) << qint64(0);
        // Never held whole: it is damaged, whatever its first lines say.
        QTest::newRow("larger than preferences are")
            << full + QByteArray("more text\n").repeated(100000) << qint64(0) << qint64(0);
    }
    void incompleteFileFallsBackToDefaults() {
        QFETCH(QByteArray, content);
        QFETCH(qint64, visits);
        QFETCH(qint64, mainTop);
        writeFile(content);
        app->PrefsRead();
        // Damage gives one notice, whatever its kind.
        QCOMPARE(seams.messages->shown,
                 QStringList{
                     "Preferences file is incomplete or corrupted...\nThe default values are being used."});
        // The damaged file leaves the file's place, so the next read or save does not meet it
        // there.
        QVERIFY(!QFileInfo::exists(app->prefsfile));
        // The damaged file is kept beside it, byte for byte, under a name with the time it was found.
        QFile kept(app->prefsfile + ".tavix-damaged-20230702-090500");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
        // Bands, colours, tab, upgrade and import directory go back to defaults even when they
        // were read before the damage was seen.
        QCOMPARE(bands(app->pValue), (QList<qint64>{100, 90, 80, 70, 60, 50}));
        QCOMPARE(app->pColor[1], app->colgreen);
        QCOMPARE(app->pPrefTab, 0);
        QCOMPARE(app->pUpgrade, true);
        QCOMPARE(app->pImpDir, QStringLiteral("-"));
        QCOMPARE(app->pVisits, visits);
        QCOMPARE(app->wmt, mainTop);
    }

    void linesAfterTheEndAreIgnored() {
        writeFile(sampleFile() + "Tab: 9\nno colon here\n");
        app->PrefsRead();
        QCOMPARE(app->pPrefTab, 2);
        QCOMPARE(seams.messages->shown, QStringList());
    }

    void unknownAndBrokenLinesAreSkipped() {
        // The later "Visits: many" line replaces the earlier 7. The unknown key and the line
        // without a colon change nothing and show no notice.
        writeFile(sampleFile().replace("Tab: 2", "Tab: 2\nno colon here\nColour: red\nVisits: many"));
        app->PrefsRead();
        QCOMPARE(app->pPrefTab, 2);
        QCOMPARE(app->pVisits, 1); // "many" reads as 0, plus this run
        QCOMPARE(seams.messages->shown, QStringList());
    }

    // Something that cannot be replaced by a file stands at the file's place, or something other
    // than a plain file under the name the save is written to (a named pipe would wait for a
    // reader): the save fails and leaves it as it was. The notice names the file and what is there,
    // once a run: the same failure again (at quit) goes to standard error only, so that no box holds
    // up the quit.
    void failedWriteIsToldOnceAndKeepsWhatWasThere_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        // A folder cannot be replaced by the renamed save. A pipe or socket under the save's own
        // name cannot be opened as a plain file to write into.
        QTest::newRow("folder at the file's place") << "Tavix Prefs"
                                                    << "folder"
                                                    << "it is a folder";
        QTest::newRow("named pipe at the save's name") << "Tavix Prefs.tavix-save"
                                                       << "pipe"
                                                       << "it is a named pipe";
        QTest::newRow("socket at the save's name") << "Tavix Prefs.tavix-save"
                                                   << "socket"
                                                   << "it is a socket";
    }
    void failedWriteIsToldOnceAndKeepsWhatWasThere() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        const QString folder = QFileInfo(app->prefsfile).absolutePath();
        QVERIFY(makeSpecialFile(folder + "/" + name, kind));
        app->PrefsWrite();
        // The notice quotes the full path of what is in the way, then says what it is.
        const QString failure = "\"" + folder + "/" + name + "\" cannot be used: " + cause + ".";
        QCOMPARE(seams.messages->shown,
                 QStringList{"Unfortunately, the preferences cannot be saved...\n" + failure});
        // QTest fails the test if this warning is not emitted, so the second failure must go to
        // the warning output rather than to a new notice.
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The preferences are not saved: " + failure));
        app->PrefsWrite();
        QCOMPARE(seams.messages->shown.size(), 1);
        // The pipe, socket or folder is still of the same kind after both failed saves.
        QCOMPARE(fileKind(folder + "/" + name), kind);
        // QDir::Files lists no pipe, socket or folder, so an empty list means neither save left a
        // plain file in the folder.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }

    // Something other than a plain file at the file's place (links followed) is never opened:
    // one notice names it and why, the defaults hold, and nothing is written there at quit.
    void notAPlainFileIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe";
        // The link is followed, and the notice names what it points to by its canonical path.
        QTest::newRow("link to a device") << "link to device"
                                          << "it is a symbolic link to a device";
        QTest::newRow("folder") << "folder"
                                << "it is a folder";
        QTest::newRow("socket") << "socket"
                                << "it is a socket";
    }
    void notAPlainFileIsLeftAlone() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QVERIFY(makeSpecialFile(app->prefsfile, kind));
        // A value other than the default is set first, so the check below shows that the read put
        // the defaults back.
        app->pValue[1] = 42;
        app->PrefsRead();
        if (kind.startsWith("link"))
            cause += " (" + QFileInfo(app->prefsfile).canonicalFilePath() + ")";
        const QString why = "\"" + app->prefsfile + "\" cannot be used: " + cause + ".";
        QCOMPARE(seams.messages->shown, QStringList{"Preferences file " + why +
                                                    "\nThe default values are being used, and nothing "
                                                    "is saved there."});
        QCOMPARE(bands(app->pValue), (QList<qint64>{100, 90, 80, 70, 60, 50}));
        QTest::ignoreMessage(QtWarningMsg, qPrintable("The preferences are not saved: " + why));
        app->PrefsWrite();
        QCOMPARE(seams.messages->shown.size(), 1);
        // The refused entry is still there and of the same kind after the quit-time save.
        QCOMPARE(fileKind(app->prefsfile), kind);
        // Neither a save nor a damaged file beside it.
        QCOMPARE(QDir(QFileInfo(app->prefsfile).absolutePath())
                     .entryList(QDir::AllEntries | QDir::System)
                     .filter(".tavix"),
                 QStringList());
    }

    // The read loads a complete sample, so the save writes more than 64 bytes.
    void writeCutShortKeepsTheOldFile() {
        writeFile(sampleFile());
        app->PrefsRead();
        // Let the system refuse every write beyond 64 bytes, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        app->PrefsWrite();
        // The old limit is restored before any check, so later writes in this run are not cut to
        // 64 bytes.
        setrlimit(RLIMIT_FSIZE, &before);
        // The failure is told against the save's name, with the system's text for EFBIG.
        QCOMPARE(seams.messages->shown,
                 QStringList{"Unfortunately, the preferences cannot be saved...\n\"" + app->prefsfile +
                             ".tavix-save\" cannot be used: it cannot be written (File too large)."});
        // The cut-short save never replaced the file, so the old bytes are there whole.
        QCOMPARE(readFile(), sampleFile());
    }

    // A preferences file that is a link (to a folder of the user's settings) stays one: the
    // save goes where it points.
    void linkedFileStaysALink() {
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + "/prefs";
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sampleFile());
        file.close();
        // prefsfile becomes a symbolic link to the real file in another folder.
        QVERIFY(QFile::link(target, app->prefsfile));
        app->PrefsRead();
        app->PrefsWrite();
        QVERIFY(QFileInfo(app->prefsfile).isSymLink());
        // The count went from 7 to 8 through the link.
        QVERIFY(readFile().contains("\nVisits: 8\n"));
        // No save is left beside the target either.
        QVERIFY(!QFileInfo::exists(elsewhere.path() + "/prefs.tavix-save"));
    }

    // A damaged file is set aside under a name only the program makes, never over a file that
    // is there (the user's own "Tavix Prefs.bad", an earlier damaged file of the same minute); a
    // link to it stays a link, and the next save writes where it points.
    void damagedFileIsSetAsideAndALinkStays_data() {
        QTest::addColumn<bool>("linked");
        QTest::newRow("file") << false;
        QTest::newRow("link") << true;
    }
    void damagedFileIsSetAsideAndALinkStays() {
        QFETCH(bool, linked);
        QTemporaryDir elsewhere;
        // When linked, the damaged file is the link's target in the other folder. Otherwise it is
        // prefsfile itself.
        const QString real = linked ? elsewhere.path() + "/prefs" : app->prefsfile;
        const QString folder = QFileInfo(real).absolutePath();
        const auto write = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        const QByteArray damaged = sampleFile().left(sampleFile().indexOf("/*"));
        write(real, damaged);
        if (linked)
            QVERIFY(QFile::link(real, app->prefsfile));
        // The user's own file sits beside prefsfile's name, in the app's folder, whether or not
        // that name is a link.
        write(app->prefsfile + ".bad", "mine");
        // A damaged copy with the same timestamp already stands beside the real file, so the new
        // one must take another name.
        write(real + ".tavix-damaged-20230702-090500", "earlier");
        app->PrefsRead();
        QCOMPARE(seams.messages->shown,
                 QStringList{
                     "Preferences file is incomplete or corrupted...\nThe default values are being used."});
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
        };
        QCOMPARE(read(app->prefsfile + ".bad"), QByteArray("mine"));
        QCOMPARE(read(real + ".tavix-damaged-20230702-090500"), QByteArray("earlier"));
        // The taken name gets "-2" added, and the earlier copy keeps its bytes.
        QCOMPARE(read(real + ".tavix-damaged-20230702-090500-2"), damaged);
        QVERIFY(!QFileInfo::exists(real));
        // When linked, the link is left in place even though it now points nowhere.
        QCOMPARE(QFileInfo(app->prefsfile).isSymLink(), linked);

        // The next save (here as at a start that found the link's file gone) goes through the link.
        app->PrefsWrite();
        QCOMPARE(QFileInfo(app->prefsfile).isSymLink(), linked);
        // The save goes through the link and writes a complete file, which again ends with the end
        // line.
        QVERIFY(read(real).endsWith("\n/*\n"));
        // With System, a dangling link in the folder would also be listed.
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::System);
        names.sort();
        QStringList expected = {QFileInfo(real).fileName(),
                                QFileInfo(real).fileName() + ".tavix-damaged-20230702-090500",
                                QFileInfo(real).fileName() + ".tavix-damaged-20230702-090500-2"};
        // Only when not linked is the user's .bad file in the same folder as the real file.
        if (!linked)
            expected << "Tavix Prefs.bad";
        expected.sort();
        QCOMPARE(names, expected);
    }

    // The first six characters are read as hex in either case, and anything after them is ignored.
    // Fewer than six hex digits, or a digit that is not hex, gives an invalid colour.
    void makeColorReadsSixHexDigits() {
        QCOMPARE(Tavix::makeColor("40FF40"), QColor(0x40, 0xFF, 0x40));
        QCOMPARE(Tavix::makeColor("0a0b0cXYZ"), QColor(0x0A, 0x0B, 0x0C));
        QVERIFY(!Tavix::makeColor("12345").isValid());
        QVERIFY(!Tavix::makeColor("GG0000").isValid());
    }
};

// The test binary's entry point comes from this project macro.
TAVIX_TEST_MAIN(TestPrefs)
#include "tst_prefs.moc"
