#pragma once
// The message sheet: one small window-modal dialog for confirmations and notices. It never
// blocks: the caller shows it and returns; its OK and Cancel continue the command.

#include <QDialog>

#include "app/tavix.h"

class QLabel;
class QPushButton;

class WindowSheet : public QDialog {
    Q_OBJECT

public:
    explicit WindowSheet(QWidget* parent = nullptr);

    // Fills the sheet for one message; every call starts from the plain settings again.
    void present(const QString& text, Tavix::SheetAction action);
    Tavix::SheetAction action() const { return action_; }
    Tavix::SheetKind kind() const { return Tavix::sheetKindOf(action_); }

    QLabel* labelMessage() const { return labelMessage_; }
    QPushButton* pushOK() const { return pushOK_; }
    QPushButton* pushCancel() const { return pushCancel_; }
    // The button Return presses.
    QPushButton* defaultButton() const { return okIsDefault_ ? pushOK_ : pushCancel_; }

public slots:
    void reject() override; // Escape: the Cancel button, or OK on a notice

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void answer(bool ok);

    QLabel* labelMessage_;
    QPushButton* pushOK_;
    QPushButton* pushCancel_;
    Tavix::SheetAction action_ = Tavix::SheetAction::Notice;
    bool okIsDefault_ = false;
    bool answered_ = false;
};

// The sheet now open, or null.
WindowSheet* openSheet();
