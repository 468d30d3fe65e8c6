/*
 * Builds the texts of the import and export commands and works out which files and themes a
 * command covers, without windows or database. The message builders join counts with a name, cut
 * by shortName and set off by texts::isolated. dropItems flattens dropped paths one folder level
 * deep. exportWalk turns the theme list's selected rows into theme IDs in list order, each ID
 * once. exportFileName turns a theme name into a file name not yet in the given set.
 */
#include "files/filecommands.h"

#include <QDir>
#include <QFileInfo>

#include "app/isolated.h"
#include "app/tavix.h"

namespace files {

// Singular and plural are chosen separately: themes decides between the named theme and a count,
// and questions decides the verb. For a Drop with themes 3, questions 1, not replaced, the result
// is "3 new themes with 1 question has been successfully imported."
QString importSummary(ImportBatch kind, qint64 themes, qint64 questions, bool replaced, const QString& name) {
    const QString w = replaced ? QString() : QStringLiteral(" new");
    const QString with =
        kind == ImportBatch::Dialog ? QStringLiteral(" containing ") : QStringLiteral(" with ");
    QString text = themes == 1 ? QStringLiteral("The") + w + QStringLiteral(" theme '") +
                                     texts::isolated(shortName(name)) + QLatin1Char('\'')
                               : QString::number(themes) + w + QStringLiteral(" themes");
    text += with + QString::number(questions) + QStringLiteral(" question");
    text += questions == 1 ? QStringLiteral(" has been successfully imported.")
                           : QStringLiteral("s have been successfully imported.");
    if (replaced)
        text +=
            QLatin1Char('\n') + (themes == 1 ? QStringLiteral("The previous theme has been replaced...")
                                             : QStringLiteral("The previous themes have been replaced..."));
    return text;
}

QString nothingImported() {
    return QStringLiteral("No theme could be imported. Sorry.");
}

QList<ImportItem> dropItems(const QStringList& paths) {
    QList<ImportItem> items;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Anything that is not a folder, a missing path included, goes in as a file with inFolder
        // false.
        if (!info.isDir()) {
            items << ImportItem{path, false};
            continue;
        }
        // Hidden and system entries are listed too, so only the leading-dot test and the folder
        // test decide what is skipped; QDir::Name keeps the order fixed.
        const QFileInfoList entries = QDir(path).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        const QString folder = QDir::toNativeSeparators(info.absoluteFilePath());
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isDir())
                continue;
            items << ImportItem{folder + QLatin1Char('/') + entry.fileName(), true};
        }
    }
    return items;
}

QString shortName(const QString& name, int max) {
    // With max 50, a 60-character name becomes its first 50 characters and "...", 53 in all; a
    // name of exactly 50 is kept whole.
    return name.size() > max ? name.left(max) + QStringLiteral("...") : name;
}

QString exportFileName(const QString& name, const QSet<QString>& taken) {
    QString cut = name;
    if (name.size() > 32) {
        // A character outside the basic plane is not split in two.
        const int keep = name.at(30).isHighSurrogate() ? 30 : 31;
        cut = name.left(keep) + QStringLiteral("~");
    }
    // The prefix is what FileTypes::accepts recognises, so an export file without an extension can
    // be imported again.
    const QString base = QStringLiteral("Tavix - ") + Tavix::convert4SQL(cut);
    QString candidate = base;
    // Numbering starts at 2: if base and base~2 are both taken, the result is base~3; the lookup
    // is case-sensitive.
    for (int n = 2; taken.contains(candidate); ++n)
        candidate = base + QLatin1Char('~') + QString::number(n);
    return candidate;
}

ExportDialogText exportDialogText(const themelist::Selection& selection) {
    using Kind = themelist::Selection::Kind;
    // Only the Theme prompt cuts its name with shortName; a folder name is shown whole, and any
    // other kind gets the text without a name.
    if (selection.kind == Kind::Theme)
        return {QStringLiteral("Tavix - Export Theme"),
                QStringLiteral("Where to do you want to export the theme '") +
                    texts::isolated(shortName(selection.name)) + QStringLiteral("'?")};
    if (selection.kind == Kind::Folder)
        return {QStringLiteral("Tavix - Export Theme Folder"),
                QStringLiteral("Where to do you want to export the themes of folder '") +
                    texts::isolated(selection.name) + QStringLiteral("'?")};
    return {QStringLiteral("Tavix - Export Themes"),
            QStringLiteral("Where to do you want to export these themes?")};
}

QList<ExportItem> exportWalk(const QList<ThemeRow>& rows, const QSet<int>& selected,
                             const QList<QList<QStringList>>& ftab, QString* tidfirst) {
    QList<ExportItem> items;
    QSet<QString> seen;
    // A theme reached twice, say selected directly and through its folder, is added at its first
    // appearance only; empty IDs are dropped.
    auto add = [&](const QString& tid, const QString& name) {
        if (tid.isEmpty() || seen.contains(tid))
            return;
        seen.insert(tid);
        items << ExportItem{tid, name};
    };
    // Themes under an expanded folder show two leading blanks; the walk strips them and uses them
    // to find where the folder's rows end.
    const auto indented = [](const QString& cell) { return cell.startsWith(QLatin1String("  ")); };
    for (int r = 0; r < rows.size(); ++r) {
        if (!selected.contains(r))
            continue;
        const ThemeRow& row = rows[r];
        if (!row.isFolder()) {
            const QString& name = row.cells[ColName];
            add(row.cells[ColId], indented(name) ? name.mid(2) : name);
        } else if (row.expanded) {
            // Stops at the next folder row or unindented row, so an expanded folder covers only
            // the consecutive indented rows below it.
            for (int c = r + 1; c < rows.size() && !rows[c].isFolder() && indented(rows[c].cells[ColName]);
                 ++c)
                add(rows[c].cells[ColId], rows[c].cells[ColName].mid(2));
        } else {
            bool isNumber = false;
            // The folder column holds an index into ftab; a value that is not a number or is out
            // of range skips the row.
            const int f = row.cells[ColFolder].toInt(&isNumber);
            if (!isNumber || f < 0 || f >= ftab.size())
                continue;
            const QList<QStringList>& folder = ftab[f];
            // Entry 0 holds the count in its second cell, and entries 1 to count are themes. The
            // count is clamped to what exists: a count of 5 in a four-entry table yields 3 themes.
            const qsizetype count = qMin<qsizetype>(parseCount(folder.value(0).value(1)), folder.size() - 1);
            for (qsizetype k = 1; k <= count; ++k) {
                // Every collapsed folder with themes overwrites tidfirst, even when add skips its
                // first ID as already seen.
                if (k == 1 && tidfirst)
                    *tidfirst = folder[k].value(ColId);
                add(folder[k].value(ColId), folder[k].value(ColName));
            }
        }
    }
    return items;
}

QString exportMessage(qint64 themes, qint64 questions, const QString& name) {
    QString text;
    // With themes 0 no prefix is written: themes 0, questions 0 gives "0 questions were
    // successfully exported."
    if (themes == 1)
        text = QStringLiteral("The theme '") + texts::isolated(shortName(name)) + QStringLiteral("' with ");
    else if (themes > 1)
        text = QString::number(themes) + QStringLiteral(" themes with ");
    text += QString::number(questions) +
            (questions == 1 ? QStringLiteral(" question was") : QStringLiteral(" questions were"));
    return text + QStringLiteral(" successfully exported.");
}

QString nothingToExport() {
    return QStringLiteral("Please select the themes or folders to be exported first.");
}

QString backupOfferText(const QString& name, qint64 questions) {
    // The plural "s" is added only when questions is above 1.
    return QStringLiteral("You have created a new theme '") + texts::isolated(shortName(name)) +
           QStringLiteral("' with ") + QString::number(questions) + QStringLiteral(" question") +
           (questions > 1 ? QStringLiteral("s") : QString()) +
           QStringLiteral(" before. Do you want to make a backup of it?");
}

} // namespace files
