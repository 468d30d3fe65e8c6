/*
 * Draws and drives the main theme list. ThemeListView shows a ThemeListModel through the model's
 * own selection model, so the view and the model's isSelected/setSelected work on one selection.
 * ThemeRowDelegate paints each cell itself, with the row stripes, the score colours and the
 * folders' triangles. Clicks, keys and drags are not handled by the table: they go on to App() and
 * the WindowMain. A click on a folder's triangle toggles that folder through the model, whose
 * rowExpanded/rowCollapsed signals reach the window. paintEvent continues the stripes below the
 * last row before the table paints its rows.
 */
#include "ui/main/themelistview.h"

#include "app/tavix.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// False when App() or its darkMode is null, so the light colours are used then.
bool isDark() {
    return App() && App()->darkMode && App()->darkMode->isDark();
}
} // namespace

void ThemeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int row = index.row();
    const bool selected = opt.state & QStyle::State_Selected;
    const bool dark = isDark();
    // Null for any other model; the triangle is then never drawn.
    const auto* model = qobject_cast<const ThemeListModel*>(index.model());

    painter->save();
    const QColor background = selected ? opt.palette.color(QPalette::Active, QPalette::Highlight)
                                       : themelist::rowBackground(row, dark);
    painter->fillRect(opt.rect, background);

    QColor text;
    if (dark)
        text = themelist::darkTextColor(row, selected);
    else
        text = opt.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    // Taken before the score override, so the triangle is drawn in the row's own text colour.
    const QColor triangleColour = text;
    if (index.column() == ColScore)
        text = themelist::scoreColor(opt.text, App()->pValue, App()->pColor);

    // The window gives the list an underlined font; the cell text is drawn without the underline.
    QFont font = opt.font;
    font.setUnderline(false);
    painter->setFont(font);
    painter->setPen(text);
    QRect area = opt.rect.adjusted(3, 0, -3, 0);
    // The name text starts 14 pixels from the cell's left edge (the 12-pixel triangle area plus 2)
    // on every row, folder or not.
    if (index.column() == ColName)
        area.setLeft(opt.rect.left() + triangleWidth + 2);
    const QString shown = QFontMetrics(font).elidedText(opt.text, Qt::ElideRight, area.width());
    painter->drawText(area, int(opt.displayAlignment | Qt::AlignVCenter), shown);

    if (index.column() == ColName && model && model->hasRow(row) && model->row(row).isFolder()) {
        QPolygon triangle = themelist::disclosureTriangle(model->row(row).expanded);
        // The triangle's 12 x 17 area sits at the left of the cell, centred on the row.
        triangle.translate(opt.rect.left(), opt.rect.top() + (opt.rect.height() - 17) / 2);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(triangleColour);
        painter->drawPolygon(triangle);
    }
    painter->restore();
}

QSize ThemeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A font sized in pixels gives a row of that size plus 6, e.g. 12 px gives 18, the view's
    // fixed row height; a point-sized font reports pixelSize() -1 and the base height is kept.
    size.setHeight(option.font.pixelSize() > 0 ? option.font.pixelSize() + 6 : size.height());
    return size;
}

ThemeListView::ThemeListView(WindowMain* window, ThemeListModel* model, QWidget* parent)
    : QTableView(parent), window_(window), themes_(model) {
    setModel(model);
    // The view takes the model's selection model, so clicks in the view and the model's selection
    // calls change the same selection.
    setSelectionModel(model->selection());
    setItemDelegate(new ThemeRowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDropIndicatorShown(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);

    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);

    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setFixedHeight(23);
    header->setSortIndicatorShown(false);
    // Columns 5 and 6 (folder index and sort key) get width 0 and are also hidden; the five shown
    // columns take 664 pixels.
    const int widths[ThemeColumns] = {300, 66, 110, 110, 78, 0, 0};
    for (int c = 0; c < ThemeColumns; ++c)
        setColumnWidth(c, widths[c]);
    setColumnHidden(ColFolder, true);
    setColumnHidden(ColKey, true);
    viewport()->setCursor(Qt::PointingHandCursor);
}

void ThemeListView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    const int row = index.row();
    const int x = event->position().toPoint().x() - visualRect(index).left();
    // Read before the base class handles the press, because that press changes the selection.
    const bool wasSelected = themes_->isSelected(row);
    QTableView::mousePressEvent(event);
    // The base handler or MainCellClick may change the rows, so the row is checked again before
    // each use.
    if (!themes_->hasRow(row))
        return;
    const bool modifier = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    App()->MainCellClick(window_->listView(), row, x, modifier, wasSelected);
    // The triangle of a folder row opens and closes it.
    if (index.column() == ColName && x <= ThemeRowDelegate::triangleWidth && themes_->hasRow(row) &&
        themes_->row(row).isFolder())
        themes_->setExpanded(row, !themes_->isExpanded(row));
}

void ThemeListView::keyPressEvent(QKeyEvent* event) {
    // Every key goes to the window: the arrow keys move the current row there.
    window_->keyFromList(event);
    // Accepted and not passed to QTableView, so the table's own key navigation never runs.
    event->accept();
}

void ThemeListView::startDrag(Qt::DropActions supportedActions) {
    Q_UNUSED(supportedActions);
    App()->MainDragRow(); // the export asks for its folder; the drag itself carries nothing
}

void ThemeListView::paintEvent(QPaintEvent* event) {
    // Stripe the empty area below the last row like the rows themselves.
    {
        // The painter lives in its own block so that it has ended before QTableView::paintEvent
        // paints on the same viewport.
        QPainter painter(viewport());
        const int h = verticalHeader()->defaultSectionSize();
        const int count = themes_->rowCount();
        // The gap starts just below the last row, or at 0 for an empty list; row carries on the
        // stripe numbering from count.
        int top = count > 0 ? rowViewportPosition(count - 1) + rowHeight(count - 1) : 0;
        int row = count > 0 ? count : 0;
        // When the last row is scrolled more than one row height above the viewport, top jumps to
        // the viewport height and nothing is filled.
        if (count > 0 && rowViewportPosition(count - 1) < -h)
            top = viewport()->height();
        for (; top < viewport()->height(); top += h, ++row)
            painter.fillRect(QRect(0, top, viewport()->width(), h), themelist::rowBackground(row, isDark()));
    }
    QTableView::paintEvent(event);
}

void ThemeListView::enterEvent(QEnterEvent* event) {
    // The pointing hand is set again on each entry, and the arrow comes back on leaving.
    viewport()->setCursor(Qt::PointingHandCursor);
    QTableView::enterEvent(event);
}

void ThemeListView::leaveEvent(QEvent* event) {
    viewport()->setCursor(Qt::ArrowCursor);
    QTableView::leaveEvent(event);
}
