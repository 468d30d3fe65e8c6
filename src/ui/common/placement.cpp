#include "ui/common/placement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "app/tavix.h"

int ScreenArea::topLimit() const {
    return std::max(45, available.top());
}

ScreenArea screenArea() {
    const platform::ScreenInfo& screen = *App()->screen;
    return ScreenArea(screen.size(), screen.available());
}

QPoint placeWindow(const ScreenArea& area, qint64 savedTop, qint64 savedLeft, QSize window) {
    qint64 top = savedTop;
    qint64 left = savedLeft;
    if (savedTop <= 0) {
        top = (qint64(area.screen.height()) - window.height()) / 2;
        left = (qint64(area.screen.width()) - window.width()) / 2;
    }
    // Wholly on the screen; the top and left limits win for a window larger than the screen.
    top = std::min(top, qint64(area.bottom()) - window.height());
    left = std::min(left, qint64(area.right()) - window.width());
    top = std::max(top, qint64(area.topLimit()));
    left = std::max(left, qint64(area.leftLimit()));
    return QPoint(int(left), int(top));
}

int topOnScreen(int top, int windowHeight, int screenHeight) {
    if (top + windowHeight > screenHeight)
        top = screenHeight - windowHeight;
    return std::max(top, 45);
}

void placeAndRecord(QWidget* window, WindowPlace place) {
    const ScreenArea area = screenArea();
    fitToRoom(window, area.room());
    const QPoint at = placeWindow(area, place.top, place.left, window->size());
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

QWidget* takeControls(QWidget* window, const QRect& place, const QWidget* keep) {
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    content->setGeometry(place);
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != keep && widget != content && !widget->isWindow()) {
            const bool hidden = widget->isHidden();
            widget->setParent(content);
            widget->setVisible(!hidden);
        }
    }
    return content;
}

bool fitToRoom(QWidget* window, int room) {
    // A main-window frame fits itself: its list gives up rows.
    if (window->height() <= room || window->minimumHeight() != window->maximumHeight() ||
        qobject_cast<QMainWindow*>(window))
        return false;
    auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int barHeight = bar ? bar->geometry().bottom() + 1 : 0;
    // The controls below the bar: the content area the bar made, or a new one that takes them.
    auto* content = window->findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly);
    if (!content)
        content =
            takeControls(window, QRect(0, barHeight, window->width(), window->height() - barHeight), bar);
    content->setFixedSize(content->size());
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    const int width = window->width() + scroll->verticalScrollBar()->sizeHint().width();
    room = std::max(room, barHeight + 1);
    window->setFixedSize(width, room);
    scroll->setGeometry(0, barHeight, width, room - barHeight);
    if (bar)
        bar->resize(width, bar->height());
    scroll->show();
    return true;
}

void keepOnScreen(QWidget* window) {
    const ScreenArea area = screenArea();
    const QRect g = window->geometry();
    const int top = std::max(area.topLimit(), topOnScreen(g.top(), g.height(), area.bottom()));
    if (top != g.top())
        window->setGeometry(QRect(QPoint(g.left(), top), g.size())); // the client area, as placed
}
