#pragma once
// Large quiz databases for the benchmarks, filled by SQLite itself so that building them
// takes a moment, not the time the program's own writes would.
#include "app/tavix.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QList>

namespace bench {

// A new database file at path with `themes` themes of `perTheme` questions each; theme n has
// the ID "B<nnn>X" and its questions the IDs "BX<n*perTheme+q>" with plain texts. Every fifth
// question is marked and every seventh difficult; `padding` characters more make each question's
// text as long as real ones. The database stays open in the application.
inline bool makeDatabase(const QString& path, int themes, int perTheme, int padding = 0) {
    Tavix* app = App();
    QFile::remove(path);
    if (!app->db.open(path))
        return false;
    app->db.exec("CREATE TABLE " + app->htab + app->hsch);
    app->db.exec("CREATE TABLE " + app->ttab + app->tsch);
    app->db.exec("CREATE TABLE " + app->qtab + app->qsch);
    Transaction transaction(app->db);
    app->db.exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2023', '2023.1.0', ?, '', 0, '1.1.2023')",
                 {themes});
    app->db.exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
        "INSERT INTO Themes SELECT printf('B%03dX', i), 'Theme ' || i, '1.1.2023', ?, 0, 0, ' ' FROM n",
        {themes, perTheme});
    const DbResult filled =
        app->db.exec("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                     "INSERT INTO Questions SELECT printf('B%03dX', i / ?), 'BX' || i, '1.1.2023', "
                     "'Stored question ' || i || ' of the theme' || ?, 'Stored answer ' || i, "
                     "CASE WHEN i % 5 = 0 THEN '*' ELSE ' ' END, 2, CASE WHEN i % 7 = 0 THEN 0 ELSE 1 END, "
                     "CASE WHEN i % 7 = 0 THEN 2 ELSE 1 END, '1.6.2023' FROM n",
                     {themes * perTheme, perTheme, QString(padding, QLatin1Char('.'))});
    app->hthemes = themes;
    return filled.ok && transaction.commit();
}

inline QString themeId(int n) {
    return QStringLiteral("B%1X").arg(n, 3, 10, QLatin1Char('0'));
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 where there is none.
inline qint64 statusKb(const QString& name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QStringList lines = QString::fromLatin1(f.readAll()).split('\n');
    for (const QString& line : lines)
        if (line.startsWith(name + ':'))
            return line.section(':', 1).trimmed().section(' ', 0, 0).toLongLong();
    return 0;
}

// Starts a new peak for VmHWM.
inline void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace bench

// The median time of runs of f, in milliseconds.
template <typename F> double medianMs(int runs, F&& f) {
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
