/*
 * Lays out a fixed-size theme window by absolute geometry: label and field pairs, a reset check
 * box, Cancel and OK, all controls but the buttons disabled until apply() enables what a ThemeView
 * asks for. State lives on the application object from App(): the saved place (wtt, wtl, wth,
 * wtw), the open flag wTheme and the command and focus flags. A command's first step sets command,
 * changing or erasing and calls apply; OK then calls that command's second step on Tavix. Closing
 * goes through closeEvent, which clears the application's flags once; key presses, focus on the
 * name field and focus on the ID field are handled by the window itself.
 */
#include "themes/windowtheme.h"
#include "ui/common/focusflag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/tavix.h"
#include "platform/windowstack.h"
#include "quiz/windowquiz.h"
#include "ui/common/placement.h"

namespace {
// The window's fixed size; placeAndRecord may still cut the height to the screen's room, adding a
// scroll area.
constexpr int windowWidth = 570;
constexpr int windowHeight = 280;

QFont windowFont() {
    QFont font;
    font.setPixelSize(12);
    return font;
}
} // namespace

WindowTheme::WindowTheme(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("WindowTheme"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("(xxx): manage a theme"));
    setFixedSize(windowWidth, windowHeight);
    setFont(windowFont());

    // Every control is built before Event_Open, so placement sees all the children it may move
    // into a scroll area.
    LabelHeader = label(QStringLiteral("(xxx)"), 20, 14, 529, 20);
    LabelHeader->setAlignment(Qt::AlignCenter);
    LabelHeader->setEnabled(true);
    LabelName = label(QStringLiteral("Theme name:"), 20, 54, 100, 20);
    FieldName = field(134, 54, 416, 21);
    FieldName->setAlignment(Qt::AlignLeft);
    FieldName->setEnabled(true);
    LabelID = label(QStringLiteral("Theme ID:"), 20, 94, 100, 20);
    FieldID = field(134, 94, 80, 22);
    LabelQuestions = label(QStringLiteral("Questions:"), 358, 94, 100, 20);
    FieldQuestions = field(470, 94, 80, 22);
    LabelCreated = label(QStringLiteral("Date created:"), 20, 134, 110, 21);
    FieldCreation = field(134, 134, 80, 22);
    LabelDate = label(QStringLiteral("Date visited:"), 358, 134, 89, 21);
    FieldDate = field(470, 134, 80, 22);
    LabelScore = label(QStringLiteral("Score:"), 20, 174, 100, 20);
    FieldScore = field(134, 174, 80, 22);
    LabelReset = label(QStringLiteral("Reset all scores:"), 358, 174, 100, 20);
    // Stays disabled until apply() gets resetOn.
    CheckReset = new QCheckBox(this);
    CheckReset->setObjectName(QStringLiteral("CheckReset"));
    CheckReset->setGeometry(532, 174, 18, 20);
    CheckReset->setEnabled(false);

    PushCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PushCancel->setObjectName(QStringLiteral("PushCancel"));
    PushCancel->setGeometry(20, 240, 100, 20);
    PushOK = new QPushButton(QStringLiteral("OK"), this);
    PushOK->setObjectName(QStringLiteral("PushOK"));
    PushOK->setGeometry(450, 240, 100, 20);
    // Return always reaches OK through the window, whichever control has the focus.
    for (QPushButton* button : {PushCancel, PushOK})
        button->setAutoDefault(false);
    PushOK->setDefault(true); // drawn as the default button
    // Tab runs name, ID, reset box, Cancel, OK; the disabled fields in between never take the
    // focus.
    setTabOrder(FieldName, FieldID);
    setTabOrder(FieldID, CheckReset);
    setTabOrder(CheckReset, PushCancel);
    setTabOrder(PushCancel, PushOK);

    // The name field's focus drives App()->fFldtheme; focus entering the ID field may fill it in.
    FieldName->installEventFilter(this);
    FieldID->installEventFilter(this);
    connect(PushOK, &QPushButton::clicked, this, &WindowTheme::PushOK_Action);
    connect(PushCancel, &QPushButton::clicked, this, &WindowTheme::PushCancel_Action);

    App()->menuAttach(this);
    Event_Open();
}

// The width grows to the text's size hint so a longer label is not clipped; plain text keeps names
// from being read as rich text. Labels start disabled (greyed).
QLabel* WindowTheme::label(const QString& text, int left, int top, int width, int height) {
    auto* control = new QLabel(text, this);
    control->setGeometry(left, top, std::max(width, control->sizeHint().width()), height);
    control->setTextFormat(Qt::PlainText);
    control->setEnabled(false);
    return control;
}

// Fields start right-aligned, disabled and painted with black text on white; paintFields() later
// repaints the name and ID fields in the current mode's colours.
QLineEdit* WindowTheme::field(int left, int top, int width, int height) {
    auto* control = new QLineEdit(this);
    control->setGeometry(left, top, width, height);
    control->setAlignment(Qt::AlignRight);
    control->setEnabled(false);
    WindowQuiz::paint(control, QColor(0xFF, 0xFF, 0xFF), QColor(0, 0, 0));
    return control;
}

void WindowTheme::paintFields() {
    const Tavix* app = App();
    // Name: peach background with coal or black text; ID: black on white or white on black,
    // following dark mode.
    const bool dark = app->darkMode->isDark();
    WindowQuiz::paint(FieldName, app->colpeach, dark ? app->colcoal : app->colblack);
    WindowQuiz::paint(FieldID, dark ? app->colblack : app->colwhite, dark ? app->colwhite : app->colblack);
}

// Applies a first step's view over whatever the window shows now, so a second command reuses the
// same window.
void WindowTheme::apply(const ThemeView& v) {
    setWindowTitle(v.title);
    LabelHeader->setText(v.header);
    QFont headerFont = LabelHeader->font();
    headerFont.setItalic(v.headerItalic);
    LabelHeader->setFont(headerFont);
    const std::pair<QLineEdit*, const std::optional<QString>*> texts[] = {
        {FieldName, &v.name},        {FieldID, &v.id},     {FieldQuestions, &v.questions},
        {FieldCreation, &v.created}, {FieldDate, &v.date}, {FieldScore, &v.score}};
    // Only fields with a value are overwritten; nullopt leaves the shown text as it is.
    for (const auto& [control, text] : texts)
        if (text->has_value())
            control->setText(**text);
    // Once enabled, the name label stays enabled even when a later view turns nameOn off.
    LabelName->setEnabled(v.nameOn || LabelName->isEnabled());
    FieldName->setEnabled(v.nameOn);
    LabelID->setEnabled(true);
    FieldID->setEnabled(v.idOn);
    FieldID->setReadOnly(v.idReadOnly);
    // The count, date and score fields only show values; every view leaves them disabled.
    for (QWidget* off : std::initializer_list<QWidget*>{FieldQuestions, FieldDate, FieldScore})
        off->setEnabled(false);
    LabelReset->setEnabled(v.resetOn);
    CheckReset->setEnabled(v.resetOn);
    paintFields();
    platform::bringToFront(this, App()->windows());
    // Focus moves last, after the window has come to the front.
    if (v.focusName)
        FieldName->setFocus();
}

void WindowTheme::finish() {
    close();
}

// ---- Handlers ---------------------------------------------------------------------------

void WindowTheme::Event_Open() {
    // WindowPlace holds references, so placeAndRecord writes the real geometry straight into the
    // application's four fields.
    Tavix* app = App();
    placeAndRecord(this, {app->wtt, app->wtl, app->wth, app->wtw});
    app->wTheme = true;
}

void WindowTheme::Event_Moved() {
    Tavix* app = App();
    // Moves are recorded only while the window is open, is not closing and is the window the
    // application holds, so an older window on its way out cannot overwrite the saved place.
    if (app->wTheme && !closing_ && app->windowTheme == this)
        recordMove(this, {app->wtt, app->wtl, app->wth, app->wtw});
}

// All command flags go off together, whichever command the window served.
void WindowTheme::Event_Close() {
    Tavix* app = App();
    app->wTheme = false;
    app->fCreate = false;
    app->fChange = false;
    app->fErase = false;
    app->fFldtheme = false;
    if (app->fFast)
        app->closeWindowOptions();
}

// Dispatches on the command set by the first step, not on what the application shows now.
void WindowTheme::PushOK_Action() {
    Tavix* app = App();
    switch (command) {
    case ThemeCommand::Create:
        app->ThemeCreate2();
        return;
    case ThemeCommand::Change:
        // The theme or folder the window was opened on, whatever row is current by now.
        if (changing && changing->folder)
            app->ThemeChange3();
        else if (changing)
            app->ThemeChange2();
        // A Change with no target set does nothing.
        return;
    case ThemeCommand::Erase:
        app->ThemeErase2();
        return;
    }
}

void WindowTheme::PushCancel_Action() {
    close();
}

// Proposes an ID only when the field can be edited, is still empty and a name has been typed, so a
// typed or shown ID is never replaced.
void WindowTheme::FieldID_GotFocus() {
    if (FieldID->isReadOnly() || !FieldID->text().isEmpty() || FieldName->text().isEmpty())
        return;
    // A fresh ID made from the typed name; the current theme's name stays as it is.
    Tavix* app = App();
    // createID runs with tname holding the typed name, and the application's tname is restored
    // right after.
    const QString kept = app->tname;
    app->tname = FieldName->text();
    const QString id = app->createID(QStringLiteral("T"));
    app->tname = kept;
    FieldID->setText(id);
}

// ---- Window layer -----------------------------------------------------------------------

bool WindowTheme::eventFilter(QObject* watched, QEvent* event) {
    // Both watched fields still get their events: the base filter's answer is returned.
    if (watched == FieldName)
        followFocus(event, App()->fFldtheme);
    else if (watched == FieldID && event->type() == QEvent::FocusIn)
        FieldID_GotFocus();
    return QWidget::eventFilter(watched, event);
}

void WindowTheme::keyPressEvent(QKeyEvent* event) {
    // Control is the modifier tested here for the period shortcut; other keys fall through to
    // QWidget.
    const bool command = event->modifiers().testFlag(Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Both Return keys reach OK here, since neither button takes Return as an auto-default.
        PushOK->click();
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Period:
        if (command) {
            close();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void WindowTheme::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Event_Moved();
}

// closing_ lets the flags be cleared at most once, even if close arrives again; Event_Close runs
// only for the window the application holds. With WA_DeleteOnClose, accepting the close deletes
// the window.
void WindowTheme::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    closing_ = true;
    if (App()->windowTheme == this)
        Event_Close();
    event->accept();
}
