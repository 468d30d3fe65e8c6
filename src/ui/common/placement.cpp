#include "ui/common/placement.h"

#include <QWidget>
#include <algorithm>

#include "app/tavix.h"

QPoint placeWindow(QSize screen, qint64 savedTop, qint64 savedLeft, QSize window) {
    qint64 top = savedTop;
    qint64 left = savedLeft;
    if (savedTop <= 0) {
        top = (qint64(screen.height()) - window.height()) / 2;
        left = (qint64(screen.width()) - window.width()) / 2;
    }
    // Wholly on the screen; the top and left limits win for a window larger than the screen.
    top = std::min(top, qint64(screen.height()) - window.height());
    left = std::min(left, qint64(screen.width()) - window.width());
    if (top < 45)
        top = 45;
    if (left < 0)
        left = 0;
    return QPoint(int(left), int(top));
}

void placeAndRecord(QWidget* window, WindowPlace place) {
    const QPoint at = placeWindow(App()->screen->size(), place.top, place.left, window->size());
    window->setGeometry(QRect(at, window->size()));
    const QRect g = window->geometry();
    place.top = g.top();
    place.left = g.left();
    place.height = g.height();
    place.width = g.width();
}

void recordMove(const QWidget* window, WindowPlace place) {
    place.top = window->geometry().top();
    place.left = window->geometry().left();
}
