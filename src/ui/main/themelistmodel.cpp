/*
 * A flat table model over ThemeRow values, each holding its cells by column, a tag and an expanded
 * flag, with a selection model the model itself owns. Accessors and setters check the row and
 * column first, so out-of-range calls return empty values or do nothing. setRows replaces
 * everything and clears the selection, insertRowsAt and removeRowsAt report their own row changes,
 * and sortByKeys reorders the rows by their ColKey cells while carrying persistent indexes along.
 * It returns each old row's new position.
 */
#include "ui/main/themelistmodel.h"

// Seven heading texts to start; every column starts left-aligned and unsorted.
ThemeListModel::ThemeListModel(QObject* parent)
    : QAbstractTableModel(parent), headings_{QStringLiteral("      Themes"), QStringLiteral("ID"),
                                             QStringLiteral("Questions"),    QStringLiteral("Last completed"),
                                             QStringLiteral("Score"),        QStringLiteral("5"),
                                             QStringLiteral("6   ")},
      alignments_(ThemeColumns, Qt::AlignLeft), directions_(ThemeColumns, SortNone),
      selection_(new QItemSelectionModel(this, this)) {}

int ThemeListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, so all rows hang from the root.
    return parent.isValid() ? 0 : int(rows_.size());
}

int ThemeListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ThemeColumns;
}

QVariant ThemeListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !hasRow(index.row()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // value() gives an empty string for a column the row holds no text for.
        return rows_[index.row()].cells.value(index.column());
    case Qt::TextAlignmentRole:
        // The column's own horizontal alignment, always centred vertically.
        return QVariant::fromValue(alignment(index.column()) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ThemeListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return headings_.value(section);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ThemeListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell can be selected and dragged, which lets a row drag start.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QString ThemeListModel::cell(int r, int column) const {
    return hasRow(r) ? rows_[r].cells.value(column) : QString();
}

void ThemeListModel::setCell(int r, int column, const QString& text) {
    if (!hasRow(r) || column < 0 || column >= ThemeColumns)
        return;
    rows_[r].cells[column] = text;
    emit dataChanged(index(r, column), index(r, column));
}

QString ThemeListModel::tag(int r) const {
    return hasRow(r) ? rows_[r].tag : QString();
}

void ThemeListModel::setTag(int r, const QString& tag) {
    // No dataChanged here: data() never shows the tag.
    if (hasRow(r))
        rows_[r].tag = tag;
}

void ThemeListModel::setRows(const QList<ThemeRow>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    // Cleared after the reset so no old row number stays selected on a different row.
    selection_->clear();
}

void ThemeListModel::insertRowsAt(int at, const QList<ThemeRow>& rows) {
    if (rows.isEmpty())
        return;
    // A position past the end appends: at 12 with 10 rows becomes 10.
    at = std::clamp(at, 0, int(rows_.size()));
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    // Blank rows are made first, then overwritten, all inside the insert notification.
    rows_.insert(at, rows.size(), ThemeRow());
    std::copy(rows.begin(), rows.end(), rows_.begin() + at);
    endInsertRows();
}

void ThemeListModel::removeRowsAt(int at, int count) {
    if (at < 0 || at >= rows_.size() || count <= 0)
        return;
    // The count is clipped to the rows left: at 8 with 5 asked and 10 rows, rows 8 and 9 go.
    count = std::min(count, int(rows_.size()) - at);
    beginRemoveRows({}, at, at + count - 1);
    rows_.remove(at, count);
    endRemoveRows();
}

void ThemeListModel::setColumnTexts(int column, const QStringList& texts) {
    if (column < 0 || column >= ThemeColumns)
        return;
    // Only rows that have a text change; surplus texts or rows are left alone.
    const int n = int(std::min(texts.size(), rows_.size()));
    for (int r = 0; r < n; ++r)
        rows_[r].cells[column] = texts[r];
    if (n > 0)
        emit dataChanged(index(0, column), index(n - 1, column));
}

bool ThemeListModel::isExpanded(int r) const {
    return hasRow(r) && rows_[r].expanded;
}

void ThemeListModel::setExpanded(int r, bool expanded) {
    // Only folder rows change, and only when the flag really differs, so no signal fires for
    // nothing.
    if (!hasRow(r) || !rows_[r].isFolder() || rows_[r].expanded == expanded)
        return;
    rows_[r].expanded = expanded;
    emit dataChanged(index(r, 0), index(r, 0));
    // FolderCollapse uses setExpandedFlag instead, changing the flag and display without these
    // signals after removing the child rows itself.
    if (expanded)
        emit rowExpanded(r);
    else
        emit rowCollapsed(r);
}

void ThemeListModel::setExpandedFlag(int r, bool expanded) {
    if (hasRow(r) && rows_[r].isFolder() && rows_[r].expanded != expanded) {
        rows_[r].expanded = expanded;
        emit dataChanged(index(r, 0), index(r, 0));
    }
}

bool ThemeListModel::isSelected(int r) const {
    return hasRow(r) && selection_->isRowSelected(r, {});
}

void ThemeListModel::setSelected(int r, bool selected) {
    if (!hasRow(r))
        return;
    // The Rows flag selects the whole row from its first cell.
    selection_->select(index(r, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

void ThemeListModel::clearSelection() {
    selection_->clearSelection();
}

QList<int> ThemeListModel::selectedRows() const {
    QList<int> out;
    for (const QModelIndex& i : selection_->selectedRows())
        out << i.row();
    // Sorted so callers get the rows top to bottom whatever order they were selected in.
    std::sort(out.begin(), out.end());
    return out;
}

void ThemeListModel::setHeading(int column, const QString& text) {
    if (column < 0 || column >= ThemeColumns)
        return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void ThemeListModel::setAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= ThemeColumns)
        return;
    alignments_[column] = alignment;
    // Only the alignment role is reported, so views need not refetch the text.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, column), index(int(rows_.size()) - 1, column), {Qt::TextAlignmentRole});
}

void ThemeListModel::setDirection(int column, SortDirection direction) {
    if (column >= 0 && column < ThemeColumns)
        directions_[column] = direction;
}

QList<int> ThemeListModel::sortByKeys(bool ascending) {
    QStringList keys;
    keys.reserve(rows_.size());
    for (const ThemeRow& row : rows_)
        keys << row.cells[ColKey];
    const QList<int> order = themelist::sortOrder(keys, ascending);
    // order[i] is the old row now at i; newIndex inverts it: order [2, 0, 1] gives newIndex [1, 2,
    // 0].
    QList<int> newIndex(order.size());
    for (int i = 0; i < order.size(); ++i)
        newIndex[order[i]] = i;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<ThemeRow> sorted;
    sorted.reserve(rows_.size());
    for (int old : order)
        sorted << rows_[old];
    rows_ = sorted;
    // Persistent indexes still name old rows; remapping them before layoutChanged keeps the view's
    // selection and current row on the same themes.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(newIndex[i.row()], i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // sortTheme moves trow through this list to follow its theme.
    return newIndex;
}
