#pragma once
// The rules of theme management without windows or database: name and ID checks, folder
// membership and the new names and IDs of a folder rename, and reading an erase selection.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "themes/eraseplan.h"
#include "ui/main/themerows.h"

namespace themes {

// The notice that refuses a new theme's name, or empty when the name may be created.
QString createNameNotice(const QString& name);
// The name as the creation report shows it: up to 50 characters, a longer one cut with "...".
QString reportedName(const QString& name);

// A theme ID a user may give: two letters A-Z, two digits, one letter A-Z.
bool isThemeId(const QString& id);
// The notice for a typed theme ID that does not have that form, or empty. An ID kept as it is
// (changed false) needs only a number from 0 to 99 at its third and fourth characters, when
// they begin with one: an imported ID such as ABCDE stays usable.
QString themeIdNotice(const QString& id, bool changed = true);
// The notice for an ID that another theme (or another theme of the renamed folder) has.
QString idTakenNotice(const QString& id);

// A folder prefix as typed: upper case, with Ä, Ö and Ü taken as A, O and U.
QString folderPrefix(const QString& typed);
bool isFolderPrefix(const QString& prefix);

// Whether a theme (its name as the list shows it) belongs to the folder of this word: its first
// word, up to its first blank, is the folder word in any letter case.
bool inFolder(const QString& name, const QString& word);
// A member's new name: the new word, then the name from its first blank on.
QString renamedInFolder(const QString& name, const QString& newWord);
// A member's new theme ID: the prefix in place of the first character.
QString prefixedId(const QString& id, const QString& prefix);

// The theme IDs of a folder row's themes, from the folder table (through the row's column 5).
QStringList folderMemberIds(const ThemeRow& folder, const QList<QList<QStringList>>& ftab);

// Re-keying the questions of one theme puts `newStart` in place of as many first characters of
// each ID. Of questions whose new IDs would meet, one keeps its new ID (the one whose ID stays as
// it is, else the first in table order); the others are listed in `fresh`.
struct QuestionRekey {
    QList<int> fresh;    // indexes into the IDs given, in order: these need a fresh ID
    QSet<QString> taken; // the new IDs of all the others
};
QuestionRekey planQuestionRekey(const QStringList& qids, const QString& newStart);

// One row of the theme list as the erase command reads it.
struct ListedRow {
    ThemeRow row;
    bool selected = false;
};
// What the selected rows stand for. A selected folder stands for all its themes (from the
// folder table, through its column 5); the rows of a selected, expanded folder are covered by
// it. `all` is the Select All mark: it counts only when every row is really selected.
ThemeErasePlan planErase(const QList<ListedRow>& rows, const QList<QList<QStringList>>& ftab, bool all);

} // namespace themes
