// The export commands: the folder dialog, the walk over the selected rows of the theme list,
// one file per theme with its icon, the final message and the header; and the backup offer at
// quit, which exports only the theme created during the run.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/filecommands.h"
#include "files/jobgate.h"
#include "store/records.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

// What the export reads of the main theme list.
struct ListSnapshot {
    QList<ThemeRow> rows;
    QSet<int> selected;
    themelist::Selection selection; // what the selected rows stand for, whichever row is current
};

ListSnapshot listSnapshot(const Tavix& app) {
    ListSnapshot list;
    const WindowMain* window = app.windowMain;
    if (!window)
        return list;
    list.rows = window->themes->rows();
    const QList<int> selected = window->themes->selectedRows();
    list.selected = QSet<int>(selected.begin(), selected.end());
    list.selection = themelist::selectionOf(list.rows, selected);
    return list;
}

bool atQuit(const Tavix& app) {
    return app.fNew && app.fEnd;
}

// The export icon's picture as a file the desktop can read, written once from our resources.
QString iconFile(Tavix& app) {
    if (app.exportIconFile.isEmpty()) {
        const QString folder = app.paths->applicationSupport() + QStringLiteral("/Tavix");
        const QString path = folder + QStringLiteral("/TavixText48.jpg");
        if (QFileInfo::exists(path) ||
            (QDir().mkpath(folder) && QFile::copy(QStringLiteral(":/TavixText48.jpg"), path)))
            app.exportIconFile = path;
    }
    return app.exportIconFile;
}

void setExportIcon(Tavix& app, files::ExportRun& run, const QString& path) {
    if (!app.fileIcon->available())
        return; // this desktop has no per-file icons
    if (app.fileIcon->set(path, iconFile(app)) == platform::FileIcon::Result::Failed)
        run.notices << QStringLiteral("Creating the Tavix export file icon failed...");
}

} // namespace

void Tavix::ThemeExport1() {
    files::ExportDialogText text;
    if (atQuit(*this)) {
        // The backup names the theme it writes, whatever the list has selected.
        text = files::exportDialogText({themelist::Selection::Kind::Theme, tnamecre});
    } else {
        const ListSnapshot list = listSnapshot(*this);
        if (list.selected.isEmpty()) {
            errorMsg(files::nothingToExport());
            return;
        }
        // The dialog names what the walk writes: the selected rows, not the current row.
        text = files::exportDialogText(list.selection);
    }
    platform::FileDialogRequest request;
    request.title = text.title;
    request.prompt = text.prompt;
    request.acceptLabel = QStringLiteral("Export");
    request.startFolder = paths->desktopFolder();
    const QString folder = fileDialogs->chooseFolder(request);
    if (folder.isEmpty())
        return;
    ThemeExport2(folder);
}

void Tavix::ThemeExport2(const QString& folder) {
    QList<files::ExportItem> items;
    QString firstOfFolder; // the first theme of the last collapsed folder
    if (atQuit(*this)) {
        items = {{tidcre, tnamecre}};
    } else {
        const ListSnapshot list = listSnapshot(*this);
        items = files::exportWalk(list.rows, list.selected, ftab, &firstOfFolder);
    }
    QStringList tids;
    for (const files::ExportItem& item : std::as_const(items))
        tids << item.tid;
    // Input waits for the export's end, and a quit asked meanwhile (Quit's key, the main window's
    // close box) is carried out then, with nothing told: the gate goes first.
    bool quit = false;
    const auto carryOutQuit = qScopeGuard([&] {
        if (quit)
            requestQuit();
    });
    const files::JobGate gate([&quit] { quit = true; });
    // The walk writes into a value of its own; the current theme changes once it is done.
    files::ExportRun run;
    run.folder = folder;
    DbError failed;
    {
        // The themes' rows and then all their questions are read in one query each, and every
        // file is written from its theme's run of questions as the rows come.
        bool ok = false;
        const QHash<QString, ThemeRecord> themes = store::readThemesOf(db, tids, &ok);
        if (!ok) {
            databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error finding export theme."));
            return;
        }
        files::BatchProgress progress(QStringLiteral("Exporting themes..."), int(items.size()));
        bool stopped = false;
        int done = 0; // themes handed to the writer
        const bool read = store::forEachThemeQuestions(
            db, tids,
            [&](int i, const QList<QuestionRecord>& questions) {
                const auto theme = themes.constFind(items[i].tid);
                if (!ThemeExport3(run, items[i].name, theme == themes.cend() ? nullptr : &*theme,
                                  questions)) {
                    stopped = true;
                    return false;
                }
                done = i + 1;
                progress.step(done);
                return true;
            },
            // A long theme's rows: the progress window comes up as between themes, and the windows
            // keep painting.
            [&] {
                progress.step(done);
                files::JobGate::letWindowsPaint();
            });
        failed = read || stopped ? DbError() : db.lastError();
        // The read has ended: a quit asked while it ran is heard before anything is told.
        files::JobGate::letEventsThrough();
    }
    // A program that is ending tells nothing: no notice waits for an answer.
    const auto quitting = [&] { return quit || quitGranted; };
    // What the walk met is told in its order, and then its failure. A name ending in "!" ends
    // nothing: these are notices.
    for (const QString& notice : std::as_const(run.notices))
        if (!quitting())
            errorNotice(notice);
    if (failed.failed() && !quitting())
        databaseFailed(DbStep::Read, failed, QStringLiteral("DB error exporting question record."));
    if (!run.last)
        return; // nothing written: each failure has been reported, and there is no success to tell
    // The current theme becomes the one written last, its ID that of the first theme of the last
    // collapsed folder once that has been written.
    const ThemeRecord& last = *run.last;
    tname = convert4Data(last.tname);
    tquestions = last.tquestions;
    tscore = last.tscore;
    tcre = last.tcre;
    tid = !firstOfFolder.isEmpty() && run.written.contains(firstOfFolder) ? firstOfFolder : last.tid;
    readQuestionSets(); // what the Quiz menu offers for the theme now current

    if (!quitting())
        errorMsg(files::exportMessage(run.themes, run.questions, tname));
    if (const DbError stamped = stampHeaderToday(tid); stamped.failed() && !quitting())
        databaseFailed(DbStep::Stamp, stamped, QStringLiteral("DB error updating header with listed theme."));
}

bool Tavix::ThemeExport3(files::ExportRun& run, const QString& name, const ThemeRecord* theme,
                         const QList<QuestionRecord>& questions) {
    if (!theme) {
        run.notices << QStringLiteral("DB error finding export theme."); // its row is gone, nothing failed
        return true; // nothing written for it; the other themes go on
    }
    const QString fileName = files::exportFileName(name, run.fileNames);
    const QString path = QDir(run.folder).filePath(fileName);
    ThemeRecord plain = *theme;
    plain.tname = convert4Data(theme->tname);
    if (const QString unwritten = ThemeExport4(path, plain, questions); !unwritten.isEmpty()) {
        run.notices << unwritten;
        return false;
    }
    run.fileNames.insert(fileName);
    setExportIcon(*this, run, path);
    run.written.insert(theme->tid);
    run.last = *theme;
    ++run.themes;
    run.questions += theme->tquestions;
    // Written, the theme created in this run needs no backup at quit.
    if (fNew && theme->tid.compare(tidcre, Qt::CaseInsensitive) == 0)
        fNew = false;
    return true;
}

void Tavix::ThemeExport9() {
    bool ok = false;
    const std::optional<ThemeRecord> theme = store::readTheme(db, tidcre, &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error obtaining new theme."));
        return; // no offer: the quit goes on
    }
    if (!theme || theme->tquestions <= 0)
        return;
    sheetShow(files::backupOfferText(tnamecre, theme->tquestions), SheetAction::BackupAtQuit);
}
