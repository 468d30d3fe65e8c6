// The import and export commands at size: a dialog batch of 100 theme files of 1,000 questions
// each into a database of 100,000 questions; the export of 1,000 selected themes of 100 questions
// beside its reference (one ordered SELECT and one fsync'd file per theme, in the same run), on
// the disk and on tmpfs; and how the export grows from 100 to 5,000 themes.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_filecommands [tmpfs folder, default /dev/shm]
#include "benchdb.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QSaveFile>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>

#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

namespace {

bool freshDatabase(Tavix* a, const QString& path, int themes, int questionsEach) {
    if (!a->db.open(path))
        return false;
    a->db.exec("CREATE TABLE " + a->htab + a->hsch);
    a->db.exec("CREATE TABLE " + a->ttab + a->tsch);
    a->db.exec("CREATE TABLE " + a->qtab + a->qsch);
    a->db.insert(a->htab, {{"hid", "HDR"}, {"hthemes", themes}, {"hlast", ""}, {"hdate", ""}});
    Transaction t(a->db);
    for (int th = 0; th < themes; ++th) {
        const QString tid = QStringLiteral("S%1").arg(th, 4, 10, QLatin1Char('0'));
        a->db.insert(a->ttab, {{"tid", tid},
                               {"tname", QStringLiteral("Stored%1").arg(th, 4, 10, QLatin1Char('0'))},
                               {"tcre", "1.1.2023"},
                               {"tquestions", questionsEach},
                               {"tvisits", 0},
                               {"tscore", 0},
                               {"tdate", " "}});
        for (int q = 0; q < questionsEach; ++q)
            a->db.insert(a->qtab, {{"qtid", tid},
                                   {"qid", tid.left(2) + QString::number(th * questionsEach + q)},
                                   {"qcre", "1.1.2023"},
                                   {"qquest", QStringLiteral("Stored question %1 of %2").arg(q).arg(th)},
                                   {"qanswer", "Stored answer"},
                                   {"qmarked", " "},
                                   {"qasked", 0},
                                   {"qright", 0},
                                   {"qwrong", 0},
                                   {"qdate", ""}});
    }
    a->hthemes = themes;
    return t.commit();
}

// The reference an export is measured against: every question in one ordered SELECT and each
// theme's lines written as one file, made durable and renamed into place as the export does.
double referenceExportMs(Database& db, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    QString theme;
    QByteArray bytes;
    int files = 0;
    auto flush = [&] {
        if (theme.isEmpty())
            return;
        QSaveFile out(folder + "/ref " + theme);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            ++files;
        bytes.clear();
    };
    db.forEachRow("SELECT qtid, qid, qquest, qanswer, qmarked, qasked, qright, qwrong, qdate FROM Questions "
                  "ORDER BY qtid, qquest, rowid",
                  {}, [&](const QSqlQuery& row) {
                      const QString tid = row.value(0).toString();
                      if (tid != theme) {
                          flush();
                          theme = tid;
                          bytes = "Tavix 2023/1\rTheme: " + tid.toUtf8() + "\r\r";
                      }
                      bytes += (row.value(2).toString() + '\t' + row.value(3).toString() + "\t(" +
                                row.value(1).toString() + ' ' + row.value(4).toString() + ' ' +
                                row.value(5).toString() + row.value(6).toString() + row.value(7).toString() +
                                ' ' + row.value(8).toString() + ")\r")
                                   .toUtf8();
                  });
    flush();
    return files > 0 ? timer.nsecsElapsed() / 1e6 : -1;
}

// The export command over every theme of the list, into folder; -1 when a file is missing.
double exportMs(Tavix* a, TestSeams& seams, const QString& folder, int themes) {
    a->tid = bench::themeId(0);
    a->ListThemes1();
    // Every row in one range, as a shift-click or select-all gives it.
    ThemeListModel* rows = a->windowMain->themes;
    rows->selection()->select(QItemSelection(rows->index(0, 0), rows->index(rows->rowCount() - 1, 0)),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QDir().mkpath(folder);
    seams.fileDialogs->folderAnswers << folder;
    seams.messages->shown.clear();
    QElapsedTimer timer;
    timer.start();
    a->ThemeExport1();
    const double ms = timer.nsecsElapsed() / 1e6;
    return QDir(folder).entryList({"Tavix - *"}, QDir::Files).size() == themes ? ms : -1;
}

// Median times of the export and of its reference, taken in turns, into fresh folders under base.
QPair<double, double> exportAndReference(Tavix* a, TestSeams& seams, const QString& base, int themes,
                                         int runs) {
    QList<double> exported, reference;
    for (int run = 0; run < runs; ++run) {
        const QString folder = base + QStringLiteral("/run%1").arg(run);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        reference << referenceExportMs(a->db, folder);
        exported << exportMs(a, seams, folder, themes);
        QDir(folder).removeRecursively();
    }
    std::sort(exported.begin(), exported.end());
    std::sort(reference.begin(), reference.end());
    return {exported[runs / 2], reference[runs / 2]};
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    TestSeams seams = installTestSeams(dir.path());
    Tavix* a = App();
    int status = 0;

    // ---- Import: 100 files x 1,000 questions over 100,000 stored questions ----------------
    if (!freshDatabase(a, dir.path() + "/import.db", 100, 1000))
        return 1;
    QDir().mkpath(dir.path() + "/in");
    QStringList chosen;
    for (int f = 0; f < 100; ++f) {
        const QString id = QStringLiteral("N%1X").arg(f, 3, 10, QLatin1Char('0'));
        QByteArray bytes = "Tavix 2023/1 - notice\rTheme: New" + QByteArray::number(1000 + f) +
                           "\rID: " + id.toUtf8() + "\rCreated: 1.1.2023\rExported: 2.2.2024\rScore: 50\r\r";
        for (int q = 0; q < 1000; ++q)
            bytes += QStringLiteral("Question %1 of file %2?\tAnswer %1\t(N%3  2.7.2023 030201 14.3.2024)\r")
                         .arg(q)
                         .arg(f)
                         .arg(f * 1000 + q, 5, 10, QLatin1Char('0'))
                         .toUtf8();
        const QString path = dir.path() + "/in/Tavix - New" + QString::number(1000 + f);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 1;
        chosen << path;
    }
    a->tid = "S0000";
    a->ListThemes1();
    seams.fileDialogs->fileAnswers << chosen;
    QElapsedTimer timer;
    timer.start();
    a->ThemeImport1();
    const qint64 importMs = timer.elapsed();
    const qint64 stored = a->db.exec("SELECT COUNT(*) AS n FROM Questions").number(0, "n");
    std::printf(
        "dialog batch of 100 files x 1000 questions over 100000 stored: %lld ms, %lld questions now\n",
        static_cast<long long>(importMs), static_cast<long long>(stored));
    std::printf("message: %s\n", qPrintable(seams.messages->shown.value(0)));
    if (stored != 200000)
        status = 1;

    // ---- Export: 1,000 selected themes of 100 questions, beside its reference -----------
    a->db.close();
    const QString tmpfs = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/dev/shm");
    QTemporaryDir fast(tmpfs + "/bench-export-XXXXXX");
    if (!bench::makeDatabase(dir.path() + "/export.db", 1000, 100))
        return 1;
    for (const auto& [where, base] : {std::pair{"disk", dir.path() + "/out"}, {"tmpfs", fast.path()}}) {
        const auto [exported, reference] = exportAndReference(a, seams, base, 1000, 3);
        std::printf("export of 1000 themes x 100 questions on %s: %.0f ms; reference %.0f ms; ratio %.2f\n",
                    where, exported, reference, exported / reference);
        if (exported < 0 || reference < 0)
            status = 1;
    }
    std::printf("message: %s\n", qPrintable(seams.messages->shown.value(0)));

    // ---- Export growth: 100 to 5,000 themes of 100 questions, on tmpfs (the disk's fsyncs
    // would hide what the export itself does) -------------------------------------------------
    QList<int> sizes{100, 1000, 5000};
    QList<double> exportTimes, referenceTimes;
    for (int themes : sizes) {
        a->db.close();
        if (!bench::makeDatabase(dir.path() + QStringLiteral("/grow%1.db").arg(themes), themes, 100))
            return 1;
        const auto [exported, reference] = exportAndReference(a, seams, fast.path() + "/grow", themes, 3);
        exportTimes << exported;
        referenceTimes << reference;
        std::printf("export of %d themes x 100 on tmpfs: %.0f ms; reference %.0f ms; ratio %.2f\n", themes,
                    exported, reference, exported / reference);
        if (exported < 0)
            status = 1;
    }
    const auto exponent = [&](const QList<double>& times) {
        return std::log(times.last() / times.first()) / std::log(double(sizes.last()) / sizes.first());
    };
    std::printf("growth exponent from %d to %d themes: export %.2f, reference %.2f\n", sizes.first(),
                sizes.last(), exponent(exportTimes), exponent(referenceTimes));
    return status;
}
