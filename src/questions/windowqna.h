#pragma once
// The question form: one window for adding, editing and deleting a question. The steps hand it
// a QnAView to show; it keeps its place and open flag on the application object, reports the
// focus of its text areas, and turns OK, Cancel and its keys into the steps.

#include <QWidget>
#include <optional>

#include "questions/questionrules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class WindowQnA : public QWidget {
    Q_OBJECT

public:
    explicit WindowQnA(QWidget* parent = nullptr);

    // Places the window at its saved place (or centred), records it, shows it, sets wQnA.
    void open();

    questions::QnAView view() const;
    void apply(const questions::QnAView& v);
    void focus(questions::FormFocus where);
    bool isClosing() const { return closing_; }

    // The question the edit form loaded (texts in plain form): its key and what a save compares.
    std::optional<QuestionRecord> loaded;
    // The theme an add form was opened for: the new question goes there, whichever theme the
    // main list makes current meanwhile.
    QString addTid;
    // The theme a form waiting for an ID names, which its entry is completed with and looked up
    // in: the current theme, renewed while it waits (Tavix::renewQuestionIdForm).
    QString idTid;
    // The theme the form was opened on (an add form's, a loaded question's) was erased or
    // replaced (an import) since: its OK stores nothing.
    bool themeGone = false;

    QLabel* LabelHeader = nullptr;
    QLabel* LabelQuestion = nullptr;
    QPlainTextEdit* FieldQuestion = nullptr;
    QLabel* LabelAnswer = nullptr;
    QPlainTextEdit* FieldAnswer = nullptr;
    QLabel* LabelID = nullptr;
    QLineEdit* FieldID = nullptr;
    QLabel* LabelCreated = nullptr;
    QLineEdit* FieldCreation = nullptr;
    QLabel* LabelDate = nullptr;
    QLineEdit* FieldDate = nullptr;
    QLabel* LabelAsked = nullptr;
    QLineEdit* FieldAsked = nullptr;
    QLabel* LabelRight = nullptr;
    QLineEdit* FieldRight = nullptr;
    QLabel* LabelWrong = nullptr;
    QLineEdit* FieldWrong = nullptr;
    QLabel* LabelMarked = nullptr;
    QCheckBox* CheckMark = nullptr;
    QCheckBox* CheckReset = nullptr;
    QLabel* LabelReset = nullptr;
    QPushButton* PushCancel = nullptr;
    QPushButton* PushOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* label(const QString& text, int left, int top, int width, int height);
    QLineEdit* field(int left, int top);
    QPlainTextEdit* area(int left, int top, int width, int height);
    void pushCancel();
    void pushOK();

    bool closing_ = false;
};
