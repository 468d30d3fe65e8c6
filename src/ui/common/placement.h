#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// The screen as windows see it: its whole size (a window without a saved place is centred on it)
// and the part that windows may cover (the screen less panels and docks). No window's top lies
// above 45 (room for its title bar) nor above the available part.
struct ScreenArea {
    QSize screen;
    QRect available;

    explicit ScreenArea(QSize whole) : screen(whole), available(QPoint(0, 0), whole) {}
    ScreenArea(QSize whole, QRect usable) : screen(whole), available(usable) {}
    int topLimit() const;
    int leftLimit() const { return available.left(); }
    int bottom() const { return available.top() + available.height(); }
    int right() const { return available.left() + available.width(); }
    // The highest a whole window (menu bar included) may be.
    int room() const { return bottom() - topLimit(); }
};

// The screen seam's area.
ScreenArea screenArea();

// Where a window with a saved place opens: the saved top and left when the saved top is above
// 0, else centred on the screen (halves cut); then pulled back so that the whole window (its
// menu bar included) ends within the area, and at least 45 from the top (below the menu bar)
// and 0 from the left. Returns (left, top).
QPoint placeWindow(const ScreenArea& area, qint64 savedTop, qint64 savedLeft, QSize window);
inline QPoint placeWindow(QSize screen, qint64 savedTop, qint64 savedLeft, QSize window) {
    return placeWindow(ScreenArea(screen), savedTop, savedLeft, window);
}
// A window top that keeps a window of this height on a screen of this height (never above 45).
int topOnScreen(int top, int windowHeight, int screenHeight);

class QWidget;

// A work window's place on the application object: top, left, height and width.
struct WindowPlace {
    qint64& top;
    qint64& left;
    qint64& height;
    qint64& width;
};

// Opens a window at its saved place (placeWindow on the screen seam's area) and records all
// four fields from the geometry it really got. A window of fixed height taller than the area's
// room is first cut to the room, its controls in a scroll area (fitToRoom, with its pinned row).
void placeAndRecord(QWidget* window, WindowPlace place, QWidget* pinned = nullptr);
// A move while the window is open: the new top and left are stored as they are (unclamped).
void recordMove(const QWidget* window, WindowPlace place);
// A content area named "content" at place in the window, holding the window's controls (every
// child widget but keep), which keep their places and visibility within it.
QWidget* takeControls(QWidget* window, const QRect& place, const QWidget* keep);
// A control of a fixed-height window becomes `height` lower (nothing for 0 or less): what lies
// below it, in its parent and in each parent above, moves up by as much, and those parents and
// the window become as much lower.
void giveUpHeight(QWidget* control, int height);
// Cuts a window of fixed height that is taller than room to room: everything below its menu
// bar moves into a scroll area (the window widens by the scroll bar). Returns whether it did.
// A pinned control at the bottom of the window (a Cancel button) stays below the scroll area in
// a row of its own, with the room it had above and below it, so that it is always in view.
// Main-window frames (the main window, the listing) are left alone: they fit their lists.
bool fitToRoom(QWidget* window, int room, QWidget* pinned = nullptr);
// Moves an open window up as far as needed for its bottom to stay within the screen's area.
void keepOnScreen(QWidget* window);
