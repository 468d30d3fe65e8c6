#pragma once
// The main window: the theme list and the buttons every piece of work starts from.

#include <QMainWindow>
#include <memory>

#include "app/tavix.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class ThemeListView;
class ThemeListModel;

class WindowMain : public QMainWindow {
    Q_OBJECT

public:
    explicit WindowMain(QWidget* parent = nullptr);

    // The controls, by their names.
    QWidget* content = nullptr; // the client area below any menu bar, 720 x 594 by design
    QLabel* CanvasFirstTavix = nullptr;
    QLabel* LabelCopyright = nullptr;
    QPushButton* PushOpen = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelTitle = nullptr;
    ThemeListView* ListBoxTheme = nullptr;
    QPushButton* PushQuit = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* LabelTrace = nullptr;
    QLabel* LabelWelcome = nullptr;
    QLabel* LabelTid = nullptr;
    ThemeListModel* themes = nullptr; // the rows of ListBoxTheme

    // Opening: position, version and copyright texts, alignments, drops, debug label.
    void Event_Open();
    // Height of the menu bar above the client area (0 when the window has none).
    int menuHeight() const;
    // Sets the client area's height and fixes the window's size to it.
    void setContentHeight(int height);

    // ---- The list's own handlers --------------------------------------------------------
    // A folder row was expanded or collapsed (by the program or the triangle).
    void ListBoxTheme_ExpandRow(int row);
    void ListBoxTheme_CollapseRow(int row);
    // A header click sorts by that column; the list never sorts a visible column itself.
    bool ListBoxTheme_HeaderPressed(int column);

    // The theme list as the window's commands see it.
    Tavix::MainListView& listView() { return *listView_; }
    // A key typed in the list or the window.
    void keyFromList(QKeyEvent* event);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Moved();
    bool opened_ = false;
    std::unique_ptr<Tavix::MainListView> listView_;
};
