// The start's check of the database file (it reads every page) on a database of 140,000
// questions, about the size such a file has in use, and the whole opening of the file at the
// start beside it.
// Run: QT_QPA_PLATFORM=offscreen build/bench/bench_dbcheck
#include "benchdb.h"
#include "testsupport.h"

#include "store/records.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Drops the file's pages from the system's cache, as after a reboot: the next read comes from
// the disk.
void dropFromCache(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// One check as the start makes it: a new connection to the file, the check, closed again.
bool checkOnce(const QString& path) {
    Database db;
    return db.open(path) && !store::checkFile(db).failed();
}

} // namespace

int main(int argc, char** argv) {
    prepareTestEnvironment();
    Tavix app(argc, argv);
    QTemporaryDir dir;
    installTestSeams(dir.path());
    QDir().mkpath(app.dbfolder);

    // 140 themes of 1,000 questions, the questions about 100 characters long.
    if (!bench::makeDatabase(app.dbfile, 140, 1000, 60)) {
        std::printf("the database could not be made\n");
        return 1;
    }
    app.db.close();
    std::printf("database of 140000 questions: %.1f MB\n", QFileInfo(app.dbfile).size() / 1e6);

    bool sound = true;
    const double warm = medianMs(9, [&] { sound &= checkOnce(app.dbfile); });
    QList<double> colds;
    for (int run = 0; run < 5; ++run) {
        dropFromCache(app.dbfile);
        colds << medianMs(1, [&] { sound &= checkOnce(app.dbfile); });
    }
    std::sort(colds.begin(), colds.end());
    const double cold = colds[colds.size() / 2];
    const double open = medianMs(9, [&] { sound &= app.DatabaseOpen() && app.db.isOpen(); });
    app.db.close();
    if (!sound)
        std::printf("  the check or the opening failed\n");
    std::printf("check, the file in the system's cache:         %8.2f ms\n", warm);
    std::printf("check, the file read from the disk:            %8.2f ms\n", cold);
    std::printf("the start's whole opening (check included):    %8.2f ms\n", open);
    return 0;
}
