/*
 * Builds the options window: a header label, three tab pages of radio buttons, and OK and Close,
 * all at fixed places in window coordinates. Its state goes in and out as an OptionsView through
 * apply and view, and radios_ holds the buttons in enum order so that its indices match
 * radioIndex. OK hands over to the application's Options2, while key presses go through keyText
 * and the arrow rules of optionsrules. Activation, background clicks and closing close the
 * application's other work windows as the flags require, and the position is kept in the app's
 * wot, wol, woh and wow fields. closing_ marks a close in progress and stops the handlers from
 * running again.
 */
#include "ui/options/windowoptions.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include "app/tavix.h"
#include "platform/windowstack.h"
#include "ui/common/placement.h"

namespace {
// The window's fixed size; all geometry below is absolute inside it.
constexpr int windowWidth = 426;
constexpr int windowHeight = 350;
// The group boxes' places in window coordinates; the tab pages' own origin is known only
// once the tab panel has laid itself out.
const QPoint groupBoxAt(90, 95);
} // namespace

// Event_Open runs last, after every control exists and the initial view is applied.
WindowOptions::WindowOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("WindowOptions"));
    // Qt deletes the window once it has closed. Tavix::optionsWindow treats a closing window as
    // gone and makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Tavix Options"));
    setFixedSize(windowWidth, windowHeight);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    LabelHeader = new QLabel(QStringLiteral("(Theme)"), this);
    LabelHeader->setObjectName(QStringLiteral("LabelHeader"));
    LabelHeader->setTextFormat(Qt::PlainText);
    LabelHeader->setAlignment(Qt::AlignCenter);
    LabelHeader->setGeometry(20, 20, 386, 14);
    // Black in the light appearance; in the dark one the palette's light text, as in the other
    // windows' labels.
    if (!App()->darkMode->isDark()) {
        QPalette pal = LabelHeader->palette();
        pal.setColor(QPalette::WindowText, App()->colblack);
        LabelHeader->setPalette(pal);
    }

    TabOptions = new QTabWidget(this);
    TabOptions->setObjectName(QStringLiteral("TabOptions"));
    TabOptions->setGeometry(20, 50, 385, 235);
    // With no control taking focus, keys reach this window's keyPressEvent, so the arrows move the
    // choice instead of the focus.
    TabOptions->setFocusPolicy(Qt::NoFocus);
    TabOptions->tabBar()->setFocusPolicy(Qt::NoFocus);

    // Pages are added in tab order, so indices 0, 1 and 2 match radioTab's quiz, questions and
    // themes.
    auto page = [this](const QString& caption) {
        auto* p = new QWidget;
        TabOptions->addTab(p, caption);
        return p;
    };
    // The box is placed at groupBoxAt relative to its page for now; placeGroupBoxes corrects this
    // once the page's origin in the window is known.
    auto box = [](QWidget* page, const QString& name, int width) {
        auto* b = new QGroupBox(page);
        b->setObjectName(name);
        b->setGeometry(QRect(groupBoxAt, QSize(width, 170)));
        return b;
    };
    QuizGroupBox = box(page(QStringLiteral("Do a QUIZ")), QStringLiteral("QuizGroupBox"), 245);
    QuestionsGroupBox11 =
        box(page(QStringLiteral("Update Questions")), QStringLiteral("QuestionsGroupBox11"), 240);
    GroupThemes = box(page(QStringLiteral("Manage Themes")), QStringLiteral("GroupThemes"), 240);

    // Made in enum order, All to Export, because makeRadio appends to radios_ and radio() looks
    // buttons up by radioIndex.
    RadioAll =
        makeRadio(QuizGroupBox, QStringLiteral("RadioAll"), QStringLiteral(" All Questions"), 130, 130, 165);
    RadioDifficult = makeRadio(QuizGroupBox, QStringLiteral("RadioDifficult"),
                               QStringLiteral(" Difficult Questions"), 130, 170, 165);
    RadioMarked = makeRadio(QuizGroupBox, QStringLiteral("RadioMarked"), QStringLiteral("Marked Questions"),
                            130, 210, 165);
    RadioAdd = makeRadio(QuestionsGroupBox11, QStringLiteral("RadioAdd"), QStringLiteral(" Add a question"),
                         130, 120, 160);
    RadioEdit = makeRadio(QuestionsGroupBox11, QStringLiteral("RadioEdit"),
                          QStringLiteral(" Edit a question"), 130, 150, 160);
    RadioDelete = makeRadio(QuestionsGroupBox11, QStringLiteral("RadioDelete"),
                            QStringLiteral(" Delete a question"), 130, 180, 160);
    RadioList = makeRadio(QuestionsGroupBox11, QStringLiteral("RadioList"),
                          QStringLiteral(" List all questions"), 130, 210, 160);
    RadioCreate = makeRadio(GroupThemes, QStringLiteral("RadioCreate"), QStringLiteral(" Create a Theme"),
                            130, 110, 160);
    RadioChange = makeRadio(GroupThemes, QStringLiteral("RadioChange"), QStringLiteral(" Change a Theme"),
                            130, 140, 160);
    RadioErase =
        makeRadio(GroupThemes, QStringLiteral("RadioErase"), QStringLiteral(" Erase a Theme"), 130, 170, 160);
    RadioImport = makeRadio(GroupThemes, QStringLiteral("RadioImport"), QStringLiteral(" Import a Theme"),
                            130, 200, 160);
    RadioExport = makeRadio(GroupThemes, QStringLiteral("RadioExport"), QStringLiteral(" Export a Theme"),
                            130, 230, 160);

    PushClose = new QPushButton(QStringLiteral("Close"), this);
    PushClose->setObjectName(QStringLiteral("PushClose"));
    PushClose->setGeometry(20, 310, 105, 20);
    PushClose->setFocusPolicy(Qt::NoFocus);
    PushClose->setAutoDefault(false);
    PushOK = new QPushButton(QStringLiteral("OK"), this);
    PushOK->setObjectName(QStringLiteral("PushOK"));
    PushOK->setGeometry(301, 310, 105, 20);
    PushOK->setFocusPolicy(Qt::NoFocus);
    PushOK->setAutoDefault(false);
    // OK is the default button even though no button takes focus; keyPressEvent clicks it on
    // Return.
    PushOK->setDefault(true);
    // OK goes through the application, which checks that the window still names the current theme
    // and then starts the command chosenCommand reads from view().
    connect(PushOK, &QPushButton::clicked, this, [] { App()->Options2(); });
    connect(PushClose, &QPushButton::clicked, this, &QWidget::close);

    // Until the application prepares the window for a theme, one button is checked per tab and
    // only Create and Import are enabled.
    apply(initialOptionsView());

    App()->menuAttach(this);
    // A click into this window after an activation taken for an echo brings it forward.
    connect(App()->windows(), &platform::WindowStack::usersLateActivation, this, [this](QWidget* w) {
        if (w == this && !closing_)
            Event_Activate();
    });
    Event_Open();
}

WindowOptions::~WindowOptions() = default;

// Example: RadioAll at window point (130, 130) lands at (40, 35) inside its group box, since
// groupBoxAt is (90, 95).
QRadioButton* WindowOptions::makeRadio(QGroupBox* box, const QString& name, const QString& caption, int left,
                                       int top, int width) {
    auto* r = new QRadioButton(caption, box);
    r->setObjectName(name);
    r->setFocusPolicy(Qt::NoFocus);
    // Window coordinates, made relative to the group box.
    r->setGeometry(left - groupBoxAt.x(), top - groupBoxAt.y(), width, 20);
    radios_ << r;
    return r;
}

// mapFrom converts groupBoxAt from window to page coordinates, so each box sits at the same window
// place whatever offset the tab panel adds to its pages.
void WindowOptions::placeGroupBoxes() {
    for (int i = 0; i < TabOptions->count(); ++i) {
        QWidget* page = TabOptions->widget(i);
        const QList<QGroupBox*> boxes = page->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
        for (QGroupBox* b : boxes)
            b->move(page->mapFrom(this, groupBoxAt));
    }
}

// Relies on radios_ holding all twelve buttons in enum order; value() gives a null pointer for an
// index outside the list.
QRadioButton* WindowOptions::radio(OptionsRadio r) const {
    return radios_.value(radioIndex(r));
}

int WindowOptions::tab() const {
    return TabOptions->currentIndex();
}

void WindowOptions::setTab(int tab) {
    TabOptions->setCurrentIndex(tab);
}

bool WindowOptions::isChecked(OptionsRadio r) const {
    return radio(r)->isChecked();
}

void WindowOptions::check(OptionsRadio r) {
    radio(r)->setChecked(true);
}

// apply needs this to leave a group with no checked button, for instance after prepareOptions has
// unchecked All. Checking another button can only move the mark.
void WindowOptions::uncheck(OptionsRadio r) {
    QRadioButton* b = radio(r);
    if (!b->isChecked())
        return;
    // An exclusive radio button refuses to clear itself.
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// Reads the widgets back into a value, so the rules of optionsrules work on what is shown. The
// Tavix side passes it to prepareOptions, renewOptions and chosenCommand.
OptionsView WindowOptions::view() const {
    OptionsView v;
    v.tab = tab();
    v.header = LabelHeader->text();
    for (int i = 0; i < optionsRadioCount; ++i) {
        v.enabled[i] = radios_[i]->isEnabled();
        v.checked[i] = radios_[i]->isChecked();
    }
    return v;
}

// Enabled states are set first, then every clear, then every check, and the tab last. When v has
// at most one checked button per tab, as OptionsView::check keeps it, the buttons end with the
// states v names.
void WindowOptions::apply(const OptionsView& v) {
    LabelHeader->setText(v.header);
    for (int i = 0; i < optionsRadioCount; ++i)
        radios_[i]->setEnabled(v.enabled[i]);
    for (int i = 0; i < optionsRadioCount; ++i) {
        if (!v.checked[i])
            uncheck(OptionsRadio(i));
    }
    for (int i = 0; i < optionsRadioCount; ++i) {
        if (v.checked[i])
            check(OptionsRadio(i));
    }
    setTab(v.tab);
}

void WindowOptions::bringToFront() {
    // Read before the raise. A window that was already active and visible does not run
    // Event_Activate again.
    const bool wasActive = isActiveWindow() && isVisible();
    platform::bringToFront(this, App()->windows());
    // The window system reports the activation later, after the caller may have opened the
    // command's own window in front of this one: the handler runs now, the report is an echo.
    if (!wasActive && !closing_)
        Event_Activate();
}

// ---- Handlers ---------------------------------------------------------------------------

void WindowOptions::Event_Open() {
    // The app's four stored position fields are handed to placeAndRecord. wOptions marks the
    // window as open for the app, for instance for closeWindowOptions.
    Tavix* app = App();
    placeAndRecord(this, {app->wot, app->wol, app->woh, app->wow});
    app->wOptions = true;
}

void WindowOptions::Event_Moved() {
    Tavix* app = App();
    // No position is recorded before Event_Open has set wOptions, as with moves during
    // construction, or while the window is closing.
    if (!app->wOptions || closing_)
        return;
    recordMove(this, {app->wot, app->wol, app->woh, app->wow});
}

void WindowOptions::Event_Activate() {
    // Activating the options window closes the other work windows. List and Quiz stay open while
    // fFast is set.
    Tavix* app = App();
    app->Event_EnableMenuItems();
    if (app->wList && !app->fFast)
        app->closeWindowList();
    if (app->wQuiz && !app->fFast)
        app->closeWindowQuiz();
    if (app->wTheme)
        app->closeWindowTheme();
    if (app->wQnA)
        app->closeWindowQnA();
    if (app->wPrefs)
        app->closeWindowPrefs();
    if (app->wAbout)
        app->closeWindowAbout();
    if (app->wHints)
        app->closeWindowHints();
}

// With fFast set, closing the options window also closes the Theme, QnA, List and Quiz windows.
void WindowOptions::Event_Close() {
    Tavix* app = App();
    if (app->fFast) {
        if (app->wTheme)
            app->closeWindowTheme();
        if (app->wQnA)
            app->closeWindowQnA();
        if (app->wList)
            app->closeWindowList();
        if (app->wQuiz)
            app->closeWindowQuiz();
    }
    // A fresh window opened meanwhile keeps its flag.
    if (!app->optionsWindow())
        app->wOptions = false;
}

// A press on the window's background clears fFast and closes the four work windows. The
// coordinates are ignored, and mousePressEvent does not use the result.
bool WindowOptions::Event_MouseDown(int, int) {
    Tavix* app = App();
    app->fFast = false;
    if (app->wTheme)
        app->closeWindowTheme();
    if (app->wQnA)
        app->closeWindowQnA();
    if (app->wList)
        app->closeWindowList();
    if (app->wQuiz)
        app->closeWindowQuiz();
    return false;
}

// Every branch returns false; keyPressEvent completes Return and Escape itself. The dot closes the
// window only with Control held, which is what command carries.
bool WindowOptions::Event_KeyDown(const QString& key, bool command) {
    Tavix* app = App();
    if (key == app->cr)
        return false; // OK takes it
    if (key == app->esc) {
        close();
        return false;
    }
    if (key == app->dot) {
        if (command)
            close();
        return false;
    }
    if (key == app->arrowleft) {
        setTab(tabLeft(tab()));
        return false;
    }
    if (key == app->arrowright) {
        setTab(tabRight(tab()));
        return false;
    }
    if (key == app->arrowup) {
        moveRadio(false);
        return false;
    }
    if (key == app->arrowdown) {
        moveRadio(true);
        return false;
    }
    return false;
}

// Only the shown tab's checked button moves; with none checked on that tab, the arrows do nothing.
// The enabled test reads the live buttons.
void WindowOptions::moveRadio(bool down) {
    const std::optional<OptionsRadio> from = checkedOnTab(view(), tab());
    if (!from)
        return;
    const std::optional<OptionsRadio> to =
        radioMove(*from, down, [this](OptionsRadio r) { return radio(r)->isEnabled(); });
    if (to)
        check(*to);
}

// ---- Window layer -----------------------------------------------------------------------

bool WindowOptions::event(QEvent* e) {
    // Only an activation the window stack counts as the user's runs the handler. Others are
    // echoes, because bringToFront has already run Event_Activate.
    if (e->type() == QEvent::WindowActivate && !closing_ && isActiveWindow() &&
        App()->windows()->activationIsUsers(this))
        Event_Activate();
    return QWidget::event(e);
}

void WindowOptions::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Group boxes are placed once, on the first show, when the tab pages' origin is known; later
    // shows keep them where they are.
    if (!placed_) {
        placed_ = true;
        placeGroupBoxes();
    }
}

void WindowOptions::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    Event_Moved();
}

void WindowOptions::closeEvent(QCloseEvent* e) {
    // A request that arrives while the close runs (a work window closing us in turn) is done.
    if (closing_) {
        e->accept();
        return;
    }
    // Set before Event_Close, so any close request or activation it triggers sees the window as
    // closing, and optionsWindow stops returning it.
    closing_ = true;
    Event_Close();
    e->accept();
}

void WindowOptions::mousePressEvent(QMouseEvent* e) {
    // Only a press outside every control counts: the header, the tab panel with its pages and
    // group boxes, and the buttons (a disabled one passes its press on) keep theirs.
    const QWidget* under = childAt(e->position().toPoint());
    if (!under || under->objectName() == QStringLiteral("content")) // the area below the menu bar
        Event_MouseDown(int(e->position().x()), int(e->position().y()));
    QWidget::mousePressEvent(e);
}

void WindowOptions::keyPressEvent(QKeyEvent* e) {
    // Control is read from the modifiers, because keyText gives the letter itself even with
    // Control held.
    const QString key = keyText(e->key(), e->text());
    Event_KeyDown(key, e->modifiers().testFlag(Qt::ControlModifier));
    // The handler never takes a key: Return goes on to OK and Escape to Close, unless the
    // handler has closed the window already.
    if (!closing_) {
        if (key == App()->cr)
            PushOK->click();
        else if (key == App()->esc)
            PushClose->click();
    }
    // Every key is accepted, so none passes on to the window's parent.
    e->accept();
}
