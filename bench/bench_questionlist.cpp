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
#ifdef TAVIX_BENCH_SQLITE3
#include <sqlite3.h>
#endif

namespace {
// Creates a fresh file with one theme, BE12K, of the given number of questions. Texts are numbered
// through a permutation, so their order differs from the qid order: with 10,000 questions, q = 1
// gets question 7919 and q = 2 gets 15838 % 10000 = 5838. Every fifth question (q % 5 == 0) is
// marked.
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
    // The qid is padded to at least five digits, so at 140,000 questions the IDs from BE100000 on
    // have six.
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
    // The current theme is set to the new one, since QuestionsList lists the questions of app.tid.
    app->hthemes = 1;
    app->tid = "BE12K";
    app->tname = "Bench";
}

// The reference: the listing's rows read in C, each text touched once; -1 without SQLite's headers.
double referenceReadMs(const QString& path, const QString& tid) {
#ifdef TAVIX_BENCH_SQLITE3
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    const QByteArray id = tid.toUtf8();
    // Each of the seven runs prepares, binds, steps through every row and finalizes again, so
    // statement preparation is part of the time.
    const double ms = medianMs(7, [&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT qid, qquest, qanswer, qmarked FROM Questions WHERE qtid=?", -1,
                           &statement, nullptr);
        // SQLITE_STATIC needs the bytes of id to stay valid while the statement is in use; id
        // lives until the function returns.
        sqlite3_bind_text(statement, 1, id.constData(), int(id.size()), SQLITE_STATIC);
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < 4; ++c)
                bytes += size_t(sqlite3_column_bytes(statement, c)) +
                         (sqlite3_column_text(statement, c) != nullptr);
        sqlite3_finalize(statement);
        if (bytes == 0)
            std::printf("no rows read\n");
    });
    sqlite3_close(db);
    return ms;
#else
    // Without SQLite's headers the reference is -1, and the ratios printed from it come out
    // negative.
    Q_UNUSED(path);
    Q_UNUSED(tid);
    return -1;
#endif
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    QList<int> sizes;
    // Each argument is one theme size; a non-numeric argument gives a size of 0.
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {10000, 140000};

    std::printf("%10s %8s %8s %8s %10s %10s | sort by heading, ascending/descending (ms)\n", "questions",
                "read", "+forms", "list", "fill", "+painted");
    for (int n : sizes) {
        makeDatabase(dir.path() + QStringLiteral("/bench%1").arg(n), n);
        // The first call creates the list window outside the timings, so every timed fill reuses
        // it.
        app.QuestionsList(); // the window exists before the list alone is timed
        // For n = 10,000 this is BE05000, the middle row.
        app.qid = QStringLiteral("BE%1").arg(n / 2, 5, 10, QChar('0')); // a row to select and scroll to
        // The whole fill: read, display forms, sort, select, size and show.
        const double fill = medianMs(7, [&] {
            app.QuestionsList();
            QCoreApplication::processEvents();
        });
        // Unlike fill, this leaves queued events, such as paints, unhandled, so the difference
        // between the two is roughly the painting.
        const double fillOnly = medianMs(7, [&] { app.QuestionsList(); });
        QCoreApplication::processEvents();
        // With forms true, the question and the answer pass through listDisplayForm, so read and
        // forms differ only by that conversion.
        const auto readRows = [&](bool forms) {
            QList<questions::ListRow> rows;
            store::forEachListedQuestion(
                app.db, app.tid, [&](QString&& id, QString&& q, QString&& a, QString&& m) {
                    rows.append(forms ? questions::ListRow{id, questions::listDisplayForm(q),
                                                           questions::listDisplayForm(a), m}
                                      : questions::ListRow{id, q, a, m});
                });
            return rows;
        };
        const double read = medianMs(7, [&] { readRows(false); });
        const double forms = medianMs(7, [&] { readRows(true); });
        // The list alone: rows handed to the model, then sorted by the Question heading.
        const QList<questions::ListRow> rows = readRows(true);
        const double model = medianMs(7, [&] {
            app.windowList->rows->setRows(rows);
            app.windowList->ListBoxList->sortByColumn(questions::ColQuestion, Qt::AscendingOrder);
        });
        std::printf("%10d %8.2f %8.2f %8.2f %10.2f %10.2f |", n, read, forms, model, fillOnly, fill);
        QuestionListView* list = app.windowList->ListBoxList;
        // Columns 0 to 2 are sorted ascending and then descending, seven times each; after the
        // first run of a median, the rows are already in the order asked for.
        for (int c = 0; c < 3; ++c) {
            const double asc = medianMs(7, [&] { list->sortByColumn(c, Qt::AscendingOrder); });
            const double desc = medianMs(7, [&] { list->sortByColumn(c, Qt::DescendingOrder); });
            std::printf(" c%d %.2f/%.2f", c, asc, desc);
        }
        std::printf("\n");
        // The reference reads the same file and theme, so the ratios compare the fills with a
        // plain read of the same rows.
        const double reference = referenceReadMs(dir.path() + QStringLiteral("/bench%1").arg(n), app.tid);
        std::printf("%10d reference, the rows read in C: %.2f ms; fill %.1fx, painted fill %.1fx of it\n", n,
                    reference, fillOnly / reference, fill / reference);
    }
    return 0;
}
