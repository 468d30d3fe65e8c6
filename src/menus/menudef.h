#pragma once
// The one menu definition: top menus and their items, in order, with captions, shortcuts and
// default enabling. Every window's menu bar shows the same menus built from it.

#include <QKeySequence>
#include <QList>
#include <QString>

namespace menus {

// How an item behaves where a system has an application menu (Linux has none: they stay put).
enum class ItemKind { Plain, About, Preferences, Quit };

struct TopMenuDef {
    QString name;
    QString caption;
};

struct ItemDef {
    QString menu; // the top menu's name
    QString name;
    QString caption;  // "-" is a separator
    QString shortcut; // as written in the definition: "Cmd+O", "Cmd+Option+P", ""
    bool autoEnable = true;
    ItemKind kind = ItemKind::Plain;

    bool isSeparator() const { return caption == QStringLiteral("-"); }
};

// The six top menus in the order of the bar ("App" is a holder that never shows).
const QList<TopMenuDef>& topMenus();
// Every item of every menu, menu by menu, in order.
const QList<ItemDef>& menuItems();

// "Cmd" is Ctrl, "Option" is Alt, "Shift" is Shift; the character after the last "+" is the key.
QList<QKeySequence> keySequences(const QString& shortcut);

} // namespace menus
