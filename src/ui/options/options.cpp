// Preparing the options window and starting the command chosen in it.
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

int Tavix::optionsTab() {
    WindowOptions* w = optionsWindow();
    return w ? w->tab() : 0;
}

bool Tavix::Options1() {
    // The window is made only once its checks have read the database.
    const WindowOptions* open = optionsWindow();
    OptionsRequest request;
    request.themes = hthemes;
    request.questions = tquestions;
    request.name = tname;
    request.quizAll = fQuizAll;
    request.add = fAdd;
    request.edit = fEdit;
    request.del = fDelete;
    request.list = fList;
    request.create = fCreate;
    request.change = fChange;
    request.erase = fErase;
    const QuestionChecks checks = questionChecks();
    const OptionsView view =
        prepareOptions(open ? open->view() : initialOptionsView(), request, checks.difficult, checks.marked);
    // The quiz preselection is a one-time request of the double-click that set it.
    fQuizAll = false;
    if (*checks.busy) {
        databaseFailed(DbStep::Read);
        return false;
    }
    WindowOptions* w = optionsWindow(true);
    w->apply(view);
    w->bringToFront();
    return true;
}

bool Tavix::withFlags(std::initializer_list<bool*> flags, const std::function<bool()>& step) {
    QList<bool> before;
    for (bool* flag : flags) {
        before << *flag;
        *flag = true;
    }
    if (step() && db.lastFailure() != DbFailure::Busy)
        return true;
    qsizetype i = 0;
    for (bool* flag : flags)
        *flag = before.at(i++);
    return false;
}

bool Tavix::optionsFor(std::initializer_list<bool*> flags, const std::function<void()>& firstStep) {
    return withFlags(flags, [&] {
        if (!Options1())
            return false;
        if (firstStep)
            firstStep();
        return true;
    });
}

void Tavix::Options2() {
    WindowOptions* w = optionsWindow();
    if (!w)
        return;
    const std::optional<OptionsRadio> command = chosenCommand(w->view());
    if (!command)
        return;
    switch (*command) {
    case OptionsRadio::All:
        Quiz1All();
        break;
    case OptionsRadio::Difficult:
        Quiz1Difficult();
        break;
    case OptionsRadio::Marked:
        Quiz1Marked();
        break;
    case OptionsRadio::Add:
        QuestionAdd1();
        break;
    case OptionsRadio::Edit:
        QuestionEdit1();
        break;
    case OptionsRadio::Delete:
        QuestionDelete1();
        break;
    case OptionsRadio::List:
        QuestionsList();
        break;
    case OptionsRadio::Create:
        ThemeCreate1();
        break;
    case OptionsRadio::Change:
        ThemeChange1();
        break;
    case OptionsRadio::Erase:
        ThemeErase1();
        break;
    case OptionsRadio::Import:
        ThemeImport1();
        break;
    case OptionsRadio::Export:
        ThemeExport1();
        break;
    }
}

void Tavix::closeWindowOptions() {
    // A window already closing finishes its own close; nothing is created here.
    if (WindowOptions* w = optionsWindow())
        w->close();
    else if (!windowOptions)
        wOptions = false;
}
