/*
 * Builds and runs the preferences window, a fixed-size window with two tabs. Its controls are made
 * with places in window coordinates, and they are moved onto the tab pages at the first show. Each
 * score row's slider reports its changes to bandChanged through SliderBands, so one row's handling
 * can move its neighbours. An oval press opens the colour picker. Save, Reset and the upgrade box
 * call into the app. A close sets closing_ before anything else, so prefsWindow() stops returning
 * this window while its flag and saved place are settled.
 */
#include "ui/prefs/windowprefs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "app/tavix.h"
#include "ui/common/placement.h"
#include "ui/options/optionsrules.h"

namespace {
constexpr int windowWidth = 480;
constexpr int windowHeight = 400;
const QString colorPrompt = QStringLiteral("Choose a new color...");
const QString colorTakenText = QStringLiteral("This color is already choosen for another score...");
const char* const captions[bandCount] = {"Best:", "Good:", "Average:", "Poor:", "Embarrasing:", "Horrible:"};

// Changes only the pixel size of a copy of the widget's font and keeps its other attributes.
void usePixelSize(QWidget* w, int size) {
    QFont f = w->font();
    f.setPixelSize(size);
    w->setFont(f);
}
} // namespace

// The band rules over the window's sliders and value labels. A set slider reports its change
// itself (valueChanged), which runs that row's handling.
class SliderBands : public BandControls {
public:
    // Row n maps to index n - 1 of the window's arrays. The window owns this object through
    // bands_, so the pointer lives as long as the window.
    explicit SliderBands(WindowPrefs* w) : w_(w) {}
    int value(int row) const override;
    void setValue(int row, int value) override;
    void setLabel(int row, const QString& text) override;

private:
    WindowPrefs* w_;
};

int SliderBands::value(int row) const {
    return w_->Slider[row - 1]->value();
}
void SliderBands::setValue(int row, int value) {
    // QSlider keeps the value within 0..100 and emits valueChanged only on a real change. That
    // signal runs bandChanged for this row, nested inside the caller's handling.
    w_->Slider[row - 1]->setValue(value);
}
void SliderBands::setLabel(int row, const QString& text) {
    w_->LabelSlide[row - 1]->setText(text);
}

// ---- The oval ---------------------------------------------------------------------------

BandOval::BandOval(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void BandOval::setColor(const QColor& color) {
    color_ = color;
    update();
}

void BandOval::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(color_);
    // The half-pixel inset keeps the 1-pixel pen inside the widget. On a 20x20 oval the ellipse
    // spans 0.5..19.5, so its edge is not clipped.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void BandOval::mousePressEvent(QMouseEvent* e) {
    // Accepting keeps the press from going on to the page below.
    e->accept();
    emit pressed();
}

// ---- The window -------------------------------------------------------------------------

WindowPrefs::WindowPrefs(QWidget* parent) : QWidget(parent), bands_(std::make_unique<SliderBands>(this)) {
    setObjectName(QStringLiteral("WindowPrefs"));
    // Qt deletes the window once it has closed, so each opening builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    // There is no maximize button; together with the fixed size, the layout never changes.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Tavix Preferences"));
    setFixedSize(windowWidth, windowHeight);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(20, 14, 440, 324);
    auto* general = new QWidget;
    auto* scores = new QWidget;
    TabPanel1->addTab(general, QStringLiteral("General"));
    TabPanel1->addTab(scores, QStringLiteral("Scores"));

    // Places are given in window coordinates; a group box's children are made relative to it.
    auto onPage = [this](QWidget* w, QWidget* page, QPoint at, QSize size) {
        w->setParent(page);
        w->resize(size);
        onPages_ << qMakePair(w, at);
    };
    auto inBox = [](QWidget* w, QGroupBox* box, QPoint boxAt, QRect at) {
        w->setParent(box);
        // Example: CheckUpgrade at (50, 91) in a box at (40, 60) lands at (10, 31) inside the box.
        w->setGeometry(at.translated(-boxAt));
    };

    const QPoint box1At(40, 60);
    GroupBox1 = new QGroupBox(QStringLiteral("Internet"));
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    usePixelSize(GroupBox1, 12);
    onPage(GroupBox1, general, box1At, QSize(400, 70));
    CheckUpgrade = new QCheckBox(QStringLiteral("  at start-up, check if a new Tavix version is available."));
    CheckUpgrade->setObjectName(QStringLiteral("CheckUpgrade"));
    // Checked before its toggled connection exists, so building the window sets no fUpgrade.
    CheckUpgrade->setChecked(true);
    inBox(CheckUpgrade, GroupBox1, box1At, QRect(50, 91, 380, 20));
    // The group box's font is for its title; its controls keep the system size.
    CheckUpgrade->setFont(font());

    const QPoint box2At(40, 150);
    GroupPrefs = new QGroupBox(QStringLiteral("Programm Einstellungen"));
    GroupPrefs->setObjectName(QStringLiteral("GroupPrefs"));
    usePixelSize(GroupPrefs, 12);
    onPage(GroupPrefs, general, box2At, QSize(400, 70));
    PushReset = new QPushButton(QStringLiteral("Reset"));
    PushReset->setObjectName(QStringLiteral("PushReset"));
    // Focus on Reset never makes it the default button, so Return keeps going to Cancel.
    PushReset->setAutoDefault(false);
    inBox(PushReset, GroupPrefs, box2At, QRect(51, 182, 105, 20));
    LabelReset1 = new QLabel(QStringLiteral("all preferences to the default state."));
    LabelReset1->setObjectName(QStringLiteral("LabelReset1"));
    inBox(LabelReset1, GroupPrefs, box2At, QRect(170, 182, 245, 20));

    for (int k = 0; k < bandCount; ++k) {
        // Rows sit at 66, 96, 126, 156, 186 and 216.
        const int top = 66 + 30 * k;
        const QString n = QString::number(k + 1);
        LabelText[k] = new QLabel(QLatin1String(captions[k]));
        LabelText[k]->setObjectName(QStringLiteral("LabelText") + n);
        onPage(LabelText[k], scores, QPoint(47, top), QSize(100, 20));

        QSlider* s = new QSlider(Qt::Horizontal);
        s->setObjectName(QStringLiteral("Slider") + n);
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setPageStep(20);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(10);
        s->setTracking(false); // a drag reports one value, when the thumb is let go
        // Set before the valueChanged connection, so no band handling runs during building and the
        // label keeps "(-)".
        s->setValue(100);
        onPage(s, scores, QPoint(140, top + 4), QSize(200, 16));
        Slider[k] = s;

        LabelSlide[k] = new QLabel(QStringLiteral("(-)"));
        LabelSlide[k]->setObjectName(QStringLiteral("LabelSlide") + n);
        LabelSlide[k]->setEnabled(false);
        onPage(LabelSlide[k], scores, QPoint(358, top), QSize(40, 20));

        Oval[k] = new BandOval;
        Oval[k]->setObjectName(QStringLiteral("Oval") + n);
        onPage(Oval[k], scores, QPoint(413, top), QSize(20, 20));

        const int row = k + 1;
        // A set on one row can push its neighbour, whose own valueChanged then runs that row's
        // handling in turn.
        connect(s, &QSlider::valueChanged, this, [this, row] { bandChanged(*bands_, row); });
        connect(Oval[k], &BandOval::pressed, this, [this, row] { Oval_MouseDown(row); });
    }
    LabelEgg = new QLabel(QStringLiteral("*"));
    LabelEgg->setObjectName(QStringLiteral("LabelEgg"));
    LabelEgg->setToolTip(platform::displayText(
        QStringLiteral("Great! You have found the easter-egg!\rNow continue to ta-vix...")));
    onPage(LabelEgg, scores, QPoint(235, 306), QSize(10, 12));

    PushCancel = new QPushButton(QStringLiteral("Cancel"), this);
    PushCancel->setObjectName(QStringLiteral("PushCancel"));
    PushCancel->setGeometry(20, 360, 100, 20);
    // Save is not auto-default, so it never takes the default role from Cancel.
    PushCancel->setDefault(true);
    PushSave = new QPushButton(QStringLiteral("Save"), this);
    PushSave->setObjectName(QStringLiteral("PushSave"));
    PushSave->setGeometry(360, 360, 100, 20);
    PushSave->setAutoDefault(false);

    connect(PushCancel, &QPushButton::clicked, this, [this] { PushCancel_Action(); });
    connect(PushSave, &QPushButton::clicked, this, [this] { PushSave_Action(); });
    connect(PushReset, &QPushButton::clicked, this, [this] { PushReset_Action(); });
    connect(CheckUpgrade, &QCheckBox::toggled, this, [this] { CheckUpgrade_Action(); });

    // Runs last, once every control exists.
    Event_Open();
}

WindowPrefs::~WindowPrefs() = default;

void WindowPrefs::placeOnPages() {
    // Both pages share the shown page's origin.
    const QPoint origin = TabPanel1->currentWidget()->mapTo(this, QPoint(0, 0));
    for (const auto& [w, at] : onPages_)
        w->move(at - origin);
}

PrefsView WindowPrefs::view() const {
    PrefsView v;
    v.tab = TabPanel1->currentIndex();
    v.upgrade = CheckUpgrade->isChecked();
    for (int k = 0; k < bandCount; ++k)
        v.bands.values[k] = Slider[k]->value();
    v.bands.colors = ovalColors();
    return v;
}

std::array<QColor, bandCount> WindowPrefs::ovalColors() const {
    std::array<QColor, bandCount> colors;
    for (int k = 0; k < bandCount; ++k)
        colors[k] = Oval[k]->color();
    return colors;
}

void WindowPrefs::setTab(int tab) {
    // preparePrefs keeps the tab to 0 or 1.
    TabPanel1->setCurrentIndex(tab);
}

void WindowPrefs::showSettings(bool upgrade, const ScoreBands& bands) {
    CheckUpgrade->setChecked(upgrade);
    for (int k = 0; k < bandCount; ++k) {
        // A value equal to the slider's present one emits nothing. A changed one runs the row's
        // handling, which may push earlier rows already set.
        Slider[k]->setValue(bands.values[k]);
        // The slider's own value: a hand-edited band out of its row's limits shows as corrected.
        LabelSlide[k]->setText(bandLabel(Slider[k]->value()));
        // The ovals keep the colours as given; only a press checks them against the other rows.
        Oval[k]->setColor(bands.colors[k]);
    }
}

// ---- Handlers ---------------------------------------------------------------------------

void WindowPrefs::Event_Open() {
    Tavix* app = App();
    // The saved place is read from and written to the app's wpt, wpl, wph and wpw fields.
    placeAndRecord(this, {app->wpt, app->wpl, app->wph, app->wpw});
    app->wPrefs = true;
}

void WindowPrefs::Event_Moved() {
    Tavix* app = App();
    // No move is recorded before Event_Open has set wPrefs, or once a close has begun.
    if (!app->wPrefs || closing_)
        return;
    recordMove(this, {app->wpt, app->wpl, app->wph, app->wpw});
}

bool WindowPrefs::Event_KeyDown(const QString& key, bool command) {
    Tavix* app = App();
    // Escape, or the dot with the command modifier, closes the window. The result is always false.
    if (key == app->esc || (key == app->dot && command))
        close();
    return false;
}

void WindowPrefs::Event_Close() {
    Tavix* app = App();
    // A fresh window opened meanwhile keeps its flag.
    if (!app->prefsWindow())
        app->wPrefs = false;
}

void WindowPrefs::PushCancel_Action() {
    close();
}

void WindowPrefs::PushSave_Action() {
    // Must run before close(): PrefsSave reads the controls through prefsWindow(), which returns
    // null once closing_ is set.
    App()->PrefsSave();
    close();
}

void WindowPrefs::PushReset_Action() {
    App()->beeper->beep();
    // The window stays open; Reset sets the box and the default bands and keeps the tab shown.
    App()->PrefsReset();
}

void WindowPrefs::CheckUpgrade_Action() {
    Tavix* app = App();
    // True only while the box differs from the stored pUpgrade, so toggling back clears the flag.
    app->fUpgrade = CheckUpgrade->isChecked() != app->pUpgrade;
}

bool WindowPrefs::Oval_MouseDown(int row) {
    Tavix* app = App();
    BandOval* oval = Oval[row - 1];
    // The window may be closed and deleted while the picker is open. The guard goes null then,
    // before any member is touched.
    QPointer<WindowPrefs> alive(this);
    const std::optional<QColor> chosen = app->colorPicker->pick(colorPrompt, oval->color());
    if (!alive || !chosen)
        return false;
    // Compared with what the other ovals show now, not with the kept colours.
    if (colorTaken(ovalColors(), row, *chosen)) {
        app->beeper->beep();
        app->errorMsg(colorTakenText);
        return false;
    }
    // Keeps only the RGB part of the chosen colour, the same part colorTaken compares.
    oval->setColor(QColor(chosen->rgb()));
    return false;
}

// ---- Window layer -----------------------------------------------------------------------

void WindowPrefs::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The pages' origin is fixed after the first layout, so placing once per window is enough.
    if (!placed_) {
        placed_ = true;
        placeOnPages();
    }
}

void WindowPrefs::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    Event_Moved();
}

void WindowPrefs::closeEvent(QCloseEvent* e) {
    // A repeated close request is accepted without running Event_Close a second time.
    if (closing_) {
        e->accept();
        return;
    }
    // Set first, so that Event_Close and prefsWindow() already count this window as gone.
    closing_ = true;
    Event_Close();
    e->accept();
}

void WindowPrefs::keyPressEvent(QKeyEvent* e) {
    const QString key = keyText(e->key(), e->text());
    Event_KeyDown(key, e->modifiers().testFlag(Qt::ControlModifier));
    // Return goes to the default button, Cancel.
    if (!closing_ && key == App()->cr)
        PushCancel->click();
    // Accepted in every case, so no key reaches a parent widget.
    e->accept();
}
