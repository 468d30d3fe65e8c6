// The menu commands: each item's handler, found by the item's name. The handlers only choose a
// path: the options window with a command preselected, a step of another part, a text control
// served by its focus flag, or a window brought to the front.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

#include "app/tavix.h"
#include "menus/editcontrols.h"
#include "menus/menutavix.h"
#include "store/records.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

namespace {

// Takes the selected characters out of an area; the insertion point goes back to where the
// selection began when `placeCursor`, else stays where setting the text leaves it.
void removeSelection(QPlainTextEdit* area, bool placeCursor) {
    // The cursor is read before setPlainText replaces the whole text, which is why start and
    // length are taken first. Without a selection, start and end are equal, so length is 0 and the
    // same text is set again. For example, with "abcdef" and "cd" selected, start is 2 and length
    // is 2, giving "ab" + "ef" = "abef", with the insertion point at 2 when placeCursor is true.
    const QTextCursor cursor = area->textCursor();
    const int start = cursor.selectionStart();
    const int length = cursor.selectionEnd() - start;
    const QString text = area->toPlainText();
    area->setPlainText(text.left(start) + text.mid(start + length));
    if (placeCursor) {
        QTextCursor at = area->textCursor();
        at.setPosition(start);
        area->setTextCursor(at);
    }
}

// Without a selection the unchanged text still goes through setText, so both paths end in one
// setText call.
void removeSelection(QLineEdit* field) {
    if (!field->hasSelectedText()) {
        field->setText(field->text());
        return;
    }
    // The length comes from the selected text's size. With "hello world" and "lo w" selected,
    // start 3 and length 4 give "hel" + "orld".
    const int start = field->selectionStart();
    const int length = int(field->selectedText().size());
    const QString text = field->text();
    field->setText(text.left(start) + text.mid(start + length));
}

// What the user can do by hand with a link the desktop could not open: the mail address and
// subject of a mail link, else the web page.
QString linkNotOpened(const QUrl& url) {
    // For a mail link the URL's path is the address, and the subject is read decoded from the
    // query; the subject line is added only when the query carries a non-empty one.
    if (url.scheme() == QLatin1String("mailto")) {
        QString text =
            QStringLiteral("Tavix could not open a mail program. Please write to this address:\n") +
            url.path(QUrl::FullyDecoded);
        const QString subject = QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
        if (!subject.isEmpty())
            text += QStringLiteral("\nSubject: ") + subject;
        return text;
    }
    // Any other scheme is taken as a web page and shown in full, so the user can copy it.
    return QStringLiteral("Tavix could not open a web browser. Please open this page yourself:\n") +
           url.toString();
}

} // namespace

// ---- File, Edit and Quiz: the options-window path -----------------------------------------

void Tavix::menuThroughOptions(bool* flag, const std::function<bool()>& firstStep) {
    // optionsFor always gets two flags. The quiz items pass no command flag, so a local bool fills
    // the second place and no flag of the app is set for them.
    bool unused = false;
    optionsFor({&fFast, flag ? flag : &unused}, firstStep);
}

// With no main window or an empty list, the themes are listed again. A current row outside the
// list does nothing. A row whose third cell begins with "(" (the form a folder's count takes, see
// MenuFilePrintItem) is left as it is; any other row is listed again.
void Tavix::MenuFileOpen() {
    if (!windowMain || windowMain->themes->rowCount() == 0) {
        ListThemes2();
        return;
    }
    if (trow < 0 || trow >= windowMain->themes->rowCount())
        return; // no current row: nothing to open
    if (!windowMain->themes->row(int(trow)).cells.value(2).startsWith(QLatin1Char('(')))
        ListThemes2();
}

// In listing mode the chosen-question step runs when one is given, else the first step. fFast and
// the command's flag are set only when that step reports success. Outside listing mode the first
// step goes through the options window.
void Tavix::MenuEditQuestion(bool* flag, bool (Tavix::*first)(), bool (Tavix::*chosen)()) {
    if (fList) {
        // Listing mode: straight to the step, on the question chosen in the listing, which is
        // read before the form opens on it.
        if ((this->*(chosen ? chosen : first))()) {
            fFast = true;
            *flag = true;
        }
        return;
    }
    optionsFor({&fFast, flag}, [&] { return (this->*first)(); });
}

// During a quiz nothing starts here: the sheet decides whether the listing replaces the quiz.
void Tavix::MenuEditList() {
    if (wQuiz) {
        // The sheet's OK starts the listing with its flags; Cancel leaves everything as it was.
        sheetShow(
            QStringLiteral("Do you really want to abort the quiz and look at the listings of all questions "
                           "and answers?"),
            SheetAction::ListAbortsQuiz);
        return;
    }
    optionsFor({&fFast, &fList}, [this] { return QuestionsList(); });
}

// A folder's third cell holds its count in parentheses. "(0)" gives mid(1, 1) = "0", which is 0
// and is refused; "(12)" gives "12". Only a folder that is the single selected row is checked this
// way.
void Tavix::MenuFilePrintItem() {
    if (!windowMain || trow < 0 || trow >= windowMain->themes->rowCount())
        return;
    // The job prints the selected rows: a folder without questions is refused where it is all
    // that is selected, whichever row is current.
    const QList<int> selected = windowMain->themes->selectedRows();
    const ThemeRow row = windowMain->themes->row(selected.size() == 1 ? selected.first() : int(trow));
    if (selected.size() == 1 && row.isFolder()) {
        const QString cell = row.cells.value(2);
        if (parseCount(cell.mid(1, cell.size() - 2)) == 0) {
            errorMsg(QStringLiteral("There are no questions from this folder to be printed..."));
            return;
        }
    }
    Print1Dialog();
}

// ---- Edit commands on the text controls and the theme list ----------------------------------

void Tavix::MenuEditCut() {
    // Each control copies before its selection is removed, since removing it first would leave
    // nothing to copy. Only the editable controls are cut: the theme name, question and answer.
    // The quiz areas are left out.
    cb = QGuiApplication::clipboard();
    const menus::EditControls c = menus::editControls(*this);
    if (c.themeName) {
        c.themeName->copy();
        removeSelection(c.themeName);
    }
    for (QPlainTextEdit* area : {c.question, c.answer}) {
        if (!area)
            continue;
        area->copy();
        removeSelection(area, true);
    }
}

// Copy also serves the two quiz areas, because copying does not change them.
void Tavix::MenuEditCopy() {
    cb = QGuiApplication::clipboard();
    const menus::EditControls c = menus::editControls(*this);
    if (c.themeName)
        c.themeName->copy();
    for (QPlainTextEdit* area : {c.question, c.answer, c.quizQuestion, c.quizAnswer})
        if (area)
            area->copy();
}

// Paste reaches only the editable controls, as Cut does.
void Tavix::MenuEditPaste() {
    cb = QGuiApplication::clipboard();
    const menus::EditControls c = menus::editControls(*this);
    if (c.themeName)
        c.themeName->paste();
    for (QPlainTextEdit* area : {c.question, c.answer})
        if (area)
            area->paste();
}

// Clear does not touch the clipboard. The areas' insertion point is not placed back after the text
// is set.
void Tavix::MenuEditClear() {
    const menus::EditControls c = menus::editControls(*this);
    if (c.themeName)
        removeSelection(c.themeName);
    for (QPlainTextEdit* area : {c.question, c.answer})
        if (area)
            removeSelection(area, false);
}

// inControl records whether any text control took the command. Only when none did, and the main
// window is the single window on the stack, are all theme rows selected and fSelectall set.
void Tavix::MenuEditAll() {
    const menus::EditControls c = menus::editControls(*this);
    if (c.themeName)
        c.themeName->selectAll();
    bool inControl = c.themeName;
    for (QPlainTextEdit* area : {c.question, c.answer, c.quizQuestion, c.quizAnswer})
        if (area) {
            area->selectAll();
            inControl = true;
        }
    if (inControl)
        return; // a text's selection never arms the erasing of all themes
    if (windowStack->count() == 1 && windowMain) {
        for (int r = 0; r < windowMain->themes->rowCount(); ++r)
            windowMain->themes->setSelected(r, true);
        fSelectall = true;
    }
}

// ---- Window menu ----------------------------------------------------------------------------

void Tavix::MenuWindowClose() {
    // Index 0 is the front window; with an empty stack nothing closes.
    if (QWidget* front = windowStack->window(0))
        front->close();
}

// The search runs from the last window of the stack's list toward the first, and only the first
// minimised window found is shown again.
void Tavix::MenuWindowShow() {
    const QList<QWidget*> windows = windowStack->windows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (platform::WindowStack::isMinimised(windows[i])) {
            windowStack->show(windows[i]);
            return;
        }
    }
}

// The first selected row becomes the current row. The item's text tells the direction: a text
// beginning with "E" expands the folder, any other collapses it. The theme box is then updated to
// match.
void Tavix::MenuWindowFolder() {
    if (!windowMain)
        return;
    const QList<int> selected = windowMain->themes->selectedRows();
    if (selected.isEmpty())
        return;
    trow = selected.first();
    const bool expand =
        menuTavix()->item(QStringLiteral("MenuWindowFolder"))->text().startsWith(QLatin1Char('E'));
    windowMain->themes->setExpanded(int(trow), expand);
    updateThemeBox();
}

// The result is true whether or not a window exists at that index.
bool Tavix::MenuWindowItem(int index) {
    if (QWidget* window = windowStack->window(index))
        windowStack->show(window);
    return true;
}

// ---- Application and Help menus -------------------------------------------------------------

void Tavix::MenuHelpUpgrade() {
    // A program version whose last two characters are "99" gets the message instead of the upgrade
    // page.
    if (logProgVers.right(2) == QStringLiteral("99")) {
        errorMsg(QStringLiteral("A sad Message:") + lf +
                 QStringLiteral("Tavix will not be supported anymore!") + lf +
                 QStringLiteral(
                     "Please enjoy the existing version, or write a feedback, or check out the download "
                     "web page..."));
        return;
    }
    openUrl(itsite);
}

// The labels are changed before pDebug flips, so the test reads the state being left. Turning
// debug on appends " DEBUG" and shows the tid label. Turning it off removes the first " DEBUG" (6
// characters) and hides that label. The menu's check mark follows the new state.
void Tavix::MenuHelpDebug() {
    beeper->beep();
    if (windowMain) {
        QLabel* version = windowMain->LabelVersion;
        if (!pDebug) {
            version->setText(version->text() + QStringLiteral(" DEBUG"));
            windowMain->LabelTid->setText(QStringLiteral("tid: ") + tid);
            windowMain->LabelTid->show();
        } else {
            QString text = version->text();
            const qsizetype at = text.indexOf(QStringLiteral(" DEBUG"));
            if (at >= 0)
                text.remove(at, 6);
            version->setText(text);
            windowMain->LabelTid->hide();
        }
        windowMain->update();
    }
    pDebug = !pDebug;
    menuTavix()->item(QStringLiteral("MenuHelpDebug"))->setChecked(pDebug);
}

// When the desktop cannot open the link, the user gets the address as copyable text, except while
// the program is forced to quit.
void Tavix::openUrl(const QString& address) {
    const QUrl url(address);
    if (QDesktopServices::openUrl(url) || quitForced)
        return;
    noticeCopyable(linkNotOpened(url));
}

// ---- Dispatch -------------------------------------------------------------------------------

bool Tavix::menuCommand(const QString& name) {
    // The table is built once, on the first call, and each handler receives the app as its
    // argument. Quiz items go through the options window with no command flag. "MenuFileOpen" and
    // "MenuFilePrint" use their own checks first.
    static const QHash<QString, std::function<void(Tavix&)>> handlers = {
        {"MenuFileOpen", [](Tavix& a) { a.MenuFileOpen(); }},
        {"MenuFileCreate",
         [](Tavix& a) { a.menuThroughOptions(&a.fCreate, [&a] { return a.ThemeCreate1(); }); }},
        {"MenuFileChange",
         [](Tavix& a) { a.menuThroughOptions(&a.fChange, [&a] { return a.ThemeChange1(); }); }},
        {"MenuFileErase",
         [](Tavix& a) { a.menuThroughOptions(&a.fErase, [&a] { return a.ThemeErase1(); }); }},
        {"MenuFileImport", [](Tavix& a) { a.ThemeImport1(); }},
        {"MenuFileExport", [](Tavix& a) { a.ThemeExport1(); }},
        {"MenuFilePrintSetup", [](Tavix& a) { a.PrintPageSetup(); }},
        {"MenuFilePrint", [](Tavix& a) { a.MenuFilePrintItem(); }},
        {"MenuAppAbout", [](Tavix& a) { a.showWindowAbout(); }},
        {"MenuAppPrefs", [](Tavix& a) { a.PrefsPrep(); }},
        {"MenuAppQuit", [](Tavix& a) { a.requestQuit(); }},
        {"MenuEditCut", [](Tavix& a) { a.MenuEditCut(); }},
        {"MenuEditCopy", [](Tavix& a) { a.MenuEditCopy(); }},
        {"MenuEditPaste", [](Tavix& a) { a.MenuEditPaste(); }},
        {"MenuEditClear", [](Tavix& a) { a.MenuEditClear(); }},
        {"MenuEditAll", [](Tavix& a) { a.MenuEditAll(); }},
        {"MenuEditAdd", [](Tavix& a) { a.MenuEditQuestion(&a.fAdd, &Tavix::QuestionAdd1, nullptr); }},
        {"MenuEditEdit",
         [](Tavix& a) { a.MenuEditQuestion(&a.fEdit, &Tavix::QuestionEdit1, &Tavix::questionEditChosen); }},
        {"MenuEditDelete",
         [](Tavix& a) {
             a.MenuEditQuestion(&a.fDelete, &Tavix::QuestionDelete1, &Tavix::questionDeleteChosen);
         }},
        {"MenuEditList", [](Tavix& a) { a.MenuEditList(); }},
        {"MenuQuizAll", [](Tavix& a) { a.menuThroughOptions(nullptr, [&a] { return a.Quiz1All(); }); }},
        {"MenuQuizDiff",
         [](Tavix& a) { a.menuThroughOptions(nullptr, [&a] { return a.Quiz1Difficult(); }); }},
        {"MenuQuizMarked", [](Tavix& a) { a.menuThroughOptions(nullptr, [&a] { return a.Quiz1Marked(); }); }},
        {"MenuQuizLast", [](Tavix& a) { a.QuizPrevious(); }},
        {"MenuWindowClose", [](Tavix& a) { a.MenuWindowClose(); }},
        {"MenuWindowShow", [](Tavix& a) { a.MenuWindowShow(); }},
        {"MenuWindowFolder", [](Tavix& a) { a.MenuWindowFolder(); }},
        {"MenuHelpHints", [](Tavix& a) { a.showWindowHints(); }},
        {"MenuHelpFeedback", [](Tavix& a) { a.openUrl(a.emailaddr); }},
        {"MenuHelpUpgrade", [](Tavix& a) { a.MenuHelpUpgrade(); }},
        {"MenuHelpDebug", [](Tavix& a) { a.MenuHelpDebug(); }},
    };
    // Every name found in the table returns false after its handler runs.
    if (const auto it = handlers.constFind(name); it != handlers.constEnd()) {
        it.value()(*this);
        return false;
    }
    // Names outside the table that begin with "MenuWindow" and end in a number pick a window by
    // index: "MenuWindow3" gives mid(10) = "3", so index 3. A suffix that is not a number falls
    // through to false.
    static const QString windowItem = QStringLiteral("MenuWindow");
    if (name.startsWith(windowItem)) {
        bool number = false;
        const int index = name.mid(windowItem.size()).toInt(&number);
        if (number)
            return MenuWindowItem(index);
    }
    return false;
}
