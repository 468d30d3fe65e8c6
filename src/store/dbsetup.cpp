// Opening and creating the quiz database file, and erasing all it holds.
#include "app/dates.h"
#include "app/tavix.h"
#include "platform/plainfile.h"
#include "store/dbfile.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Which of the three tables a file holds; ok is false when the file cannot be read at all.
struct Tables {
    bool ok = false;
    bool header = false;
    bool themes = false;
    bool questions = false;
    bool none() const { return !header && !themes && !questions; }
    bool all() const { return header && themes && questions; }
};

Tables tablesOf(Tavix& app) {
    Tables tables;
    const DbResult r = app.db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    tables.ok = r.ok;
    for (int i = 0; i < r.count(); ++i) {
        const QString name = r.text(i, QStringLiteral("name"));
        // SQLite matches table names without regard to case.
        tables.header |= name.compare(app.htab, Qt::CaseInsensitive) == 0;
        tables.themes |= name.compare(app.ttab, Qt::CaseInsensitive) == 0;
        tables.questions |= name.compare(app.qtab, Qt::CaseInsensitive) == 0;
    }
    return tables;
}

// The header row of a database made today.
HeaderRecord newHeader(const Tavix& app) {
    HeaderRecord header;
    header.hcopy = app.copyrightNotice;
    header.hcre = dmy(app.dt.date());
    header.hvers = app.Version;
    header.hthemes = 0;
    header.hlast.clear();
    header.hvisits = 1;
    header.hdate = header.hcre;
    return header;
}

// A new database's header in the properties, and no current theme.
void startAfresh(Tavix& app, const HeaderRecord& header) {
    app.hthemes = header.hthemes;
    app.hvers = header.hvers;
    app.hlast = header.hlast;
    app.hvisits = header.hvisits;
    app.hcre = header.hcre;
    app.hdate = header.hdate;
    app.tid.clear();
    app.tname.clear();
    app.tquestions = 0;
    app.tvisits = 0;
}

} // namespace

bool Tavix::DatabaseOpen() {
    // An older database in the Preferences folder moves along when the folder is first made.
    if (!QFileInfo::exists(dbfolder) && QDir().mkpath(dbfolder)) {
        const QString older = paths->preferencesFolder() + QLatin1Char('/') + dbname;
        const QString target =
            paths->applicationSupport() + QLatin1Char('/') + dbfoldername + QLatin1Char('/') + dbname;
        if (QFileInfo::exists(older) && !moveFileSafely(older, target))
            errorMsg(QStringLiteral("The older Tavix database could not be moved from ") + older +
                     QStringLiteral(" to ") + dbfolder + QStringLiteral(".") + lf +
                     QStringLiteral("It has been left unchanged; a new database is being created."));
    }

    db.close(); // a new connection for every open
    // Anything but a plain file there (a folder, a named pipe, a device, also behind a link) is
    // never opened: a pipe could wait, and a device that reads nothing (/dev/null) would pass for
    // an empty database that keeps nothing written to it. It stays as it is, and the run goes on
    // without a database, each command telling its failure.
    if (QFileInfo::exists(dbfile) && !platform::notAPlainFile(dbfile, platform::Links::Follow).isEmpty()) {
        databaseFailed(DbStep::Open, DbError(), QStringLiteral("DB error opening database."));
        return true;
    }
    if (!QFileInfo::exists(dbfile))
        return DatabaseCreate();

    // A read refused by another program's lock says nothing about the file: nothing of it is
    // taken (it is neither empty nor new), and the caller decides. Other failures are told here,
    // with the file and what is wrong with it. Each is called right after the call that failed,
    // whose failure it takes.
    const auto locked = [this](const QString& text) {
        const DbError failed = db.lastError();
        if (failed.busy())
            return true;
        databaseFailed(DbStep::Open, failed, text);
        return false;
    };
    if (!db.open(dbfile))
        return !locked(QStringLiteral("DB error opening database."));
    // A file that is damaged (or no database at all) is left as it is: nothing is counted,
    // stamped or created in it, and, closed again, it takes no command's writes either, which
    // would build on pages that are lost. The check reads the whole file before anything else
    // is read from it; another program's lock it meets says nothing about the file.
    if (const DbError unusable = store::checkFile(db); unusable.failed()) {
        if (unusable.busy())
            return false;
        db.close();
        databaseFailed(DbStep::Open, unusable, QStringLiteral("DB error opening database."));
        return true;
    }
    const Tables tables = tablesOf(*this);
    // A file the check passed that still cannot be read (the disk reports an error): left alone.
    if (!tables.ok)
        return !locked(QStringLiteral("DB error opening database."));
    // A file whose creation was cut short (an empty file, missing tables or no header row)
    // is completed as a new database; whatever it already holds is kept.
    bool headerRead = true;
    const bool headerRow = tables.header && store::readHeader(db, &headerRead).has_value();
    if (!headerRead)
        return !locked(QStringLiteral("DB error getting HDR."));
    if (!tables.all() || !headerRow) {
        if (!DatabaseCreate())
            return false;
        if (!headerRow)
            return true; // a new header row: this start is its first
    }

    // Everything the start takes is read first; only then is the start counted, so that a read
    // refused by a lock leaves nothing counted for the next try.
    const DbResult header = db.exec(QStringLiteral("SELECT *, hex(hlast) AS hlastbytes FROM ") + htab +
                                    QStringLiteral(" WHERE hid='HDR'"));
    if (!header.ok || header.isEmpty())
        return !locked(QStringLiteral("DB error getting HDR.")); // nothing was read, so nothing is counted
    const QString last = hlastFromStored(header.text(0, QStringLiteral("hlast")),
                                         header.text(0, QStringLiteral("hlastbytes")));
    std::optional<ThemeRecord> theme;
    bool themeRead = true;
    if (!last.isEmpty() && !last.startsWith(folderMarker()))
        theme = store::readTheme(db, last, &themeRead);
    const DbError themeFailure = themeRead ? DbError() : db.lastError();
    if (themeFailure.busy())
        return false;

    hthemes = header.number(0, QStringLiteral("hthemes"));
    hlast = last;
    hvisits = header.number(0, QStringLiteral("hvisits"));
    hdate = header.text(0, QStringLiteral("hdate"));
    hcre = header.text(0, QStringLiteral("hcre"));
    hvers = header.text(0, QStringLiteral("hvers"));

    // A quit signal that came while the reads ran (or waited for another program's lock) ends
    // the start before it is counted.
    if (quitSignalled())
        return true;
    // Count this start; the properties keep the values read (the starts before this one). The
    // count is the start's own bookkeeping: a lock lets it pass unsaid, a file that cannot be
    // written is told once.
    {
        Transaction transaction(db);
        const bool counted = transaction.started() &&
                             db.exec(QStringLiteral("UPDATE ") + htab +
                                         QStringLiteral(" SET hvisits=?, hvers=?, hdate=? WHERE hid='HDR'"),
                                     {hvisits + 1, Version, hdate})
                                 .ok &&
                             transaction.commit();
        if (!counted) {
            // As every stamp, a lock lets it pass and a file that cannot be written is told once a
            // run (naming the file, as the start's notices do); any other cause (a folder that
            // takes no journal) is the file's, named as the opening names it.
            const DbError failed = transaction.rollback();
            databaseFailed(failed.failure == DbFailure::Other ? DbStep::Open : DbStep::Count, failed,
                           QStringLiteral("DB error updating HDR."));
        }
    }

    if (hlast.isEmpty())
        return true;
    tid = hlast; // the theme list selects it again (a folder entry too)
    if (!themeRead)
        databaseFailed(DbStep::Open, themeFailure, QStringLiteral("DB last theme not found."));
    else if (theme)
        loadCurrentTheme(*theme); // as a click on its row does
    return true;
}

bool Tavix::DatabaseCreate() {
    // The new header is made here and becomes the program's once the file holds it.
    HeaderRecord fresh = newHeader(*this);

    // A lock held by another program is left to the caller, with nothing taken; after any other
    // failure (told here) the run goes on as with an empty database. Each is told with the file's
    // path and what is wrong with it (DbStep::Open), as the opening's are.
    const auto failedWith = [this, &fresh](const DbError& error, const QString& text) {
        if (error.busy())
            return false;
        startAfresh(*this, fresh);
        databaseFailed(DbStep::Open, error, text);
        return true;
    };
    // Right after the call that failed, whose failure it takes.
    const auto unusable = [this, &failedWith](const QString& text) {
        return failedWith(db.lastError(), text);
    };
    if (!db.isOpen() && !db.open(dbfile))
        return unusable(QStringLiteral("DB creation error."));
    const Tables tables = tablesOf(*this);
    if (!tables.ok)
        return unusable(QStringLiteral("DB create connection error."));

    // All or nothing: a failure leaves the file as it was (undone before it is told), and the
    // next open tries again.
    Transaction transaction(db);
    const auto undone = [&transaction, &failedWith](const QString& text) {
        return failedWith(transaction.rollback(), text);
    };
    if (!transaction.started())
        return unusable(QStringLiteral("DB create connection error."));
    if (!tables.header && !db.exec(QStringLiteral("CREATE TABLE ") + htab + hsch).ok)
        return undone(QStringLiteral("HDR table create error."));
    if (tables.themes) {
        // Completing an older file: the header counts the themes it already holds.
        fresh.hthemes = std::max<qint64>(0, store::countThemes(db));
    }
    bool headerRead = true;
    const bool headerRow = tables.header && store::readHeader(db, &headerRead).has_value();
    if (!headerRead)
        return undone(QStringLiteral("HDR create error."));
    if (!headerRow && !store::insertHeader(db, fresh))
        return undone(QStringLiteral("HDR create error."));
    if (!tables.themes && !db.exec(QStringLiteral("CREATE TABLE ") + ttab + tsch).ok)
        return undone(QStringLiteral("Theme table create error."));
    if (!tables.questions && !db.exec(QStringLiteral("CREATE TABLE ") + qtab + qsch).ok)
        return undone(QStringLiteral("Question table create error."));
    if (!transaction.commit())
        return undone(QStringLiteral("DB creation error."));
    startAfresh(*this, fresh);
    return true;
}

bool Tavix::DatabaseDelete() {
    // The file itself stays: another program may have it open, and a file deleted under it would
    // take that program's journal and later writes along. Instead, under the write lock (taken as
    // every change takes it, waiting for another program's lock to pass), the tables are emptied
    // and the header made afresh: a new database to whoever reads the file.
    const HeaderRecord header = newHeader(*this);
    const store::QuickDelete quick(db); // so that a nearly full disk can still be emptied
    Transaction transaction(db);
    if (!transaction.started() || !store::eraseAll(db, header) || !transaction.commit()) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error erasing all themes."));
        return false;
    }
    // The file shrinks to a new database's size, the erased rows gone from it too. Should a lock
    // come in between, they stay as free space for later rows.
    store::compact(db);
    startAfresh(*this, header);
    return true;
}
