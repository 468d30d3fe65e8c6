#pragma once
#include <QPoint>
#include <QSize>

// Where a window with a saved place opens: the saved top and left when the saved top is above
// 0, else centred on the screen (halves cut); then pulled back so that the window ends on the
// screen, and at least 45 from the top (below the menu bar) and 0 from the left. Returns (left, top).
QPoint placeWindow(QSize screen, qint64 savedTop, qint64 savedLeft, QSize window);

class QWidget;

// A work window's place on the application object: top, left, height and width.
struct WindowPlace {
    qint64& top;
    qint64& left;
    qint64& height;
    qint64& width;
};

// Opens a window at its saved place (placeWindow on the screen seam's size) and records all
// four fields from the geometry it really got.
void placeAndRecord(QWidget* window, WindowPlace place);
// A move while the window is open: the new top and left are stored as they are (unclamped).
void recordMove(const QWidget* window, WindowPlace place);
