// The import commands: files chosen in the import dialog, and files and folders dropped on the
// main window, each read as one batch with one summary at its end.
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/filecommands.h"
#include "files/filetypes.h"
#include "files/importfile.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>

namespace {

using files::ImportOutcome;

// One file of a batch, read and stored; nothing told yet. A file of a dropped folder that is no
// text is passed over without a word.
ImportOutcome importItem(Tavix& app, const files::ImportItem& item) {
    files::ImportFile file;
    const QString name = Tavix::convertEncodeUTF8(QFileInfo(item.path).fileName());
    ImportOutcome out;
    out.result = ImportOutcome::Result::Refused;
    if (!file.open(item.path, name))
        out.notices << files::cannotBeOpened(name);
    else if (!(item.inFolder && file.lines.isBinary()))
        out = app.ThemeImportSteps(file, files::ImportMode::Batch);
    return out;
}

// Reads every file of a batch in batch mode: a theme of the same name or ID is replaced
// without a question. Each file is stored whole or not at all; the batch's first theme by name
// becomes the current one at its end.
void runImportBatch(Tavix& app, const QList<files::ImportItem>& items, files::ImportBatch kind) {
    qint64 themes = 0, questions = 0;
    bool replaced = false, failed = false;
    std::optional<ImportOutcome> first; // the batch's first theme by name
    // The themes stored, should another program's lock keep the list from reading them back.
    std::optional<QList<ThemeRecord>> known;
    {
        const files::ImportBatchScope batch(app.importBatch, app.storedIds);
        // Each file is its own transaction: the journal file is made once for all of them.
        const store::KeptJournal journal(app.db);
        files::BatchProgress progress(QStringLiteral("Importing themes..."), int(items.size()),
                                      files::BatchProgress::Quit::BetweenFiles);
        for (int i = 0; i < items.size(); ++i) {
            // A quit ends the batch between files.
            if (app.quitAsked())
                break;
            const ImportOutcome outcome = importItem(app, items[i]);
            if (outcome.stored()) {
                app.takeImported(outcome);
                ++themes;
                questions += outcome.theme.tquestions;
                replaced = replaced || !outcome.replaced.isEmpty();
                if (!first || outcome.name.compare(first->name, Qt::CaseInsensitive) < 0)
                    first = outcome;
            }
            // The file's work is done: a quit asked for meanwhile (its key, a signal) is heard
            // before anything is told, and then no notice stands in its way.
            progress.step(i + 1);
            if (app.quitAsked())
                break;
            app.tellImport(outcome);
            // The database refused a write (a full disk, say): its one message is shown, and the
            // files left would only fail the same way.
            failed = outcome.result == ImportOutcome::Result::Failed;
            if (failed)
                break;
        }
        known = app.storedIds.knownThemes();
    }
    if (app.quitGranted)
        return; // a program that is ending shows neither list nor summary
    // The list shows the batch's themes once, with its first theme by name current, before the
    // summary tells of them.
    if (first) {
        app.loadCurrentTheme(first->theme);
        app.listBatchThemes(known);
    }
    if (app.fEnd)
        return; // a quit waits for the backup offer's answer: no summary
    if (!first) {
        if (!failed) // a failure has already said that nothing was stored
            app.errorMsg(files::nothingImported());
        return;
    }
    app.errorMsg(files::importSummary(kind, themes, questions, replaced, first->name));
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
    pImpDir = QDir::toNativeSeparators(QFileInfo(chosen.constFirst()).absolutePath());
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
