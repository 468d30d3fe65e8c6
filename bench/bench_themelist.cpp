// Fills the main theme list from a database of many themes and sorts it by every column.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_themelist [themes ...]
#include "benchdb.h"
#include "testsupport.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace {
// themes: about 90 % of them in folders of about 15, the rest alone; 50 questions each.
void makeDatabase(const QString& path, int themes) {
    // Deletes any earlier file first, so the three CREATE TABLE statements always meet an empty
    // database. The database stays open in the application for the fill and the sorts.
    Tavix* app = App();
    QFile::remove(path);
    app->db.open(path);
    app->db.exec("CREATE TABLE " + app->htab + app->hsch);
    app->db.exec("CREATE TABLE " + app->ttab + app->tsch);
    app->db.exec("CREATE TABLE " + app->qtab + app->qsch);
    // Every insert below runs inside this one transaction and is committed together at the end, so
    // building the file does not cost a commit per row.
    Transaction transaction(app->db);
    app->db.insert(app->htab, {{"hid", "HDR"}, {"hthemes", themes}, {"hlast", ""}, {"hdate", ""}});
    // Integer arithmetic: 250 themes give 225 in folders and 25 alone; 2 themes give 1.
    const int foldered = themes * 9 / 10;
    for (int i = 0; i < themes; ++i) {
        const QString id = QStringLiteral("B%1X").arg(i, 4, 10, QChar('0'));
        // A theme in the first 90 % shares its first word with its 14 neighbours, because i / 15
        // changes only every 15 themes: themes 0 to 14 all start with "Word000" and 15 to 29 with
        // "Word001".
        const QString name = i < foldered
                                 ? QStringLiteral("Word%1 theme %2").arg(i / 15, 3, 10, QChar('0')).arg(i)
                                 : QStringLiteral("Single%1").arg(i);
        // Two of every three themes get a date, e.g. i = 4 gives "5.5.2023". Multiples of 3 get a
        // single space, so a sort by date also meets blank dates.
        const QString date =
            i % 3 ? QStringLiteral("%1.%2.2023").arg(1 + i % 28).arg(1 + i % 12) : QStringLiteral(" ");
        app->db.insert(app->ttab, {{"tid", id},
                                   {"tname", name},
                                   {"tcre", "1.1.2023"},
                                   {"tquestions", 50},
                                   {"tvisits", i % 7},
                                   {"tscore", i % 101},
                                   {"tdate", date}});
        // Question IDs take only the first two characters of the theme ID, "B0" for every ID below
        // 1000. Each theme therefore repeats "B0100A" to "B0149A", and only qtid tells their rows
        // apart.
        for (int q = 0; q < 50; ++q)
            app->db.insert(app->qtab, {{"qtid", id},
                                       {"qid", id.left(2) + QString::number(100 + q) + "A"},
                                       {"qquest", "Question"},
                                       {"qanswer", "Answer"},
                                       {"qmarked", " "},
                                       {"qasked", 0},
                                       {"qright", 0},
                                       {"qwrong", 0}});
    }
    transaction.commit();
    // The header row is inserted directly, so the application's theme count is set here to match
    // it.
    app->hthemes = themes;
}

// Median times of a header click on columns 0 to 4, ascending then descending, on one line.
void printSortTimes(WindowMain* w) {
    // Columns 0 to 4, seven runs each way. Before every press the column is set to the opposite
    // direction, so each run starts from the same state; the value labelled ascending follows a
    // press from descending.
    for (int c = 0; c <= 4; ++c) {
        const double asc = medianMs(7, [&] {
            w->themes->setDirection(c, ThemeListModel::SortDescending);
            w->ListBoxTheme_HeaderPressed(c);
        });
        const double desc = medianMs(7, [&] {
            w->themes->setDirection(c, ThemeListModel::SortAscending);
            w->ListBoxTheme_HeaderPressed(c);
        });
        std::printf(" c%d %.2f/%.2f", c, asc, desc);
    }
    std::printf("\n");
}
} // namespace

// The optional arguments are theme counts. A non-numeric argument gives 0 through toInt.
int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    app.PrefsDefaults();
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes << QString::fromLocal8Bit(argv[i]).toInt();
    if (sizes.isEmpty())
        sizes = {250, 500, 1000, 2000};

    std::printf("%8s %8s %8s %10s | sort by column, ascending/descending (ms)\n", "themes", "rows", "folders",
                "fill ms");
    for (int n : sizes) {
        // Each size gets its own file, e.g. "bench250", which then stays the open database for the
        // fill and the sorts.
        makeDatabase(dir.path() + QStringLiteral("/bench%1").arg(n), n);
        // The current theme lies inside a folder, so the fill also opens one.
        const double fill = medianMs(7, [&] {
            // Set inside each run: "B0020X" is theme 20, which lies in the second group of 15, so
            // every timed fill opens a folder.
            app.tid = QStringLiteral("B0020X");
            app.ListThemes1();
        });
        WindowMain* w = app.mainWindow();
        // With most folders closed, rows are fewer than themes. The folder count is read from ftab
        // after the fill.
        std::printf("%8d %8d %8lld %10.2f |", n, w->themes->rowCount(), qint64(app.ftab.size()), fill);
        printSortTimes(w);
        // Every folder open: all themes are rows of the list.
        QElapsedTimer timer;
        timer.start();
        // rowCount is read again on each pass because opening a folder inserts its themes as new
        // rows below it.
        for (int r = 0; r < w->themes->rowCount(); ++r)
            w->themes->setExpanded(r, true);
        const double expandAll = timer.nsecsElapsed() / 1e6;
        // Empty cells keep this second line under the columns of the first, followed by the sort
        // times with all themes shown as rows.
        std::printf("%8s %8d %8s %10s | open all folders %.2f ms;", "", w->themes->rowCount(), "", "",
                    expandAll);
        printSortTimes(w);
    }
    return 0;
}
