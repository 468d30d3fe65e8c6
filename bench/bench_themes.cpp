// Re-keying a theme and renaming a folder on a large database, as the theme commands store them:
// one transaction, one statement per table.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_themes
#include "store/records.h"
#include "testsupport.h"
#include "themes/themestore.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A theme per entry (ID, name, questions), plus the header row.
void makeDatabase(const QString& path, const QList<std::tuple<QString, QString, int>>& themes) {
    // The fixture database is opened by a helper, and the header row carries the number of themes
    // inserted here.
    Tavix* app = App();
    openFixtureDatabase(path);
    app->db.exec("PRAGMA synchronous=FULL"); // timed as the program writes its file
    Transaction transaction(app->db);
    app->db.insert(app->htab,
                   {{"hid", "HDR"}, {"hthemes", int(themes.size())}, {"hlast", ""}, {"hdate", ""}});
    for (const auto& [id, name, questions] : themes) {
        app->db.insert(app->ttab, {{"tid", id},
                                   {"tname", name},
                                   {"tcre", "1.1.2023"},
                                   {"tquestions", questions},
                                   {"tvisits", 3},
                                   {"tscore", 50},
                                   {"tdate", "1.6.2023"}});
        // Question IDs keep the shape two letters, three digits, one letter: q = 0 gives "AB100A",
        // q = 900 gives "AB100B", and q = 9999 gives "AB199L". The IDs stay distinct within a
        // theme of 10,000.
        for (int q = 0; q < questions; ++q)
            app->db.insert(app->qtab,
                           {{"qtid", id},
                            {"qid", id.left(2) + QString::number(100 + q % 900) + QChar('A' + q / 900)},
                            {"qquest", "Question"},
                            {"qanswer", "Answer"},
                            {"qmarked", " "},
                            {"qasked", 2},
                            {"qright", 1},
                            {"qwrong", 1},
                            {"qdate", "1.6.2023"}});
    }
    transaction.commit();
}

// Median of runs; each run gets its number, so runs can alternate between two states.
double medianMs(int runs, const std::function<bool(int)>& run) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run(i))
            std::printf("  run %d failed\n", i);
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

// The application object comes first, because App() and its db are used by every later step. The
// seams are installed in a temporary folder.
int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    Database& db = app.db;

    // One theme of 10,000 questions beside 100 themes of 100 questions.
    QList<std::tuple<QString, QString, int>> themes{{"AB12C", "Verbs", 10000}};
    for (int i = 0; i < 100; ++i)
        themes << std::make_tuple(QStringLiteral("X%1Y").arg(i, 3, 10, QChar('0')),
                                  QStringLiteral("Other %1").arg(i), 100);
    makeDatabase(dir.path() + "/change.sqlite", themes);
    // Even runs move "AB12C" to "CD12C" and odd runs move it back, so each run finds the ID the
    // previous one left. The total of 20000 is the 10000 questions plus 100 × 100.
    const double change = medianMs(9, [&](int run) {
        const QString from = run % 2 ? "CD12C" : "AB12C", to = run % 2 ? "AB12C" : "CD12C";
        // The && chain stops at the first failing call, so commit is reached only when the theme
        // row, its questions and the header have all been stored.
        Transaction transaction(db);
        return store::changeTheme(db, from, to, "Verbs", false) &&
               store::rekeyThemeQuestions(db, from, to, false) && store::stampHeader(db, to, "2.7.2023") &&
               transaction.commit();
    });
    std::printf("change the ID of a theme with 10000 questions (of 20000):  %8.2f ms\n", change);

    // A folder of 50 themes with 1,000 questions each, beside 100 themes of 100 questions.
    themes.clear();
    QStringList folder;
    for (int i = 0; i < 50; ++i) {
        // Folder themes get IDs from "S010A" to "S059A"; they all start with "S", and only that
        // first letter changes on a rename.
        const QString id = QStringLiteral("S%1A").arg(i + 10, 3, 10, QChar('0'));
        folder << id;
        themes << std::make_tuple(id, QStringLiteral("Spanish part %1").arg(i), 1000);
    }
    for (int i = 0; i < 100; ++i)
        themes << std::make_tuple(QStringLiteral("X%1Y").arg(i, 3, 10, QChar('0')),
                                  QStringLiteral("Other %1").arg(i), 100);
    makeDatabase(dir.path() + "/folder.sqlite", themes);
    const double rename = medianMs(9, [&](int run) {
        // Run 0 renames "S…" to "E…" with the name "Espanol", run 1 back to "Spanish", and so on
        // alternately. ids always holds the IDs as the previous run left them.
        const QString from = run % 2 ? "E" : "S", to = run % 2 ? "S" : "E";
        QStringList ids;
        for (const QString& id : folder)
            ids << from + id.mid(1);
        Transaction transaction(db);
        return store::renameFolderThemes(db, ids, to == "E" ? "Espanol" : "Spanish", to, true) &&
               store::rekeyFolderQuestions(db, ids, to, true) &&
               store::stampHeader(db, to + ids[0].mid(1), "2.7.2023") && transaction.commit();
    });
    // 50 × 1000 folder questions among 60000, counting the 100 × 100 others.
    std::printf("rename a folder of 50 themes with 50000 questions (of 60000): %8.2f ms\n", rename);
    return 0;
}
