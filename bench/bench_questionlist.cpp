// Fills the question listing from a theme of many questions and sorts it by each heading.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_questionlist [questions ...]
#include "benchdb.h"
#include "testsupport.h"

#include "questions/questionlist.h"
#include "questions/questionrules.h"
#include "questions/questionstore.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
void makeDatabase(const QString& path, int questions) {
    Tavix* app = App();
    QFile::remove(path);
    app->db.open(path);
    app->db.exec("CREATE TABLE " + app->htab + app->hsch);
    app->db.exec("CREATE TABLE " + app->ttab + app->tsch);
    app->db.exec("CREATE TABLE " + app->qtab + app->qsch);
    Transaction transaction(app->db);
    app->db.insert(app->htab, {{"hid", "HDR"}, {"hthemes", 1}, {"hlast", ""}, {"hdate", ""}});
    app->db.insert(app->ttab, {{"tid", "BE12K"}, {"tname", "Bench"}, {"tquestions", questions}});
    for (int q = 0; q < questions; ++q)
        app->db.insert(
            app->qtab,
            {{"qtid", "BE12K"},
             {"qid", QStringLiteral("BE%1").arg(q, 5, 10, QChar('0'))},
             {"qquest", QStringLiteral("Question %1 about<lf>something").arg((q * 7919) % questions)},
             {"qanswer", QStringLiteral("Answer %1").arg((q * 104729) % questions)},
             {"qmarked", q % 5 ? " " : "*"},
             {"qasked", 0},
             {"qright", 0},
             {"qwrong", 0}});
    transaction.commit();
    app->hthemes = 1;
    app->tid = "BE12K";
    app->tname = "Bench";
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 140000};

    std::printf("%10s %8s %8s %8s %10s | sort by heading, ascending/descending (ms)\n", "questions", "read",
                "+forms", "list", "whole fill");
    for (int n : sizes) {
        makeDatabase(dir.path() + QStringLiteral("/bench%1").arg(n), n);
        app.QuestionsList(); // the window exists before the list alone is timed
        app.qid = QStringLiteral("BE%1").arg(n / 2, 5, 10, QChar('0')); // a row to select and scroll to
        // The whole fill: read, display forms, sort, select, size and show.
        const double fill = medianMs(7, [&] {
            app.QuestionsList();
            QCoreApplication::processEvents();
        });
        const double read = medianMs(7, [&] { store::readQuestionList(app.db, app.tid); });
        const double forms = medianMs(7, [&] {
            for (const QuestionRecord& q : store::readQuestionList(app.db, app.tid))
                questions::listDisplayForm(q.qquest);
        });
        // The list alone: rows handed to the model, then sorted by the Question heading.
        QList<questions::ListRow> rows;
        for (const QuestionRecord& q : store::readQuestionList(app.db, app.tid))
            rows << questions::ListRow{q.qid, questions::listDisplayForm(q.qquest),
                                       questions::listDisplayForm(q.qanswer), q.qmarked};
        const double model = medianMs(7, [&] {
            app.windowList->rows->setRows(rows);
            app.windowList->ListBoxList->sortByColumn(questions::ColQuestion, Qt::AscendingOrder);
        });
        std::printf("%10d %8.2f %8.2f %8.2f %10.2f |", n, read, forms, model, fill);
        QuestionListView* list = app.windowList->ListBoxList;
        for (int c = 0; c < 3; ++c) {
            const double asc = medianMs(7, [&] { list->sortByColumn(c, Qt::AscendingOrder); });
            const double desc = medianMs(7, [&] { list->sortByColumn(c, Qt::DescendingOrder); });
            std::printf(" c%d %.2f/%.2f", c, asc, desc);
        }
        std::printf("\n");
    }
    return 0;
}
