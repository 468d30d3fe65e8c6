/*
 * Tests the program's database handling from start to finish. In init, each test gets a fresh
 * temporary folder, test seams and the program object. The tests then drive DatabaseOpen,
 * DatabaseDelete and the related calls on the Tavix object. They check the result three ways:
 * through a separate connection to the file (inFile), through the fields the object loaded, and
 * through the notices collected in seams.messages. Data-driven tests pair a _data method that adds
 * rows with a test that fetches them, and raw byte helpers build damaged, foreign or special files
 * at the database's place.
 */
#include "platform/plainfile.h"
#include "store/dbfile.h"
#include "testsupport.h"
#ifdef TAVIX_TEST_SQLITE3
#include "fulldisk.h"
#endif

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs one statement on the file through a connection of its own, as another program would.
DbResult inFile(const QString& path, const QString& sql, const QVariantList& binds = {}) {
    // A Database of its own rather than app->db, so the statement sees only what reached the file
    // and shares no state with the program's connection.
    Database other;
    // If the file cannot be opened, the caller gets a default-constructed DbResult, which its
    // later comparisons then meet.
    if (!other.open(path))
        return {};
    return other.exec(sql, binds);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    // Missing parent folders are made first, so a test can write to a path such as dir/a/file
    // whose folders do not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failing QVERIFY returns from this void helper only; the test records the failure, and the
    // caller's later checks then show what is missing.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty QByteArray, so here it looks the same as an
    // empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Holds the temporary folder, the seams and the program object for one test; init replaces all
// three, so no test sees another's files or notices.
class TestDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Comes from installTestSeams. Its clock fixes the date the program reads, and its messages
    // list collects each notice shown, which the tests compare and prepareDatabase clears.
    TestSeams seams;
    // Null until init sets it, after the seams are installed.
    Tavix* app = nullptr;

    // Where the older database file sits in the preferences folder; the open moves it into
    // dbfolder only when that folder is missing.
    QString olderFile() const { return app->paths->preferencesFolder() + "/Tavix Database"; }

    // A database as the program makes it, then changed by the given statements and closed.
    void prepareDatabase(const QStringList& statements, const QList<QVariantList>& binds = {}) {
        // The program makes or opens the file itself, so the schema and header row are its own
        // before the statements change them.
        app->DatabaseOpen();
        QVERIFY(app->db.isOpen());
        for (int i = 0; i < statements.size(); ++i) {
            // binds may be shorter than statements, and any statement past its end runs with no
            // bound values. In the erase test, only the third of three statements has one.
            const DbResult r = app->db.exec(statements[i], i < binds.size() ? binds[i] : QVariantList());
            QVERIFY2(r.ok, qPrintable(statements[i] + ": " + r.message));
        }
        // Closed so the next DatabaseOpen reads the file anew; the notices of this first open are
        // cleared, so only those of the step under test are compared.
        app->db.close();
        seams.messages->shown.clear();
    }

    void insertTheme(const QString& id, const QString& name, qint64 questions, qint64 visits, qint64 score,
                     const QString& date) {
        // The name goes through convert4SQL as the program stores names. tcre is fixed at
        // 2.2.2022, which lastThemeBecomesCurrent expects for a loaded theme.
        const DbResult r = app->db.insert(app->ttab, {{"tid", id},
                                                      {"tname", Tavix::convert4SQL(name)},
                                                      {"tcre", "2.2.2022"},
                                                      {"tquestions", questions},
                                                      {"tvisits", visits},
                                                      {"tscore", score},
                                                      {"tdate", date}});
        QVERIFY2(r.ok, qPrintable(r.message));
    }

private slots:
    void initTestCase() {
#ifdef TAVIX_TEST_SQLITE3
        QVERIFY(fulldisk::install()); // before the program's connections are opened
#endif
    }
    void init() {
#ifdef TAVIX_TEST_SQLITE3
        // Reset before every test; eraseAllOnANearlyFullDisk changes it for one call and sets it
        // back to this value.
        fulldisk::room = -1;
#endif
        // Replacing the unique_ptr removes the previous test's temporary folder, so no file
        // carries over.
        dir = std::make_unique<QTemporaryDir>();
        seams = installTestSeams(dir->path());
        // Taken only after installTestSeams, the order init needs so the program runs against this
        // test's seams.
        app = App();
    }
    void cleanup() {
        // Runs even when a check failed midway, so no open connection of one test remains in the
        // next.
        app->db.close();
    }

    void firstStartCreatesTheDatabase_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("date");
        // The date is day.month.year without leading zeros: 2 July 2023 becomes 2.7.2023, and 5
        // March 2024 becomes 5.3.2024.
        QTest::newRow("2 July 2023") << QDate(2023, 7, 2) << "2.7.2023";
        QTest::newRow("unpadded 5 March 2024") << QDate(2024, 3, 5) << "5.3.2024";
        QTest::newRow("two digits 31 December 2023") << QDate(2023, 12, 31) << "31.12.2023";
    }
    void firstStartCreatesTheDatabase() {
        QFETCH(QDate, today);
        QFETCH(QString, date);
        // Fixes the program's clock at 10:00 on the row's day; that day becomes hcre and hdate.
        seams.clock->when = QDateTime(today, QTime(10, 0));
        // App2Definitions sets dbfolder and dbfile. The folder must not exist yet, so this is a
        // true first start.
        app->App2Definitions();
        QVERIFY(!QFileInfo::exists(app->dbfolder));

        app->DatabaseOpen();

        QVERIFY(QFileInfo(app->dbfile).isFile());
        QCOMPARE(seams.messages->shown, QStringList());
        // typeof shows the two counters are stored as integers, not as text.
        const DbResult header =
            inFile(app->dbfile, "SELECT hid, hcopy, hcre, hvers, hthemes, typeof(hthemes), "
                                "hlast, hvisits, typeof(hvisits), hdate FROM Header");
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.rows[0], (QStringList{"HDR", app->copyrightNotice, date, "2023.1.0", "0", "integer",
                                              "", "1", "integer", date}));
        // The tables carry exactly the program's column lists.
        const DbResult schema = inFile(app->dbfile, "SELECT name, sql FROM sqlite_master ORDER BY name");
        // Sorted by name, the rows are Header, Questions and Themes. A count of exactly three
        // means the creation adds no index, view or trigger.
        QCOMPARE(schema.count(), 3);
        QCOMPARE(schema.text(0, "sql"), "CREATE TABLE Header" + app->hsch);
        QCOMPARE(schema.text(1, "sql"), "CREATE TABLE Questions" + app->qsch);
        QCOMPARE(schema.text(2, "sql"), "CREATE TABLE Themes" + app->tsch);
        // Not counted, no current theme.
        QCOMPARE(app->hvisits, 1);
        QCOMPARE(app->hthemes, 0);
        QCOMPARE(app->hvers, app->Version);
        QCOMPARE(app->hcre, date);
        QCOMPARE(app->hdate, date);
        QCOMPARE(app->tid, QString());
    }

    void laterStartIsCounted() {
        // A second header-like row shows that only the HDR row is updated.
        prepareDatabase({"UPDATE Header SET hvisits=7, hvers='2020.1.0', hdate='9.9.2022' WHERE hid='HDR'",
                         "INSERT INTO Header (hid, hvisits, hvers) VALUES ('OLD', 3, 'x')"});

        app->DatabaseOpen();

        QCOMPARE(seams.messages->shown, QStringList());
        // The loaded hvisits and hvers are those the file held before this start: the file's count
        // goes from 7 to 8 and its version is rewritten, but these fields keep 7 and 2020.1.0.
        QCOMPARE(app->hvisits, 7);
        QCOMPARE(app->hvers, QStringLiteral("2020.1.0"));
        QCOMPARE(app->hdate, QStringLiteral("9.9.2022"));
        const DbResult hdr =
            inFile(app->dbfile, "SELECT hvisits, typeof(hvisits), hvers, hdate FROM Header WHERE hid='HDR'");
        // The file's hdate stays 9.9.2022, so the start does not restamp it, and the incremented
        // count is still an integer.
        QCOMPARE(hdr.rows.value(0), (QStringList{"8", "integer", "2023.1.0", "9.9.2022"}));
        const DbResult other = inFile(app->dbfile, "SELECT hvisits, hvers FROM Header WHERE hid='OLD'");
        QCOMPARE(other.rows.value(0), (QStringList{"3", "x"}));
    }

    void olderDatabaseMovesOnlyIntoANewFolder_data() {
        QTest::addColumn<bool>("folderPresent");
        QTest::newRow("folder missing: moved") << false;
        QTest::newRow("folder present: left alone") << true;
    }
    void olderDatabaseMovesOnlyIntoANewFolder() {
        QFETCH(bool, folderPresent);
        // 4 visits mark the older file: a moved file loads 4 and is counted to 5, while a new
        // database starts at 1.
        prepareDatabase({"UPDATE Header SET hvisits=4 WHERE hid='HDR'"});
        // The prepared file is renamed to the older place. Its folder stays, now empty of the
        // file, unless the row removes it.
        QVERIFY(QFile::rename(app->dbfile, olderFile()));
        if (!folderPresent)
            QVERIFY(QDir(app->dbfolder).removeRecursively());
        // A snapshot that proves the older file is untouched when it is left alone.
        const QByteArray older = readBytes(olderFile());

        app->DatabaseOpen();

        QCOMPARE(seams.messages->shown, QStringList());
        QVERIFY(QFileInfo(app->dbfile).isFile());
        if (folderPresent) {
            QCOMPARE(readBytes(olderFile()), older); // untouched
            QCOMPARE(app->hvisits, 1);               // a new database
        } else {
            QVERIFY(!QFileInfo::exists(olderFile()));
            QCOMPARE(app->hvisits, 4);
            QCOMPARE(inFile(app->dbfile, "SELECT hvisits FROM Header").text(0, "hvisits"), "5");
        }
    }

    void moveNeverLosesTheFile() {
        const QString from = dir->path() + "/a/file";
        const QString to = dir->path() + "/b/file";
        // Different contents in each file show afterwards which bytes ended up where.
        writeBytes(from, "older content");
        writeBytes(to, "something else");
        // An existing destination is neither overwritten nor removed.
        QVERIFY(!moveFileSafely(from, to));
        QCOMPARE(readBytes(from), QByteArray("older content"));
        QCOMPARE(readBytes(to), QByteArray("something else"));
        // A missing source moves nothing.
        QVERIFY(!moveFileSafely(dir->path() + "/a/none", dir->path() + "/b/none"));
        QVERIFY(!QFileInfo::exists(dir->path() + "/b/none"));
        // A free destination receives the whole file.
        QVERIFY(QFile::remove(to));
        QVERIFY(moveFileSafely(from, to));
        QCOMPARE(readBytes(to), QByteArray("older content"));
        QVERIFY(!QFileInfo::exists(from));
    }

    void moveAcrossFileSystems() {
        // The copy path needs a second file system; /dev/shm is one on most Linux systems.
        QTemporaryDir other(QStringLiteral("/dev/shm/tavix-test-XXXXXX"));
        // The test is skipped when the folder under /dev/shm cannot be made or lies on the same
        // device as dir, because then the copy path is never taken.
        if (!other.isValid() || QStorageInfo(other.path()).device() == QStorageInfo(dir->path()).device())
            QSKIP("no second file system to move across");
        // "database page " is 14 bytes, so 1000 copies give 14000 bytes. That is more than the
        // 4096-byte size limit set below, so the copy must stop partway.
        const QByteArray content = QByteArray("database page ").repeated(1000);
        const QString from = other.path() + "/file";
        const QString to = dir->path() + "/moved/file";
        QVERIFY(QDir().mkpath(dir->path() + "/moved"));
        writeBytes(from, content);

        // A copy cut short (as on a full disk) is thrown away and the original stays.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit small = before;
        // Only the soft limit is lowered, so setrlimit can restore the saved values afterwards.
        small.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool movedWhileFull = moveFileSafely(from, to);
        // Restored before any check, so a failing QVERIFY cannot leave the limit in force for the
        // tests that follow.
        setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(!movedWhileFull);
        QCOMPARE(readBytes(from), content);
        QVERIFY(!QFileInfo::exists(to));

        // With room, the checked copy replaces the original.
        QVERIFY(moveFileSafely(from, to));
        QCOMPARE(readBytes(to), content);
        QVERIFY(!QFileInfo::exists(from));
    }

    void failedMoveIsReported() {
        // The place of the older file is a folder, which cannot be moved as a file.
        QVERIFY(QDir().mkpath(olderFile()));
        // The start still makes a new database in dbfolder, reports the failed move once and
        // leaves the folder where it was.
        app->DatabaseOpen();
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->shown[0].startsWith("The older Tavix database could not be moved"));
        QVERIFY(QFileInfo(olderFile()).isDir());
        QVERIFY(QFileInfo(app->dbfile).isFile());
    }

    void lastThemeBecomesCurrent_data() {
        QTest::addColumn<QByteArray>("stored"); // the bytes of hlast in the file
        QTest::addColumn<QString>("tid");
        QTest::addColumn<QString>("tname");
        QTest::addColumn<qint64>("tquestions");
        QTest::addColumn<QString>("tdate");
        QTest::addColumn<QString>("tcre");
        QTest::addColumn<qint64>("tscore");
        // A one-character string of code point 0xF0. The rows expect the raw byte and this
        // character's UTF-8 form to load as the same tid: f0 followed by the name.
        const QString f0 = QString(QChar(0xF0));
        // In the empty, folder and missing rows, the theme fields keep the values the test sets
        // before the second open (previous, -1, before, kept, -1); only tid and hlast change.
        QTest::newRow("empty") << QByteArray() << ""
                               << "previous" << qint64(-1) << "before"
                               << "kept" << qint64(-1);
        QTest::newRow("folder, older byte 240") << QByteArray("\xF0Spanish") << f0 + "Spanish"
                                                << "previous" << qint64(-1) << "before"
                                                << "kept" << qint64(-1);
        // A lone 0xF0 byte followed by valid UTF-8, so the stored bytes mix both. The whole value
        // must still load as the tid.
        QTest::newRow("folder, byte 240 and a non-ASCII word")
            << (QByteArray("\xF0") + QString::fromUtf8("Über").toUtf8()) << f0 + QString::fromUtf8("Über")
            << "previous" << qint64(-1) << "before"
            << "kept" << qint64(-1);
        QTest::newRow("folder, marker character") << (f0 + "Spanish").toUtf8() << f0 + "Spanish"
                                                  << "previous" << qint64(-1) << "before"
                                                  << "kept" << qint64(-1);
        // The whole theme, as a click on its row loads it.
        QTest::newRow("existing theme") << QByteArray("GR47K") << "GR47K"
                                        << "Greek Roots" << qint64(12) << "1.6.2023"
                                        << "2.2.2022" << qint64(80);
        // Quotes, a semicolon and a percent sign in the ID and the name must not break loading the
        // theme. tdate is the single space it was inserted with.
        QTest::newRow("existing theme, quotes in ID and name")
            << QByteArray("AB'1\"") << "AB'1\""
            << "Tom's \"Best\" (1); 50% off" << qint64(2) << " "
            << "2.2.2022" << qint64(0);
        QTest::newRow("missing theme") << QByteArray("ZZ99Z") << "ZZ99Z"
                                       << "previous" << qint64(-1) << "before"
                                       << "kept" << qint64(-1);
    }
    void lastThemeBecomesCurrent() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, tid);
        QFETCH(QString, tname);
        QFETCH(qint64, tquestions);
        QFETCH(QString, tdate);
        QFETCH(QString, tcre);
        QFETCH(qint64, tscore);
        app->DatabaseOpen();
        // Both themes exist in every row; the stored hlast decides which one, if any, becomes
        // current.
        insertTheme("GR47K", "Greek Roots", 12, 3, 80, "1.6.2023");
        insertTheme("AB'1\"", "Tom's \"Best\" (1); 50% off", 2, 0, 0, " ");
        // Older files hold the marker as a raw byte in a text column.
        QVERIFY(app->db.exec("UPDATE Header SET hlast=CAST(? AS TEXT) WHERE hid='HDR'", {stored}).ok);
        app->db.close();
        // Set before the reopen, so the checks can tell loaded values from those DatabaseOpen left
        // alone.
        app->tname = "previous";
        app->tquestions = -1;
        app->tdate = "before";
        app->tcre = "kept";
        app->tscore = -1;

        app->DatabaseOpen();

        QCOMPARE(seams.messages->shown, QStringList());
        QCOMPARE(app->tid, tid);
        QCOMPARE(app->hlast, tid);
        QCOMPARE(app->tname, tname);
        QCOMPARE(app->tquestions, tquestions);
        QCOMPARE(app->tdate, tdate);
        QCOMPARE(app->tcre, tcre);
        QCOMPARE(app->tscore, tscore);
    }

    // Erasing all: the same file holds a new database (one header row, its count of starts
    // beginning again, no themes or questions), the erased rows gone from it too; another program
    // that has the file open goes on writing into it and nothing it stores is lost.
    void eraseAllLeavesAFreshDatabaseInTheFile() {
        // The header points at GR47K, and a 20000-character question fills several pages whose
        // text the erase must remove from the file.
        prepareDatabase({"UPDATE Header SET hvisits=5, hthemes=1, hlast='GR47K', hcre='1.1.2020', "
                         "hdate='1.1.2020' WHERE hid='HDR'",
                         "INSERT INTO Themes (tid, tname, tquestions) VALUES ('GR47K', 'Greek', 1)",
                         "INSERT INTO Questions (qtid, qid, qquest) VALUES ('GR47K', 'GR100A', ?)"},
                        {{}, {}, {QString(20000, 'q')}});
        app->DatabaseOpen();
        QCOMPARE(app->tid, QStringLiteral("GR47K"));
        // A second connection held open across the erase stands for another program. It must go on
        // working against the same file.
        Database other;
        QVERIFY(other.open(app->dbfile));
        QCOMPARE(other.exec("SELECT COUNT(*) AS n FROM Themes").text(0, "n"), "1");

        QVERIFY(app->DatabaseDelete());

        QCOMPARE(seams.messages->shown, QStringList());
        QVERIFY(app->db.isOpen());
        QCOMPARE(app->db.path(), app->dbfile);
        const DbResult header =
            inFile(app->dbfile, "SELECT hid, hcre, hvisits, hthemes, quote(hlast), hdate FROM Header");
        // The header is made anew: hcre and hdate become 2.7.2023 (the date the program reads
        // here) instead of 1.1.2020, visits restart at 1, themes at 0, and quote shows hlast as
        // the empty text.
        QCOMPARE(header.rows, (QList<QStringList>{{"HDR", "2.7.2023", "1", "0", "''", "2.7.2023"}}));
        QCOMPARE(inFile(app->dbfile, "SELECT count(*) AS n FROM Themes").text(0, "n"), "0");
        QCOMPARE(inFile(app->dbfile, "SELECT count(*) AS n FROM Questions").text(0, "n"), "0");
        // A freelist of 0, and no run of 1000 q characters in the raw bytes, mean the freed pages
        // were cut from the file and their content is gone.
        QCOMPARE(inFile(app->dbfile, "PRAGMA freelist_count").rows.value(0).value(0), "0");
        QVERIFY(!readBytes(app->dbfile).contains(QByteArray(1000, 'q')));
        QCOMPARE(app->tid, QString());
        QCOMPARE(app->hvisits, 1);
        QCOMPARE(app->hthemes, 0);

        // Written through the connection opened before the erase. The program reads the row back,
        // so both still share one file.
        QVERIFY(other.exec("INSERT INTO Themes (tid, tname) VALUES ('LA12B', 'Latin')").ok);
        QCOMPARE(app->db.exec("SELECT group_concat(tid) AS t FROM Themes").text(0, "t"), "LA12B");
    }

    // A nearly full disk can still be emptied, and the file shrinks: the journal holds only the
    // pages the erase writes, not every page it frees zeroed first (as SQLite builds that delete
    // securely do by default).
    void eraseAllOnANearlyFullDisk() {
#ifndef TAVIX_TEST_SQLITE3
        QSKIP("built without SQLite's C interface");
#else
        // 100 questions of 8000 characters each come to about 800 KB, so the file is larger than
        // 500 KiB before the erase.
        prepareDatabase(
            {"INSERT INTO Themes (tid, tname, tquestions) VALUES ('GR47K', 'Greek', 100)",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
             "INSERT INTO Questions (qtid, qid, qquest) SELECT 'GR47K', 'GR' || (100 + i) || 'A', ? "
             "FROM n"},
            {{}, {QString(8000, 'q')}});
        app->DatabaseOpen();
        // Turns secure delete on for the program's connection; the check at the end shows it is on
        // again after the erase.
        QVERIFY(app->db.exec("PRAGMA secure_delete=ON").ok);
        QVERIFY(QFileInfo(app->dbfile).size() > 500 * 1024);
        // Only 64 KiB more may be written during the erase. The room is set back right after the
        // call, before any check can return early.
        fulldisk::room = 64 * 1024;
        const bool erased = app->DatabaseDelete();
        fulldisk::room = -1;
        QCOMPARE(seams.messages->shown, QStringList());
        QVERIFY(erased);
        QCOMPARE(inFile(app->dbfile, "SELECT count(*) AS n FROM Questions").text(0, "n"), "0");
        // Down from more than 500 KiB to less than 64 KiB: the erase shrank the file.
        QVERIFY(QFileInfo(app->dbfile).size() < 64 * 1024);
        QCOMPARE(app->db.exec("PRAGMA secure_delete").rows.value(0).value(0), "1"); // as it was
#endif
    }

    // Another program's lock: nothing is erased, and the busy notice says so.
    void eraseAllWaitsForTheLock() {
        prepareDatabase({"INSERT INTO Themes (tid, tname, tquestions) VALUES ('GR47K', 'Greek', 0)"});
        app->DatabaseOpen();
        // The creation date and the visit count as one string, to show the refused erase leaves
        // the loaded header unchanged.
        const QString before = app->hcre + "/" + QString::number(app->hvisits);
        {
            // The holder keeps a write transaction with an uncommitted row open on the file, so
            // any write by the program meets its lock.
            LockHolder holder(app->dbfile, {"BEGIN IMMEDIATE", "INSERT INTO Themes (tid) VALUES ('LA12B')"});
            QVERIFY(holder.held());
            // A 100 ms busy timeout makes the refused erase return quickly; 3000 ms is set again
            // before the holder releases the lock.
            QVERIFY(app->db.exec("PRAGMA busy_timeout=100").ok);
            QVERIFY(!app->DatabaseDelete());
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
        }
        QCOMPARE(seams.messages->shown,
                 QStringList{"The Tavix database is busy (locked by another program).\nThis change is not "
                             "saved; please try again in a moment."});
        // GR47K survives and LA12B was never committed, so neither side's rows changed.
        QCOMPARE(app->db.exec("SELECT group_concat(tid) AS t FROM Themes").text(0, "t"), "GR47K");
        QCOMPARE(app->hcre + "/" + QString::number(app->hvisits), before);
        QVERIFY(QFileInfo::exists(app->dbfile));
    }

    void unfinishedFileIsCompleted_data() {
        QTest::addColumn<QStringList>("statements"); // what the unfinished file holds
        QTest::addColumn<QString>("visitsInFile");
        QTest::addColumn<qint64>("visits");
        QTest::addColumn<qint64>("themes");
        // A zero-byte file is treated as a first start, so both the file and the loaded count hold
        // 1.
        QTest::newRow("zero bytes") << QStringList() << "1" << qint64(1) << qint64(0);
        // Tables exist but there is no HDR row: the header row is added with 1 visit, the existing
        // theme stays, and hthemes is expected to be 1, matching that theme.
        QTest::newRow("tables, no header row")
            << QStringList{"CREATE TABLE Header (hid varchar, hcopy varchar, hcre varchar, hvers varchar, "
                           "hthemes integer, hlast varchar, hvisits integer, hdate varchar)",
                           "CREATE TABLE Themes (tid varchar, tname varchar, tcre varchar, tquestions "
                           "integer, "
                           "tvisits integer, tscore integer, tdate varchar)",
                           "INSERT INTO Themes (tid, tname) VALUES ('GR47K', 'Greek')"}
            << "1" << qint64(1) << qint64(1);
        // An HDR row with 6 visits: the start loads 6, writes 7, and adds the missing Themes and
        // Questions tables.
        QTest::newRow("header row, other tables missing")
            << QStringList{"CREATE TABLE Header (hid varchar, hcopy varchar, hcre varchar, hvers varchar, "
                           "hthemes integer, hlast varchar, hvisits integer, hdate varchar)",
                           "INSERT INTO Header (hid, hvisits, hthemes) VALUES ('HDR', 6, 0)"}
            << "7" << qint64(6) << qint64(0);
    }
    void unfinishedFileIsCompleted() {
        QFETCH(QStringList, statements);
        QFETCH(QString, visitsInFile);
        QFETCH(qint64, visits);
        QFETCH(qint64, themes);
        // An empty file at dbfile; the row's statements then build the unfinished state through
        // another connection.
        writeBytes(app->dbfile, QByteArray());
        for (const QString& sql : statements)
            QVERIFY(inFile(app->dbfile, sql).ok);

        app->DatabaseOpen();

        QCOMPARE(seams.messages->shown, QStringList());
        const DbResult tables = inFile(app->dbfile, "SELECT name FROM sqlite_master ORDER BY name");
        QCOMPARE(tables.rows, (QList<QStringList>{{"Header"}, {"Questions"}, {"Themes"}}));
        const DbResult header = inFile(app->dbfile, "SELECT hvisits, hthemes FROM Header WHERE hid='HDR'");
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.text(0, "hvisits"), visitsInFile);
        QCOMPARE(header.number(0, "hthemes"), themes);
        QCOMPARE(app->hvisits, visits);
        QCOMPARE(app->hthemes, themes);
        QCOMPARE(inFile(app->dbfile, "SELECT count(*) AS n FROM Themes").number(0, "n"), themes);
    }

    void failedCreationIsReportedAndUndone_data() {
        QTest::addColumn<QStringList>("statements"); // what stands in the way
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("tablesAfter");
        // A Header table with only hid. Creating the table is then not needed, but inserting the
        // header row fails on hcopy.
        const QString oddHeader = "CREATE TABLE Header (hid varchar)";
        const QString differ =
            "\nTavix cannot use its database file \"<file>\": its tables differ from those "
            "Tavix makes (";
        // A view with a table's name blocks that CREATE TABLE. The message gives the failing step,
        // the file and SQLite's own error text in parentheses.
        QTest::newRow("header table") << QStringList{"CREATE VIEW Header AS SELECT 1 AS x"}
                                      << "HDR table create error." + differ + "view Header already exists)."
                                      << "";
        QTest::newRow("header row with other columns")
            << QStringList{oddHeader}
            << "HDR create error." + differ + "table Header has no column named hcopy)."
            << "Header";
        QTest::newRow("theme table") << QStringList{"CREATE VIEW Themes AS SELECT 1 AS x"}
                                     << "Theme table create error." + differ + "view Themes already exists)."
                                     << "";
        QTest::newRow("question table")
            << QStringList{"CREATE VIEW Questions AS SELECT 1 AS x"}
            << "Question table create error." + differ + "view Questions already exists)."
            << "";
    }
    void failedCreationIsReportedAndUndone() {
        QFETCH(QStringList, statements);
        QFETCH(QString, message);
        QFETCH(QString, tablesAfter);
        writeBytes(app->dbfile, QByteArray());
        for (const QString& sql : statements)
            QVERIFY(inFile(app->dbfile, sql).ok);
        // Each notice shown is paired with a lockFree entry; one true entry shows the creation was
        // undone before the notice appeared.
        const LockProbingMessages* messages = installLockProbe(seams);

        app->DatabaseOpen();

        QCOMPARE(seams.messages->shown, QStringList{message.replace("<file>", app->dbfile)});
        QCOMPARE(messages->lockFree, QList<bool>{true}); // undone before it is told
        // Nothing of the creation stays behind: only what was there before.
        const DbResult tables = inFile(app->dbfile, "SELECT name FROM sqlite_master WHERE type='table'");
        QStringList names;
        for (const QStringList& row : tables.rows)
            names << row.value(0);
        QCOMPARE(names.join(','), tablesAfter);
        QCOMPARE(app->tid, QString());
    }

    // Each names the file and what is wrong with it.
    void failedStepsOfAnOpenAreReported_data() {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("unwritableFolder"); // the folder takes no journal, which a change needs
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("visitsInFile");
        // Each expected message is the failing step, then this sentence naming the file, then the
        // cause.
        const QString file = "\nTavix cannot use its database file \"<file>\": ";
        // A trigger that raises ABORT on any Header update refuses the count. Its text "no"
        // appears as the cause, and the file keeps 1 visit.
        QTest::newRow("counting refused by a trigger of the file's")
            << QStringList{"CREATE TRIGGER refuse BEFORE UPDATE ON Header BEGIN SELECT RAISE(ABORT, 'no'); "
                           "END"}
            << false << "DB error updating HDR." + file + "its tables differ from those Tavix makes (no)."
            << "1";
        // <error> is filled with the system's error text once the folder has been made unwritable.
        QTest::newRow("counting in a folder that cannot be written")
            << QStringList{} << true
            << "DB error updating HDR." + file + "its folder cannot be written<error>."
            << "1";
        // Themes has no tid column. The count is still stored (2), and then looking up the last
        // theme fails with no such column: tid.
        QTest::newRow("last theme unreadable")
            << QStringList{"DROP TABLE Themes", "CREATE TABLE Themes (x varchar)",
                           "UPDATE Header SET hlast='GR47K' WHERE hid='HDR'"}
            << false
            << "DB last theme not found." + file +
                   "its tables differ from those Tavix makes (no such column: tid)."
            << "2";
        // Header has only hid, so reading the HDR row fails on hlast. hvisits holds no value, so
        // its expected text is empty.
        QTest::newRow("header row without its columns")
            << QStringList{"DROP TABLE Header", "CREATE TABLE Header (hid varchar)",
                           "INSERT INTO Header (hid) VALUES ('HDR')"}
            << false
            << "DB error getting HDR." + file +
                   "its tables differ from those Tavix makes (no such column: hlast)."
            << "";
    }
    void failedStepsOfAnOpenAreReported() {
        QFETCH(QStringList, statements);
        QFETCH(bool, unwritableFolder);
        QFETCH(QString, message);
        QFETCH(QString, visitsInFile);
        prepareDatabase(statements);
        const LockProbingMessages* messages = installLockProbe(seams);
        // The folder is made writable again when this object goes, either by reset after the open
        // or at scope exit on a skip or a failed check.
        std::optional<UnwritableFolder> folder;
        if (unwritableFolder) {
            folder.emplace(app->dbfolder);
            // An error of 0 means the folder could not be made unwritable in this environment, so
            // the row is skipped.
            if (folder->error == 0)
                QSKIP("the folder cannot be made unwritable here");
            message.replace("<error>", platform::systemError(folder->error));
        }
        app->DatabaseOpen();
        // Writable again before the checks, so inFile can read the file.
        folder.reset();
        QCOMPARE(seams.messages->shown, QStringList{QString(message).replace("<file>", app->dbfile)});
        QCOMPARE(messages->lockFree, QList<bool>{true}); // undone before it is told
        QCOMPARE(inFile(app->dbfile, "SELECT hvisits FROM Header").text(0, "hvisits"), visitsInFile);
        // The prepared file held 1 visit, and that is the loaded count in every row, whether or
        // not the increment reached the file.
        QCOMPARE(app->hvisits, 1);
    }

    // A file that cannot be written (the disk takes no byte more, as when it is full; a read-only
    // file): the start reads it as usual and names the cause and the file once; its count is not
    // stored, and a later stamp refused the same way tells nothing more.
    void unwritableFileAtStartNamesTheCause_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("cause");
        // A file size limit of 0 makes every write to the file fail, as a full disk would.
        QTest::newRow("no byte more") << false << "the disk reports an error";
        QTest::newRow("read-only file") << true << "the file is read-only";
    }
    void unwritableFileAtStartNamesTheCause() {
        QFETCH(bool, readOnly);
        QFETCH(QString, cause);
        prepareDatabase(
            {"UPDATE Header SET hvisits=4, hthemes=1, hlast='GR47K' WHERE hid='HDR'",
             "INSERT INTO Themes (tid, tname, tquestions, tscore) VALUES ('GR47K', 'Greek', 1, 90)"});
        std::optional<UnwritableFile> file; // made writable again however the test ends
        // Saved only in the size-limit case and restored right after the calls under test.
        rlimit before{};
        if (readOnly) {
            file.emplace(app->dbfile);
            if (file->error == 0)
                QSKIP("the database file cannot be made read-only here");
        } else {
            std::signal(SIGXFSZ, SIG_IGN);
            QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
            rlimit none = before;
            none.rlim_cur = 0;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &none), 0);
        }
        // The open must still succeed and load the header and the current theme from the file it
        // cannot write.
        const bool opened = app->DatabaseOpen();
        // A stamp later in the run, told as the steps that stamp tell theirs.
        const DbError stamped = app->stampHeaderToday("LA10T");
        // Reported through databaseFailed as the program's stamp steps report. The notice list
        // must still hold one entry, so the second refusal adds nothing.
        app->databaseFailed(Tavix::DbStep::Stamp, stamped);
        if (!readOnly)
            setrlimit(RLIMIT_FSIZE, &before);
        QVERIFY(opened);
        QVERIFY(stamped.failed());
        QCOMPARE(seams.messages->shown,
                 QStringList{"The Tavix database cannot be written: " + cause +
                             ".\nWhat you see is shown from it, but changes are not saved.\n"
                             "The database file is \"" +
                             app->dbfile + "\"."});
        QCOMPARE(app->hthemes, 1);
        QCOMPARE(app->tid, QStringLiteral("GR47K"));
        QCOMPARE(app->tscore, 90);
        // The file still holds 4 visits because the increment could not be written, while the
        // theme and its score loaded as usual.
        QCOMPARE(inFile(app->dbfile, "SELECT hvisits FROM Header").text(0, "hvisits"), "4");
    }

    void fileThatCannotBeMadeIsReported() {
        // A file stands where the database folder belongs, so no file can be made inside it.
        writeBytes(app->dbfolder, "not a folder");
        // Values other than the defaults beforehand show that the failed open resets them.
        app->hvisits = 9;
        app->tid = "GR47K";
        app->DatabaseOpen();
        QCOMPARE(seams.messages->shown,
                 QStringList{"DB creation error.\nTavix cannot use its database file \"" + app->dbfile +
                             "\": it cannot be looked at (Not a directory)."});
        // No connection stays open, and the file in the folder's place keeps its bytes.
        QVERIFY(!app->db.isOpen());
        QCOMPARE(readBytes(app->dbfolder), QByteArray("not a folder"));
        // The run goes on as with an empty database.
        QCOMPARE(app->hvisits, 1);
        QCOMPARE(app->hthemes, 0);
        QCOMPARE(app->tid, QString());
    }

    // A text with nothing in it is stored as the empty text, whichever way it is written; a number
    // or an absent value is not touched.
    void emptyTextIsStoredAsText_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        // Each of the three write paths (exec with binds, a Statement, insert) gets the same four
        // values.
        for (const QString way : {"exec", "statement", "insert"}) {
            // A null QString and an empty one must both store '' (the quoted empty text). The
            // integer 0 stays 0, and an invalid QVariant stores NULL.
            QTest::newRow(qPrintable(way + ", null text")) << way << QVariant(QString()) << "''";
            QTest::newRow(qPrintable(way + ", empty text")) << way << QVariant(QStringLiteral("")) << "''";
            QTest::newRow(qPrintable(way + ", number")) << way << QVariant(qint64(0)) << "0";
            QTest::newRow(qPrintable(way + ", no value")) << way << QVariant() << "NULL";
        }
    }
    void emptyTextIsStoredAsText() {
        QFETCH(QString, way);
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        // A plain file outside the program's schema, opened through app->db so the values are
        // bound by the same Database code.
        QVERIFY(app->db.open(dir->path() + "/t.sqlite"));
        QVERIFY(app->db.exec("CREATE TABLE t (k, v)").ok);
        if (way == "exec") {
            QVERIFY(app->db.exec("INSERT INTO t VALUES ('a', ?)", {value}).ok);
        } else if (way == "statement") {
            Statement statement(app->db, "INSERT INTO t VALUES ('a', ?)");
            QVERIFY(statement.run({value}).ok);
        } else {
            QVERIFY(app->db.insert("t", {{"k", "a"}, {"v", value}}).ok);
        }
        QCOMPARE(app->db.exec("SELECT quote(v) FROM t").text(0, "quote(v)"), stored);
        // A search for the empty text finds it, also when the text searched for is null.
        int found = 0;
        // Binds a null QString: it must match the stored empty text and nothing in the number and
        // NULL rows.
        QVERIFY(
            app->db.forEachRow("SELECT k FROM t WHERE v=?", {QString()}, [&](const QSqlQuery&) { ++found; }));
        QCOMPARE(found, stored == "''" ? 1 : 0);
    }

    // A transaction inside another one is a step of it: undoing the step undoes its own writes
    // only, the outer one goes on writing and keeps what it commits; undoing the outer one
    // undoes the committed step as well.
    void nestedTransactions_data() {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QStringList>("kept");
        // ORDER BY k sorts the kept values alphabetically: after, before, inner.
        QTest::newRow("both commit") << true << true << QStringList{"after", "before", "inner"};
        QTest::newRow("inner undone, outer commits") << false << true << QStringList{"after", "before"};
        // Undoing the outer transaction discards everything, even an inner step that committed.
        QTest::newRow("inner commits, outer undone") << true << false << QStringList{};
        QTest::newRow("both undone") << false << false << QStringList{};
    }
    void nestedTransactions() {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QStringList, kept);
        QVERIFY(app->db.open(dir->path() + "/t.sqlite"));
        QVERIFY(app->db.exec("CREATE TABLE t (k)").ok);
        {
            Transaction outer(app->db);
            QVERIFY(outer.started());
            QVERIFY(app->db.exec("INSERT INTO t VALUES ('before')").ok);
            {
                // A second Transaction on the same Database makes the depth 2 instead of starting
                // another top-level transaction.
                Transaction inner(app->db);
                QVERIFY(inner.started());
                QCOMPARE(app->db.transactionDepth(), 2);
                QVERIFY(app->db.exec("INSERT INTO t VALUES ('inner')").ok);
                // Whether inner commits or rolls back, the depth is back to 1 once it leaves
                // scope, and outer can still write.
                if (innerCommits)
                    QVERIFY(inner.commit());
                else
                    inner.rollback();
            }
            QCOMPARE(app->db.transactionDepth(), 1);
            QVERIFY(app->db.exec("INSERT INTO t VALUES ('after')").ok);
            // Without a commit, outer leaves its scope uncommitted; the empty kept list in those
            // rows shows that then nothing is stored.
            if (outerCommits)
                QVERIFY(outer.commit());
        }
        QCOMPARE(app->db.transactionDepth(), 0);
        QStringList stored;
        for (const QStringList& row : app->db.exec("SELECT k FROM t ORDER BY k").rows)
            stored << row.value(0);
        QCOMPARE(stored, kept);
        // The file is free again: a new transaction starts at the outermost level.
        Transaction next(app->db);
        QVERIFY(next.started());
        QCOMPARE(app->db.transactionDepth(), 1);
    }

    // Something the start cannot use at the database's place: the notice names the file and what
    // is there, and it stays as it was. Anything but a plain file (also behind a link) is never
    // opened; the run goes on without a database.
    void fileTheStartCannotUseIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<bool>("asUser"); // the file's permissions decide: not for the superuser
        QTest::newRow("folder") << "folder"
                                << "it is a folder" << false;
        QTest::newRow("named pipe") << "pipe"
                                    << "it is a named pipe" << false;
        QTest::newRow("socket") << "socket"
                                << "it is a socket" << false;
        // For the link, the cause also names the link's target, taken below from
        // canonicalFilePath.
        QTest::newRow("link to a device") << "link to device"
                                          << "it is a symbolic link to a device" << false;
        QTest::newRow("notes") << "notes"
                               << "it is not a database" << false;
        QTest::newRow("cut short") << "cut short"
                                   << "it is damaged" << false;
        // The pages the start itself reads (the schema, the header, the themes) are whole.
        QTest::newRow("the questions' page overwritten") << "page 4 overwritten"
                                                         << "it is damaged" << false;
        QTest::newRow("not readable") << "not readable"
                                      << "it cannot be opened (Permission denied)" << true;
    }
    void fileTheStartCannotUseIsNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QFETCH(bool, asUser);
        // The superuser is not stopped by file permissions, so the not readable row could not fail
        // there.
        if (asUser && ::geteuid() == 0)
            QSKIP("the superuser reads any file");
        const QString path = app->dbfile;
        QByteArray bytes;
        if (kind == "notes") {
            // 100 copies of this 36-byte line give 3600 bytes of text that are not a database.
            bytes = QByteArray("These are my notes, not a database.\n").repeated(100);
        } else if (kind == "cut short" || kind == "not readable" || kind.startsWith("page")) {
            // 500 questions spread the Questions table over several pages, so cutting or
            // overwriting part of the file reaches it.
            prepareDatabase(
                {"INSERT INTO Themes (tid, tname) VALUES ('GR47K', 'Greek')",
                 "UPDATE Header SET hthemes=1, hlast='GR47K' WHERE hid='HDR'",
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) INSERT INTO "
                 "Questions (qtid, qid, qquest, qanswer) SELECT 'GR47K', 'GR' || (100000 + i), 'Question?', "
                 "'Answer.' FROM n"});
            bytes = readBytes(path);
            if (kind == "cut short")
                bytes.truncate(bytes.size() / 2);
            else if (kind.startsWith("page")) { // the tables' first pages follow the schema's in order
                // The SQLite header stores the page size big-endian in bytes 16 and 17; for
                // example, 0x10 and 0x00 give 4096.
                const int pageSize = quint8(bytes.at(16)) << 8 | quint8(bytes.at(17));
                // Page 4 begins at 3 * pageSize (12288 for 4096-byte pages). Filling it with x
                // destroys that one page, a page the start does not read.
                bytes.replace(3 * pageSize, pageSize, QByteArray(pageSize, 'x'));
            }
        }
        QDir().mkpath(app->dbfolder);
        // The folder, pipe, socket and link rows have no bytes and get a special file of that kind
        // instead.
        if (bytes.isEmpty())
            QVERIFY(makeSpecialFile(path, kind));
        else
            writeBytes(path, bytes);
        if (kind == "not readable")
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        if (kind.startsWith("link"))
            cause += " (" + QFileInfo(path).canonicalFilePath() + ")";
        // Watches the path for any open. For the link, IN_DONT_FOLLOW watches the link itself
        // rather than its target.
        FileEvents opened(path, IN_OPEN | (kind.startsWith("link") ? IN_DONT_FOLLOW : 0));

        // The start still returns true: the unusable file is reported in a notice and the run goes
        // on.
        QVERIFY(app->DatabaseOpen());

        QCOMPARE(seams.messages->shown,
                 QStringList{"DB error opening database.\nTavix cannot use its database file \"" + path +
                             "\": " + cause + "."});
        // The run goes on without a database: no command reads or writes what is there.
        QVERIFY(!app->db.isOpen());
        if (bytes.isEmpty()) {
            // Each special file must still be of its kind and must never have been opened, which
            // the watch confirms.
            QCOMPARE(fileKind(path), kind);
            QVERIFY(!opened.seen());
        } else {
            // Permissions are given back first so the file can be read; its bytes must then equal
            // those written, so nothing repaired or overwrote them.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QCOMPARE(readBytes(path), bytes);
        }
    }
};

// Builds the test's main for this class; the moc include supplies the Q_OBJECT code because the
// class is declared in this .cpp file.
TAVIX_TEST_MAIN(TestDatabase)
#include "tst_database.moc"
