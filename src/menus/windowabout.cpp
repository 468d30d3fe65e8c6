/*
 * Builds the about window: a fixed 420 by 470 window with a line about the program, the 48-pixel
 * logo, a group box holding the five captions and their values side by side, the long badge and a
 * thank-you text. The free functions compose the version line, the captions, the values and the
 * window's place, and showFacts puts the two columns in. A press, Return, Escape, Control with
 * dot, or losing an activation the window once had all close it. closeEvent runs Event_Close only
 * once, and that clears the app's wAbout flag unless aboutWindow() still returns a window.
 */
#include "menus/windowabout.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/tavix.h"
#include "menus/pictures.h"
#include "ui/options/optionsrules.h"

namespace {
// aboutTopLeft centres with these two sizes, so changing them moves the window as well.
constexpr int windowWidth = 420;
constexpr int windowHeight = 470;
// Children of the group box use window coordinates less this offset: LabelInfo's (40, 140) becomes
// (20, 20) inside the box.
const QPoint groupBoxAt(20, 120);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::NoFocus);
    // Presses belong to the window, which closes on them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLabel* makeCanvas(QWidget* parent, const char* name, QRect place, const QPixmap& picture) {
    QLabel* canvas = makeLabel(parent, name, QString(), place);
    canvas->setAlignment(Qt::AlignCenter);
    canvas->setPixmap(picture);
    return canvas;
}
} // namespace

// Either condition adds " (Beta)" once: "1.2" with longvers "1.2b" gives "1.2 (Beta)", and stage 2
// with "1.2b" gives the same. An empty longvers never counts as ending in a letter.
QString aboutVersionLine(const QString& version, int stageCode, const QString& longvers, bool debug) {
    QString line = version;
    const bool letterEnd = !longvers.isEmpty() && !longvers.back().isDigit();
    if (stageCode == 2 || letterEnd)
        line += QStringLiteral(" (Beta)");
    if (debug)
        line += QStringLiteral(" DEBUG");
    return line;
}

// The order here must match aboutInfoValues line for line: version, visits, creation date, themes,
// questions.
QString aboutInfoCaptions() {
    return QStringLiteral("Tavix version:\nTavix visits:\nDB created:\nThemes:\nQuestions:");
}

// A value holding a newline of its own would push every later value below its caption.
QString aboutInfoValues(const QString& versionLine, qint64 visits, const QString& created, qint64 themes,
                        qint64 questions) {
    return QStringList{versionLine, QString::number(visits), created, QString::number(themes),
                       QString::number(questions)}
        .join(QLatin1Char('\n'));
}

// Example: a 1920 by 1080 screen gives ((1920 - 420) / 2, (1080 - 470 - 45) / 2) = (750, 282).
QPoint aboutTopLeft(QSize screen) {
    // C++ division truncates toward zero, as the placement wants.
    return QPoint((screen.width() - windowWidth) / 2, (screen.height() - windowHeight - 45) / 2);
}

WindowAbout::WindowAbout(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Only a title and a close button: no minimize or maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Tavix"));
    setFixedSize(windowWidth, windowHeight);

    LabelAbout = makeLabel(this, "LabelAbout",
                           QStringLiteral("Tavix \u00A9 - a great utility to learn and remember things."),
                           QRect(20, 14, 380, 28));
    LabelAbout->setAlignment(Qt::AlignCenter);
    // x 186 plus half of 48 is 210, the middle of the 420-wide window.
    Canvas1 = makeCanvas(this, "Canvas1", QRect(186, 50, 48, 48), TavixLogo48());

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(QRect(groupBoxAt, QSize(380, 120)));
    // Presses on the box reach the window, so a click anywhere on the facts closes it.
    GroupBox1->setAttribute(Qt::WA_TransparentForMouseEvents);

    LabelInfo =
        makeLabel(GroupBox1, "LabelInfo", QString(), QRect(QPoint(40, 140) - groupBoxAt, QSize(146, 80)));
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italic = LabelInfo->font();
    italic.setPixelSize(12);
    italic.setItalic(true);
    LabelInfo->setFont(italic);

    // Read-only and without focus, scroll bars or wrapping: it only shows the values, which
    // showFacts fills.
    FieldVersion = new QPlainTextEdit(GroupBox1);
    FieldVersion->setObjectName(QStringLiteral("FieldVersion"));
    FieldVersion->setGeometry(QRect(QPoint(210, 140) - groupBoxAt, QSize(170, 80)));
    FieldVersion->setReadOnly(true);
    FieldVersion->setFocusPolicy(Qt::NoFocus);
    FieldVersion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FieldVersion->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FieldVersion->setLineWrapMode(QPlainTextEdit::NoWrap);
    FieldVersion->setAttribute(Qt::WA_TransparentForMouseEvents);
    FieldVersion->viewport()->setAttribute(Qt::WA_TransparentForMouseEvents);
    FieldVersion->document()->setDocumentMargin(0);
    QFont plain = FieldVersion->font();
    plain.setPixelSize(12);
    FieldVersion->setFont(plain);
    QPalette palette = FieldVersion->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    FieldVersion->setPalette(palette);
    // The captions' lines stand beside the values': the same size, the same top.
    LabelInfo->setContentsMargins(0, FieldVersion->frameWidth(), 0, 0);

    // x 135 plus half of 150 is 210, so the badge is centred like the logo.
    Canvas2 = makeCanvas(this, "Canvas2", QRect(135, 265, 150, 58), jvq_logolongsmall15058());
    LabelVersion =
        makeLabel(this, "LabelVersion",
                  QStringLiteral("Thank you for learning with Tavix!\n\nYour themes and questions are "
                                 "kept in your own quiz database on this computer."),
                  QRect(20, 345, 380, 120));
    LabelVersion->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// Both texts need the same number of lines for each value to sit beside its caption.
void WindowAbout::showFacts(const QString& captions, const QString& values) {
    LabelInfo->setText(captions);
    FieldVersion->setPlainText(values);
}

// ---- Handlers ---------------------------------------------------------------------------

bool WindowAbout::Event_KeyDown(const QString& key, bool command) {
    Tavix* app = App();
    // Control stands for the command key here (see keyPressEvent). The return value is false on
    // every path.
    if (key == app->cr || key == app->esc || (key == app->dot && command))
        close();
    return false;
}

void WindowAbout::Event_MouseDown() {
    close();
}

void WindowAbout::Event_Deactivate() {
    close();
}

void WindowAbout::Event_Close() {
    Tavix* app = App();
    // A fresh window opened meanwhile keeps its flag.
    if (!app->aboutWindow())
        app->wAbout = false;
}

// ---- Window layer -----------------------------------------------------------------------

void WindowAbout::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Only activation changes matter, and a window that is already closing does not start a second
    // close when it loses activation.
    if (e->type() != QEvent::ActivationChange || closing_)
        return;
    // A window that has never been active is not closed by the first deactivation it is told of.
    if (isActiveWindow())
        wasActive_ = true;
    else if (wasActive_)
        Event_Deactivate();
}

void WindowAbout::closeEvent(QCloseEvent* e) {
    // Event_Close runs once, even if a second close event arrives.
    if (!closing_) {
        closing_ = true;
        Event_Close();
    }
    e->accept();
}

void WindowAbout::mousePressEvent(QMouseEvent* e) {
    Event_MouseDown();
    e->accept();
}

void WindowAbout::keyPressEvent(QKeyEvent* e) {
    // keyText turns the key into the text that Event_KeyDown compares with the app's cr, esc and
    // dot.
    Event_KeyDown(keyText(e->key(), e->text()), e->modifiers().testFlag(Qt::ControlModifier));
    e->accept();
}
