/*
 * Holds the fixed menu definition as two function-local static lists, built on the first call and
 * returned by reference for the rest of the run. It also turns the definition's shortcut text into
 * Qt key sequences. topMenus gives the bar order. menuItems lists each item under its top menu's
 * name, grouped menu by menu in display order, so a builder walking it appends every item in the
 * right place. A caption of "-" marks a separator, which still carries a name.
 */
#include "menus/menudef.h"

#include <QStringList>

namespace menus {

const QList<TopMenuDef>& topMenus() {
    static const QList<TopMenuDef> menus = {
        {"MenuApp", "App"},   {"MenuFile", "&File"},    {"MenuEdit", "&Edit"},
        {"MenuQuiz", "Quiz"}, {"MenuWindow", "Window"}, {"MenuHelp", "Help "},
    };
    return menus;
}

const QList<ItemDef>& menuItems() {
    // A fifth field of false starts the item disabled until the rules enable it, and a sixth field
    // marks the application items. The About, Preferences and Quit entries are listed under the
    // File menu.
    static const QList<ItemDef> items = {
        {"MenuFile", "MenuFileOpen", "Open Theme", "Cmd+O"},
        {"MenuFile", "UntitledSeparator0", "-", ""},
        {"MenuFile", "MenuFileCreate", "Create Theme...", "Cmd+N"},
        {"MenuFile", "MenuFileChange", "Change Theme...", "Cmd+Z"},
        {"MenuFile", "MenuFileErase", "Erase Theme...", "Cmd+E", false},
        {"MenuFile", "UntitledSeparator", "-", ""},
        {"MenuFile", "MenuFileImport", "Import Theme...", "Cmd+M"},
        {"MenuFile", "MenuFileExport", "Export Theme...", "Cmd+S", false},
        {"MenuFile", "Separator1", "-", ""},
        {"MenuFile", "MenuFilePrintSetup", "Print Setup...", "Cmd+Option+P", false},
        {"MenuFile", "MenuFilePrint", "Print Theme...", "Cmd+P", false},
        {"MenuFile", "Separator2", "-", ""},
        {"MenuFile", "MenuAppAbout", "About Tavix...", "Cmd+I", true, ItemKind::About},
        {"MenuFile", "MenuAppPrefs", "Preferences...", "Cmd+,", true, ItemKind::Preferences},
        {"MenuFile", "MenuAppQuit", "Quit", "Cmd+Q", true, ItemKind::Quit},

        {"MenuEdit", "MenuEditCut", "Cut", "Cmd+X", false},
        {"MenuEdit", "MenuEditCopy", "Copy", "Cmd+C", false},
        {"MenuEdit", "MenuEditPaste", "Paste", "Cmd+V", false},
        {"MenuEdit", "MenuEditClear", "Clear", "Cmd+D", false},
        {"MenuEdit", "MenuEditAll", "Select All", "Cmd+A"},
        {"MenuEdit", "Separator3", "-", ""},
        {"MenuEdit", "MenuEditAdd", "Add Question...", "Cmd+1"},
        {"MenuEdit", "MenuEditEdit", "Edit Question...", "Cmd+2"},
        {"MenuEdit", "MenuEditDelete", "Delete Question...", "Cmd+3"},
        {"MenuEdit", "MenuEditList", "List all Questions...", "Cmd+4", false},

        {"MenuQuiz", "MenuQuizAll", "All questions...", "Cmd+5"},
        {"MenuQuiz", "MenuQuizDiff", "Difficult questions...", "Cmd+6"},
        {"MenuQuiz", "MenuQuizMarked", "Marked questions...", "Cmd+7"},
        {"MenuQuiz", "UntitledSeparator1", "-", ""},
        {"MenuQuiz", "MenuQuizLast", "Show previous question again", "Cmd+L"},

        {"MenuWindow", "MenuWindowClose", "Close Window", "Cmd+W"},
        {"MenuWindow", "MenuWindowShow", "Show Window", "Cmd+Shift+W"},
        {"MenuWindow", "Separator4", "-", ""},
        {"MenuWindow", "MenuWindowFolder", "(Expand)", "Cmd+K"},
        {"MenuWindow", "Separator5", "-", ""},

        {"MenuHelp", "MenuHelpHints", "Hints...", "Cmd+?"},
        {"MenuHelp", "Separator5", "-", ""},
        {"MenuHelp", "MenuHelpFeedback", "Send Feedback...", "Cmd+F"},
        {"MenuHelp", "MenuHelpUpgrade", "Check for updates...", "Cmd+U", false},
        {"MenuHelp", "Separator6", "-", ""},
        {"MenuHelp", "MenuHelpDebug", "Debug", "Cmd+B", false},
    };
    return items;
}

QList<QKeySequence> keySequences(const QString& shortcut) {
    // An empty shortcut gives no sequences, and setting that empty list clears an action's
    // shortcut.
    if (shortcut.isEmpty())
        return {};
    // The search starts at the second-to-last character, so the last character is never taken as
    // the separator and a key that is itself "+" still works: "Cmd++" splits at index 3, giving
    // key "+". For "Cmd+Option+P" the split is at 10, giving key "P" and the modifiers "Cmd" and
    // "Option".
    const int split = int(shortcut.lastIndexOf(QLatin1Char('+'), shortcut.size() - 2));
    const QString key = shortcut.mid(split + 1);
    const QStringList modifiers = shortcut.left(split).split(QLatin1Char('+'), Qt::SkipEmptyParts);
    QString prefix;
    // Modifiers are mapped in the order written and any unknown word is dropped, so "Cmd+Option+P"
    // becomes "Ctrl+Alt+P".
    for (const QString& m : modifiers) {
        if (m == QStringLiteral("Cmd"))
            prefix += QStringLiteral("Ctrl+");
        else if (m == QStringLiteral("Option"))
            prefix += QStringLiteral("Alt+");
        else if (m == QStringLiteral("Shift"))
            prefix += QStringLiteral("Shift+");
    }
    QList<QKeySequence> sequences{QKeySequence(prefix + key)};
    // "?" is typed with Shift on most layouts: accept it both ways.
    if (key == QStringLiteral("?"))
        sequences << QKeySequence(prefix + QStringLiteral("Shift+") + key);
    return sequences;
}

} // namespace menus
