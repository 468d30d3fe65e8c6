/*
 * Builds and runs the main window: a fixed-size content area holding the logo, the labels, the
 * Open and Quit buttons and the theme list view over its ThemeListModel. Nearly all behaviour is
 * handed to App(). Button clicks, keys, mouse presses, header clicks, drops, activation and
 * closing each call one of its Main… methods, and the commands reach the list through
 * ThemeListAdapter, which exposes the model's rows, selection and folder state. Folder expansion
 * flows from the model's signals into FolderExpand/FolderCollapse, with the row left in app->trow.
 * Event_Open runs once on the first show to place the window and fill in the texts that come from
 * the application.
 */
#include "ui/main/windowmain.h"

#include "app/tavix.h"
#include "ui/common/placement.h"
#include "ui/main/logo.h"
#include "ui/main/maincommands.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>

namespace {
QFont pixelFont(int size, bool italic = false) {
    QFont font = QApplication::font();
    // Sizes are in pixels, which ThemeRowDelegate::sizeHint turns into the row height.
    font.setPixelSize(size);
    font.setItalic(italic);
    font.setUnderline(false); // set explicitly, so that it does not follow the list's underlined font
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // Only the WindowText role changes, which is the role the label draws its text with.
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel* makeLabel(QWidget* parent, const QRect& place, const QString& text, const QFont& font,
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(alignment);
    return label;
}

// The theme list as the main window's commands see it: the rows of the model, their selection,
// and the folders' expanded state.
class ThemeListAdapter : public Tavix::MainListView {
public:
    ThemeListAdapter(ThemeListModel* model, ThemeListView* view) : model_(model), view_(view) {}
    int rowCount() const override { return model_->rowCount(); }
    // Rows out of range read as no folder and an empty cell, so callers may pass any index.
    bool isFolderRow(int row) const override { return model_->hasRow(row) && model_->row(row).isFolder(); }
    QString cellText(int row, int column) const override {
        return model_->hasRow(row) ? model_->cell(row, column) : QString();
    }
    void setRowSelected(int row, bool selected) override {
        if (!model_->hasRow(row))
            return;
        model_->setSelected(row, selected);
        // Selecting scrolls the row into view; deselecting leaves the scroll position as it is.
        if (selected)
            view_->scrollTo(model_->index(row, 0));
    }
    void toggleExpanded(int row) override {
        // Goes through setExpanded, so the model's signals run the same expand or collapse as a
        // click on the triangle.
        if (model_->hasRow(row))
            model_->setExpanded(row, !model_->isExpanded(row));
    }

private:
    ThemeListModel* model_;
    ThemeListView* view_;
};
} // namespace

WindowMain::WindowMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tavix"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);

    content = new QWidget(this);
    // The content size is fixed; the window adds the menu bar's height, and setContentHeight keeps
    // the two in step.
    content->setFixedSize(720, 594);
    setCentralWidget(content);

    CanvasFirstTavix = new QLabel(content);
    CanvasFirstTavix->setObjectName(QStringLiteral("CanvasFirstTavix"));
    CanvasFirstTavix->setGeometry(310, 60, 100, 100);
    CanvasFirstTavix->setToolTip(QStringLiteral("Lerne um zu Leben, Lebe um zu Lernen..."));
    CanvasFirstTavix->setFocusPolicy(Qt::NoFocus);
    CanvasFirstTavix->setAttribute(Qt::WA_TranslucentBackground);
    CanvasFirstTavix->setAlignment(Qt::AlignCenter);
    const QPixmap logo = TavixLogo();
    if (!logo.isNull())
        CanvasFirstTavix->setPixmap(logo.scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    LabelCopyright = makeLabel(content, {150, 562, 420, 20}, QStringLiteral("(copyright)"),
                               pixelFont(11, true), Qt::AlignCenter);
    LabelCopyright->setObjectName(QStringLiteral("LabelCopyright"));
    LabelCopyright->setEnabled(false);

    PushOpen = new QPushButton(QStringLiteral("Open"), content);
    PushOpen->setObjectName(QStringLiteral("PushOpen"));
    PushOpen->setGeometry(600, 549, 100, 20);
    PushOpen->setFont(pixelFont(12));
    PushOpen->setDefault(true);

    LabelVersion =
        makeLabel(content, {150, 537, 420, 20}, QStringLiteral("(version)"), pixelFont(11), Qt::AlignCenter);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    setTextColour(LabelVersion, QColor(0x0F, 0x7F, 0xFE));
    // The filter turns a click on this label into MainVersionClick.
    LabelVersion->installEventFilter(this);

    LabelTitle = makeLabel(content, {20, 20, 680, 24},
                           QStringLiteral("THE quizzing utility to learn and remember things."),
                           pixelFont(18, true), Qt::AlignCenter);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setWordWrap(true);

    themes = new ThemeListModel(this);
    ListBoxTheme = new ThemeListView(this, themes, content);
    ListBoxTheme->setObjectName(QStringLiteral("ListBoxTheme"));
    ListBoxTheme->setGeometry(20, 222, 680, 300);
    QFont listFont = pixelFont(12);
    // The list font is underlined and the header font is not; the delegate draws the cells without
    // the underline.
    listFont.setUnderline(true);
    ListBoxTheme->setFont(listFont);
    ListBoxTheme->horizontalHeader()->setFont(pixelFont(12));
    connect(themes, &ThemeListModel::rowExpanded, this, &WindowMain::ListBoxTheme_ExpandRow);
    connect(themes, &ThemeListModel::rowCollapsed, this, &WindowMain::ListBoxTheme_CollapseRow);
    connect(ListBoxTheme->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListBoxTheme_HeaderPressed(column); });
    // listView_ is created after these connects; the lambdas read it only when a signal arrives.
    connect(ListBoxTheme, &QAbstractItemView::doubleClicked, this,
            [this] { App()->MainDoubleClick(*listView_); });
    listView_ = std::make_unique<ThemeListAdapter>(themes, ListBoxTheme);

    PushQuit = new QPushButton(QStringLiteral("Quit"), content);
    PushQuit->setObjectName(QStringLiteral("PushQuit"));
    PushQuit->setGeometry(20, 549, 100, 20);
    PushQuit->setFont(pixelFont(12));
    PushQuit->setAutoDefault(false);

    Line1 = new QFrame(content);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(150, 560, 420, 2);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    LabelTrace =
        makeLabel(content, {20, 580, 680, 14}, QString(), pixelFont(10), Qt::AlignRight | Qt::AlignVCenter);
    LabelTrace->setObjectName(QStringLiteral("LabelTrace"));
    setTextColour(LabelTrace, QColor(0xFF, 0x00, 0x00));

    LabelWelcome =
        makeLabel(content, {20, 180, 680, 20}, QStringLiteral("Welcome!"), pixelFont(14), Qt::AlignCenter);
    LabelWelcome->setObjectName(QStringLiteral("LabelWelcome"));

    LabelTid = makeLabel(content, {20, 517, 80, 20}, QStringLiteral("(tid: xx000)"), pixelFont(11));
    LabelTid->setObjectName(QStringLiteral("LabelTid"));
    // Shown only in debug mode, by Event_Open.
    LabelTid->hide();

    connect(PushOpen, &QPushButton::clicked, this, [this] { App()->MainOpen(*listView_); });
    connect(PushQuit, &QPushButton::clicked, this, [] { App()->MainQuit(); });
    // A focused button would take the arrow keys to move the focus; they move the current row.
    PushOpen->installEventFilter(this);
    PushQuit->installEventFilter(this);

    // Tab goes from Quit to Open.
    setTabOrder(PushQuit, PushOpen);
    setFixedSize(720, 594 + menuHeight());
}

int WindowMain::menuHeight() const {
    const QWidget* bar = menuWidget();
    // Zero when there is no menu widget or it is hidden.
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void WindowMain::setContentHeight(int height) {
    content->setFixedSize(720, height);
    // The window stays exactly the content plus the menu bar, so both sizes change together.
    setFixedSize(720, height + menuHeight());
}

void WindowMain::Event_Open() {
    Tavix* app = App();
    // The whole window, its menu bar included, opens on the screen.
    const QPoint place = placeWindow(screenArea(), app->wmt, app->wml, size());
    QRect frame = geometry();
    frame.moveTopLeft(place);
    setGeometry(frame);
    // The place actually used is written back, together with the content size.
    app->wmt = place.y();
    app->wml = place.x();
    app->wmh = content->height();
    app->wmw = content->width();

    QString version = app->longvers;
    if (Tavix::stageCode == 2)
        version += QStringLiteral(" (Beta)");
    if (app->pDebug)
        version += QStringLiteral(" DEBUG");
    LabelVersion->setText(version);
    LabelCopyright->setText(app->copyrightNotice);

    // Alignments of the five shown columns, which the model keeps per column.
    themes->setAlignment(ColName, Qt::AlignLeft);
    themes->setAlignment(ColId, Qt::AlignLeft);
    themes->setAlignment(ColQuestions, Qt::AlignHCenter);
    themes->setAlignment(ColDate, Qt::AlignRight);
    themes->setAlignment(ColScore, Qt::AlignRight);

    setAcceptDrops(true);
    if (app->pDebug)
        LabelTid->show();
    // From here on, Event_Moved records the window's position.
    app->wMain = true;
}

void WindowMain::Event_Moved() {
    Tavix* app = App();
    // Moves before Event_Open has finished are only flagged, not stored as the window's place.
    if (app->wMain) {
        app->wmt = geometry().top();
        app->wml = geometry().left();
    }
    app->wMainMove = true;
}

void WindowMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window opens once, when it first shows.
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void WindowMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void WindowMain::ListBoxTheme_ExpandRow(int row) {
    Tavix* app = App();
    // trow carries the row to FolderExpand, so it is set before the call.
    app->trow = row;
    app->FolderExpand();
    app->updateThemeBox();
}

void WindowMain::ListBoxTheme_CollapseRow(int row) {
    Tavix* app = App();
    app->trow = row;
    app->FolderCollapse();
    app->updateThemeBox();
}

bool WindowMain::ListBoxTheme_HeaderPressed(int column) {
    // Only the five shown columns sort; other sections are ignored and still count as handled.
    if (column < 0 || column > ColScore)
        return true;
    // The first click on a column sorts it ascending, every further one turns it round.
    const auto direction = themes->direction(column) == ThemeListModel::SortAscending
                               ? ThemeListModel::SortDescending
                               : ThemeListModel::SortAscending;
    // The new direction is stored and shown on the header before sortTheme runs.
    themes->setDirection(column, direction);
    QHeaderView* header = ListBoxTheme->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, direction == ThemeListModel::SortAscending ? Qt::AscendingOrder
                                                                                : Qt::DescendingOrder);
    App()->sortTheme(column);
    return true;
}

void WindowMain::keyFromList(QKeyEvent* event) {
    // Keys from the list, from the window and the buttons' arrow keys all take this one path.
    App()->MainKeyDown(*listView_, event->key(), event->modifiers());
}

void WindowMain::keyPressEvent(QKeyEvent* event) {
    // The key goes to the application first and then to the normal handling.
    keyFromList(event);
    QMainWindow::keyPressEvent(event);
}

void WindowMain::mousePressEvent(QMouseEvent* event) {
    App()->MainMouseDown();
    QMainWindow::mousePressEvent(event);
}

void WindowMain::mouseReleaseEvent(QMouseEvent* event) {
    App()->MainMouseUp();
    QMainWindow::mouseReleaseEvent(event);
}

bool WindowMain::event(QEvent* event) {
    // MainActivate runs only for an activation that activationIsUsers accepts for this window;
    // every event still reaches QMainWindow.
    if (event->type() == QEvent::WindowActivate && App()->windows()->activationIsUsers(this))
        App()->MainActivate();
    return QMainWindow::event(event);
}

bool WindowMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelVersion && event->type() == QEvent::MouseButtonPress) {
        // A click on the label is no click on the window's background.
        App()->MainVersionClick(LabelVersion->palette().color(QPalette::WindowText));
        return true;
    }
    if ((watched == PushOpen || watched == PushQuit) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Up and Down are taken; Tab, Enter and space still reach the button.
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            keyFromList(key);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void WindowMain::dragEnterEvent(QDragEnterEvent* event) {
    // Only data that yields local paths is accepted; enter, move and drop all run the same test.
    if (droppedLocalPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void WindowMain::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedLocalPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void WindowMain::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedLocalPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The import runs once the drop is finished, so that the program that dragged the files
    // is not held while the import shows its messages.
    QTimer::singleShot(0, this, [paths] { App()->MainDrop(paths); });
}

void WindowMain::closeEvent(QCloseEvent* event) {
    // MainWindowClosing decides: false keeps the window open.
    if (App()->MainWindowClosing())
        event->accept();
    else
        event->ignore();
}
