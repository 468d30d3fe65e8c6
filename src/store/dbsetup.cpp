// Opening and creating the quiz database file, and erasing all it holds.
#include "app/dates.h"
#include "app/tavix.h"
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

// Whether the header table holds its one row; false also when it cannot be read.
bool hasHeaderRow(Tavix& app) {
    return store::readHeader(app.db).has_value();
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

void Tavix::DatabaseOpen() {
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
    if (!QFileInfo::exists(dbfile)) {
        DatabaseCreate();
        return;
    }
    if (!db.open(dbfile)) {
        databaseFailed(DbStep::Read, QStringLiteral("DB error opening database."));
        return;
    }
    const Tables tables = tablesOf(*this);
    if (!tables.ok) {
        // Not a database the program can read (for instance another kind of file): leave it alone.
        databaseFailed(DbStep::Read, QStringLiteral("DB error opening database."));
        return;
    }
    // A file whose creation was cut short (an empty file, missing tables or no header row)
    // is completed as a new database; whatever it already holds is kept.
    const bool headerRow = tables.header && hasHeaderRow(*this);
    if (!tables.all() || !headerRow) {
        DatabaseCreate();
        if (!headerRow)
            return; // a new header row: this start is its first
    }

    const DbResult header = db.exec(QStringLiteral("SELECT *, hex(hlast) AS hlastbytes FROM ") + htab +
                                    QStringLiteral(" WHERE hid='HDR'"));
    if (!header.ok || header.isEmpty()) {
        databaseFailed(DbStep::Read, QStringLiteral("DB error getting HDR."));
        return; // nothing was read, so nothing is counted
    }
    hthemes = header.number(0, QStringLiteral("hthemes"));
    hlast = hlastFromStored(header.text(0, QStringLiteral("hlast")),
                            header.text(0, QStringLiteral("hlastbytes")));
    hvisits = header.number(0, QStringLiteral("hvisits"));
    hdate = header.text(0, QStringLiteral("hdate"));
    hcre = header.text(0, QStringLiteral("hcre"));
    hvers = header.text(0, QStringLiteral("hvers"));

    // Count this start; the properties keep the values read (the starts before this one).
    {
        Transaction transaction(db);
        const DbResult counted =
            db.exec(QStringLiteral("UPDATE ") + htab +
                        QStringLiteral(" SET hvisits=?, hvers=?, hdate=? WHERE hid='HDR'"),
                    {hvisits + 1, Version, hdate});
        if (!transaction.started() || !counted.ok || !transaction.commit())
            databaseFailed(DbStep::Change, QStringLiteral("DB error updating HDR."));
    }

    if (hlast.isEmpty())
        return;
    tid = hlast;
    if (tid.startsWith(folderMarker()))
        return; // a folder entry: the theme list selects the folder again

    bool ok = false;
    const std::optional<ThemeRecord> theme = store::readTheme(db, tid, &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, QStringLiteral("DB last theme not found."));
        return;
    }
    if (!theme)
        return; // the theme is gone: nothing to load
    // The creation date and the score are not loaded here.
    tname = convert4Data(theme->tname);
    tquestions = theme->tquestions;
    tvisits = theme->tvisits;
    tdate = theme->tdate;
}

void Tavix::DatabaseCreate() {
    const HeaderRecord fresh = newHeader(*this);
    startAfresh(*this, fresh);

    if (!db.isOpen() && !db.open(dbfile)) {
        databaseFailed(DbStep::Change, QStringLiteral("DB creation error."));
        return;
    }
    const Tables tables = tablesOf(*this);
    if (!tables.ok) {
        databaseFailed(DbStep::Change, QStringLiteral("DB create connection error."));
        return;
    }

    // All or nothing: a failure leaves the file as it was, and the next open tries again.
    Transaction transaction(db);
    if (!transaction.started()) {
        databaseFailed(DbStep::Change, QStringLiteral("DB create connection error."));
        return;
    }
    if (!tables.header && !db.exec(QStringLiteral("CREATE TABLE ") + htab + hsch).ok) {
        databaseFailed(DbStep::Change, QStringLiteral("HDR table create error."));
        return;
    }
    if (tables.themes) {
        // Completing an older file: the header counts the themes it already holds.
        hthemes = std::max<qint64>(0, store::countThemes(db));
    }
    if (!(tables.header && hasHeaderRow(*this))) {
        HeaderRecord header = fresh;
        header.hthemes = hthemes;
        if (!store::insertHeader(db, header)) {
            databaseFailed(DbStep::Change, QStringLiteral("HDR create error."));
            return;
        }
    }
    if (!tables.themes && !db.exec(QStringLiteral("CREATE TABLE ") + ttab + tsch).ok) {
        databaseFailed(DbStep::Change, QStringLiteral("Theme table create error."));
        return;
    }
    if (!tables.questions && !db.exec(QStringLiteral("CREATE TABLE ") + qtab + qsch).ok) {
        databaseFailed(DbStep::Change, QStringLiteral("Question table create error."));
        return;
    }
    if (!transaction.commit())
        databaseFailed(DbStep::Change, QStringLiteral("DB creation error."));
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
        databaseFailed(DbStep::Change, QStringLiteral("DB error erasing all themes."));
        return false;
    }
    // The file shrinks to a new database's size, the erased rows gone from it too. Should a lock
    // come in between, they stay as free space for later rows.
    store::compact(db);
    startAfresh(*this, header);
    return true;
}
