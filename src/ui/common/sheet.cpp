/*
 * A window-modal warning sheet that shows one message with OK and, unless it is a notice, Cancel,
 * then continues the application's pending action. Tavix::sheetShow creates a sheet or reuses the
 * one the application holds, present() sets its text, buttons and default, and answer() closes it
 * before handing the answer to sheetOK or sheetCancel. Escape, the window manager's close and both
 * buttons all end in answer(), which acts only once per present().
 */
#include "ui/common/windowsheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/services.h"
#include "ui/main/windowmain.h"

WindowSheet::WindowSheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("WindowSheet"));
    setWindowTitle(QStringLiteral("Warning!"));
    setFixedSize(300, 132);
    setWindowModality(Qt::WindowModal);
    // Each closed sheet is deleted, so a later sheetShow finds no sheet and builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);

    labelMessage_ = new QLabel(QStringLiteral("text"), this);
    labelMessage_->setObjectName(QStringLiteral("LabelMessage"));
    labelMessage_->setGeometry(20, 20, 260, 60);
    labelMessage_->setAlignment(Qt::AlignCenter);
    labelMessage_->setWordWrap(true);
    labelMessage_->setTextFormat(Qt::PlainText);
    QFont font = labelMessage_->font();
    font.setPixelSize(12);
    labelMessage_->setFont(font);

    pushCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    pushCancel_->setObjectName(QStringLiteral("PushCancel"));
    pushCancel_->setGeometry(200, 92, 80, 20);
    pushOK_ = new QPushButton(QStringLiteral("OK"), this);
    pushOK_->setObjectName(QStringLiteral("PushOK"));
    pushOK_->setGeometry(20, 92, 80, 20);
    // Our own default button: a focused button must not take Return over.
    for (QPushButton* button : {pushCancel_, pushOK_})
        button->setAutoDefault(false);
    setTabOrder(pushCancel_, pushOK_);

    connect(pushOK_, &QPushButton::clicked, this, [this] { answer(true); });
    connect(pushCancel_, &QPushButton::clicked, this, [this] { answer(false); });
}

// Clearing answered_ lets a reused sheet answer its new action.
void WindowSheet::present(const QString& text, Tavix::SheetAction action) {
    action_ = action;
    const Tavix::SheetKind kind = Tavix::sheetKindOf(action);
    answered_ = false;
    labelMessage_->setText(platform::displayText(Tavix::convertEncodeUTF8(text)));
    pushCancel_->setText(kind == Tavix::SheetKind::BackupAtQuit ? QStringLiteral("Quit")
                                                                : QStringLiteral("Cancel"));
    // A notice shows OK alone, so Escape and a close then click OK.
    pushCancel_->setVisible(kind != Tavix::SheetKind::Notice);
    // A question keeps Cancel as its default; a notice and the backup offer take OK.
    okIsDefault_ = kind != Tavix::SheetKind::Question;
    pushOK_->setDefault(okIsDefault_);
    pushCancel_->setDefault(!okIsDefault_);
}

// The button click and the close that follows both reach here; answered_ keeps the action from
// running twice.
void WindowSheet::answer(bool ok) {
    if (answered_)
        return;
    answered_ = true;
    // The action is taken before close() so the dispatch below uses the one this sheet presented.
    const Tavix::SheetAction action = action_;
    Tavix* app = App();
    // The sheet closes first; what its answer starts may show a new one.
    if (app->windowSheet == this)
        app->windowSheet = nullptr;
    close();
    if (ok)
        app->sheetOK(action);
    else
        app->sheetCancel(action);
}

// Replaces QDialog's reject: a question's Escape is its Cancel, a notice's Escape is its OK.
void WindowSheet::reject() {
    if (pushCancel_->isVisible())
        pushCancel_->click();
    else
        pushOK_->click();
}

void WindowSheet::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        defaultButton()->click();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Period:
        // Control is the modifier tested here for the period shortcut.
        if (event->modifiers() & Qt::ControlModifier) {
            // The quit goes through the main window's close check; the sheet stays open.
            App()->requestQuit();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void WindowSheet::closeEvent(QCloseEvent* event) {
    // Closed by an answer or by a granted quit: just go. Closed by the window manager: Escape.
    if (answered_ || App()->quitGranted) {
        event->accept(); // the dialog's own close handling would press the cancel button again
        return;
    }
    // Ignoring the close and answering through reject() sends a window-manager close down the same
    // path as Escape; the close that answer() then makes finds answered_ set.
    event->ignore();
    reject();
}

WindowSheet* openSheet() {
    // qobject_cast of a null pointer is null, so this is null once the held sheet has been
    // deleted.
    return qobject_cast<WindowSheet*>(App()->windowSheet.data());
}

// Every action but Notice and BackupAtQuit is a question.
Tavix::SheetKind Tavix::sheetKindOf(SheetAction action) {
    switch (action) {
    case SheetAction::Notice:
        return SheetKind::Notice;
    case SheetAction::BackupAtQuit:
        return SheetKind::BackupAtQuit;
    default:
        return SheetKind::Question;
    }
}

// A sheet already open gets the new text and action, and only the new action is continued when it
// is answered.
void Tavix::sheetShow(const QString& text, SheetAction action) {
    beforeMessage(text);
    WindowSheet* sheet = openSheet();
    if (!sheet) {
        sheet = new WindowSheet(frontWindow());
        windowSheet = sheet;
    }
    sheet->present(text, action);
    if (sheet->isVisible()) {
        sheet->raise();
        sheet->activateWindow();
    } else {
        // open() shows the sheet window-modal without blocking, so the answer arrives later
        // through answer().
        sheet->open();
    }
}

void Tavix::sheetOK(SheetAction action) {
    switch (action) {
    case SheetAction::Notice:
        return; // a notice continues nothing
    case SheetAction::BackupAtQuit:
        // The export works on the theme held in tidcre and tnamecre, which become the current
        // theme first.
        tid = tidcre;
        tname = tnamecre;
        ThemeExport1();
        fNew = false;
        requestQuit();
        return;
    case SheetAction::ListAbortsQuiz:
        closeWindowQuiz();
        // The quiz closes before the options open for the list.
        optionsFor({&fFast, &fList}, [this] { return Options2(); });
        return;
    case SheetAction::DeleteQuestion:
        QuestionDelete3();
        return;
    case SheetAction::EraseThemes:
        ThemeErase3();
        return;
    }
}

// Quit on the backup offer quits without exporting; Cancel on a question deletion closes the
// question window when it came from the list, or else returns to the deletion's first step.
void Tavix::sheetCancel(SheetAction action) {
    switch (action) {
    case SheetAction::Notice:
    case SheetAction::ListAbortsQuiz:
        return;
    case SheetAction::BackupAtQuit:
        fNew = false;
        requestQuit();
        return;
    case SheetAction::DeleteQuestion:
        if (fList)
            closeWindowQnA();
        else
            QuestionDelete1();
        return;
    case SheetAction::EraseThemes:
        closeWindowTheme();
        if (fFast)
            closeWindowOptions();
        return;
    }
}
