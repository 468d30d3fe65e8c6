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

namespace {

// The current theme as the options window is prepared for it.
OptionsRequest themeRequest(const Tavix& app) {
    OptionsRequest request;
    request.themes = app.hthemes;
    request.questions = app.tquestions;
    request.name = app.tname;
    return request;
}

// The same with the mode flags that preselect a command, `presets` counted as set.
OptionsRequest commandRequest(const Tavix& app, std::initializer_list<bool*> presets) {
    const auto flag = [presets](const bool& value) {
        return value || std::find(presets.begin(), presets.end(), &value) != presets.end();
    };
    OptionsRequest request = themeRequest(app);
    request.quizAll = flag(app.fQuizAll);
    request.add = flag(app.fAdd);
    request.edit = flag(app.fEdit);
    request.del = flag(app.fDelete);
    request.list = flag(app.fList);
    request.create = flag(app.fCreate);
    request.change = flag(app.fChange);
    request.erase = flag(app.fErase);
    return request;
}

} // namespace

WindowOptions* Tavix::prepareOptionsWindow(std::initializer_list<bool*> presets) {
    // The window is made only once its checks have read the database.
    const WindowOptions* open = optionsWindow();
    const OptionsRequest request = commandRequest(*this, presets);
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

void Tavix::renewOptionsWindow() {
    WindowOptions* w = optionsWindow();
    if (!w)
        return;
    // What the Quiz menu offers, as the steps last found it: a renewal never waits for the
    // database, and tells nothing.
    const bool known = quizSetsKnown && quizSetsTid == tid;
    // A renewal keeps what the user chose: the mode flags preselect only when a command asks.
    w->apply(renewOptions(w->view(), themeRequest(*this), known && quizDifficultCount > 0,
                          known && quizMarkedCount > 0));
    w->shown = {tid, tname};
}

void Tavix::renewCurrentThemeWindows() {
    renewOptionsWindow();
    renewQuestionIdForm();
    renewQuestionList();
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
    // OK acts on the theme the window names: every step that makes another theme current, or
    // changes the current one, renews the window at once. Should one ever have left it naming
    // another theme (a fault of the program, logged), it is renewed now and OK goes on with the
    // command it then offers: the window that command opens names its theme before anything
    // is changed.
    if (w->shown != std::pair{tid, tname}) {
        qWarning("Tavix: the options window names another theme than the current one: '%s', not '%s'",
                 qUtf8Printable(w->shown.second), qUtf8Printable(tname));
        renewOptionsWindow();
    }
    const std::optional<OptionsRadio> command = chosenCommand(w->view());
    if (!command)
        return false;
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
