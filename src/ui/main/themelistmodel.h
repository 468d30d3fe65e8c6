#pragma once
// The rows of the main theme list: cells, tag and expanded state per row, the selection, the
// column headings, alignments and sort directions. Folder rows are plain rows with a tag;
// the themes of an expanded folder are ordinary rows directly below it.

#include "ui/main/themerows.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>

class ThemeListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum SortDirection { SortNone = 0, SortAscending = 1, SortDescending = -1 };

    explicit ThemeListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const QList<ThemeRow>& rows() const { return rows_; }
    const ThemeRow& row(int r) const { return rows_[r]; }
    bool hasRow(qint64 r) const { return r >= 0 && r < rows_.size(); }
    QString cell(int r, int column) const;
    void setCell(int r, int column, const QString& text);
    QString tag(int r) const;
    void setTag(int r, const QString& tag);

    // Replaces every row (the selection is cleared).
    void setRows(const QList<ThemeRow>& rows);
    void clear() { setRows({}); }
    void insertRowsAt(int at, const QList<ThemeRow>& rows);
    void removeRowsAt(int at, int count);
    // Writes the texts of one column of every row (sort keys).
    void setColumnTexts(int column, const QStringList& texts);

    // Expanding or collapsing a folder row raises rowExpanded / rowCollapsed at once, and only
    // when the state really changes.
    bool isExpanded(int r) const;
    void setExpanded(int r, bool expanded);
    // Sets the state without raising anything.
    void setExpandedFlag(int r, bool expanded);

    QItemSelectionModel* selection() const { return selection_; }
    bool isSelected(int r) const;
    void setSelected(int r, bool selected);
    void clearSelection();
    QList<int> selectedRows() const;

    void setHeading(int column, const QString& text);
    QString heading(int column) const { return headings_.value(column); }
    void setAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment alignment(int column) const { return alignments_.value(column, Qt::AlignLeft); }

    SortDirection direction(int column) const { return directions_.value(column, SortNone); }
    void setDirection(int column, SortDirection direction);
    int sortColumn() const { return sortColumn_; }
    void setSortColumn(int column) { sortColumn_ = column; }
    // Sorts all rows by their keys (column 6), moving whole rows with their selection; returns
    // for every old row index its new index.
    QList<int> sortByKeys(bool ascending);

signals:
    void rowExpanded(int row);
    void rowCollapsed(int row);

private:
    QList<ThemeRow> rows_;
    QStringList headings_;
    QList<Qt::Alignment> alignments_;
    QList<SortDirection> directions_;
    int sortColumn_ = -1;
    QItemSelectionModel* selection_;
};
