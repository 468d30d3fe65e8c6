/*
 * Rules for the theme list. It builds the notices for a theme name or ID, folds a typed folder
 * letter, and rewrites names and IDs for a new folder word or prefix. It also turns list state
 * into plans: folderMemberIds reads a folder's theme IDs from ftab, and planErase relies on it to
 * expand each selected folder. planQuestionRekey decides which question IDs may take a new prefix
 * as they are.
 */
#include "themes/themerules.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "store/database.h"

namespace themes {

namespace {
bool isLetterAZ(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
bool isDigit09(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
// Drops one leading pair of blanks; a name with a single blank or none in front is returned
// unchanged.
QString withoutIndent(const QString& name) {
    return name.startsWith(QLatin1String("  ")) ? name.mid(2) : name;
}
} // namespace

QString createNameNotice(const QString& name) {
    if (name.isEmpty())
        return QStringLiteral("Please create a name for this new theme.");
    if (name.size() < 3)
        return QStringLiteral("A theme name should have a minimum length of 3 characters.");
    return {};
}

QString reportedName(const QString& name) {
    // A name over 50 UTF-16 units is cut to 50 plus "...": a 60-unit name gives 53 units, or 54
    // when unit 49 starts a surrogate pair.
    if (name.size() <= 50)
        return name;
    // Never cut a character made of two UTF-16 units in half.
    const int cut = name.at(49).isHighSurrogate() ? 51 : 50;
    return name.left(cut) + QStringLiteral("...");
}

bool isThemeId(const QString& id) {
    return id.size() == 5 && isLetterAZ(id[0]) && isLetterAZ(id[1]) && isDigit09(id[2]) && isDigit09(id[3]) &&
           isLetterAZ(id[4]);
}

QString themeIdNotice(const QString& id, bool changed) {
    if (id.size() != 5)
        return QStringLiteral("Please use 5 characters for a theme ID, in this format: 'XX99X'.");
    if (!isLetterAZ(id[0]) || !isLetterAZ(id[1]) || !isLetterAZ(id[4]))
        return QStringLiteral("Please use letters for the first two and last character.");
    const bool digits = isDigit09(id[2]) && isDigit09(id[3]);
    const qint64 number = parseCount(id.mid(2, 2));
    // With changed set, both middle characters must be ASCII digits. Otherwise the check rests
    // only on parseCount, whose result must lie from 0 to 99.
    if (changed ? !digits : number < 0 || number > 99)
        return QStringLiteral("Please use two numbers for the third and fourth character.");
    return {};
}

QString idTakenNotice(const QString& id) {
    return QStringLiteral("The theme ID '") + id + QStringLiteral("' is used by another theme already.") +
           QLatin1Char('\n') + QStringLiteral("Please choose another one.");
}

QString folderPrefix(const QString& typed) {
    QString prefix = typed.toUpper();
    // Only a whole one-letter entry is folded: "ä" upper-cases to "Ä" and gives "A", while "äb"
    // stays "ÄB" and then fails isFolderPrefix.
    if (prefix == QStringLiteral("Ä"))
        return QStringLiteral("A");
    if (prefix == QStringLiteral("Ö"))
        return QStringLiteral("O");
    if (prefix == QStringLiteral("Ü"))
        return QStringLiteral("U");
    return prefix;
}

bool isFolderPrefix(const QString& prefix) {
    return prefix.size() == 1 && isLetterAZ(prefix[0]);
}

bool inFolder(const QString& name, const QString& word) {
    // The folder word is the text before the first blank. A name without a blank, or one starting
    // with a blank, is in no folder, and an empty word matches none.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return blank > 0 && !word.isEmpty() && name.left(blank).compare(word, Qt::CaseInsensitive) == 0;
}

QString renamedInFolder(const QString& name, const QString& newWord) {
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    // "Math Algebra" with "Physics" gives "Physics Algebra"; a name without a blank is replaced by
    // the word alone.
    return newWord + (blank >= 0 ? name.mid(blank) : QString());
}

QString prefixedId(const QString& id, const QString& prefix) {
    return prefix + id.mid(1);
}

QStringList folderMemberIds(const ThemeRow& folder, const QList<QList<QStringList>>& ftab) {
    // Entry 0 of ftab[k] holds the member count in cell 1, and entries 1 onward hold the members;
    // a k outside ftab yields no members.
    const qint64 k = parseCount(folder.cells.value(ColFolder));
    const QList<QStringList> members = k >= 0 && k < ftab.size() ? ftab[k] : QList<QStringList>();
    // The count is clamped to the entries present: 4 entries and a count of 5 give 3 IDs.
    const qint64 n =
        members.isEmpty() ? 0 : std::min<qint64>(parseCount(members[0].value(1)), members.size() - 1);
    QStringList ids;
    for (qint64 j = 1; j <= n; ++j)
        ids << members[j].value(ColId);
    return ids;
}

QuestionRekey planQuestionRekey(const QStringList& qids, const QString& newStart) {
    QHash<QString, QList<int>> byNewId;
    for (int i = 0; i < qids.size(); ++i)
        byNewId[newStart + qids[i].mid(newStart.size())] << i;
    QuestionRekey plan;
    for (auto group = byNewId.cbegin(); group != byNewId.cend(); ++group) {
        const QList<int>& members = group.value();
        // Each qid keeps its tail after the prefix length, and equal new IDs form a group. In each
        // group the member whose old ID already equals the new one keeps it, else the first listed
        // does. For "AB7" and "XB7" under "X", index 1 keeps the ID and 0 goes into fresh.
        int keep = members.first();
        for (int i : members)
            if (qids[i] == group.key()) {
                keep = i;
                break;
            }
        for (int i : members)
            if (i != keep)
                plan.fresh << i;
        plan.taken.insert(group.key());
    }
    // QHash order is unspecified, so fresh is sorted back into list order.
    std::sort(plan.fresh.begin(), plan.fresh.end());
    return plan;
}

ThemeErasePlan planErase(const QList<ListedRow>& rows, const QList<QList<QStringList>>& ftab, bool all) {
    ThemeErasePlan plan;
    // An empty list never counts as all selected, so all stays false for it.
    bool everyRow = !rows.isEmpty();
    for (const ListedRow& r : rows)
        everyRow = everyRow && r.selected;
    QSet<QString> taken;
    auto take = [&](const QString& id) {
        if (!id.isEmpty() && !taken.contains(id)) {
            taken.insert(id);
            plan.ids << id;
        }
    };

    int covered = 0; // child rows below a selected, expanded folder still to pass over
    for (const ListedRow& r : rows) {
        const bool folder = r.row.isFolder();
        // Set on every row, including skipped ones, so it ends as the last row's key.
        plan.lastKey = folder ? r.row.tag : r.row.cells.value(ColId);
        // These children were taken with their folder above; a row of another kind ends the cover
        // early.
        if (covered > 0 && themelist::rowKind(r.row) == themelist::RowKind::Child) {
            --covered;
            continue;
        }
        covered = 0;
        if (!r.selected)
            continue;
        if (folder) {
            const QStringList members = folderMemberIds(r.row, ftab);
            plan.count += members.size();
            plan.items << ThemeErasePlan::Item{r.row.tag.mid(1), QString(), true};
            for (const QString& id : members)
                take(id);
            if (r.row.expanded)
                covered = int(members.size());
        } else {
            plan.count += 1;
            plan.items << ThemeErasePlan::Item{withoutIndent(r.row.cells.value(ColName)),
                                               r.row.cells.value(ColId), false};
            take(r.row.cells.value(ColId));
        }
    }
    plan.all = all && everyRow;
    return plan;
}

} // namespace themes
