/*
 * Places work windows on the area given by the application's screen seam and writes back the
 * geometry they really got through WindowPlace's references. A window of fixed height too tall for
 * the area's room has its controls gathered into a "content" widget (takeControls), an optional
 * pinned control moved to a row of its own (pinRow) and the content put in a scroll area
 * (fitToRoom). placeAndRecord runs fitToRoom before placeWindow, so placement uses the cut size.
 * giveUpHeight and keepOnScreen adjust windows already built or open.
 */
#include "ui/common/placement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

#include "app/tavix.h"

// With available space starting at 25, the limit is 45; with a panel reaching to 60, it is 60.
int ScreenArea::topLimit() const {
    return std::max(45, available.top());
}

ScreenArea screenArea() {
    const platform::ScreenInfo& screen = *App()->screen;
    return ScreenArea(screen.size(), screen.available());
}

// For a 1440x900 screen whose available part is (0,25,1440,875) and a 570x280 window with no saved
// top: top (900-280)/2=310, left (1440-570)/2=435; the bottom limit 900-280=620 leaves 310, and 45
// is no higher, so (435, 310). A saved top of 1000 is pulled to 620.
QPoint placeWindow(const ScreenArea& area, qint64 savedTop, qint64 savedLeft, QSize window) {
    qint64 top = savedTop;
    qint64 left = savedLeft;
    // A saved top of 0 or less discards the saved left too: both are centred on the whole screen,
    // not on the available part.
    if (savedTop <= 0) {
        top = (qint64(area.screen.height()) - window.height()) / 2;
        left = (qint64(area.screen.width()) - window.width()) / 2;
    }
    // Wholly on the screen; the top and left limits win for a window larger than the screen.
    top = std::min(top, qint64(area.bottom()) - window.height());
    left = std::min(left, qint64(area.right()) - window.width());
    top = std::max(top, qint64(area.topLimit()));
    left = std::max(left, qint64(area.leftLimit()));
    // qint64 keeps saved values out of int range from overflowing during the arithmetic; the
    // clamped result fits int.
    return QPoint(int(left), int(top));
}

int topOnScreen(int top, int windowHeight, int screenHeight) {
    // For top 700, height 280 and screen 900: 700+280 > 900, so top becomes 620; a window taller
    // than the screen still gets 45.
    if (top + windowHeight > screenHeight)
        top = screenHeight - windowHeight;
    return std::max(top, 45);
}

void placeAndRecord(QWidget* window, WindowPlace place, QWidget* pinned) {
    const ScreenArea area = screenArea();
    fitToRoom(window, area.room(), pinned);
    const QPoint at = placeWindow(area, place.top, place.left, window->size());
    // The geometry is read back rather than the asked-for rectangle, so the record holds what the
    // window really got.
    window->setGeometry(QRect(at, window->size()));
    const QRect g = window->geometry();
    place.top = g.top();
    place.left = g.left();
    place.height = g.height();
    place.width = g.width();
}

// Height and width stay as recorded at opening.
void recordMove(const QWidget* window, WindowPlace place) {
    place.top = window->geometry().top();
    place.left = window->geometry().left();
}

QWidget* takeControls(QWidget* window, const QRect& place, const QWidget* keep) {
    auto* content = new QWidget(window);
    content->setObjectName(QStringLiteral("content"));
    content->setGeometry(place);
    // Windows among the children, keep and the new content itself stay where they are.
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != keep && widget != content && !widget->isWindow()) {
            // Reparenting hides a widget, so each one's earlier hidden state is restored
            // afterwards.
            const bool hidden = widget->isHidden();
            widget->setParent(content);
            widget->setVisible(!hidden);
        }
    }
    return content;
}

// Cutting a 100-pixel control by 30: every sibling starting at or below its old bottom moves up
// 30, the parent loses 30, and the same is repeated at each level up to the window, whose fixed
// height loses 30.
void giveUpHeight(QWidget* control, int height) {
    if (height <= 0)
        return;
    QWidget* window = control->window();
    for (QWidget* w = control; w != window; w = w->parentWidget()) {
        const int below = w->y() + w->height();
        for (QObject* child : w->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (sibling && sibling != w && !sibling->isWindow() && sibling->y() >= below)
                sibling->move(sibling->x(), sibling->y() - height);
        }
        w->resize(w->width(), w->height() - height);
    }
    window->setFixedSize(window->width(), window->height() - height);
}

namespace {

// Moves the pinned control out of the content into a row below it, as high as the content's
// part from the control's top less its gap below; returns the row (null for no pinned control).
QWidget* pinRow(QWidget* window, QWidget* content, QWidget* pinned) {
    if (!pinned || pinned->parentWidget() != content)
        return nullptr;
    const QRect at = pinned->geometry();
    // The row takes the pinned control's gap below as its gap above too: in content 300 high, a
    // control at 270..289 leaves 10 below, so the row starts at 260, is 40 high and holds the
    // control at 10.
    const int top = at.top() - (content->height() - at.bottom() - 1);
    auto* row = new QWidget(window);
    row->setObjectName(QStringLiteral("pinned"));
    row->resize(content->width(), content->height() - top);
    const bool hidden = pinned->isHidden();
    pinned->setParent(row);
    pinned->move(at.left(), at.top() - top);
    pinned->setVisible(!hidden);
    content->resize(content->width(), top);
    return row;
}

} // namespace

bool fitToRoom(QWidget* window, int room, QWidget* pinned) {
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
    QWidget* row = pinRow(window, content, pinned);
    const int rowHeight = row ? row->height() : 0;
    // Fixing the content's size makes the scroll area scroll it instead of shrinking it.
    content->setFixedSize(content->size());
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidget(content);
    const int width = window->width() + scroll->verticalScrollBar()->sizeHint().width();
    // Room never drops below the bar and pinned row plus one pixel, so the scroll area always
    // keeps a height of at least one pixel.
    room = std::max(room, barHeight + rowHeight + 1);
    window->setFixedSize(width, room);
    scroll->setGeometry(0, barHeight, width, room - barHeight - rowHeight);
    if (bar)
        bar->resize(width, bar->height());
    scroll->show();
    if (row) {
        row->setGeometry(0, room - rowHeight, width, rowHeight);
        row->show();
    }
    return true;
}

void keepOnScreen(QWidget* window) {
    const ScreenArea area = screenArea();
    const QRect g = window->geometry();
    // topOnScreen measures against the area's bottom; topLimit then keeps the top below any panel
    // above 45.
    const int top = std::max(area.topLimit(), topOnScreen(g.top(), g.height(), area.bottom()));
    if (top != g.top())
        window->setGeometry(QRect(QPoint(g.left(), top), g.size())); // the client area, as placed
}
