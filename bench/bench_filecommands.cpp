// The import and export commands at size: a dialog batch of 100 theme files of 1,000 questions
// each into a database of 100,000 questions, and the export of 1,000 selected themes.
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

    // ---- Export: 1,000 selected themes of 100 questions -----------------------------------
    a->db.close();
    seams.messages->shown.clear();
    if (!freshDatabase(a, dir.path() + "/export.db", 1000, 100))
        return 1;
    a->tid = "S0000";
    a->ListThemes1();
    ThemeListModel* rows = a->windowMain->themes;
    for (int r = 0; r < rows->rowCount(); ++r)
        rows->setSelected(r, true);
    QDir().mkpath(dir.path() + "/out");
    seams.fileDialogs->folderAnswers << dir.path() + "/out";
    timer.restart();
    a->ThemeExport1();
    const qint64 exportMs = timer.elapsed();
    const qsizetype written = QDir(dir.path() + "/out").entryList(QDir::Files).size();
    std::printf("export of 1000 themes x 100 questions: %lld ms, %lld files\n",
                static_cast<long long>(exportMs), static_cast<long long>(written));
    std::printf("message: %s\n", qPrintable(seams.messages->shown.value(0)));
    if (written != 1000)
        status = 1;
    return status;
}
