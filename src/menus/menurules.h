#pragma once
// Which menu items are enabled, checked and captioned how: one pure function over what the
// application object and its windows show at the moment a menu opens or a shortcut fires.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace menus {

// A text control the Edit rules look at: its focus flag, text length and selection length.
struct FieldState {
    bool focused = false;
    int textLength = 0;
    int selectionLength = 0;
};

struct WindowEntry {
    QString title;
    bool minimised = false;
};

struct MenuInputs {
    QList<WindowEntry> windows; // index 0 is the front window
    qint64 hthemes = 0;
    QString tid;
    QString f0;
    qint64 tquestions = 0;
    bool currentRowExpanded = false; // the current row of the theme list is an expanded folder
    bool canShowPrevious = false;    // a quiz shows its second or later question
    bool wOptions = false, wPrefs = false, wAbout = false;
    bool fAdd = false, fEdit = false, fDelete = false, fList = false, fSelectall = false;
    // Edit fields: the theme name, the question form's question and answer.
    FieldState themeName, question, answer;
    // Read-only quiz areas: question and answer.
    FieldState quizQuestion, quizAnswer;
    bool clipboardHasText = false;
    bool fAdmin = false, pDebug = false;
    bool batchRunning = false; // a batch of files runs and takes nothing but Quit
    // Whether the current theme has difficult / marked questions, as last known; unknown
    // leaves its item as it is. Looked at only when the database holds themes.
    std::optional<bool> checkQdiff;
    std::optional<bool> checkQmarked;
};

struct WindowListItem {
    QString caption;
    QString name;  // "MenuWindow" + the window's index
    int index = 0; // the window's index (0 = front)
    bool checked = false;
    bool minimised = false; // shown with the diamond mark
};

struct MenuState {
    bool apply = false;           // false: no window is open and nothing changes
    QHash<QString, bool> enabled; // the named items this run sets
    QString folderCaption;
    std::optional<bool> debugChecked; // set only in administrator mode
    QList<WindowListItem> windowList;
};

MenuState computeMenuState(const MenuInputs& in);

} // namespace menus
