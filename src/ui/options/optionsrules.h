#pragma once
// The rules of the command options window, without the window: which commands a theme
// offers, which one is preselected, what OK starts, how the arrow keys move the choice, and
// where a work window is placed. The window (windowoptions.h) only applies them.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The twelve commands, one radio button each, grouped by tab in top-to-bottom order.
enum class OptionsRadio {
    All,
    Difficult,
    Marked,
    Add,
    Edit,
    Delete,
    List,
    Create,
    Change,
    Erase,
    Import,
    Export
};

constexpr int optionsRadioCount = 12;
constexpr int optionsTabCount = 3;

inline int radioIndex(OptionsRadio r) {
    return int(r);
}
// The tab a radio button sits on: 0 quiz, 1 questions, 2 themes.
int radioTab(OptionsRadio r);
// The radio buttons of a tab, top to bottom.
QList<OptionsRadio> tabRadios(int tab);

// What the window shows: the tab, and per radio button whether it is enabled and checked.
struct OptionsView {
    int tab = 0;
    std::array<bool, optionsRadioCount> enabled{};
    std::array<bool, optionsRadioCount> checked{};
    QString header;

    bool isEnabled(OptionsRadio r) const { return enabled[radioIndex(r)]; }
    bool isChecked(OptionsRadio r) const { return checked[radioIndex(r)]; }
    void setEnabled(OptionsRadio r, bool on) { enabled[radioIndex(r)] = on; }
    // Checks r and clears the others of its tab (the buttons of a tab are exclusive).
    void check(OptionsRadio r);
    // Clears r alone; its tab may then have no checked button.
    void uncheck(OptionsRadio r) { checked[radioIndex(r)] = false; }
    bool operator==(const OptionsView&) const = default;
};

// A freshly created window.
OptionsView initialOptionsView();

// The state the window is prepared from.
struct OptionsRequest {
    qint64 themes = 0;    // themes in the database
    qint64 questions = 0; // questions of the current theme (0 for a folder)
    QString name;         // the current theme's name, or the folder's word
    bool quizAll = false;
    bool add = false;
    bool edit = false;
    bool del = false;
    bool list = false;
    bool create = false;
    bool change = false;
    bool erase = false;
};

extern const QString optionsNoThemeHeader; // "Please select 'Create Theme'..."

// Prepares the window for the current theme. The two checks are asked once each, and only
// for a theme with questions. Selections the preparation does not reset keep their state.
OptionsView prepareOptions(OptionsView view, const OptionsRequest& request,
                           const std::function<bool()>& hasDifficult, const std::function<bool()>& hasMarked);

// The window renewed for the current theme while it stays open (another theme made current, the
// theme changed, its questions' counts changed): prepared as for a new preparation without
// presets, but the tab and the command the user chose stay where the theme still offers that
// command. `difficult` and `marked`: whether the theme has such questions, as last known.
OptionsView renewOptions(const OptionsView& shown, const OptionsRequest& request, bool difficult,
                         bool marked);

// The command OK starts: the first checked button of the shown tab, provided it is enabled
// (a disabled button names a command the current theme does not offer).
std::optional<OptionsRadio> chosenCommand(const OptionsView& view);

// The checked button of a tab, testing top to bottom.
std::optional<OptionsRadio> checkedOnTab(const OptionsView& view, int tab);

// Left and right arrows: the previous or next tab, wrapping around.
int tabLeft(int tab);
int tabRight(int tab);

// Up and down arrows: the button the choice moves to from `from`, or none when it stays.
std::optional<OptionsRadio> radioMove(OptionsRadio from, bool down,
                                      const std::function<bool(OptionsRadio)>& enabled);

// The key text a window's key handler compares with the key characters: Return and Enter
// give cr, Escape esc, the arrows the codes 28 to 31; other keys their character.
QString keyText(int key, const QString& text);
