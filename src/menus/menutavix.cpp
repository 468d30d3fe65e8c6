/*
 * Builds the shared menus and their actions once from the menu definition, and lets each window
 * show them through its own QMenuBar. Each action carries its definition name. Triggering an
 * action emits chosen with that name, opening a top menu emits aboutToShowMenu, and a Ctrl key
 * about to be matched emits shortcutComing. A listener can therefore compute a MenuState and pass
 * it to apply before the menu opens or the shortcut acts. The Window menu's definition ends with a
 * separator, and every action after it is the window list, rebuilt on each apply.
 */
#include "menus/menutavix.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include "menus/menudef.h"
#include "ui/common/placement.h"

namespace {

// The mark of a minimised window in the window list: a small filled diamond.
QIcon diamondIcon() {
    // Drawn afresh on each call at 16 by 16 pixels, in the palette's window text colour over a
    // transparent background.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::WindowText));
    painter.drawPolygon(QPolygon({QPoint(8, 3), QPoint(13, 8), QPoint(8, 13), QPoint(3, 8)}));
    return QIcon(pixmap);
}

} // namespace

MenuTavix::MenuTavix(QObject* parent) : QObject(parent) {
    for (const menus::TopMenuDef& top : menus::topMenus()) {
        // The menus have no Qt parent; order_ holds them and the destructor deletes them.
        QMenu* menu = new QMenu(top.caption);
        menu->setObjectName(top.name);
        menu->menuAction()->setObjectName(top.name);
        // Every top menu starts hidden until showMenus runs.
        menu->menuAction()->setVisible(false);
        connect(menu, &QMenu::aboutToShow, this, &MenuTavix::aboutToShowMenu);
        menus_.insert(top.name, menu);
        order_ << menu;
    }
    for (const menus::ItemDef& def : menus::menuItems()) {
        // Each item's menu must name a top menu, or menu is null here.
        QMenu* menu = menus_.value(def.menu);
        if (def.isSeparator()) {
            // A separator gets a name but no entry in items_, so item never finds it.
            menu->addSeparator()->setObjectName(def.name);
            continue;
        }
        QAction* action = menu->addAction(def.caption);
        action->setObjectName(def.name);
        action->setShortcuts(menus::keySequences(def.shortcut));
        // One menu bar for the whole program: its shortcuts work in every window.
        action->setShortcutContext(Qt::ApplicationShortcut);
        action->setEnabled(def.autoEnable);
        // NoRole stops Qt from moving an item into a platform application menu because of its
        // caption.
        action->setMenuRole(QAction::NoRole);
        const QString name = def.name;
        // The name is copied into the lambda, so each action emits its own name.
        connect(action, &QAction::triggered, this, [this, name] { emit chosen(name); });
        items_.insert(def.name, action);
    }
    item(QStringLiteral("MenuHelpDebug"))->setCheckable(true);
    // The application-wide filter sees the ShortcutOverride events of every widget.
    qApp->installEventFilter(this);
}

MenuTavix::~MenuTavix() {
    qDeleteAll(order_);
}

QAction* MenuTavix::item(const QString& name) const {
    if (QAction* action = items_.value(name))
        return action;
    for (QAction* action : windowListItems())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QList<QAction*> MenuTavix::windowListItems() const {
    const QList<QAction*> actions = menu(QStringLiteral("MenuWindow"))->actions();
    QList<QAction*> list;
    // Walks back from the end until it meets a separator. The window list is therefore every
    // action after the Window menu's last separator, and it is empty when no action follows that
    // separator.
    for (qsizetype i = actions.size() - 1; i >= 0 && !actions[i]->isSeparator(); --i)
        list.prepend(actions[i]);
    return list;
}

QMenuBar* MenuTavix::attach(QWidget* window) {
    QMenuBar* bar = nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        bar = new QMenuBar(main);
        main->setMenuBar(bar);
    } else {
        bar = new QMenuBar(window);
    }
    bar->setObjectName(QStringLiteral("MenuTavix"));
    // A non-native bar keeps the menus inside each window rather than in a single system bar.
    bar->setNativeMenuBar(false);
    for (QMenu* menu : order_)
        bar->addMenu(menu);
    if (!qobject_cast<QMainWindow*>(window)) {
        // The window's layout measures from its content area: its controls move into a
        // content widget below the bar, keeping their places, and the window grows by the bar.
        const int height = bar->sizeHint().height();
        QWidget* content = takeControls(window, QRect(0, height, window->width(), window->height()), bar);
        const QSize size = window->size() + QSize(0, height);
        // A fixed-size window stays fixed, at the taller size.
        if (window->minimumSize() == window->maximumSize())
            window->setFixedSize(size);
        else
            window->resize(size);
        bar->setGeometry(0, 0, window->width(), height);
        content->show();
    }
    return bar;
}

void MenuTavix::showMenus() {
    for (const char* name : {"MenuFile", "MenuEdit", "MenuQuiz", "MenuWindow", "MenuHelp"})
        menus_.value(QLatin1String(name))->menuAction()->setVisible(true);
}

void MenuTavix::apply(const menus::MenuState& state) {
    if (!state.apply)
        return;
    // Names not in items_, such as the window list names, are skipped.
    for (auto it = state.enabled.cbegin(); it != state.enabled.cend(); ++it)
        if (QAction* action = items_.value(it.key()))
            action->setEnabled(it.value());
    item(QStringLiteral("MenuWindowFolder"))->setText(state.folderCaption);
    if (state.debugChecked)
        item(QStringLiteral("MenuHelpDebug"))->setChecked(*state.debugChecked);
    rebuildWindowList(state.windowList);
}

void MenuTavix::rebuildWindowList(const QList<menus::WindowListItem>& items) {
    QMenu* window = menu(QStringLiteral("MenuWindow"));
    for (QAction* old : windowListItems()) {
        window->removeAction(old);
        // deleteLater defers deletion to the event loop, so an action still delivering its
        // triggered signal is not destroyed during that delivery.
        old->deleteLater();
    }
    for (const menus::WindowListItem& entry : items) {
        QAction* action = window->addAction(entry.caption);
        action->setObjectName(entry.name);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        if (entry.minimised)
            action->setIcon(diamondIcon());
        const QString name = entry.name;
        connect(action, &QAction::triggered, this, [this, name] { emit chosen(name); });
    }
}

bool MenuTavix::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys with Ctrl trigger a refresh, and every Cmd shortcut maps to Ctrl. The event is
        // never consumed, because the base filter's result is returned.
        if (key->modifiers() & Qt::ControlModifier)
            emit shortcutComing(key);
    }
    return QObject::eventFilter(watched, event);
}
