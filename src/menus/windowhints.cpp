/*
 * Builds the hints window: a fixed 640 by 690 window with a label holding hintsText, the 48-pixel
 * logo laid over that label, and a default Close button. The constructor ends with Event_Open,
 * which places the window through placeAndRecord with the app's wht, whl, whh and whw and sets
 * wHints. After that, each move is passed to recordMove while wHints is set and the window is not
 * closing. The window closes on a press outside the button, Escape, Control with dot, Return
 * through Close, or its close button. Event_Close runs once and clears wHints unless hintsWindow()
 * still returns a window.
 */
#include "menus/windowhints.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/tavix.h"
#include "menus/pictures.h"
#include "ui/common/placement.h"
#include "ui/options/optionsrules.h"

namespace {
// The label (600 by 640 at 20, 14) and the button at y 650 fill this fixed size.
constexpr int windowWidth = 640;
constexpr int windowHeight = 690;
} // namespace

QString hintsText() {
    // Shown as plain text, so the bullets and the '%' appear as written. Each empty QString
    // becomes a blank line.
    const QStringList lines = {
        QStringLiteral("Hi there!"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral(
            "Tavix allows a quizing with Questions & Answers to aid leraning any subject (theme)."),
        QString(),
        QStringLiteral(
            "\u2022 To start, create a theme, and add questions/answers. Then commence to quiz yourself "
            "about them."),
        QStringLiteral("\u2022 You can create a bulk of questions and answers in a simple text file as well, "
                       "separated with a tab, and import them. The file name will be the theme name."),
        QString(),
        QStringLiteral(
            "\u2022 Each theme gets an ID and every question, too: this distinguishes each of them "
            "uniquely now, should you want to share them with others."),
        QStringLiteral(
            "\u2022 If theme names commence with the same word, a folder of theses similar themes will "
            "be created to facilitate the theme list."),
        QString(),
        QStringLiteral(
            "\u2022 While quizzing, using arrows and even some letter keys on your keyboard will work "
            "fine instead of hitting your mouse all the time."),
        QStringLiteral(
            "\u2022 To get an overview of all your questions, simply use the list function from the "
            "Edit menu: any question there can be edited by clicking on it."),
        QString(),
        QStringLiteral(
            "\u2022 Themes can be exported and imported by a menu 'Export' and 'Import', or by drag & "
            "drop!"),
        QStringLiteral("\u2022 Three ways of exporting theme exist:"),
        QStringLiteral("   - Save with all information about each question."),
        QStringLiteral("   - Save just as text file"),
        QStringLiteral(
            "   - Save it in the format for Rombel app so that you can learn themes on your iPhone."),
        QStringLiteral(
            "\u2022 Due to constraints of the Finder or Windows, when exporting some theme characters "
            "have to be converted and will be shown as a '%' plus its ASCII value."),
        QString(),
        QStringLiteral(
            "\u2022 Printing a theme, you can even learn it without a Mac or iPhone (just fold the "
            "pages(s) along the middle, and flip form questions to answers)..."),
        QStringLiteral("\u2022 Customize your scoring values and colors in the Preferences, if you like."),
        QString(),
        QString(),
        QStringLiteral(
            "Any feedback is gladly appreciated and can be reported via email. Just select the menu "
            "'Help / Feedback'."),
        QStringLiteral("Enjoy working with Tavix\u00A9 and I wish you good time while learning!"),
    };
    // Joined with newlines between the lines, so the text has no trailing newline.
    return lines.join(QLatin1Char('\n'));
}

WindowHints::WindowHints(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowHints"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Unlike the about window, this one also has a system menu and a minimize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Tavix Hints"));
    setFixedSize(windowWidth, windowHeight);

    LabelHints = new QLabel(hintsText(), this);
    LabelHints->setObjectName(QStringLiteral("LabelHints"));
    // The window has a fixed size, so text that wraps past 640 pixels of height is cut off at the
    // bottom.
    LabelHints->setGeometry(20, 14, 600, 640);
    LabelHints->setTextFormat(Qt::PlainText);
    LabelHints->setWordWrap(true);
    LabelHints->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // No selecting or copying the text.
    LabelHints->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label covers nearly the whole window: a press on it is a press on the window.
    LabelHints->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont f = LabelHints->font();
    f.setPixelSize(12);
    LabelHints->setFont(f);
    QPalette palette = LabelHints->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    LabelHints->setPalette(palette);

    // Over the label, in the gap the empty lines after the greeting leave.
    Canvas1 = new QLabel(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    // x 296 plus half of 48 is 320, the middle of the 640-wide window.
    Canvas1->setGeometry(296, 34, 48, 48);
    Canvas1->setAlignment(Qt::AlignCenter);
    Canvas1->setPixmap(TavixLogo48());
    Canvas1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Raised above the label, which was created first and would otherwise be drawn over it.
    Canvas1->raise();

    PushClose = new QPushButton(QStringLiteral("Close"), this);
    PushClose->setObjectName(QStringLiteral("PushClose"));
    // x 270 plus half of 100 is 320, so the button is centred too.
    PushClose->setGeometry(270, 650, 100, 20);
    PushClose->setDefault(true);
    // Clicking goes through close, and so through closeEvent and Event_Close.
    connect(PushClose, &QPushButton::clicked, this, &QWidget::close);

    // Runs in the constructor, so placement and the flag are in place before the window is shown.
    Event_Open();
}

// ---- Handlers ---------------------------------------------------------------------------

void WindowHints::Event_Open() {
    Tavix* app = App();
    // The same four app fields go to placeAndRecord here and to recordMove in Event_Moved.
    placeAndRecord(this, {app->wht, app->whl, app->whh, app->whw});
    // Set after placement. When the flag was clear, Event_Moved ignores the moves that placement
    // causes.
    app->wHints = true;
}

void WindowHints::Event_Moved() {
    Tavix* app = App();
    // Moves are recorded only while the flag is set and no close has begun.
    if (!app->wHints || closing_)
        return;
    recordMove(this, {app->wht, app->whl, app->whh, app->whw});
}

bool WindowHints::Event_KeyDown(const QString& key, bool command) {
    Tavix* app = App();
    // Return is not handled here: keyPressEvent sends it to Close. The result is false on every
    // path.
    if (key == app->esc || (key == app->dot && command))
        close();
    return false;
}

void WindowHints::Event_MouseDown() {
    // Reached only by presses outside the button, since the label and the logo let theirs through.
    close();
}

void WindowHints::Event_Close() {
    Tavix* app = App();
    // A fresh window opened meanwhile keeps its flag.
    if (!app->hintsWindow())
        app->wHints = false;
}

// ---- Window layer -----------------------------------------------------------------------

void WindowHints::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // Every move, placement included, goes through Event_Moved and its checks.
    Event_Moved();
}

void WindowHints::closeEvent(QCloseEvent* e) {
    // Event_Close runs once, even if a second close event arrives.
    if (!closing_) {
        closing_ = true;
        Event_Close();
    }
    e->accept();
}

void WindowHints::mousePressEvent(QMouseEvent* e) {
    // Presses on Close stay with the button; the label and the logo let theirs through.
    Event_MouseDown();
    e->accept();
}

void WindowHints::keyPressEvent(QKeyEvent* e) {
    const QString key = keyText(e->key(), e->text());
    Event_KeyDown(key, e->modifiers().testFlag(Qt::ControlModifier));
    // Return and Enter go to the default button, Close.
    if (!closing_ && key == App()->cr)
        PushClose->click();
    e->accept();
}
