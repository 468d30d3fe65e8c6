// Imports into a database that already holds 100,000 questions: a 10,000-question theme file
// with IDs, a plain file of 10,000 "question TAB answer" lines (every ID drawn new), and the
// sqlite3 shell's .import of the same 10,000 rows side by side with the program's own import.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_import
#include "benchdb.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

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
    a->fObject = true;
    a->openStreamin(path);
    a->file = path;
    a->oname = name;
    if (a->ThemeImport3())
        a->ThemeImport4();
    const double ms = timer.nsecsElapsed() / 1e6;
    const DbResult distinct = a->db.exec("SELECT COUNT(DISTINCT qid) AS n FROM Questions");
    const bool ok =
        a->importStored && a->importQuestions == kRows && distinct.number(0, "n") == 100000 + kRows;
    for (const QString& m : seams.messages->shown)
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
    return 0;
}
