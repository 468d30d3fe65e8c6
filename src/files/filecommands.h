#pragma once
// What the import and export commands decide without windows or database: the summaries and
// messages, the folder walk of a drop, the export file names and the walk over the theme list.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "store/records.h"
#include "ui/main/themerows.h"

#include <optional>

namespace files {

// ---- Import -------------------------------------------------------------------------------

enum class ImportBatch { Dialog, Drop };

// The message that sums up a batch that stored at least one theme; name is the theme's name
// when there was one (cut as shortName cuts it).
QString importSummary(ImportBatch kind, qint64 themes, qint64 questions, bool replaced, const QString& name);
// The message of a batch that stored nothing.
QString nothingImported();

// One file of a batch; a file found inside a dropped folder is passed over when it is no text.
struct ImportItem {
    QString path;
    bool inFolder = false;
};
// The files of a drop: files as they are, a folder's entries one level deep, by name, without
// names beginning with "." and without sub-folders.
QList<ImportItem> dropItems(const QStringList& paths);

// ---- Export -------------------------------------------------------------------------------

// A name longer than max characters: its first max characters and "...".
QString shortName(const QString& name, int max = 50);
// The export file name: "Tavix - " and the name (longer than 32 characters: its first 31 and
// "~"), in its stored form. A name already in taken gets "~2", "~3", ... behind it.
QString exportFileName(const QString& name, const QSet<QString>& taken);

struct ExportDialogText {
    QString title;
    QString prompt;
};
// The folder dialog's texts, naming what the export writes: the selected theme, the themes of
// the selected folder, or these themes.
ExportDialogText exportDialogText(const themelist::Selection& selection);

struct ExportItem {
    QString tid;
    QString name; // as the list shows it
};
// The themes a selection covers, in list order: a theme row, the rows below an expanded folder
// and the folder table's themes of a collapsed folder. Each theme comes once. tidfirst receives
// the first theme of the last collapsed folder (untouched when there was none).
QList<ExportItem> exportWalk(const QList<ThemeRow>& rows, const QSet<int>& selected,
                             const QList<QList<QStringList>>& ftab, QString* tidfirst);

// What one export command has written so far: into its folder, each file name once.
struct ExportRun {
    QString folder;
    QSet<QString> fileNames;
    QSet<QString> written;           // the IDs of the themes written
    std::optional<ThemeRecord> last; // the theme written last, as its row was read
    qint64 themes = 0;
    qint64 questions = 0; // the written themes' question counts together
    // What the walk has to tell, in order, once its read has ended (a notice shown during the
    // read would hold the database's read lock while it waits).
    QStringList notices;
};

// The export's final message.
QString exportMessage(qint64 themes, qint64 questions, const QString& name);
// The notice when no theme is selected.
QString nothingToExport();

// The backup offer at quit.
QString backupOfferText(const QString& name, qint64 questions);

} // namespace files
