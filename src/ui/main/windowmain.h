#pragma once
// The main window: the theme list and the buttons every piece of work starts from.

#include <QMainWindow>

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
    // A plain click on a cell makes its row current (Shift/Ctrl clicks only change the
    // selection); a click on a selected folder row right of its triangle opens or closes it.
    // wasSelected: the row was selected before the click.
    bool ListBoxTheme_CellClick(int row, int column, int x, bool wasSelected,
                                Qt::KeyboardModifiers modifiers);
    // Up and Down move the current row by one and make it the current theme.
    bool moveCurrentRow(int step);
    // Keys typed in the list or the window: the arrows here, the rest to Event_KeyDown.
    void keyFromList(QKeyEvent* event);

    // ---- Hooks for the window's commands (clicks, keys, buttons, drag and drop) ---------
    // Their default bodies (mainhooks.cpp) do nothing; the window's command handlers
    // replace them.
    // Closes the open work windows (options, quiz, theme, question, listing, preferences,
    // about, hints); run before a click makes another row current.
    virtual void windowSweep();
    virtual void PushOpen_Action();
    virtual void PushQuit_Action();
    virtual void ListBoxTheme_DoubleClick();
    // Any key but Up and Down; true when consumed.
    virtual bool Event_KeyDown(QKeyEvent* event);
    virtual void LabelVersion_MouseDown();
    virtual void Event_MouseDown();
    virtual void Event_MouseUp();
    virtual void Event_Activate();
    // Rows dragged out of the list.
    virtual void ListBoxTheme_RowDrag(Qt::DropActions actions);

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Moved();
    bool opened_ = false;
};
