#pragma once
// The about window: what the program is, its logos, and five facts about this installation.
// It has no buttons and goes away at the first press, key or loss of the front.

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The version line: " (Beta)" for a beta stage or a display version not ending in a digit
// (once), then " DEBUG" in debug mode.
QString aboutVersionLine(const QString& version, int stageCode, const QString& longvers, bool debug);
// The captions of the five facts, one a line.
QString aboutInfoCaptions();
// The five facts, one a line, beside their captions.
QString aboutInfoValues(const QString& versionLine, qint64 visits, const QString& created, qint64 themes,
                        qint64 questions);
// Top-left of the window: centred across, and in the screen height less 45 (halves cut).
QPoint aboutTopLeft(QSize screen);

class WindowAbout : public QWidget {
    Q_OBJECT

public:
    // Created by Tavix::showWindowAbout, the only way in.
    explicit WindowAbout(QWidget* parent = nullptr);

    QLabel* LabelAbout = nullptr;
    QLabel* Canvas1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* LabelInfo = nullptr;
    QPlainTextEdit* FieldVersion = nullptr;
    QLabel* Canvas2 = nullptr;
    QLabel* LabelVersion = nullptr;

    // The captions and values of the five facts, one a line each.
    void showFacts(const QString& captions, const QString& values);

    // True from the moment its close starts: a closing window counts as gone.
    bool isClosing() const { return closing_; }

    // The window's handlers.
    bool Event_KeyDown(const QString& key, bool command); // always false
    void Event_MouseDown();
    void Event_Deactivate();
    void Event_Close();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool closing_ = false;
    bool wasActive_ = false; // only a loss of the front that it had closes it
};
