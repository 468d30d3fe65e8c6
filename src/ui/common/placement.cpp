#include "ui/common/placement.h"

QPoint placeWindow(QSize screen, qint64 savedTop, qint64 savedLeft, QSize window) {
    qint64 top = savedTop;
    qint64 left = savedLeft;
    if (savedTop <= 0) {
        top = (qint64(screen.height()) - window.height()) / 2;
        left = (qint64(screen.width()) - window.width()) / 2;
    }
    if (top < 45)
        top = 45;
    if (left < 0)
        left = 0;
    return QPoint(int(left), int(top));
}
