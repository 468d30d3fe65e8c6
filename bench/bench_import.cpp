// Import of a 10,000-question theme file into a database that already holds 100,000 questions.
#include "testsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    TestSeams seams = installTestSeams(dir.path());
    Tavix* a = App();
    if (!a->db.open(dir.path() + "/bench.db"))
        return 1;
    a->db.exec("CREATE TABLE " + a->htab + a->hsch);
    a->db.exec("CREATE TABLE " + a->ttab + a->tsch);
    a->db.exec("CREATE TABLE " + a->qtab + a->qsch);
    a->db.insert(a->htab, {{"hid", "HDR"}, {"hthemes", 100}});
    {
        Transaction t(a->db);
        for (int th = 0; th < 100; ++th) {
            const QString tid = QStringLiteral("B%1X").arg(th, 3, 10, QLatin1Char('0'));
            a->db.insert(a->ttab,
                         {{"tid", tid}, {"tname", "Theme " + QString::number(th)}, {"tquestions", 1000}});
            for (int q = 0; q < 1000; ++q)
                a->db.insert(a->qtab, {{"qtid", tid},
                                       {"qid", tid.left(2) + QString::number(th * 1000 + q)},
                                       {"qcre", "1.1.2023"},
                                       {"qquest", QStringLiteral("Stored question %1 of %2").arg(q).arg(th)},
                                       {"qanswer", "Stored answer"},
                                       {"qmarked", " "},
                                       {"qasked", 0},
                                       {"qright", 0},
                                       {"qwrong", 0},
                                       {"qdate", ""}});
        }
        t.commit();
    }
    a->hthemes = 100;

    QByteArray bytes = "Tavix 2023/1 - notice\rTheme: Big theme\rID: BI10A\rCreated: 1.1.2023\r"
                       "Exported: 2.2.2024\rScore: 50\r\r";
    for (int q = 0; q < 10000; ++q) {
        const QString id = QStringLiteral("BI%1%2").arg(100 + q % 900).arg(QChar('A' + q / 900));
        bytes += QStringLiteral("Question number %1?\tAnswer %1\t(%2  2.7.2023 030201 14.3.2024)\r")
                     .arg(q)
                     .arg(id)
                     .toUtf8();
    }
    const QString path = dir.path() + "/Tavix - Big theme";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return 1;
    f.close();

    QElapsedTimer timer;
    timer.start();
    a->fObject = true;
    a->openStreamin(path);
    a->file = path;
    a->oname = "Tavix - Big theme";
    if (a->ThemeImport3())
        a->ThemeImport4();
    const qint64 ms = timer.elapsed();
    std::printf("import of 10000 questions over 100000 stored: %lld ms, %lld questions stored, %s\n", ms,
                static_cast<long long>(a->importQuestions), a->importStored ? "ok" : "FAILED");
    for (const QString& m : seams.messages->shown)
        std::printf("message: %s\n", qPrintable(m));
    return a->importStored && a->importQuestions == 10000 ? 0 : 1;
}
