/*
 * Builds the fixed-size question form and moves its state in and out as a QnAView. view() reads
 * every field's text, enabled flag and colours, and apply() writes them back. The two text areas
 * are LimitedTextEdit instances, which cap pasted and dropped text at the text limit. The form
 * watches the areas through its event filter to follow their focus and to catch the cancel keys.
 * OK, Cancel and closing hand control to the application object, which holds the form's place, its
 * open flag and its windowQnA pointer.
 */
#include "questions/windowqna.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

#include "app/tavix.h"
#include "platform/windowstack.h"
#include "quiz/windowquiz.h"
#include "store/textlimit.h"
#include "ui/common/focusflag.h"
#include "ui/common/placement.h"

using questions::FieldState;
using questions::FormFocus;
using questions::QnAView;

namespace {
// The window never resizes; the constructor passes these two values to setFixedSize.
constexpr int formWidth = 570;
constexpr int formHeight = 530;

// Both the area event filter and the form's own keyPressEvent treat Escape and Ctrl+Period as
// cancel.
bool isCancelKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Escape ||
           (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier));
}

// A text area that takes a paste or a drop only as far as the text limit: a text of many
// megabytes would hold the window while the area lays it out.
class LimitedTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // The room is the limit less the current text plus the selection the paste replaces. For
    // example, with limit L, 10 characters shown (characterCount 11) and 3 selected, room = L - 10
    // + 3, and the text is cut to that length.
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        // The selection makes room; the document counts one paragraph end beyond the text.
        const qsizetype room =
            texts::kTextLimit - (document()->characterCount() - 1) + textCursor().selectedText().size();
        // When the text is already at or over the limit, a text paste inserts nothing; non-text
        // data still goes to the base class above.
        if (room > 0)
            insertPlainText(texts::cutText(source->text(), room));
    }
};

// The colours are taken from the Active group, and apply() paints them back as they are.
FieldState fieldState(const QWidget* w, const QString& text) {
    FieldState f;
    f.text = text;
    f.enabled = w->isEnabled();
    f.background = w->palette().color(QPalette::Active, QPalette::Base);
    f.textColour = w->palette().color(QPalette::Active, QPalette::Text);
    return f;
}

// The line fields get their text set every time; only the text areas skip an unchanged text.
void showField(QLineEdit* field, const FieldState& f) {
    field->setText(f.text);
    field->setEnabled(f.enabled);
    WindowQuiz::paint(field, f.background, f.textColour);
}

// A selection is drawn only while its area has the focus: without it, the area's colours stand.
void hideSelectionWithoutFocus(QPlainTextEdit* area) {
    QPalette palette = area->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::Text));
    area->setPalette(palette);
    // The text is drawn on the viewport, so the viewport needs the same palette as the area.
    area->viewport()->setPalette(palette);
}

void showField(QPlainTextEdit* area, const FieldState& f) {
    // setPlainText resets the cursor, the selection and the undo history, so applying an unchanged
    // view leaves an edit in progress alone.
    if (area->toPlainText() != f.text)
        area->setPlainText(f.text);
    area->setEnabled(f.enabled);
    WindowQuiz::paint(area, f.background, f.textColour);
    // This runs after paint so that the inactive selection colours are set last.
    hideSelectionWithoutFocus(area);
}
} // namespace

// Every input starts disabled and every caption except the header starts greyed; apply() sets
// which ones are live.
WindowQnA::WindowQnA(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("WindowQnA"));
    // The widget is deleted after it closes, so no pointer to it may outlive closeEvent;
    // closeEvent clears the application's pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(formWidth, formHeight);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setWindowTitle(QStringLiteral("(xxx): update a question"));

    LabelHeader = label(QStringLiteral("(xxx)"), 20, 12, 512, 20);
    LabelHeader->setAlignment(Qt::AlignCenter);
    LabelHeader->setEnabled(true);
    LabelQuestion = label(QStringLiteral("Question:"), 20, 49, 80, 20);
    FieldQuestion = area(110, 50, 440, 141);
    LabelAnswer = label(QStringLiteral("Answer:"), 20, 207, 80, 20);
    FieldAnswer = area(110, 208, 441, 141);
    LabelID = label(QStringLiteral("Question ID:"), 20, 368, 80, 20);
    FieldID = field(110, 366);
    LabelCreated = label(QStringLiteral("Date created:"), 212, 368, 80, 20);
    FieldCreation = field(297, 366);
    LabelDate = label(QStringLiteral("Date asked:"), 395, 368, 70, 20);
    FieldDate = field(470, 366);
    LabelAsked = label(QStringLiteral("Asked:"), 20, 406, 70, 20);
    FieldAsked = field(109, 404);
    LabelRight = label(QStringLiteral("Right:"), 212, 406, 80, 20);
    FieldRight = field(297, 404);
    LabelWrong = label(QStringLiteral("Wrong:"), 395, 406, 70, 20);
    FieldWrong = field(470, 404);
    LabelMarked = label(QStringLiteral("Marked:"), 20, 441, 100, 20);
    CheckMark = new QCheckBox(this);
    CheckMark->setObjectName(QStringLiteral("CheckMark"));
    CheckMark->setGeometry(173, 438, 21, 23);
    CheckMark->setEnabled(false);
    // The check boxes and line fields take focus only by click, which keeps the Tab chain to the
    // two areas and two buttons.
    CheckMark->setFocusPolicy(Qt::ClickFocus);
    CheckReset = new QCheckBox(this);
    CheckReset->setObjectName(QStringLiteral("CheckReset"));
    CheckReset->setGeometry(534, 437, 22, 24);
    CheckReset->setEnabled(false);
    CheckReset->setFocusPolicy(Qt::ClickFocus);
    LabelReset = label(QStringLiteral("Reset scores:"), 395, 441, 100, 20);

    PushCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PushCancel->setObjectName(QStringLiteral("PushCancel"));
    PushCancel->setGeometry(20, 490, 100, 20);
    // With autoDefault off, the focus does not turn a button into the default; OK stays the
    // default, and keyPressEvent clicks it on Return.
    PushCancel->setAutoDefault(false);
    PushOK = new QPushButton(QStringLiteral("OK"), this);
    PushOK->setObjectName(QStringLiteral("PushOK"));
    PushOK->setGeometry(450, 490, 100, 20);
    PushOK->setAutoDefault(false);
    PushOK->setDefault(true);
    connect(PushCancel, &QPushButton::clicked, this, &WindowQnA::pushCancel);
    connect(PushOK, &QPushButton::clicked, this, &WindowQnA::pushOK);

    // Only the two areas and the two buttons take the focus by Tab.
    setTabOrder(FieldQuestion, FieldAnswer);
    setTabOrder(FieldAnswer, PushCancel);
    setTabOrder(PushCancel, PushOK);
    App()->menuAttach(this);
}

// The width only ever grows: a caption laid out at 80 whose size hint is 95 gets 95.
QLabel* WindowQnA::label(const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, this);
    l->setTextFormat(Qt::PlainText);
    // A caption the system font cannot fit in the laid-out width takes the room it needs.
    l->setGeometry(left, top, std::max(width, l->sizeHint().width()), height);
    l->setEnabled(false);
    return l;
}

QLineEdit* WindowQnA::field(int left, int top) {
    auto* f = new QLineEdit(this);
    f->setGeometry(left, top, 80, 22);
    f->setAlignment(Qt::AlignRight);
    f->setEnabled(false);
    f->setFocusPolicy(Qt::ClickFocus); // not in the Tab chain
    WindowQuiz::paint(f, QColor(255, 255, 255), QColor(0, 0, 0));
    return f;
}

QPlainTextEdit* WindowQnA::area(int left, int top, int width, int height) {
    auto* a = new LimitedTextEdit(this);
    a->setGeometry(left, top, width, height);
    // Tab moves the focus instead of inserting a tab character, which the tab order above relies
    // on.
    a->setTabChangesFocus(true);
    a->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    a->setEnabled(false);
    WindowQuiz::paint(a, QColor(255, 255, 255), QColor(0, 0, 0));
    hideSelectionWithoutFocus(a);
    // The form filters events for both areas; eventFilter lets through unchanged the events of any
    // other object.
    a->installEventFilter(this);
    return a;
}

// open() sets wQnA only after placing the window, so moveEvent does not record the moves made
// while it is being placed.
void WindowQnA::open() {
    Tavix* app = App();
    placeAndRecord(this, {app->wqt, app->wql, app->wqh, app->wqw});
    platform::bringToFront(this, app->windows());
    app->wQnA = true;
}

// view() is the inverse of apply(): each field is read back through fieldState with the colours it
// shows.
QnAView WindowQnA::view() const {
    QnAView v;
    v.title = windowTitle();
    v.header = LabelHeader->text();
    v.question = fieldState(FieldQuestion, FieldQuestion->toPlainText());
    v.answer = fieldState(FieldAnswer, FieldAnswer->toPlainText());
    v.id = fieldState(FieldID, FieldID->text());
    v.asked = fieldState(FieldAsked, FieldAsked->text());
    v.right = fieldState(FieldRight, FieldRight->text());
    v.wrong = fieldState(FieldWrong, FieldWrong->text());
    v.date = fieldState(FieldDate, FieldDate->text());
    v.creation = fieldState(FieldCreation, FieldCreation->text());
    v.labelQuestion = LabelQuestion->isEnabled();
    v.labelAnswer = LabelAnswer->isEnabled();
    v.labelId = LabelID->isEnabled();
    v.labelMarked = LabelMarked->isEnabled();
    v.labelReset = LabelReset->isEnabled();
    v.labelMarkedText = LabelMarked->text();
    v.markChecked = CheckMark->isChecked();
    v.markEnabled = CheckMark->isEnabled();
    v.resetChecked = CheckReset->isChecked();
    v.resetEnabled = CheckReset->isEnabled();
    // Focus on any other widget, such as a button or a check box, is reported as None.
    const QWidget* f = focusWidget();
    v.focus = f == FieldQuestion ? FormFocus::Question
              : f == FieldAnswer ? FormFocus::Answer
              : f == FieldID     ? FormFocus::Id
                                 : FormFocus::None;
    return v;
}

void WindowQnA::apply(const QnAView& v) {
    setWindowTitle(v.title);
    LabelHeader->setText(v.header);
    showField(FieldQuestion, v.question);
    showField(FieldAnswer, v.answer);
    showField(FieldID, v.id);
    showField(FieldAsked, v.asked);
    showField(FieldRight, v.right);
    showField(FieldWrong, v.wrong);
    showField(FieldDate, v.date);
    showField(FieldCreation, v.creation);
    LabelQuestion->setEnabled(v.labelQuestion);
    LabelAnswer->setEnabled(v.labelAnswer);
    LabelID->setEnabled(v.labelId);
    LabelMarked->setEnabled(v.labelMarked);
    LabelMarked->setText(v.labelMarkedText);
    LabelReset->setEnabled(v.labelReset);
    CheckMark->setChecked(v.markChecked);
    CheckMark->setEnabled(v.markEnabled);
    CheckReset->setChecked(v.resetChecked);
    CheckReset->setEnabled(v.resetEnabled);
    // None leaves the focus where it is instead of clearing it.
    if (v.focus != FormFocus::None)
        focus(v.focus);
}

// An unknown value gives no target, and the focus does not change.
void WindowQnA::focus(FormFocus where) {
    QWidget* target = where == FormFocus::Question ? static_cast<QWidget*>(FieldQuestion)
                      : where == FormFocus::Answer ? static_cast<QWidget*>(FieldAnswer)
                      : where == FormFocus::Id     ? static_cast<QWidget*>(FieldID)
                                                   : nullptr;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void WindowQnA::pushCancel() {
    Tavix* app = App();
    // App() is read before close(); the form is deleted after closing, and the listing is refilled
    // only when fList is set.
    close();
    if (app->fList)
        app->QuestionsList();
}

void WindowQnA::pushOK() {
    App()->questionFormOK();
}

// Only the question and answer areas are handled here; the flag followFocus gets depends on which
// area it is.
bool WindowQnA::eventFilter(QObject* watched, QEvent* event) {
    const bool question = watched == FieldQuestion;
    if (!question && watched != FieldAnswer)
        return QWidget::eventFilter(watched, event);
    Tavix* app = App();
    // Events that followFocus takes for the area's focus flag skip the key check below.
    if (followFocus(event, question ? app->fFldQuestion : app->fFldanswer))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isCancelKey(static_cast<QKeyEvent*>(event))) {
            PushCancel->click();
            return true; // the form is gone; the key has nothing left to do
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Keys reach here when the focused child does not consume them; the text areas have their cancel
// keys caught earlier by the event filter.
void WindowQnA::keyPressEvent(QKeyEvent* event) {
    if (isCancelKey(event)) {
        close(); // no Cancel: the listing is not refilled
        return;
    }
    // Return and Enter both click OK, so questionFormOK runs as if the button were pressed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushOK->click(); // the default button
        return;
    }
    QWidget::keyPressEvent(event);
}

void WindowQnA::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Tavix* app = App();
    // Moves are recorded only for the form the application knows as open, so a form being replaced
    // does not overwrite the saved place.
    if (app->wQnA && app->windowQnA == this)
        recordMove(this, {app->wqt, app->wql, app->wqh, app->wqw});
}

void WindowQnA::closeEvent(QCloseEvent* event) {
    event->accept();
    // closing_ makes the body run once, however many close events arrive.
    if (closing_)
        return;
    closing_ = true;
    Tavix* app = App();
    // The pointer is cleared before questionFormClosed runs, so that call already sees no form
    // open; a form the application no longer points at clears nothing.
    if (app->windowQnA == this) {
        app->windowQnA = nullptr;
        app->questionFormClosed();
    }
}
