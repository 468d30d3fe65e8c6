/*
 * Pure rules of the options window, worked out on an OptionsView value with no widgets involved.
 * prepareOptions resets the view to the no-theme state, enables what the request's theme and
 * question counts allow, and then applies the mode-flag presets. renewOptions reruns that
 * preparation and restores the user's tab and checked command when the theme still offers it.
 * chosenCommand reads what OK would start, tabLeft, tabRight and radioMove give the arrow-key
 * targets, and keyText turns a key into the text the handlers compare. Tab membership follows the
 * enum order, so radioTab and tabRadios must agree with it and with each other.
 */
#include "ui/options/optionsrules.h"

#include <Qt>

const QString optionsNoThemeHeader = QStringLiteral("Please select 'Create Theme'...");

// Relies on the enum order. Indices up to Marked are tab 0 and up to List are tab 1; the rest are
// tab 2. For example, Erase has index 9, which is above List's 6, so it sits on tab 2. Reordering
// the enum moves buttons between tabs.
int radioTab(OptionsRadio r) {
    const int i = radioIndex(r);
    if (i <= radioIndex(OptionsRadio::Marked))
        return 0;
    if (i <= radioIndex(OptionsRadio::List))
        return 1;
    return 2;
}

// Must name the same members that radioTab gives each tab, in top-to-bottom order, because
// checkedOnTab returns the first checked button it finds here. Any other tab number gives an empty
// list.
QList<OptionsRadio> tabRadios(int tab) {
    switch (tab) {
    case 0:
        return {OptionsRadio::All, OptionsRadio::Difficult, OptionsRadio::Marked};
    case 1:
        return {OptionsRadio::Add, OptionsRadio::Edit, OptionsRadio::Delete, OptionsRadio::List};
    case 2:
        return {OptionsRadio::Create, OptionsRadio::Change, OptionsRadio::Erase, OptionsRadio::Import,
                OptionsRadio::Export};
    default:
        return {};
    }
}

// Clearing the whole tab first keeps at most one checked button per tab. Buttons on the other tabs
// keep their state, so each tab holds its own choice.
void OptionsView::check(OptionsRadio r) {
    for (OptionsRadio other : tabRadios(radioTab(r)))
        checked[radioIndex(other)] = false;
    checked[radioIndex(r)] = true;
}

// One button is checked per tab, but only Create and Import are enabled. chosenCommand therefore
// gives Create on tab 2 and nothing on tab 0, where All is checked but disabled.
OptionsView initialOptionsView() {
    OptionsView view;
    view.tab = 0;
    view.header = QStringLiteral("(Theme)");
    view.check(OptionsRadio::All);
    view.check(OptionsRadio::Add);
    view.check(OptionsRadio::Create);
    view.setEnabled(OptionsRadio::Create, true);
    view.setEnabled(OptionsRadio::Import, true);
    return view;
}

OptionsView prepareOptions(OptionsView view, const OptionsRequest& r,
                           const std::function<bool()>& hasDifficult,
                           const std::function<bool()>& hasMarked) {
    using R = OptionsRadio;
    // The state without a theme. Import and Export keep what they had.
    view.uncheck(R::All);
    for (R radio : {R::All, R::Difficult, R::Marked})
        view.setEnabled(radio, false);
    view.uncheck(R::Add);
    for (R radio : {R::Add, R::Edit, R::Delete, R::List})
        view.setEnabled(radio, false);
    view.check(R::Create);
    view.setEnabled(R::Create, true);
    view.setEnabled(R::Change, false);
    view.setEnabled(R::Erase, false);

    // Example: themes 3 and questions 0 gives tab 1 with Add checked, Change and Erase enabled,
    // and Edit, Delete and List disabled. With questions above zero it gives tab 0 with All
    // checked instead.
    if (r.themes == 0) {
        view.header = optionsNoThemeHeader;
        view.tab = 2;
    } else {
        view.header = r.name;
        view.tab = 1;
        view.setEnabled(R::Add, true);
        view.check(R::Add);
        view.setEnabled(R::Change, true);
        view.setEnabled(R::Erase, true);
        if (r.questions > 0) {
            view.tab = 0;
            view.setEnabled(R::All, true);
            view.check(R::All);
            view.setEnabled(R::Difficult, hasDifficult());
            view.setEnabled(R::Marked, hasMarked());
            for (R radio : {R::Edit, R::Delete, R::List, R::Export})
                view.setEnabled(radio, true);
        }
    }

    // Presets from the mode flags, in this order; the last that holds wins.
    const bool withQuestions = r.questions > 0;
    const bool withThemes = r.themes > 0;
    // Each preset that holds moves the tab to its button's tab and checks that button, so a later
    // preset overrides an earlier one's tab. With add and create both set, the view ends on tab 2
    // with Create, while Add stays checked on tab 1. Add and Create are taken whenever their flag
    // is set.
    const struct {
        bool holds;
        R radio;
    } presets[] = {
        {r.quizAll && withQuestions, R::All}, {r.add, R::Add},
        {r.edit && withQuestions, R::Edit},   {r.del && withQuestions, R::Delete},
        {r.list && withQuestions, R::List},   {r.create, R::Create},
        {r.change && withThemes, R::Change},  {r.erase && withThemes, R::Erase},
    };
    for (const auto& preset : presets) {
        if (!preset.holds)
            continue;
        view.tab = radioTab(preset.radio);
        view.check(preset.radio);
    }
    return view;
}

OptionsView renewOptions(const OptionsView& shown, const OptionsRequest& request, bool difficult,
                         bool marked) {
    OptionsView renewed = prepareOptions(
        shown, request, [difficult] { return difficult; }, [marked] { return marked; });
    // The choice is read from the view shown before the renewal. For example, Delete comes back
    // with its tab while the theme still has questions; once Delete is disabled, the prepared
    // default stands.
    const std::optional<OptionsRadio> chosen = chosenCommand(shown);
    if (chosen && renewed.isEnabled(*chosen)) {
        renewed.tab = shown.tab;
        renewed.check(*chosen);
    }
    return renewed;
}

std::optional<OptionsRadio> checkedOnTab(const OptionsView& view, int tab) {
    for (OptionsRadio r : tabRadios(tab)) {
        if (view.isChecked(r))
            return r;
    }
    return std::nullopt;
}

// Only the visible tab counts: a button checked on a hidden tab is ignored, and a checked but
// disabled one yields no command.
std::optional<OptionsRadio> chosenCommand(const OptionsView& view) {
    const std::optional<OptionsRadio> r = checkedOnTab(view, view.tab);
    if (!r || !view.isEnabled(*r))
        return std::nullopt;
    return r;
}

int tabLeft(int tab) {
    // Adding count - 1 instead of subtracting 1 keeps the operand non-negative, because % on a
    // negative int gives a negative result. For example, tab 0 gives (0 + 2) % 3 = 2.
    return (tab + optionsTabCount - 1) % optionsTabCount;
}

int tabRight(int tab) {
    return (tab + 1) % optionsTabCount;
}

namespace {

// One choice in a cell of the move table. When onlyIfEnabled is set, a disabled target is skipped;
// otherwise the target is taken as it is.
struct Target {
    OptionsRadio radio;
    bool onlyIfEnabled;
};

// The choices of one cell of the move table, tried in order.
QList<Target> moveTargets(OptionsRadio from, bool down) {
    using R = OptionsRadio;
    const bool opt = true;   // taken only when enabled, else the next is tried
    const bool must = false; // taken without a look at the enabled state
    // Down from the bottom button wraps to the top, and up from the top wraps to the bottom.
    // Optional entries pass over buttons the theme does not offer, such as Difficult and Marked
    // when it has no such questions.
    switch (from) {
    case R::All:
        return down ? QList<Target>{{R::Difficult, opt}, {R::Marked, opt}}
                    : QList<Target>{{R::Marked, opt}, {R::Difficult, opt}};
    case R::Difficult:
        return down ? QList<Target>{{R::Marked, opt}, {R::All, must}} : QList<Target>{{R::All, must}};
    case R::Marked:
        return down ? QList<Target>{{R::All, must}} : QList<Target>{{R::Difficult, opt}, {R::All, must}};
    case R::Add:
        return down ? QList<Target>{{R::Edit, opt}} : QList<Target>{{R::List, opt}};
    case R::Edit:
        return {{down ? R::Delete : R::Add, must}};
    case R::Delete:
        return {{down ? R::List : R::Edit, must}};
    case R::List:
        return {{down ? R::Add : R::Delete, must}};
    case R::Create:
        return down ? QList<Target>{{R::Change, opt}, {R::Erase, opt}, {R::Import, must}}
                    : QList<Target>{{R::Export, opt}, {R::Import, must}};
    case R::Change:
        return {{down ? R::Erase : R::Create, must}};
    case R::Erase:
        return {{down ? R::Import : R::Change, must}};
    case R::Import:
        return down ? QList<Target>{{R::Export, opt}, {R::Create, must}}
                    : QList<Target>{{R::Erase, opt}, {R::Change, opt}, {R::Create, must}};
    case R::Export:
        return {{down ? R::Create : R::Import, must}};
    }
    // Reached only for a value outside the enum. The empty list makes radioMove return none.
    return {};
}

} // namespace

std::optional<OptionsRadio> radioMove(OptionsRadio from, bool down,
                                      const std::function<bool(OptionsRadio)>& enabled) {
    // Example: down from All with Difficult disabled and Marked enabled skips Difficult and
    // returns Marked. With both disabled the list runs out, and the choice stays on All.
    for (const Target& t : moveTargets(from, down)) {
        if (!t.onlyIfEnabled || enabled(t.radio))
            return t.radio;
    }
    return std::nullopt;
}

// Named keys become the single characters the handlers compare with. Qt reports letters by their
// upper-case key code, so lowering makes a letter the same text with or without Shift.
QString keyText(int key, const QString& text) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QString(QChar(13));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Tab:
        return QString(QChar(9));
    default:
        break;
    }
    // With Control held, text() carries a control character; the key code still names the key.
    if (key >= 0x20 && key < 0x7F)
        return QString(QChar(key)).toLower();
    // Keys outside printable ASCII, such as function keys, fall back to the event's own text,
    // which may be empty.
    return text;
}
