/*
 * Works out the whole menu state from one snapshot of inputs without touching any widget.
 * computeMenuState first seeds every non-separator item with its definition's default. It then
 * overrides items menu by menu, builds the window list, and last lets a running batch switch off
 * everything but Quit. Later steps overwrite earlier ones, so the order of these blocks matters.
 */
#include "menus/menurules.h"

#include <algorithm>

#include "menus/menudef.h"

namespace menus {
namespace {

// Cut, and through it Copy and Clear, needs a focused field with a non-empty selection.
bool editCut(const FieldState& f) {
    return f.focused && f.selectionLength > 0;
}
// Select All is offered only while some text is left unselected: text length 5 with selection 5
// gives false, and selection 3 gives true.
bool editSelectAll(const FieldState& f) {
    return f.focused && f.textLength > 0 && f.selectionLength != f.textLength;
}

// Sorts the windows by key and fills the list. It only ever turns Close and Show on, so both must
// already be set false before it runs.
void buildWindowList(const MenuInputs& in, MenuState& out) {
    struct Entry {
        QString key; // "0" for the main window, "9" for the others, then the title
        int index;
    };
    QList<Entry> entries;
    for (int i = 0; i < in.windows.size(); ++i) {
        const QString& title = in.windows[i].title;
        // Prefixing "0" or "9" puts the window titled "Tavix" before all others, which then follow
        // by title: windows "Quiz", "Tavix" and "About" at indexes 0, 1 and 2 list as Tavix,
        // About, Quiz.
        entries.append(
            {(title == QStringLiteral("Tavix") ? QStringLiteral("0") : QStringLiteral("9")) + title, i});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    const QString frontTitle = in.windows.value(0).title;
    for (const Entry& e : entries) {
        const WindowEntry& w = in.windows[e.index];
        WindowListItem item;
        item.caption = w.title;
        // Names come from the stack index, not the sorted position, so About in the example above
        // becomes "MenuWindow2".
        item.name = QStringLiteral("MenuWindow") + QString::number(e.index);
        item.index = e.index;
        item.minimised = w.minimised;
        if (w.minimised) {
            item.checked = true;
            out.enabled[QStringLiteral("MenuWindowShow")] = true;
        } else {
            // A minimised window is always checked. Any other window is checked when its title
            // matches the front window's, so all windows sharing that title are checked.
            item.checked = w.title == frontTitle;
            out.enabled[QStringLiteral("MenuWindowClose")] = true;
        }
        out.windowList << item;
    }
}

} // namespace

MenuState computeMenuState(const MenuInputs& in) {
    MenuState out;
    // With no window open, the state stays unapplied and empty.
    if (in.windows.isEmpty())
        return out;
    out.apply = true;
    for (const ItemDef& item : menuItems())
        if (!item.isSeparator())
            out.enabled[item.name] = item.autoEnable;
    auto set = [&out](const char* name, bool on) { out.enabled[QLatin1String(name)] = on; };

    const QString front = in.windows.first().title;
    const bool mainFront = front == QStringLiteral("Tavix");
    const bool optionsFront = front == QStringLiteral("Tavix Options");
    // folder holds when tid begins with a non-empty f0.
    const bool folder = !in.tid.isEmpty() && !in.f0.isEmpty() && in.tid.startsWith(in.f0);
    const bool single = in.windows.size() == 1;
    const bool themes = in.hthemes > 0;

    // Application items.
    set("MenuAppAbout", !in.wAbout);
    set("MenuAppPrefs", !in.wPrefs);
    set("MenuAppQuit", true);

    // File.
    const bool fileCommands = mainFront || in.wOptions;
    set("MenuFileOpen", mainFront && !folder);
    set("MenuFileCreate", fileCommands);
    set("MenuFileImport", fileCommands);
    for (const char* name :
         {"MenuFileChange", "MenuFileErase", "MenuFileExport", "MenuFilePrintSetup", "MenuFilePrint"})
        set(name, fileCommands && themes);

    // Edit: the field rules, then the question commands.
    const FieldState* fields[] = {&in.themeName, &in.question, &in.answer};
    // Select All starts on when the main or options window is in front and themes exist, before
    // any field is looked at.
    bool cut = false, paste = false, all = (mainFront || optionsFront) && themes;
    for (const FieldState* f : fields) {
        cut = cut || editCut(*f);
        paste = paste || (f->focused && in.clipboardHasText);
        all = all || editSelectAll(*f);
    }
    bool copy = cut;
    // The read-only quiz areas add Copy when they have a selection, and Select All when they are
    // focused with none.
    for (const FieldState* f : {&in.quizQuestion, &in.quizAnswer}) {
        copy = copy || (f->focused && f->selectionLength > 0);
        all = all || (f->focused && f->selectionLength == 0);
    }
    set("MenuEditCut", cut);
    set("MenuEditCopy", copy);
    set("MenuEditPaste", paste);
    set("MenuEditClear", cut);
    set("MenuEditAll", all);

    // (d) the main or options window in front; (e) the main window alone, with a theme current
    // (never a folder's pseudo-ID); (f) the listing mode kept, with a theme current; (g) a
    // question command under way.
    const bool d = (mainFront || optionsFront) && themes && !folder;
    const bool e = single && !in.fSelectall && !folder && !in.tid.isEmpty();
    const bool f = in.fList && !in.tid.isEmpty() && !in.tid.endsWith(QLatin1Char('(')) && !folder;
    const bool g = (in.fAdd || in.fEdit || in.fDelete) && in.tquestions > 0;
    const bool hasQuestions = in.tquestions > 0;
    set("MenuEditAdd", d || e || f);
    set("MenuEditEdit", d || (e && hasQuestions) || f);
    set("MenuEditDelete", d || (e && hasQuestions) || f);
    set("MenuEditList", d || (e && hasQuestions) || g);

    // Quiz: the difficult and marked items by what is known of the current theme; while that is
    // not known, they keep their state.
    set("MenuQuizAll", themes);
    const std::pair<const char*, const std::optional<bool>*> checks[] = {
        {"MenuQuizDiff", &in.checkQdiff}, {"MenuQuizMarked", &in.checkQmarked}};
    for (const auto& [name, check] : checks) {
        if (!themes)
            set(name, false);
        else if (check->has_value())
            set(name, **check);
        else
            out.enabled.remove(QLatin1String(name));
    }
    set("MenuQuizLast", in.canShowPrevious);

    // Window.
    set("MenuWindowClose", false);
    set("MenuWindowShow", false);
    set("MenuWindowFolder", single && folder);
    out.folderCaption = single && folder && in.currentRowExpanded ? QStringLiteral("Collapse Folder")
                                                                  : QStringLiteral("Expand Folder");
    buildWindowList(in, out);

    // Help.
    set("MenuHelpUpgrade", true);
    set("MenuHelpDebug", in.fAdmin);
    // Outside administrator mode debugChecked stays empty, so the check mark is left as it was.
    if (in.fAdmin)
        out.debugChecked = in.pDebug;

    // A batch of files runs: Quit alone, which ends it between two files.
    if (in.batchRunning) {
        for (auto it = out.enabled.begin(); it != out.enabled.end(); ++it)
            it.value() = false;
        set("MenuQuizDiff", false);
        set("MenuQuizMarked", false);
        set("MenuAppQuit", true);
        // An empty list makes apply remove every window entry from the Window menu.
        out.windowList.clear();
    }
    return out;
}

} // namespace menus
