#pragma once
// The hints window: a page of hints on using the program, the logo and Close.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The hints page, one hint a paragraph.
QString hintsText();

class WindowHints : public QWidget {
    Q_OBJECT

public:
    // Created by Tavix::showWindowHints, the only way in; runs Event_Open (placed, wHints set).
    explicit WindowHints(QWidget* parent = nullptr);

    QLabel* LabelHints = nullptr;
    QLabel* Canvas1 = nullptr;
    QPushButton* PushClose = nullptr; // the default button (Return, Enter)

    // True from the moment its close starts: a closing window counts as gone.
    bool isClosing() const { return closing_; }

    // The window's handlers.
    void Event_Open();
    void Event_Moved();
    bool Event_KeyDown(const QString& key, bool command); // always false
    void Event_MouseDown();
    void Event_Close();

protected:
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool closing_ = false;
};
