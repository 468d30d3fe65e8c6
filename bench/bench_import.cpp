// Imports into a database that already holds 100,000 questions: a 10,000-question theme file
// with IDs, a plain file of 10,000 "question TAB answer" lines (every ID drawn new), and the
// sqlite3 shell's .import of the same 10,000 rows side by side with the program's own import;
// a dialog batch of 100 files of 1,000 questions beside the shell's .import of its 100,000 rows;
// and the memory a 9.6 MB theme file takes while it is imported.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_import
#include "benchdb.h"
#include "files/importfile.h"
#include "files/importids.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int kRows = 10000;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString idOf(int q) {
    return QStringLiteral("BI%1%2").arg(100 + q % 900).arg(QChar('A' + q / 900));
}

// Imports the file into the database at dbPath as a batch does; the milliseconds taken, or -1.
double import(TestSeams& seams, const QString& dbPath, const QString& path, const QString& name) {
    Tavix* a = App();
    if (!a->db.open(dbPath))
        return -1;
    a->hthemes = 100;
    seams.messages->shown.clear();
    QElapsedTimer timer;
    timer.start();
    files::ImportFile file;
    file.open(path, name);
    const files::ImportBatchScope scope(a->importBatch, a->storedIds);
    const files::ImportOutcome out = a->ThemeImportSteps(file, files::ImportMode::Batch);
    const double ms = timer.nsecsElapsed() / 1e6;
    const DbResult distinct = a->db.exec("SELECT COUNT(DISTINCT qid) AS n FROM Questions");
    const bool ok =
        out.stored() && out.theme.tquestions == kRows && distinct.number(0, "n") == 100000 + kRows;
    for (const QString& m : out.notices + seams.messages->shown)
        if (!m.contains("standard Tavix data format"))
            std::printf("message: %s\n", qPrintable(m));
    a->db.close();
    return ok ? ms : -1;
}

// The sqlite3 shell's .import of the rows into the database at dbPath, start to end; -1 on failure.
double shellImport(const QString& dbPath, const QString& rowsPath) {
    QProcess shell;
    QElapsedTimer timer;
    timer.start();
    shell.start("sqlite3", {dbPath, ".mode tabs", ".import " + rowsPath + " Questions"});
    if (!shell.waitForFinished(60000) || shell.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// The 100 files of a dialog batch, 1,000 questions each, and the rows they store, as the shell
// imports them; false when a file could not be written.
bool writeBatch(const QString& folder, QStringList* paths, const QString& rowsPath) {
    QDir().mkpath(folder);
    QByteArray rows;
    for (int f = 0; f < 100; ++f) {
        const QString tid = QStringLiteral("N%1X").arg(f, 3, 10, QLatin1Char('0'));
        QByteArray bytes = "Tavix 2023/1 - notice\rTheme: New" + QByteArray::number(1000 + f) +
                           "\rID: " + tid.toUtf8() + "\rCreated: 1.1.2023\rExported: 2.2.2024\rScore: 50\r\r";
        for (int q = 0; q < 1000; ++q) {
            const QString qid = QStringLiteral("N%1").arg(f * 1000 + q, 5, 10, QLatin1Char('0'));
            bytes += QStringLiteral("Question %1 of file %2?\tAnswer %1\t(%3  2.7.2023 030201 14.3.2024)\r")
                         .arg(q)
                         .arg(f)
                         .arg(qid)
                         .toUtf8();
            rows += QStringLiteral(
                        "%1\t%2\t  2.7.2023\tQuestion %3 of file %4?\tAnswer %3\t \t3\t2\t1\t 14.3.2024\n")
                        .arg(tid, qid)
                        .arg(q)
                        .arg(f)
                        .toUtf8();
        }
        const QString path = folder + "/Tavix - New" + QString::number(1000 + f);
        if (!writeFile(path, bytes))
            return false;
        *paths << path;
    }
    return writeFile(rowsPath, rows);
}

// The dialog batch over the files into the database at dbPath; the milliseconds taken, or -1.
double batch(TestSeams& seams, const QString& dbPath, const QStringList& paths) {
    Tavix* a = App();
    if (!a->db.open(dbPath))
        return -1;
    a->hthemes = 100;
    a->tid = bench::themeId(0);
    a->ListThemes1();
    seams.messages->shown.clear();
    seams.fileDialogs->fileAnswers << paths;
    QElapsedTimer timer;
    timer.start();
    a->ThemeImport1();
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool ok =
        a->db.exec("SELECT COUNT(DISTINCT qid) AS n FROM Questions").number(0, "n") == 200000 &&
        seams.messages->shown ==
            QStringList{"100 new themes containing 100000 questions have been successfully imported."};
    a->db.close();
    return ok ? ms : -1;
}

// The peak memory growth, in MB, while one theme file of 9.6 MB is imported into a copy of the
// database at base (measured first, before the other runs leave freed memory behind); -1 on failure.
double importMemory(TestSeams& seams, const QString& base, const QString& folder) {
    QByteArray bigFile = "Tavix 2023/1 - notice\rTheme: Big file\rID: BF10A\rCreated: 1.1.2023\r"
                         "Exported: 2.2.2024\rScore: 50\r\r";
    for (int q = 0; bigFile.size() < 9600000; ++q)
        bigFile += QStringLiteral("A question of a big theme file, number %1?\tIts answer, number %1\t"
                                  "(%2  2.7.2023 030201 14.3.2024)\r")
                       .arg(q)
                       .arg(QStringLiteral("%1B%2%3")
                                .arg(QChar('A' + q / 21600))
                                .arg(100 + q % 900)
                                .arg(QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ").at(q / 900 % 24)))
                       .toUtf8();
    const QString bigPath = folder + "/Tavix - Big file";
    QFile::remove(folder + "/f.db");
    if (!writeFile(bigPath, bigFile) || !QFile::copy(base, folder + "/f.db"))
        return -1;
    const qsizetype bigSize = bigFile.size();
    bigFile = QByteArray();
    Tavix* a = App();
    if (!a->db.open(folder + "/f.db"))
        return -1;
    a->hthemes = 100;
    a->tid = bench::themeId(0);
    a->ListThemes1(); // the main window is there before, as in the program
    malloc_trim(0);   // what was freed goes back, so that reusing it counts as growth
    const qint64 before = bench::statusKb("VmRSS");
    bench::resetPeak();
    seams.fileDialogs->fileAnswers << QStringList{bigPath};
    a->ThemeImport1(); // the import command, with that one file chosen
    const qint64 peak = bench::statusKb("VmHWM");
    const qint64 questions =
        a->db.exec("SELECT tquestions FROM Themes WHERE tid='BF10A'").number(0, "tquestions");
    if (questions == 0)
        return -1;
    std::printf("import of a %.1f MB theme file (%lld questions) over 100000 stored: peak growth %.1f MB "
                "(target: 30 MB at most)\n",
                bigSize / 1e6, static_cast<long long>(questions), (peak - before) / 1024.0);
    a->db.close();
    return (peak - before) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    TestSeams seams = installTestSeams(dir.path());
    const QString base = dir.path() + "/base.db";
    if (!bench::makeDatabase(base, 100, 1000))
        return 1;
    App()->db.close();
    if (importMemory(seams, base, dir.path()) < 0)
        return 1;

    QByteArray themeFile = "Tavix 2023/1 - notice\rTheme: Big theme\rID: BI10A\rCreated: 1.1.2023\r"
                           "Exported: 2.2.2024\rScore: 50\r\r";
    QByteArray plainFile;
    QByteArray shellRows;
    for (int q = 0; q < kRows; ++q) {
        themeFile += QStringLiteral("Question number %1?\tAnswer %1\t(%2  2.7.2023 030201 14.3.2024)\r")
                         .arg(q)
                         .arg(idOf(q))
                         .toUtf8();
        plainFile += QStringLiteral("Question number %1?\tAnswer %1\n").arg(q).toUtf8();
        // The rows as the import stores them (the stored form writes "?" as it is).
        shellRows +=
            QStringLiteral("BI10A\t%1\t2.7.2023\tQuestion number %2?\tAnswer %2\t \t3\t2\t1\t14.3.2024\n")
                .arg(idOf(q))
                .arg(q)
                .toUtf8();
    }
    const QString themePath = dir.path() + "/Tavix - Big theme";
    const QString plainPath = dir.path() + "/Plain words.txt";
    const QString rowsPath = dir.path() + "/rows.tsv";
    if (!writeFile(themePath, themeFile) || !writeFile(plainPath, plainFile) ||
        !writeFile(rowsPath, shellRows))
        return 1;

    const int runs = 5;
    QList<double> withIds, plain, shell;
    for (int run = 0; run < runs; ++run) {
        for (const char* copy : {"/a.db", "/b.db", "/c.db"}) {
            QFile::remove(dir.path() + copy);
            if (!QFile::copy(base, dir.path() + copy))
                return 1;
        }
        withIds << import(seams, dir.path() + "/a.db", themePath, "Tavix - Big theme");
        plain << import(seams, dir.path() + "/b.db", plainPath, "Plain words.txt");
        shell << shellImport(dir.path() + "/c.db", rowsPath);
    }
    for (QList<double>* times : {&withIds, &plain, &shell})
        std::sort(times->begin(), times->end());
    const double ours = withIds[runs / 2];
    const double theirs = shell[runs / 2];
    if (withIds.first() < 0 || plain.first() < 0 || shell.first() < 0) {
        std::printf("an import FAILED\n");
        return 1;
    }
    std::printf("import of a %d-question theme file with IDs over 100000 stored: %.1f ms\n", kRows, ours);
    std::printf("import of a %d-line plain file over 100000 stored: %.1f ms\n", kRows, plain[runs / 2]);
    std::printf("sqlite3 shell .import of the same %d rows: %.1f ms\n", kRows, theirs);
    std::printf("rates: Tavix %.0f rows/s, sqlite3 shell %.0f rows/s, Tavix at %.0f %% of the shell's rate\n",
                kRows / ours * 1000, kRows / theirs * 1000, 100 * theirs / ours);
    std::printf("(medians of %d runs)\n", runs);

    // ---- Dialog batch: 100 files x 1,000 questions into 100,000 stored --------------------
    QStringList batchPaths;
    const QString batchRows = dir.path() + "/batch.tsv";
    if (!writeBatch(dir.path() + "/batch", &batchPaths, batchRows))
        return 1;
    QList<double> batchTimes, batchShell;
    const int batchRuns = 3;
    for (int run = 0; run < batchRuns; ++run) {
        for (const char* copy : {"/d.db", "/e.db"}) {
            QFile::remove(dir.path() + copy);
            if (!QFile::copy(base, dir.path() + copy))
                return 1;
        }
        batchTimes << batch(seams, dir.path() + "/d.db", batchPaths);
        batchShell << shellImport(dir.path() + "/e.db", batchRows);
    }
    std::sort(batchTimes.begin(), batchTimes.end());
    std::sort(batchShell.begin(), batchShell.end());
    if (batchTimes.first() < 0 || batchShell.first() < 0) {
        std::printf("the batch FAILED\n");
        return 1;
    }
    const double batchOurs = batchTimes[batchRuns / 2];
    const double batchTheirs = batchShell[batchRuns / 2];
    std::printf("dialog batch of 100 files x 1000 questions over 100000 stored: %.0f ms\n", batchOurs);
    std::printf("sqlite3 shell .import of the same 100000 rows: %.0f ms\n", batchTheirs);
    std::printf("batch at %.1fx the shell's time (target: 4x at most; medians of %d runs)\n",
                batchOurs / batchTheirs, batchRuns);

    return 0;
}
