#pragma once
#include <QPoint>
#include <QSize>

// Where a window with a saved place opens: the saved top and left when the saved top is above
// 0, else centred on the screen (halves cut); then at least 45 from the top (below the menu bar)
// and 0 from the left. Returns (left, top).
QPoint placeWindow(QSize screen, qint64 savedTop, qint64 savedLeft, QSize window);
