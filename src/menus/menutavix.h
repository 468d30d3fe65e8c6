#pragma once
// The one menu bar: six shared menus with their items, built hidden from the menu definition.
// Every window that shows menus gets its own QMenuBar over these same menus and items.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include "menus/menurules.h"

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

class MenuTavix : public QObject {
    Q_OBJECT

public:
    explicit MenuTavix(QObject* parent = nullptr);
    ~MenuTavix() override;

    QMenu* menu(const QString& name) const { return menus_.value(name); }
    // A named item (separators have none); the window list's items too.
    QAction* item(const QString& name) const;
    QList<QAction*> windowListItems() const;

    // Gives a window its own menu bar over the shared menus. A QMainWindow takes it as its menu
    // bar; another window gets it along its top, and its content moves down by the bar's height.
    QMenuBar* attach(QWidget* window);
    // Shows File, Edit, Quiz, Window and Help; "App" stays hidden.
    void showMenus();
    // Puts a computed state on the items; a state that does not apply changes nothing.
    void apply(const menus::MenuState& state);

signals:
    void chosen(const QString& name);    // an enabled item was chosen or its shortcut typed
    void aboutToShowMenu();              // a top menu is about to open
    void shortcutComing(QKeyEvent* key); // a key with Ctrl is about to be matched to shortcuts

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildWindowList(const QList<menus::WindowListItem>& items);

    QHash<QString, QMenu*> menus_;
    QList<QMenu*> order_;
    QHash<QString, QAction*> items_;
};
