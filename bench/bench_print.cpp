// Printing a theme of 1,000 questions (two-line questions and answers) to a PDF file.
#include "benchprint.h"
#include "testsupport.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <cstdio>

// Builds one theme of 1,000 questions, selects it, prints it once to a PDF file and reports the
// time, the pages and the file size; the exit status is 0 only when exactly one theme was printed.
int main(int argc, char** argv) {
    prepareTestEnvironment();
    // Must come before the application object is constructed, as the platform is fixed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Tavix app(argc, argv);
    QTemporaryDir dir;
    TestSeams seams = installTestSeams(dir.path());
    Tavix* a = App();
    if (!openFixtureDatabase(dir.path() + "/bench.db"))
        return 1;
    a->db.insert(a->htab, {{"hid", "HDR"}, {"hthemes", 1}});
    {
        // The 1,000 inserts share one transaction and so end in a single commit.
        Transaction t(a->db);
        a->db.insert(a->ttab, {{"tid", "BI10A"}, {"tname", "Big theme"}, {"tquestions", 1000}});
        // qid runs from BI100A to BI1099A; every seventh question, 143 of the 1,000 (q = 0, 7, …,
        // 994), is marked with "*".
        for (int q = 0; q < 1000; ++q)
            a->db.insert(a->qtab,
                         {{"qtid", "BI10A"},
                          {"qid", QStringLiteral("BI%1A").arg(100 + q)},
                          {"qcre", "1.1.2023"},
                          {"qquest", QStringLiteral("Which is question number %1 of the big theme, in a "
                                                    "sentence long enough to take two rows<lf>and a line?")
                                         .arg(q)},
                          {"qanswer", QStringLiteral("It is number %1.<cr><lf>Second line.").arg(q)},
                          {"qmarked", q % 7 ? " " : "*"}});
        t.commit();
    }
    a->hthemes = 1;
    a->tid = "BI10A";
    // The theme is listed and its one row selected before the print starts.
    a->ListThemes1();
    a->mainWindow()->themes->setSelected(0, true);
    const QString file = dir.path() + "/big.pdf";
    a->cancelRequest.reset(new bench::NoCancel);

    QElapsedTimer timer;
    timer.start();
    const printing::PrintJob job = bench::printToPdf(file);
    // elapsed gives whole milliseconds; the message loop after the result line prints any messages
    // the print showed.
    const qint64 ms = timer.elapsed();
    std::printf("theme of 1000 questions printed to PDF: %lld ms, %lld pages, %lld bytes\n", ms,
                static_cast<long long>(job.pagesPrinted), static_cast<long long>(QFileInfo(file).size()));
    for (const QString& m : seams.messages->shown)
        std::printf("message: %s\n", qPrintable(m));
    return job.themesPrinted == 1 ? 0 : 1;
}
