/*
 * The quiz window: a fixed-size window with a question group, an answer group and a statistics
 * group. Its controls are built by small helpers from window coordinates. It holds no quiz state.
 * Its buttons call App()->Quiz3 and Quiz4, and apply and applyCounts show a QuizView computed by
 * the app, enabling the group of the current phase. Keys typed in the two text areas go through
 * quiz::questionKey and answerKey and become clicks on the same buttons. A one-second timer shows
 * the elapsed time. open fits the areas to the screen and places the window, and closeEvent clears
 * the app's references to it.
 */
#include "quiz/windowquiz.h"
#include "quiz/quizstate.h"

#include "app/tavix.h"
#include "platform/encoding.h"
#include "platform/windowstack.h"
#include "quiz/quizlogic.h"
#include "ui/common/focusflag.h"
#include "ui/common/placement.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int quizWidth = 570;
constexpr int quizHeight = 750;
// Room kept around the answer group when the view follows it: half the gap to the next group.
constexpr int answerMargin = 10;

// Callers give positions in window coordinates, while a child of a group box is placed relative to
// the group. So the group's position is subtracted: FieldQuestion at (36, 80) in the group at (20,
// 50) lands at (16, 30).
QPoint originOf(QWidget* parent, QWidget* window) {
    return parent == window ? QPoint(0, 0) : parent->pos();
}

// Shows a text with the scroll bar the number of its line breaks asks for.
void showText(QPlainTextEdit* area, const QString& text) {
    // The bar is switched off before the text is set and on again only for more than 8 line
    // breaks. The choice rests on the count of breaks, not on how the text wraps.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWordWrapMode(quiz::hasLongUnbrokenRun(text) ? QTextOption::WrapAnywhere
                                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    area->setPlainText(platform::displayText(text));
    if (quiz::needsScrollBar(text))
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QFont normalFont() {
    QFont font;
    font.setPixelSize(12);
    font.setBold(false); // set, so that the controls inside a bold group box stay normal
    return font;
}

} // namespace

// WA_DeleteOnClose deletes the window once it is closed. closeEvent therefore clears the app's
// pointer to it first.
WindowQuiz::WindowQuiz(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(normalFont());
    setFixedSize(quizWidth, quizHeight);

    // Parented to the window itself, so originOf gives (0, 0) and the coordinates are used as they
    // stand. Unlike other labels it stays enabled, so the theme name is not greyed.
    LabelHeader = label(this, QString(), 25, 15, 520, 20);
    LabelHeader->setAlignment(Qt::AlignCenter);
    LabelHeader->setTextFormat(Qt::PlainText); // a theme name is shown as typed, never as markup
    LabelHeader->setEnabled(true);

    GroupQuestion = group(QString(), 20, 50, 530, 270);
    FieldQuestion = area(GroupQuestion, 36, 80, 499, 102);
    label(GroupQuestion, QStringLiteral("Question ID:"), 37, 205, 80, 20);
    FieldID = field(GroupQuestion, QString(), 115, 203, 60, 21);
    label(GroupQuestion, QStringLiteral("Last asked:"), 210, 205, 70, 20);
    FieldDate = field(GroupQuestion, QString(), 283, 203, 80, 22);
    label(GroupQuestion, QStringLiteral("Created:"), 397, 205, 50, 20);
    FieldCreation = field(GroupQuestion, QString(), 455, 203, 80, 22);
    LabelMarked = label(GroupQuestion, QStringLiteral("Mark:"), 36, 240, 49, 18);
    LabelMarked->setEnabled(true);
    // Built by hand rather than by a helper, with the same group offset that the helpers apply.
    CheckMark = new QCheckBox(GroupQuestion);
    CheckMark->setGeometry(QRect(QPoint(114, 239) - originOf(GroupQuestion, this), QSize(20, 20)));
    CheckMark->setFocusPolicy(Qt::NoFocus);
    CheckMark->setAttribute(Qt::WA_TransparentForMouseEvents); // shows the mark; takes no clicks
    label(GroupQuestion, QStringLiteral("Asked:"), 190, 240, 48, 18);
    FieldAsked = field(GroupQuestion, QString(), 243, 238, 40, 22);
    label(GroupQuestion, QStringLiteral("Right:"), 317, 240, 40, 20);
    FieldRight = field(GroupQuestion, QString(), 363, 238, 40, 22);
    label(GroupQuestion, QStringLiteral("Wrong:"), 438, 240, 40, 20);
    FieldWrong = field(GroupQuestion, QString(), 495, 238, 40, 22);
    PushDont = button(GroupQuestion, QStringLiteral("Don't know"), 36, 281, 100, 20);
    PushKnow = button(GroupQuestion, QStringLiteral("I know it!"), 235, 281, 100, 20);
    PushLater = button(GroupQuestion, QStringLiteral("Ask again"), 434, 281, 100, 20);

    // The answer group and its buttons start disabled. apply enables them for the answer phase.
    GroupAnswer = group(QStringLiteral("  Answer"), 20, 340, 530, 265);
    FieldAnswer = area(GroupAnswer, 36, 368, 499, 178);
    PushOops = button(GroupAnswer, QStringLiteral("Oops, wrong"), 36, 567, 100, 20);
    PushNext = button(GroupAnswer, QStringLiteral("OK, next!"), 235, 567, 100, 20);
    PushRedo = button(GroupAnswer, QStringLiteral("Redo later"), 435, 567, 100, 20);
    PushOops->setEnabled(false);
    PushNext->setEnabled(false);
    PushRedo->setEnabled(false);
    GroupAnswer->setEnabled(false);

    GroupStatistics = group(QStringLiteral("  Quiz Statistics"), 20, 625, 530, 62);
    label(GroupStatistics, QStringLiteral("Did OK:"), 37, 655, 49, 19);
    FieldDidOK = field(GroupStatistics, QStringLiteral("0"), 88, 653, 40, 22);
    label(GroupStatistics, QStringLiteral("Did not:"), 151, 654, 51, 19);
    FieldDidnot = field(GroupStatistics, QStringLiteral("0"), 204, 653, 40, 22);
    label(GroupStatistics, QStringLiteral("Elapsed Time:"), 270, 654, 88, 20);
    FieldTime = field(GroupStatistics, QStringLiteral("00:00"), 359, 653, 57, 21);
    label(GroupStatistics, QStringLiteral("Success:"), 438, 654, 54, 19);
    FieldPercentage = field(GroupStatistics, QStringLiteral("0%"), 494, 653, 40, 22);
    // Red text on white until applyCounts repaints it with the colour of a computed rate.
    paint(FieldPercentage, QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0x00, 0x00));
    GroupStatistics->setEnabled(false);

    PushCancel = button(this, QStringLiteral("Cancel"), 235, 710, 100, 20);

    TimerQuiz = new QTimer(this);
    TimerQuiz->setInterval(1000);

    // The lambdas capture nothing: every verdict and finish goes to the app, which then calls
    // apply with the next view.
    connect(PushKnow, &QPushButton::clicked, this, [] { App()->Quiz3(quiz::Verdict::Know); });
    connect(PushDont, &QPushButton::clicked, this, [] { App()->Quiz3(quiz::Verdict::Dont); });
    connect(PushLater, &QPushButton::clicked, this, [] { App()->Quiz3(quiz::Verdict::Later); });
    connect(PushNext, &QPushButton::clicked, this, [] { App()->Quiz4(quiz::Finish::Next); });
    connect(PushRedo, &QPushButton::clicked, this, [] { App()->Quiz4(quiz::Finish::Redo); });
    connect(PushOops, &QPushButton::clicked, this, [] { App()->Quiz4(quiz::Finish::Oops); });
    // Cancel goes through close, so closeEvent runs for it as it does for the title bar's close
    // button.
    connect(PushCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(TimerQuiz, &QTimer::timeout, this, &WindowQuiz::TimerQuiz_Action);
    App()->menuAttach(this);
}

// Labels are disabled by default and so drawn as captions. LabelHeader and LabelMarked are enabled
// again after creation.
QLabel* WindowQuiz::label(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* control = new QLabel(text, parent);
    control->setFont(normalFont());
    // The widths fit a narrower system font; a caption that would be cut ("Wrong:" loses its
    // colon in the usual Linux fonts) takes the room it needs, which the gap to its field leaves.
    width = std::max(width, control->sizeHint().width());
    control->setGeometry(QRect(QPoint(left, top) - originOf(parent, this), QSize(width, height)));
    control->setEnabled(false);
    return control;
}

// Fields are read-only, take no focus and are disabled. paint sets the Disabled colour group too,
// so they still show black on white.
QLineEdit* WindowQuiz::field(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* control = new QLineEdit(text, parent);
    control->setGeometry(QRect(QPoint(left, top) - originOf(parent, this), QSize(width, height)));
    control->setReadOnly(true);
    control->setAlignment(Qt::AlignRight);
    control->setFocusPolicy(Qt::NoFocus);
    control->setEnabled(false);
    paint(control, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0));
    return control;
}

// Buttons take no focus and are never auto-default. The keyboard focus therefore stays in a text
// area, where the event filter sees the keys.
QPushButton* WindowQuiz::button(QWidget* parent, const QString& text, int left, int top, int width,
                                int height) {
    auto* control = new QPushButton(text, parent);
    control->setFont(normalFont());
    control->setGeometry(QRect(QPoint(left, top) - originOf(parent, this), QSize(width, height)));
    control->setFocusPolicy(Qt::NoFocus);
    control->setAutoDefault(false);
    return control;
}

// Every area gets this window as event filter, so eventFilter can turn its keys into button
// clicks.
QPlainTextEdit* WindowQuiz::area(QWidget* parent, int left, int top, int width, int height) {
    auto* control = new QPlainTextEdit(parent);
    control->setGeometry(QRect(QPoint(left, top) - originOf(parent, this), QSize(width, height)));
    control->setReadOnly(true);
    control->setTabChangesFocus(true);
    control->setFocusPolicy(Qt::ClickFocus); // no tab stop: the steps move the focus
    control->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    control->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    control->setCursorWidth(0); // read-only: the text can be selected, but no caret blinks in it
    paint(control, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0));
    control->installEventFilter(this);
    return control;
}

// Parented to the window, so the geometry is used directly. The bold font is inherited by the
// group's children, which is why the helpers and paint set normalFont on them again.
QGroupBox* WindowQuiz::group(const QString& caption, int left, int top, int width, int height) {
    auto* control = new QGroupBox(caption, this);
    control->setGeometry(left, top, width, height);
    QFont bold = normalFont();
    bold.setBold(true);
    control->setFont(bold);
    return control;
}

// All three colour groups are set so that a disabled control keeps the given colours.
void WindowQuiz::paint(QWidget* field, const QColor& background, const QColor& text) {
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
    }
    field->setPalette(palette);
    // The text area draws its background in its viewport, found by Qt's object name, so the
    // viewport needs the same palette.
    if (QWidget* inner = field->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport")))
        inner->setPalette(palette);
    // Children of a bold group box inherit its font; the text itself stays normal.
    field->setFont(normalFont());
}

void WindowQuiz::setHeading(const QString& title, const QString& themeName) {
    setWindowTitle(title);
    LabelHeader->setText(themeName);
}

// The question text is only rewritten in the question phase. During the answer phase the question
// stays in view but disabled, and the answer area is emptied when a new question is shown.
void WindowQuiz::apply(const QuizView& v) {
    const bool asking = !v.answerShown;
    GroupQuestion->setEnabled(asking);
    GroupAnswer->setEnabled(!asking);
    GroupQuestion->setTitle(v.caption);
    FieldQuestion->setEnabled(asking);
    if (asking)
        showText(FieldQuestion, v.question);
    paint(FieldQuestion, v.questionBackground, v.questionText);
    paint(FieldAnswer, v.answerBackground, v.answerText);
    FieldAnswer->setEnabled(!asking);
    if (asking)
        FieldAnswer->setPlainText(QString());
    else
        showText(FieldAnswer, v.answer);
    (asking ? FieldQuestion : FieldAnswer)->setFocus();

    FieldID->setText(v.id);
    FieldDate->setText(v.date);
    FieldCreation->setText(v.created);
    // The "Mark:" caption set at construction becomes "Marked:" on the first apply, greyed with
    // the check box.
    LabelMarked->setText(QStringLiteral("Marked:"));
    LabelMarked->setEnabled(false);
    CheckMark->setEnabled(false);
    CheckMark->setChecked(v.marked);
    PushDont->setEnabled(v.dont);
    PushKnow->setEnabled(v.know);
    PushLater->setEnabled(v.later);
    PushOops->setEnabled(v.oops);
    PushNext->setEnabled(v.next);
    PushNext->setText(v.nextText);
    PushRedo->setEnabled(v.redo);
    // Return presses the phase's main button (keyPressEvent); it looks the default one.
    PushKnow->setDefault(asking);
    PushNext->setDefault(!asking);
    // followPhase comes last, after every control of the phase has its content and state.
    applyCounts(v.counts);
    followPhase(asking);
}

// Without a direct child named "scroll" nothing moves.
void WindowQuiz::followPhase(bool asking) {
    auto* scroll = findChild<QScrollArea*>(QStringLiteral("scroll"), Qt::FindDirectChildrenOnly);
    if (!scroll)
        return; // the whole window fits the screen
    // The question phase's part begins at the top, with the theme's name; the answer group
    // holds the other phase's text and buttons.
    if (asking)
        scroll->verticalScrollBar()->setValue(0);
    else
        scroll->ensureWidgetVisible(GroupAnswer, 0, answerMargin);
}

void WindowQuiz::applyCounts(const QuizCounts& c) {
    FieldAsked->setText(QString::number(c.asked));
    FieldRight->setText(QString::number(c.right));
    FieldWrong->setText(QString::number(c.wrong));
    FieldDidOK->setText(QString::number(c.didOK));
    FieldDidnot->setText(QString::number(c.didNot));
    // A view without a rate leaves the percentage field's previous text and colour.
    if (c.rate) {
        FieldPercentage->setText(QString::number(*c.rate) + QLatin1Char('%'));
        paint(FieldPercentage, QColor(0xFF, 0xFF, 0xFF), c.rateColour);
    }
}

void WindowQuiz::bringToFront() {
    platform::bringToFront(this, App()->windows());
}

// qtime restarts from 0 and start restarts the timer, so a new quiz's first tick shows "00:01".
void WindowQuiz::startClock() {
    qtime = 0;
    TimerQuiz->start(1000);
}

void WindowQuiz::stopClock() {
    TimerQuiz->stop();
}

// Example: a height of 750 and a room of 700 ask the areas to give up 50 pixels, shared by
// quiz::areaCuts. This must run before placement, which uses the resulting height.
void WindowQuiz::fitTextAreas(int room) {
    const quiz::AreaCuts cuts =
        quiz::areaCuts(height() - room, FieldQuestion->height(), FieldAnswer->height());
    giveUpHeight(FieldQuestion, cuts.question);
    giveUpHeight(FieldAnswer, cuts.answer);
}

void WindowQuiz::open() {
    Tavix* app = App();
    // On a low screen the text areas give up height first, so that the counters stay in view;
    // what still does not fit scrolls, with Cancel in view below.
    fitTextAreas(screenArea().room());
    placeAndRecord(this, {app->wzt, app->wzl, app->wzh, app->wzw}, PushCancel);
    show();
    // wQuiz is set only after placement and show. moveEvent therefore records no move made while
    // the window is being placed.
    app->wQuiz = true;
}

void WindowQuiz::TimerQuiz_Action() {
    qtime += 1;
    FieldTime->setText(quiz::clockText(qtime));
    // The clock stops at 3599 seconds, shown as "59:59", the last value before the minutes reach
    // 60.
    if (qtime >= 3599)
        TimerQuiz->stop();
}

bool WindowQuiz::eventFilter(QObject* watched, QEvent* event) {
    const bool question = watched == FieldQuestion;
    // Events of any other watched object go to the default handling untouched.
    if (!question && watched != FieldAnswer)
        return QWidget::eventFilter(watched, event);
    Tavix* app = App();
    // When followFocus returns true for the area's focus flag, the event gets the default handling
    // instead of the key tables.
    if (followFocus(event, question ? app->fQuizQuestion : app->fQuizAnswer))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool command = key->modifiers().testFlag(Qt::ControlModifier);
        const quiz::KeyAction action =
            question ? quiz::questionKey(key->key(), command) : quiz::answerKey(key->key(), command);
        if (action == quiz::KeyAction::Pass)
            return false;
        // Accepting a ShortcutOverride keeps a window or menu shortcut from taking the key, so it
        // arrives again as a KeyPress.
        if (event->type() == QEvent::ShortcutOverride) {
            // A menu shortcut (Select All, Copy, ...) comes first, as a menu key does; the area
            // still consumes a Command key that no shortcut takes. Other keys of the table
            // come before any shortcut.
            if (command && action == quiz::KeyAction::Nothing)
                return false;
            event->accept();
            return true;
        }
        // A click on a disabled button does nothing, so a key acts only when the current phase has
        // enabled its button.
        switch (action) {
        case quiz::KeyAction::Cancel:
            PushCancel->click();
            break;
        case quiz::KeyAction::Know:
            PushKnow->click();
            break;
        case quiz::KeyAction::Dont:
            PushDont->click();
            break;
        case quiz::KeyAction::Later:
            PushLater->click();
            break;
        case quiz::KeyAction::Next:
            PushNext->click();
            break;
        case quiz::KeyAction::Oops:
            PushOops->click();
            break;
        case quiz::KeyAction::Redo:
            PushRedo->click();
            break;
        default:
            break;
        }
        // Every key the table knows is consumed here, Nothing included, so the read-only area
        // never handles it itself.
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void WindowQuiz::keyPressEvent(QKeyEvent* event) {
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    // Keys that reach the window itself rather than a text area: Escape and Ctrl+period close it
    // as Cancel does.
    if (event->key() == Qt::Key_Escape || (command && event->key() == Qt::Key_Period)) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The default button of the phase shown.
        if (PushKnow->isEnabled() && GroupQuestion->isEnabled())
            PushKnow->click();
        else if (PushNext->isEnabled() && GroupAnswer->isEnabled())
            PushNext->click();
        // Return and Enter are swallowed even when neither main button is enabled.
        return;
    }
    QWidget::keyPressEvent(event);
}

void WindowQuiz::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Tavix* app = App();
    // Only the window the app holds as current, and only once open has run, records its position.
    if (app->wQuiz && app->windowQuiz == this)
        recordMove(this, {app->wzt, app->wzl, app->wzh, app->wzw});
}

void WindowQuiz::closeEvent(QCloseEvent* event) {
    Tavix* app = App();
    // A window that is no longer the app's current one leaves the app's pointer and wQuiz alone.
    const bool current = app->windowQuiz == this;
    if (current) {
        app->wQuiz = false;
        app->windowQuiz = nullptr;
    }
    TimerQuiz->stop();
    // The Edit menu acts on the text area a focus flag names: none once the window is gone.
    app->fQuizQuestion = false;
    app->fQuizAnswer = false;
    event->accept();
    // When fFast is set, closing the current quiz window also calls closeWindowOptions.
    if (current && app->fFast)
        app->closeWindowOptions();
}
