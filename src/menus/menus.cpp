// The menu bar on the application object: making it, showing its menus, bringing every item up
// to date before a menu opens or a shortcut fires.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include "app/tavix.h"
#include "menus/menudef.h"
#include "menus/menutavix.h"
#include "platform/windowstack.h"
#include "questions/windowqna.h"
#include "quiz/windowquiz.h"
#include "themes/windowtheme.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

namespace {

// A focus flag's control as the Edit rules see it; a flag whose window is gone counts as unset.
menus::FieldState fieldState(bool flag, const QLineEdit* field) {
    menus::FieldState state;
    if (flag && field && field->isVisible()) {
        state.focused = true;
        state.textLength = int(field->text().size());
        state.selectionLength = int(field->selectedText().size());
    }
    return state;
}

menus::FieldState fieldState(bool flag, const QPlainTextEdit* area) {
    menus::FieldState state;
    if (flag && area && area->isVisible()) {
        state.focused = true;
        state.textLength = int(area->toPlainText().size());
        state.selectionLength = int(area->textCursor().selectedText().size());
    }
    return state;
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
    in.themeName = fieldState(fFldtheme, windowTheme ? windowTheme->FieldName : nullptr);
    in.question = fieldState(fFldQuestion, windowQnA ? windowQnA->FieldQuestion : nullptr);
    in.answer = fieldState(fFldanswer, windowQnA ? windowQnA->FieldAnswer : nullptr);
    in.quizQuestion = fieldState(fQuizQuestion, windowQuiz ? windowQuiz->FieldQuestion : nullptr);
    in.quizAnswer = fieldState(fQuizAnswer, windowQuiz ? windowQuiz->FieldAnswer : nullptr);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    in.clipboardHasText = clip && clip->hasText() && !clip->text().isEmpty();
    in.fAdmin = fAdmin;
    in.pDebug = pDebug;
    return in;
}

void Tavix::Event_EnableMenuItems() {
    menus::MenuInputs in = menuInputs();
    in.checkQdiff = [this] { return checkQdiff(); };
    in.checkQmarked = [this] { return checkQmarked(); };
    menuTavix()->apply(menus::computeMenuState(in));
}

void Tavix::menusBeforeKey(QKeyEvent* key) {
    // One key arrives here once per widget it travels through: bring the items up to date once.
    if (key->timestamp() == lastMenuKeyTime && key->timestamp() != 0)
        return;
    lastMenuKeyTime = key->timestamp();
    menus::MenuInputs in = menuInputs();
    // The two question checks ask the database only for their own shortcuts.
    const QKeySequence typed(key->keyCombination());
    const auto matches = [&typed](const char* name) {
        for (const menus::ItemDef& def : menus::menuItems())
            if (def.name == QLatin1String(name))
                return menus::keySequences(def.shortcut).contains(typed);
        return false;
    };
    if (matches("MenuQuizDiff"))
        in.checkQdiff = [this] { return checkQdiff(); };
    if (matches("MenuQuizMarked"))
        in.checkQmarked = [this] { return checkQmarked(); };
    menuTavix()->apply(menus::computeMenuState(in));
}
