// Preparing the options window and starting the command chosen in it.
#include <algorithm>

#include "app/tavix.h"
#include "ui/options/windowoptions.h"

WindowOptions* Tavix::optionsWindow(bool create) {
    if (windowOptions && !windowOptions->isClosing())
        return windowOptions;
    if (!create)
        return nullptr;
    windowOptions = new WindowOptions; // deletes itself when closed
    return windowOptions;
}

bool Tavix::Options1(std::initializer_list<bool*> presets) {
    WindowOptions* w = prepareOptionsWindow(presets);
    if (!w)
        return false;
    w->bringToFront();
    return true;
}

WindowOptions* Tavix::prepareOptionsWindow(std::initializer_list<bool*> presets) {
    // The window is made only once its checks have read the database.
    const WindowOptions* open = optionsWindow();
    const auto flag = [presets](bool& value) {
        return value || std::find(presets.begin(), presets.end(), &value) != presets.end();
    };
    OptionsRequest request;
    request.themes = hthemes;
    request.questions = tquestions;
    request.name = tname;
    request.quizAll = flag(fQuizAll);
    request.add = flag(fAdd);
    request.edit = flag(fEdit);
    request.del = flag(fDelete);
    request.list = flag(fList);
    request.create = flag(fCreate);
    request.change = flag(fChange);
    request.erase = flag(fErase);
    const QuestionChecks checks = questionChecks();
    const OptionsView view =
        prepareOptions(open ? open->view() : initialOptionsView(), request, checks.difficult, checks.marked);
    if (checks.busy->busy()) {
        databaseFailed(DbStep::Read, *checks.busy);
        return nullptr;
    }
    // The quiz preselection is a one-time request of the double-click that set it.
    fQuizAll = false;
    WindowOptions* w = optionsWindow(true);
    w->apply(view);
    w->shown = {tid, tname};
    return w;
}

bool Tavix::optionsFor(std::initializer_list<bool*> flags, const std::function<bool()>& firstStep) {
    if (!Options1(flags))
        return false;
    if (firstStep && !firstStep())
        return false; // refused or not started (it has said why): nothing is set as if it ran
    for (bool* flag : flags)
        *flag = true;
    return true;
}

bool Tavix::Options2() {
    WindowOptions* w = optionsWindow();
    if (!w)
        return false;
    const std::optional<OptionsRadio> command = chosenCommand(w->view());
    if (!command)
        return false;
    // OK acts on the theme the window names. Where another command has made another theme
    // current since (an import, the arrow keys in the main list), the window is prepared for
    // that one and shows it, and nothing runs yet.
    const bool ofTheTheme = *command != OptionsRadio::Create && *command != OptionsRadio::Import &&
                            *command != OptionsRadio::Export;
    if (ofTheTheme && w->shown != std::pair{tid, tname}) {
        prepareOptionsWindow();
        return false;
    }
    switch (*command) {
    case OptionsRadio::All:
        return Quiz1All();
    case OptionsRadio::Difficult:
        return Quiz1Difficult();
    case OptionsRadio::Marked:
        return Quiz1Marked();
    case OptionsRadio::Add:
        return QuestionAdd1();
    case OptionsRadio::Edit:
        return QuestionEdit1();
    case OptionsRadio::Delete:
        return QuestionDelete1();
    case OptionsRadio::List:
        return QuestionsList();
    case OptionsRadio::Create:
        return ThemeCreate1();
    case OptionsRadio::Change:
        return ThemeChange1();
    case OptionsRadio::Erase:
        return ThemeErase1();
    case OptionsRadio::Import:
        ThemeImport1();
        return true;
    case OptionsRadio::Export:
        ThemeExport1();
        return true;
    }
    return false;
}

void Tavix::closeWindowOptions() {
    // A window already closing finishes its own close; nothing is created here.
    if (WindowOptions* w = optionsWindow())
        w->close();
    else if (!windowOptions)
        wOptions = false;
}
