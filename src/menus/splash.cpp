#include "menus/splash.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "app/tavix.h"
#include "platform/services.h"
#include "ui/main/logo.h"

namespace {

// How long the splash's show waits for its first paint: a display that does not paint it by
// then gets it once the event loop runs, as any window.
constexpr int splashPaintWait = 1000;

const QColor orange(0xFF, 0x80, 0x00);
const QColor white(0xFF, 0xFF, 0xFF);

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect place, int points,
                  const QColor& color, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    if (points > 0) {
        QFont font = label->font();
        font.setPixelSize(points);
        label->setFont(font);
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

QString splashVersionLine(const QString& version, int stageCode, bool debug) {
    QString line = version;
    if (stageCode == 2)
        line += QStringLiteral(" (Beta)");
    if (debug)
        line += QStringLiteral(" DEBUG");
    return line;
}

QPoint splashTopLeft(int availableHeight, int fullWidth, int side) {
    // C++ division truncates toward zero, as the placement wants.
    return QPoint((fullWidth - side) / 2, (availableHeight - side) / 2);
}

WindowIntro::WindowIntro(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("WindowIntro"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(340, 340);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    Tavix* app = App();
    QLabel* title = makeLabel(this, "LabelTitel", QStringLiteral("Tavix"), QRect(96, 27, 100, 38), 24, orange,
                              Qt::AlignRight);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    makeLabel(this, "LabelCR", QStringLiteral("\u00A9"), QRect(200, 36, 18, 20), 18, orange, Qt::AlignLeft);
    labelVersion_ =
        makeLabel(this, "LabelVersion", QString(), QRect(0, 68, 340, 20), 0, white, Qt::AlignHCenter);
    canvas1_ = new QLabel(this);
    canvas1_->setObjectName(QStringLiteral("Canvas1"));
    canvas1_->setGeometry(120, 114, 100, 100);
    canvas1_->setAlignment(Qt::AlignCenter);
    canvas1_->setFocusPolicy(Qt::NoFocus);
    canvas1_->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap logo = TavixLogo();
    if (!logo.isNull())
        canvas1_->setPixmap(logo.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    makeLabel(
        this, "LabelSlogan",
        QStringLiteral("\u2026finally a fun quizzing program\nwhich allows you to improve your knowledge\n"
                       "by generating own questions and answers \u2026"),
        QRect(0, 235, 340, 59), 11, orange, Qt::AlignHCenter);
    QLabel* copyright = makeLabel(this, "LabelCopyright", app->copyrightNotice, QRect(0, 306, 340, 20), 10,
                                  white, Qt::AlignHCenter);
    QFont italic = copyright->font();
    italic.setItalic(true);
    copyright->setFont(italic);

    // Opening step: the place, then the version line.
    const QSize full = app->screen->size();
    int availableHeight = full.height();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        availableHeight -= screen->geometry().height() - screen->availableGeometry().height();
    move(splashTopLeft(availableHeight, full.width()));
    labelVersion_->setText(splashVersionLine(app->Version, Tavix::stageCode, app->pDebug));

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &QTimer::timeout, this, &WindowIntro::timerFired);
}

void WindowIntro::timerFired() {
    if (fired_)
        return;
    if (App()->startupBusy) {
        // The first half is still at work (a box of it waits for an answer): the second half
        // follows once it has finished.
        waiting_ = true;
        return;
    }
    fired_ = true;
    close();
    App()->App4Start();
}

void WindowIntro::firstHalfDone() {
    if (!waiting_)
        return;
    waiting_ = false;
    // From the event loop, as the timer would have run it.
    QTimer::singleShot(0, this, &WindowIntro::timerFired);
}

void WindowIntro::waitUntilPainted(int msecs) {
    if (painted_ || !isVisible())
        return;
    QEventLoop loop;
    paintWait_ = &loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    const QPointer<WindowIntro> self(this);
    loop.exec(); // a quit signal's forced quit ends it too
    if (self)    // a splash closed before (a deferred delete) may go meanwhile
        paintWait_ = nullptr;
}

void WindowIntro::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    painted_ = true;
    if (paintWait_)
        paintWait_->quit();
}

void WindowIntro::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void WindowIntro::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void WindowIntro::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void WindowIntro::keyPressEvent(QKeyEvent* event) {
    event->accept();
}

WindowIntro* splashWindow() {
    return qobject_cast<WindowIntro*>(App()->windowIntro.data());
}

void Tavix::App3Intro() {
    auto* splash = splashWindow();
    if (!splash) {
        splash = new WindowIntro;
        windowIntro = splash;
    }
    QTimer* timer = splash->timer();
    timer->setInterval(2500);
    if (pDebug)
        timer->setInterval(500);
    timer->setSingleShot(true);
    timer->start();
    splash->show();
    splash->raise();
    // Shown means painted: what the start does next (the database's check reads the whole file)
    // waits behind a splash the user already sees.
    splash->waitUntilPainted(splashPaintWait);
}
