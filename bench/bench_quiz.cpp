// A quiz over a large theme: its start, and the two steps of each question (the verdict, then
// "OK, next!"), in a database of many questions.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_quiz (the database sits in TMPDIR; each step
// stores its verdict at once, so the disk's sync time is part of a step's figure)
#include "benchdb.h"
#include "testsupport.h"

#include "quiz/windowquiz.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>

namespace {

void closeQuiz() {
    Tavix* app = App();
    if (app->windowQuiz)
        app->windowQuiz->close();
    app->wQuiz = false;
    QCoreApplication::processEvents();
}

// Quiz start over one theme of `perTheme` questions among `themes` themes.
void start(const QString& root, int themes, int perTheme) {
    Tavix* app = App();
    if (!bench::makeDatabase(root + "/start.db", themes, perTheme))
        std::exit(1);
    app->tid = bench::themeId(0);
    app->tname = "Theme 0";
    QList<double> times;
    qint64 peakKb = 0;
    for (int run = 0; run < 5; ++run) {
        const qint64 before = bench::statusKb("VmRSS");
        bench::resetPeak();
        QElapsedTimer timer;
        timer.start();
        app->Quiz1All();
        times << timer.nsecsElapsed() / 1e6;
        peakKb = std::max(peakKb, bench::statusKb("VmHWM") - before);
        if (app->runningQuiz.nmax != perTheme)
            std::exit(1);
        closeQuiz();
    }
    std::sort(times.begin(), times.end());
    std::printf("quiz start, %d-question theme of %d questions: %.1f ms median, %.1f MB more at the peak\n",
                perTheme, themes * perTheme, times[times.size() / 2], peakKb / 1024.0);
}

// Verdict and next step over a theme of `perTheme` questions among `themes` themes.
void steps(const QString& root, int themes, int perTheme, int count) {
    Tavix* app = App();
    if (!bench::makeDatabase(root + "/steps.db", themes, perTheme))
        std::exit(1);
    app->tid = bench::themeId(themes / 2);
    app->tname = "Theme";
    app->readQuestionSets(); // as a click on the theme's row does: each step keeps the Quiz menu up to date
    app->Quiz1All();
    WindowQuiz* w = app->windowQuiz;
    if (!w)
        std::exit(1);
    QList<double> verdict, next;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        w->PushKnow->click();
        verdict << timer.nsecsElapsed() / 1e6;
        timer.restart();
        w->PushNext->click();
        next << timer.nsecsElapsed() / 1e6;
    }
    std::sort(verdict.begin(), verdict.end());
    std::sort(next.begin(), next.end());
    const DbResult asked = app->db.exec("SELECT COUNT(*) AS n FROM Questions WHERE qasked=3");
    std::printf("quiz steps, %d-question theme of %d questions: verdict %.2f ms, \"OK, next!\" %.2f ms "
                "(medians of %d; %lld questions stored as asked)\n",
                perTheme, themes * perTheme, verdict[count / 2], next[count / 2], count,
                asked.number(0, "n"));
    closeQuiz();
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    // The offscreen platform warns at every raise of the quiz window: keep the figures readable.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    start(dir.path(), 1, 100000);
    steps(dir.path(), 14, 10000, 200);
    steps(dir.path(), 5, 10000, 200);
    return 0;
}
