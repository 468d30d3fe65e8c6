// The menu bar on the application object: making it, showing its menus, bringing every item up
// to date before a menu opens or a shortcut fires.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include "app/tavix.h"
#include "menus/editcontrols.h"
#include "menus/menutavix.h"
#include "platform/windowstack.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

namespace {

// A served control as the Edit rules see it; one not served counts as unfocused.
menus::FieldState fieldState(const QLineEdit* field) {
    if (!field)
        return {};
    return {true, int(field->text().size()), int(field->selectedText().size())};
}

menus::FieldState fieldState(const QPlainTextEdit* area) {
    if (!area)
        return {};
    return {true, int(area->toPlainText().size()), int(area->textCursor().selectedText().size())};
}

} // namespace

MenuTavix* Tavix::menuTavix() {
    if (!menuBarTavix) {
        menuBarTavix = new MenuTavix(this);
        windowStack = new platform::WindowStack(this);
        connect(menuBarTavix, &MenuTavix::chosen, this, [this](const QString& name) { menuCommand(name); });
        connect(menuBarTavix, &MenuTavix::aboutToShowMenu, this, [this] { Event_EnableMenuItems(); });
        connect(menuBarTavix, &MenuTavix::shortcutComing, this,
                [this](QKeyEvent* key) { menusBeforeKey(key); });
    }
    return menuBarTavix;
}

platform::WindowStack* Tavix::windows() {
    menuTavix();
    return windowStack;
}

QWidget* Tavix::frontWindow() {
    if (windowStack) {
        if (QWidget* front = windowStack->window(0))
            return front;
    }
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return windowMain;
}

void Tavix::menuAttach(QWidget* window) {
    menuTavix()->attach(window);
}

void Tavix::App5MenuItems() {
    menuTavix()->showMenus();
    Event_EnableMenuItems();
}

menus::MenuInputs Tavix::menuInputs() {
    menus::MenuInputs in;
    menuTavix();
    for (QWidget* w : windowStack->windows())
        in.windows.append({w->windowTitle(), platform::WindowStack::isMinimised(w)});
    in.hthemes = hthemes;
    in.tid = tid;
    in.f0 = f0;
    in.tquestions = tquestions;
    if (windowMain && trow >= 0 && trow < windowMain->themes->rowCount())
        in.currentRowExpanded = windowMain->themes->isExpanded(int(trow));
    in.canShowPrevious = canShowPrevious();
    in.wOptions = wOptions;
    in.wPrefs = wPrefs;
    in.wAbout = wAbout;
    in.fAdd = fAdd;
    in.fEdit = fEdit;
    in.fDelete = fDelete;
    in.fList = fList;
    in.fSelectall = fSelectall;
    const menus::EditControls edit = menus::editControls(*this);
    in.themeName = fieldState(edit.themeName);
    in.question = fieldState(edit.question);
    in.answer = fieldState(edit.answer);
    in.quizQuestion = fieldState(edit.quizQuestion);
    in.quizAnswer = fieldState(edit.quizAnswer);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    in.clipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
    in.fAdmin = fAdmin;
    in.pDebug = pDebug;
    in.batchRunning = importBatch;
    // Only what is known of the current theme: an opening menu never waits for the database.
    if (quizSetsKnown && quizSetsTid == tid) {
        in.checkQdiff = quizDifficultCount > 0;
        in.checkQmarked = quizMarkedCount > 0;
    }
    return in;
}

void Tavix::Event_EnableMenuItems() {
    menuTavix()->apply(menus::computeMenuState(menuInputs()));
}

void Tavix::menusBeforeKey(QKeyEvent* key) {
    // One key arrives here once per widget it travels through: bring the items up to date once.
    if (key->timestamp() == lastMenuKeyTime && key->timestamp() != 0)
        return;
    lastMenuKeyTime = key->timestamp();
    Event_EnableMenuItems();
}
