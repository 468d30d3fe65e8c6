// The import commands: files chosen in the import dialog, and files and folders dropped on the
// main window, each read as one batch with one summary at its end.
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/filecommands.h"
#include "files/filetypes.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Reads every file of a batch in batch mode: a theme of the same name or ID is replaced
// without a question. Each file is stored whole or not at all.
void runImportBatch(Tavix& app, const QList<files::ImportItem>& items, files::ImportBatch kind) {
    app.fObject = true;
    app.fImportreplace = false;
    app.tidimp.clear();
    app.iname.clear();
    if (kind == files::ImportBatch::Dialog)
        app.tname.clear();
    app.tctr = 0;
    app.fileQuestions = 0;
    bool replaced = false;
    // The themes stored, should another program's lock keep the list from reading them back.
    std::optional<QList<ThemeRecord>> known;
    {
        const files::ImportBatchScope batch(app.importBatch, app.storedIds);
        // Each file is its own transaction: the journal file is made once for all of them.
        const store::KeptJournal journal(app.db);
        files::BatchProgress progress(QStringLiteral("Importing themes..."), int(items.size()),
                                      files::BatchProgress::Quit::BetweenFiles);
        app.importFailed = false;
        for (int i = 0; i < items.size(); ++i) {
            // A quit ends the batch between files.
            if (app.quitAsked())
                break;
            const files::ImportItem& item = items[i];
            const QString name = Tavix::convertEncodeUTF8(QFileInfo(item.path).fileName());
            if (!app.openStreamin(item.path)) {
                app.errorMsg(QStringLiteral("The file '") + name + QStringLiteral("' cannot be opened.") +
                             app.lf + QStringLiteral("File is ignored."));
            } else if (!(item.inFolder && app.streaminBinary)) { // a folder's non-text files are passed over
                app.file = item.path;
                app.oname = name;
                app.importStored = false;
                if (app.ThemeImport3())
                    app.ThemeImport4();
                if (app.importStored) {
                    ++app.tctr;
                    app.fileQuestions += app.importQuestions;
                    replaced = replaced || app.fImportreplace;
                }
            }
            // Nothing of one file carries over to the next, nor to the sheet's next question.
            app.fImportreplace = false;
            app.importStored = false;
            app.closeStreamin();
            // The database refused a write (a full disk, say): its one message is shown, and the
            // files left would only fail the same way.
            if (app.importFailed)
                break;
            progress.step(i + 1);
        }
        known = app.storedIds.knownThemes();
    }
    if (!app.quitGranted) { // a program that is ending shows neither list nor summary
        // The list shows the batch's themes once, with its first theme by name current, before
        // the summary tells of them.
        if (app.tctr > 0)
            app.listBatchThemes(known);
        if (app.fEnd) {
            // A quit waits for the backup offer's answer: no summary.
        } else if (app.tctr == 0) {
            if (!app.importFailed) // a failure has already said that nothing was stored
                app.errorMsg(files::nothingImported());
        } else if (!app.fDBfill) {
            // With one theme stored, iname holds its name: the batch's first theme by name.
            app.errorMsg(files::importSummary(kind, app.tctr, app.fileQuestions, replaced, app.iname));
        }
    }
    app.fObject = false;
    app.tidimp.clear();
    app.iname.clear();
}

} // namespace

void Tavix::listBatchThemes(const std::optional<QList<ThemeRecord>>& stored) {
    // Under a lock the list is made from what the batch knows it stored, without a second notice.
    if (ListThemes1(stored ? ListBusy::Leave : ListBusy::Tell) || !stored)
        return;
    ListThemes1(*stored);
    readQuestionSets(); // as after every rebuild (unsaid under the lock)
}

void Tavix::ThemeImport1() {
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Tavix - Import Theme");
    request.prompt = QStringLiteral("Please select Tavix theme text file(s)...");
    request.acceptLabel = QStringLiteral("Select");
    request.nameFilters = FileTypes::dialogFilters();
    if (pImpDir != QLatin1String("-")) {
        if (QFileInfo(pImpDir).isDir())
            request.startFolder = pImpDir;
        else
            pImpDir = QStringLiteral("-");
    }
    const QStringList chosen = fileDialogs->openFiles(request);
    if (chosen.isEmpty())
        return;
    file = chosen.constFirst();
    pImpDir = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    dlg = chosen;
    ThemeImport2();
}

void Tavix::ThemeImport2() {
    QList<files::ImportItem> items;
    for (const QString& path : std::as_const(dlg))
        items << files::ImportItem{path, false};
    runImportBatch(*this, items, files::ImportBatch::Dialog);
}

void Tavix::ThemeImport9(const QStringList& paths) {
    runImportBatch(*this, files::dropItems(paths), files::ImportBatch::Drop);
}
