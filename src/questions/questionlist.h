#pragma once
// The rows of the question listing, the view that paints them and the listing window.

#include <QAbstractTableModel>
#include <QMainWindow>
#include <QStyledItemDelegate>
#include <QTableView>

class QLabel;
class QPushButton;

namespace questions {
// Columns of the listing; the mark column is hidden and only colours its row.
enum ListColumn { ColId = 0, ColQuestion = 1, ColAnswer = 2, ColSpacer = 3, ColMark = 4, ListColumns = 5 };

struct ListRow {
    QString id;
    QString question; // display form
    QString answer;   // display form
    QString mark;     // "*" marked, " " not
    QString cell(int column) const;
};
} // namespace questions
Q_DECLARE_TYPEINFO(questions::ListRow, Q_RELOCATABLE_TYPE); // its texts move as plain bytes

class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts whole rows by one column, letter case ignored; equal rows keep their order.
    void sort(int column, Qt::SortOrder order) override;

    void setRows(QList<questions::ListRow> rows);
    const questions::ListRow& row(int r) const { return rows_[r]; }
    bool hasRow(int r) const { return r >= 0 && r < rows_.size(); }

private:
    QList<questions::ListRow> rows_;
};

// Paints a row: its stripe, grey when marked, the highlight when selected; text never underlined.
class QuestionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

class WindowList;

class QuestionListView : public QTableView {
    Q_OBJECT

public:
    QuestionListView(WindowList* window, QuestionListModel* model, QWidget* parent);
    QuestionListModel* questions() const { return questions_; }
    // The selected row, or -1.
    int selectedRow() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WindowList* window_;
    QuestionListModel* questions_;
};

// The listing carries the menu bar above its content area; the sizing rule applies to the
// content area (header, rows and Close), and the window is the bar plus that area.
class WindowList : public QMainWindow {
    Q_OBJECT

public:
    explicit WindowList(QWidget* parent = nullptr);

    // Places the window at its saved place (or centred) with its laid-out size, records it,
    // sorts by the Question column, shows it and sets wList.
    void open();
    // The window's keys (also those the list lets through); true when taken.
    bool keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Height of the content area less that of its list, kept by every resize.
    int frame() const { return content->height() - ListBoxList->height(); }
    // Height of the menu bar above the content area (0 without one).
    int menuHeight() const;
    // Sizes the content area (and the window around it and its bar).
    void setContentHeight(int height);

    bool isClosing() const { return closing_; }
    // The theme (ID and name) whose questions the window lists; an empty ID once that theme was
    // erased or replaced, so that the next renewal lists the current theme's anew.
    std::pair<QString, QString> shown;

    QWidget* content = nullptr; // the client area below the menu bar, 570 x 295 as laid out
    QLabel* LabelHeader = nullptr;
    QuestionListModel* rows = nullptr;
    QuestionListView* ListBoxList = nullptr;
    QPushButton* PushClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};
