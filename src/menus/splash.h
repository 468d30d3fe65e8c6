#pragma once
// The splash window that covers start-up: name, version, logo and slogan on black. It closes
// itself when its timer fires and hands over to the second half of start-up.

#include <QPoint>
#include <QString>
#include <QWidget>

class QEventLoop;
class QLabel;
class QTimer;

// The version line under the name: " (Beta)" for a beta, then " DEBUG" in debug mode.
QString splashVersionLine(const QString& version, int stageCode, bool debug);
// Top-left of a square splash of this side: vertically centred in the available height,
// horizontally in the full width; negative on a tiny screen, as computed.
QPoint splashTopLeft(int availableHeight, int fullWidth, int side = 340);

class WindowIntro : public QWidget {
    Q_OBJECT

public:
    explicit WindowIntro(QWidget* parent = nullptr);
    QTimer* timer() const { return timer1_; }
    QLabel* labelVersion() const { return labelVersion_; }
    QLabel* canvas() const { return canvas1_; } // the logo, the picture the main window shows too
    // The first half of start-up has finished: a hand-over that had to wait for it runs now.
    void firstHalfDone();
    // Lets events through until the splash has painted itself, at most `msecs`: the first half
    // of start-up runs before the event loop, which would paint it only once that half is done.
    void waitUntilPainted(int msecs);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The splash takes no clicks and no keys.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void timerFired();

    QLabel* labelVersion_;
    QLabel* canvas1_;
    QTimer* timer1_;
    bool fired_ = false;
    bool waiting_ = false; // the timer fired while the first half was still busy
    bool painted_ = false;
    QEventLoop* paintWait_ = nullptr; // waitUntilPainted's, while it waits
};

// The splash window while it shows, or null.
WindowIntro* splashWindow();
