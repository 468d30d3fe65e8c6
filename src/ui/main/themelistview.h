#pragma once
// The view of the main theme list and the delegate that paints its rows.

#include <QStyledItemDelegate>
#include <QTableView>

class ThemeListModel;
class WindowMain;

// Paints the rows: striped backgrounds, the score column in its band's colour, the dark-mode
// text colours and the folders' disclosure triangles.
class ThemeRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Width at the left of column 0 that belongs to the disclosure triangle.
    static constexpr int triangleWidth = 12;
};

class ThemeListView : public QTableView {
    Q_OBJECT

public:
    ThemeListView(WindowMain* window, ThemeListModel* model, QWidget* parent);

    ThemeListModel* themes() const { return themes_; }
    // The row a click at this viewport position hits, or -1.
    int rowAt(QPoint pos) const { return indexAt(pos).row(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WindowMain* window_;
    ThemeListModel* themes_;
};
