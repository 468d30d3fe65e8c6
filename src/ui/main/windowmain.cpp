#include "ui/main/windowmain.h"

#include "app/tavix.h"
#include "ui/main/logo.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"

#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace {
QFont pixelFont(int size, bool italic = false) {
    QFont font = QApplication::font();
    font.setPixelSize(size);
    font.setItalic(italic);
    font.setUnderline(false); // set explicitly, so that it does not follow the list's underlined font
    return font;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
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
} // namespace

WindowMain::WindowMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tavix"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);

    content = new QWidget(this);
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
    listFont.setUnderline(true);
    ListBoxTheme->setFont(listFont);
    ListBoxTheme->horizontalHeader()->setFont(pixelFont(12));
    connect(themes, &ThemeListModel::rowExpanded, this, &WindowMain::ListBoxTheme_ExpandRow);
    connect(themes, &ThemeListModel::rowCollapsed, this, &WindowMain::ListBoxTheme_CollapseRow);
    connect(ListBoxTheme->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListBoxTheme_HeaderPressed(column); });
    connect(ListBoxTheme, &QAbstractItemView::doubleClicked, this, [this] { ListBoxTheme_DoubleClick(); });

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
    LabelTid->hide();

    connect(PushOpen, &QPushButton::clicked, this, [this] { PushOpen_Action(); });
    connect(PushQuit, &QPushButton::clicked, this, [this] { PushQuit_Action(); });

    setTabOrder(PushQuit, PushOpen);
    setFixedSize(720, 594 + menuHeight());
}

int WindowMain::menuHeight() const {
    const QWidget* bar = menuWidget();
    return bar && !bar->isHidden() ? bar->sizeHint().height() : 0;
}

void WindowMain::setContentHeight(int height) {
    content->setFixedSize(720, height);
    setFixedSize(720, height + menuHeight());
}

void WindowMain::Event_Open() {
    Tavix* app = App();
    const QSize screen = app->screen->size();
    const QPoint place = themelist::openPosition(screen, app->wmt, app->wml, content->size());
    QRect frame = geometry();
    frame.moveTopLeft(place);
    setGeometry(frame);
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

    themes->setAlignment(ColName, Qt::AlignLeft);
    themes->setAlignment(ColId, Qt::AlignLeft);
    themes->setAlignment(ColQuestions, Qt::AlignHCenter);
    themes->setAlignment(ColDate, Qt::AlignRight);
    themes->setAlignment(ColScore, Qt::AlignRight);

    setAcceptDrops(true);
    if (app->pDebug)
        LabelTid->show();
    app->wMain = true;
}

void WindowMain::Event_Moved() {
    Tavix* app = App();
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
    if (column < 0 || column > ColScore)
        return true;
    // The first click on a column sorts it ascending, every further one turns it round.
    const auto direction = themes->direction(column) == ThemeListModel::SortAscending
                               ? ThemeListModel::SortDescending
                               : ThemeListModel::SortAscending;
    themes->setDirection(column, direction);
    QHeaderView* header = ListBoxTheme->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, direction == ThemeListModel::SortAscending ? Qt::AscendingOrder
                                                                                : Qt::DescendingOrder);
    App()->sortTheme(column);
    return true;
}

bool WindowMain::ListBoxTheme_CellClick(int row, int column, int x, bool wasSelected,
                                        Qt::KeyboardModifiers modifiers) {
    Tavix* app = App();
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (row != app->trow)
        windowSweep();
    app->trow = row;
    if (themes->hasRow(row) && themes->row(row).isFolder() && wasSelected && x > 12)
        themes->setExpanded(row, !themes->isExpanded(row));
    app->fSelectall = false;
    app->SelectTheme();
    return false;
}

bool WindowMain::moveCurrentRow(int step) {
    Tavix* app = App();
    const qint64 next = app->trow + step;
    if (!themes->hasRow(app->trow) || !themes->hasRow(next))
        return false;
    themes->setSelected(int(app->trow), false);
    app->trow = next;
    themes->setSelected(int(next), true);
    ListBoxTheme->scrollTo(themes->index(int(next), 0));
    app->SelectTheme();
    return true;
}

void WindowMain::keyFromList(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down) {
        moveCurrentRow(1);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Up) {
        moveCurrentRow(-1);
        event->accept();
        return;
    }
    if (!Event_KeyDown(event))
        event->ignore();
}

void WindowMain::keyPressEvent(QKeyEvent* event) {
    keyFromList(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

void WindowMain::mousePressEvent(QMouseEvent* event) {
    Event_MouseDown();
    QMainWindow::mousePressEvent(event);
}

void WindowMain::mouseReleaseEvent(QMouseEvent* event) {
    Event_MouseUp();
    QMainWindow::mouseReleaseEvent(event);
}

bool WindowMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QMainWindow::event(event);
}

bool WindowMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LabelVersion && event->type() == QEvent::MouseButtonPress)
        LabelVersion_MouseDown();
    return QMainWindow::eventFilter(watched, event);
}
