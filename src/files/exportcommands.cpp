// The export commands: the folder dialog, the walk over the selected rows of the theme list,
// one file per theme with its icon, the final message and the header; and the backup offer at
// quit, which exports only the theme created during the run.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/filecommands.h"
#include "store/records.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QDir>
#include <QFile>

namespace {

// What the export reads of the main theme list.
struct ListSnapshot {
    QList<ThemeRow> rows;
    QSet<int> selected;
    QStringList current; // the cells of the current row trow
};

ListSnapshot listSnapshot(const Tavix& app) {
    ListSnapshot list;
    const WindowMain* window = app.windowMain;
    if (!window)
        return list;
    list.rows = window->themes->rows();
    const QList<int> selected = window->themes->selectedRows();
    list.selected = QSet<int>(selected.begin(), selected.end());
    if (window->themes->hasRow(app.trow))
        list.current = list.rows[int(app.trow)].cells;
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

void setExportIcon(Tavix& app) {
    if (!app.fileIcon->available())
        return; // this desktop has no per-file icons
    if (app.fileIcon->set(app.file, iconFile(app)) == platform::FileIcon::Result::Failed)
        app.errorMsg(QStringLiteral("Creating the Tavix export file icon failed..."));
}

} // namespace

void Tavix::ThemeExport1() {
    tidfirst.clear();
    tctr = 0;
    fileQuestions = 0;
    files::ExportDialogText text;
    if (atQuit(*this)) {
        // The backup names the theme it writes, whatever the list has selected.
        text = files::exportDialogText(1, {tnamecre, tidcre}, tnamecre);
    } else {
        const ListSnapshot list = listSnapshot(*this);
        if (list.selected.isEmpty()) {
            errorMsg(files::nothingToExport());
            return;
        }
        text = files::exportDialogText(int(list.selected.size()), list.current, tname);
    }
    platform::FileDialogRequest request;
    request.title = text.title;
    request.prompt = text.prompt;
    request.acceptLabel = QStringLiteral("Export");
    request.startFolder = paths->desktopFolder();
    folder = fileDialogs->chooseFolder(request);
    if (folder.isEmpty())
        return;
    ThemeExport2();
}

void Tavix::ThemeExport2() {
    QList<files::ExportItem> items;
    if (atQuit(*this)) {
        items = {{tidcre, tnamecre}};
    } else {
        const ListSnapshot list = listSnapshot(*this);
        items = files::exportWalk(list.rows, list.selected, ftab, &tidfirst);
    }
    QStringList tids;
    for (const files::ExportItem& item : std::as_const(items))
        tids << item.tid;
    exportFileNames.clear();
    QSet<QString> written;
    {
        // The themes' rows and then all their questions are read in one query each, and every
        // file is written from its theme's run of questions as the rows come.
        bool ok = false;
        const QHash<QString, ThemeRecord> themes = store::readThemesOf(db, tids, &ok);
        if (!ok) {
            databaseFailed(DbStep::Read, QStringLiteral("DB error finding export theme."));
            return;
        }
        files::BatchProgress progress(QStringLiteral("Exporting themes..."), int(items.size()));
        bool stopped = false;
        const bool read =
            store::forEachThemeQuestions(db, tids, [&](int i, const QList<QuestionRecord>& questions) {
                const auto theme = themes.constFind(items[i].tid);
                if (!ThemeExport3(items[i].name, theme == themes.cend() ? nullptr : &*theme, questions)) {
                    stopped = true;
                    return false;
                }
                if (theme != themes.cend())
                    written.insert(theme->tid);
                progress.step(i + 1);
                return true;
            });
        if (!read && !stopped)
            databaseFailed(DbStep::Read, QStringLiteral("DB error exporting question record."));
    }
    exportFileNames.clear();
    // The first theme of the last collapsed folder names the export, once it has been written.
    if (!tidfirst.isEmpty() && written.contains(tidfirst))
        tid = tidfirst;
    readQuestionSets(); // what the Quiz menu offers for the theme now current
    if (tctr == 0)
        return; // nothing written: each failure has been reported, and there is no success to tell

    errorMsg(files::exportMessage(tctr, fileQuestions, tname));
    if (!stampHeaderToday(tid))
        databaseFailed(DbStep::Stamp, QStringLiteral("DB error updating header with listed theme."));
}

bool Tavix::ThemeExport3(const QString& name, const ThemeRecord* theme,
                         const QList<QuestionRecord>& questions) {
    if (!theme) {
        errorMsg(QStringLiteral("DB error finding export theme.")); // its row is gone, nothing failed
        return true; // nothing written for it; the other themes go on
    }
    const QString fileName = files::exportFileName(name, exportFileNames);
    const QString path = QDir(folder).filePath(fileName);
    ThemeRecord plain = *theme;
    plain.tname = convert4Data(theme->tname);
    if (!ThemeExport4(path, plain, questions))
        return false; // the current theme stays the one written last
    file = path;
    tid = plain.tid;
    tname = plain.tname;
    tquestions = plain.tquestions;
    tscore = plain.tscore;
    tcre = plain.tcre;
    exportFileNames.insert(fileName);
    setExportIcon(*this);
    ++tctr;
    fileQuestions += tquestions;
    if (fNew && tid.compare(tidcre, Qt::CaseInsensitive) == 0)
        fNew = false;
    return true;
}

void Tavix::ThemeExport9() {
    bool ok = false;
    const std::optional<ThemeRecord> theme = store::readTheme(db, tidcre, &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, QStringLiteral("DB error obtaining new theme."));
        return; // no offer: the quit goes on
    }
    if (!theme || theme->tquestions <= 0)
        return;
    tquestions = theme->tquestions;
    sheetShow(files::backupOfferText(tnamecre, tquestions), SheetAction::BackupAtQuit);
}
