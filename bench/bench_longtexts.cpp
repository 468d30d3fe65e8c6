// One question of a long text in the windows that show it: the quiz window (the question, then
// its answer, each painted once), the listing (its fill and first paint) and printing it to a
// PDF file; texts of words and texts of one run without blanks, from 10,000 characters up.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_longtexts [longest text, default 262144]
#include "benchdb.h"
#include "benchprint.h"
#include "testsupport.h"

#include "questions/questionlist.h"
#include "quiz/windowquiz.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <cstdio>

namespace {

// Repeats seven letters and a blank until the text reaches n characters, then cuts it to exactly
// n, so for n = 10,000 there is a blank at every eighth character for line breaking to use, unlike
// the one-run form main also measures.
QString wordsText(qsizetype n) {
    QString text;
    text.reserve(n);
    while (text.size() < n)
        text += QStringLiteral("abcdefg ");
    return text.left(n);
}

// Milliseconds that step takes.
template <typename Step> double timed(Step step) {
    // Wall-clock nanoseconds divided by 1e6, so fractions of a millisecond are kept.
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

// Builds a fresh database holding one theme of one question whose question and answer are both
// text, then times the quiz, the listing and the print in that order; the peak memory is the
// growth over all of these steps together.
void measure(const QString& root, const QString& form, const QString& text) {
    Tavix* a = App();
    const QString path = root + "/long.db";
    a->db.close();
    // The previous text's file is removed, so each measurement starts from an empty database.
    QFile::remove(path);
    if (!openFixtureDatabase(path))
        std::exit(1);
    a->db.insert(a->htab, {{"hid", "HDR"}, {"hthemes", 1}});
    a->db.insert(a->ttab, {{"tid", "LO10A"}, {"tname", "Long"}, {"tquestions", 1}});
    a->db.insert(a->qtab, {{"qtid", "LO10A"},
                           {"qid", "LO100A"},
                           {"qcre", "1.1.2023"},
                           {"qquest", Tavix::convert4SQL(text)},
                           {"qanswer", Tavix::convert4SQL(text)},
                           {"qmarked", " "}});
    // The application's current theme is set to match the rows just inserted, since the quiz,
    // listing and print that follow act on it.
    a->hthemes = 1;
    a->tid = "LO10A";
    a->tname = "Long";
    a->tquestions = 1;
    // The resident size before and the reset peak together make VmHWM minus before the growth
    // caused by the steps below.
    const qint64 before = bench::statusKb("VmRSS");
    bench::resetPeak();

    const double question = timed([&] {
        a->Quiz1All();
        // grab paints the window offscreen, so the time includes one paint and not only the setup.
        a->windowQuiz->grab();
    });
    const double answer = timed([&] {
        a->windowQuiz->PushKnow->click();
        a->windowQuiz->grab();
    });
    a->windowQuiz->close();
    const double listing = timed([&] {
        a->QuestionsList();
        a->windowList->grab();
    });
    a->windowList->close();
    a->ListThemes1();
    a->mainWindow()->themes->setSelected(0, true);
    std::optional<printing::PrintJob> job;
    // The job is built inside the timed lambda, so it is held in an optional and emplaced there,
    // and its page count is read afterwards.
    const double printing = timed([&] { job.emplace(bench::printToPdf(root + "/long.pdf")); });
    const qint64 peakKb = bench::statusKb("VmHWM") - before;
    // Events still pending are handled only after the times and the peak are read, so their work
    // counts in neither.
    QCoreApplication::processEvents();
    std::printf("%8lld characters, %-5s: quiz question %7.1f ms, answer %7.1f ms, listing %7.1f ms, "
                "print %8.1f ms (%lld pages), %.0f MB more at the peak\n",
                static_cast<long long>(text.size()), qPrintable(form), question, answer, listing, printing,
                static_cast<long long>(job->pagesPrinted), peakKb / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    // Set before Tavix is constructed, because the platform is chosen when the application object
    // is created.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every Qt message is discarded, so the output holds only the result lines.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Tavix app(argc, argv);
    // A non-numeric argument gives 0, and then the loop runs no size at all.
    const qsizetype longest = argc > 1 ? QByteArray(argv[1]).toLongLong() : 262144;
    QTemporaryDir dir;
    installTestSeams(dir.path());
    Tavix* a = App();
    a->cancelRequest.reset(new bench::NoCancel);
    // Doubling from 10,000 with the default longest of 262,144 gives 10,000, 20,000, 40,000,
    // 80,000 and 160,000: five sizes, each measured in both forms.
    for (qsizetype n = 10000; n <= longest; n *= 2) {
        measure(dir.path(), "words", wordsText(n));
        measure(dir.path(), "run", QString(n, QLatin1Char('x')));
    }
    return 0;
}
