/*
 * Builds the question listing window from four parts: a five-column table model that holds the
 * rows, a delegate that paints each cell over its striped or marked background, a table view that
 * turns clicks and arrow keys into the application's chosen question ID (qid), and the main window
 * that lays them out under the menu bar. The model is filled through setRows, and open sorts it by
 * the Question column before showing the window. Keys the view does not handle go to the window's
 * keyDown, which starts the edit or delete step or closes the window. The chosen ID lives in the
 * application object and is shared by the view and the window.
 */
#include "questions/questionlist.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "app/tavix.h"
#include "questions/questionrules.h"
#include "ui/common/placement.h"

using questions::ListRow;

namespace {
// Client area width; with the geometry below, the 100-pixel Close button at x 235 sits centred
// (235 + 50 = 285 = 570 / 2).
constexpr int listWidth = 570;
constexpr int listHeight = 295; // as laid out; the fill sizes it to its rows

// True only when the application has a dark-mode object and it reports dark; without one the light
// colours apply.
bool isDark() {
    return App()->darkMode && App()->darkMode->isDark();
}
} // namespace

// ---- Rows ----------------------------------------------------------------------------------

QString questions::ListRow::cell(int column) const {
    // The spacer column and any index outside the enum give an empty cell.
    switch (column) {
    case ColId:
        return id;
    case ColQuestion:
        return question;
    case ColAnswer:
        return answer;
    case ColMark:
        return mark;
    default:
        return {};
    }
}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : questions::ListColumns;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    // Only display text is served; a row outside the list gives an empty variant, so a stale index
    // paints nothing.
    if (role != Qt::DisplayRole || !hasRow(index.row()))
        return {};
    return rows_[index.row()].cell(index.column());
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // The spacer and the hidden mark column have a blank heading, so nothing shows above them.
    static const char* const headings[] = {"ID", "Question", "Answer", " ", " "};
    return section >= 0 && section < questions::ListColumns ? QString::fromLatin1(headings[section])
                                                            : QString();
}

void QuestionListModel::sort(int column, Qt::SortOrder order) {
    // A column outside the enum leaves the order as it is and emits no layout signals.
    if (column < 0 || column >= questions::ListColumns)
        return;
    // Announced before any row moves, so attached views can keep their persistent indexes; the
    // layoutChanged at the end must follow every such announcement.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each row's key is folded once; the sort then compares plain text.
    QList<QString> keys;
    keys.reserve(rows_.size());
    for (const ListRow& row : std::as_const(rows_))
        keys << row.cell(column).toCaseFolded();
    const QList<QString>& key = keys;
    // The sort works on a list of row numbers, not on the rows, so each row's old position stays
    // known for the persistent indexes below.
    QList<int> order_(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    // Descending swaps the operands rather than negating the test, so equal keys still count as
    // not less and stable_sort keeps their old order in both directions: for keys b, a, b
    // ascending gives 1, 0, 2 and descending gives 0, 2, 1.
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return key[a] < key[b]; });
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return key[b] < key[a]; });
    QList<ListRow> sorted;
    sorted.reserve(rows_.size());
    // Maps an old row number to its new one: for the order 1, 0, 2 it holds 1, 0, 2, and for 0, 2,
    // 1 it holds 0, 2, 1.
    QList<int> newIndex(rows_.size());
    for (int i = 0; i < order_.size(); ++i) {
        sorted << std::move(rows_[order_[i]]);
        newIndex[order_[i]] = i;
    }
    rows_ = std::move(sorted);
    // The selection moves with its row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after << index(newIndex.value(i.row()), i.column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void QuestionListModel::setRows(QList<ListRow> rows) {
    // A reset drops every persistent index, so the view's selection and current row are gone after
    // new rows arrive.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// ---- Painting ------------------------------------------------------------------------------

void QuestionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // Fills opt.text from data() for this cell; the style's default item drawing is not used, so
    // its background and focus frame never show.
    initStyleOption(&opt, index);
    const auto* model = qobject_cast<const QuestionListModel*>(index.model());
    const int row = index.row();
    const bool selected = opt.state & QStyle::State_Selected;
    // The mark is read from the row's hidden mark column, which needs the model to be a
    // QuestionListModel; with any other model every row paints unmarked.
    const bool marked = model && model->hasRow(row) && model->row(row).mark == QStringLiteral("*");
    const Tavix* app = App();
    // Colours come from the Active group even when the window is inactive, so a selected row keeps
    // the same highlight.
    const QColor highlight = opt.palette.color(QPalette::Active, QPalette::Highlight);

    painter->save();
    painter->fillRect(opt.rect, questions::listRowBackground(row, model ? model->rowCount() : 0, marked,
                                                             selected, highlight, app->colgrey));
    QColor text;
    // In dark mode the text takes the application's white (selected) or coal colour instead of the
    // palette's.
    if (isDark())
        text = selected ? app->colwhite : app->colcoal;
    else
        text = opt.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text);
    QFont font = opt.font;
    // Underline is forced off, whatever font the style option carries.
    font.setUnderline(false);
    painter->setFont(font);
    painter->setPen(text);
    // The narrow ID column shows the whole ID; longer texts end in an ellipsis.
    const QRect area = opt.rect.adjusted(2, 0, -1, 0);
    const QString shown = index.column() == questions::ColId
                              ? opt.text
                              : QFontMetrics(font).elidedText(opt.text, Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    painter->restore();
}

// ---- The list ------------------------------------------------------------------------------

QuestionListView::QuestionListView(WindowList* window, QuestionListModel* model, QWidget* parent)
    : QTableView(parent), window_(window), questions_(model) {
    setObjectName(QStringLiteral("ListBoxList"));
    setModel(model);
    setItemDelegate(new QuestionRowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setFocusPolicy(Qt::ClickFocus); // not in the tab order
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    // Rows of text size + 4 and a heading of text size + 8, as the window's sizing assumes.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are 16 pixels (12-pixel font + 4) and the heading 20 (12 + 8); the minimum of 1 keeps a
    // style minimum from holding rows above 16.
    verticalHeader()->setDefaultSectionSize(16);
    QHeaderView* header = horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setFixedHeight(20);
    // ID, question, answer, a 20-pixel spacer, and the mark column at width 0, which is also
    // hidden below.
    const int widths[questions::ListColumns] = {58, 228, 228, 20, 0};
    for (int c = 0; c < questions::ListColumns; ++c)
        setColumnWidth(c, widths[c]);
    setColumnHidden(questions::ColMark, true);
    // A header click now calls the model's sort with the clicked column.
    setSortingEnabled(true);
    viewport()->setCursor(Qt::PointingHandCursor);
}

int QuestionListView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection makes the first selected row the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QuestionListView::mousePressEvent(QMouseEvent* event) {
    // The row under the press is found before the base class runs; the base class selects it
    // first, so the row is selected before the application is told.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (!index.isValid() || event->button() != Qt::LeftButton || !questions_->hasRow(index.row()))
        return;
    Tavix* app = App();
    // Any left press on a row, also on one already selected, sets the chosen ID and starts the
    // edit.
    app->qid = questions_->row(index.row()).id;
    app->questionEditChosen();
}

void QuestionListView::keyPressEvent(QKeyEvent* event) {
    const int selected = selectedRow();
    switch (event->key()) {
    // The chosen ID follows the arrow before the base class moves the selection; at the first row
    // Up changes nothing, with nothing selected (-1) Down chooses row 0, and on an empty list (-1
    // < -1 is false) Down does nothing.
    case Qt::Key_Up:
        if (selected > 0)
            App()->qid = questions_->row(selected - 1).id;
        break;
    case Qt::Key_Down:
        if (selected < questions_->rowCount() - 1)
            App()->qid = questions_->row(selected + 1).id;
        break;
    default:
        // Return, Backspace, Escape and "." belong to the window.
        if (window_->keyDown(event->key(), event->modifiers())) {
            // Keys the window takes are accepted and never reach the table's own handling.
            event->accept();
            return;
        }
        break;
    }
    QTableView::keyPressEvent(event);
}

void QuestionListView::paintEvent(QPaintEvent* event) {
    // The empty area below the last row carries on the stripes.
    {
        QPainter painter(viewport());
        const int h = verticalHeader()->defaultSectionSize();
        const int count = questions_->rowCount();
        // top starts at the bottom edge of the last row: with five 16-pixel rows and no scrolling
        // it is 80, so stripes fill 80 to 96 as row 5, 96 to 112 as row 6, and so on to the
        // viewport's bottom.
        int top = count > 0 ? rowViewportPosition(count - 1) + rowHeight(count - 1) : 0;
        // When the last row lies more than one row above the viewport, the fill is skipped.
        if (count > 0 && rowViewportPosition(count - 1) < -h)
            top = viewport()->height();
        const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
        // Row numbers carry on past count so the alternation continues; past count no mark or
        // selection applies.
        for (int row = count; top < viewport()->height(); top += h, ++row)
            painter.fillRect(
                QRect(0, top, viewport()->width(), h),
                questions::listRowBackground(row, count, false, false, highlight, App()->colgrey));
    }
    QTableView::paintEvent(event);
}

void QuestionListView::enterEvent(QEnterEvent* event) {
    // Set again on each entry because leaving switches the viewport to the arrow.
    viewport()->setCursor(Qt::PointingHandCursor);
    QTableView::enterEvent(event);
}

void QuestionListView::leaveEvent(QEvent* event) {
    viewport()->setCursor(Qt::ArrowCursor);
    QTableView::leaveEvent(event);
}

// ---- The window ----------------------------------------------------------------------------

WindowList::WindowList(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("WindowList"));
    // The window is deleted once closed; closeEvent clears the application's pointer to it first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tavix Listing"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Fixed here as laid out; setContentHeight changes only its height.
    content->setFixedSize(listWidth, listHeight);
    setCentralWidget(content);

    LabelHeader = new QLabel(QStringLiteral("(xxx)"), content);
    LabelHeader->setObjectName(QStringLiteral("LabelHeader"));
    LabelHeader->setTextFormat(Qt::PlainText);
    LabelHeader->setAlignment(Qt::AlignCenter);
    LabelHeader->setGeometry(20, 10, 530, 20);

    rows = new QuestionListModel(this);
    ListBoxList = new QuestionListView(this, rows, content);
    ListBoxList->setGeometry(20, 45, 530, 190);

    PushClose = new QPushButton(QStringLiteral("Close"), content);
    PushClose->setObjectName(QStringLiteral("PushClose"));
    PushClose->setGeometry(235, 255, 100, 20);
    PushClose->setAutoDefault(false);
    // Never takes focus and is not a default button; Return reaches keyDown, which clicks it only
    // when no question is chosen.
    PushClose->setFocusPolicy(Qt::NoFocus);
    QFont plain = PushClose->font();
    plain.setPixelSize(13);
    PushClose->setFont(plain);
    connect(PushClose, &QPushButton::clicked, this, &QWidget::close);

    // The menu is attached before sizing, so menuHeight counts the bar in the window's fixed
    // height.
    App()->menuAttach(this);
    setContentHeight(listHeight);
}

int WindowList::menuHeight() const {
    const QWidget* bar = menuWidget();
    // An absent or hidden bar adds nothing; otherwise its size hint's height counts.
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void WindowList::setContentHeight(int height) {
    content->setFixedSize(listWidth, height);
    // The width is fixed as well, so the user cannot resize the window; a 295-pixel content area
    // under a 24-pixel bar makes the window 319 high.
    setFixedSize(listWidth, height + menuHeight());
}

void WindowList::open() {
    Tavix* app = App();
    // wList is set only after show, and moveEvent records moves only once it is set.
    placeAndRecord(this, {app->wlt, app->wll, app->wlh, app->wlw});
    // Sorted ascending by Question on every open, which also sets the header's sort indicator.
    ListBoxList->sortByColumn(questions::ColQuestion, Qt::AscendingOrder);
    show();
    app->wList = true;
}

bool WindowList::keyDown(int key, Qt::KeyboardModifiers modifiers) {
    Tavix* app = App();
    // In Qt, ControlModifier stands for the Command key on macOS.
    const bool command = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Backspace:
        // A plain Backspace is not taken and goes on as an ordinary key.
        if (!command)
            return false;
        // With no chosen question the shortcut acts as Close.
        if (app->qid.isEmpty())
            PushClose->click();
        else
            app->questionDeleteChosen();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and keypad Enter edit the chosen question, or close the window when none is
        // chosen.
        if (app->qid.isEmpty())
            PushClose->click();
        else
            app->questionEditChosen();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Period:
        // Only Ctrl+period closes; a plain period returns false and is handled as an ordinary key.
        if (command)
            close();
        return command;
    default:
        return false;
    }
}

void WindowList::keyPressEvent(QKeyEvent* event) {
    if (!keyDown(event->key(), event->modifiers()))
        QMainWindow::keyPressEvent(event);
}

void WindowList::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    Tavix* app = App();
    // Only the application's current listing, once open has set wList, writes its moves to the
    // saved place.
    if (app->wList && app->windowList == this)
        recordMove(this, {app->wlt, app->wll, app->wlh, app->wlw});
}

void WindowList::closeEvent(QCloseEvent* event) {
    // The close is never refused; a repeated close event returns at once, so the cleanup below
    // runs only once.
    event->accept();
    if (closing_)
        return;
    closing_ = true;
    Tavix* app = App();
    // A listing that is no longer the application's window leaves the application's state alone.
    if (app->windowList == this) {
        app->windowList = nullptr;
        app->questionListClosed();
    }
}
