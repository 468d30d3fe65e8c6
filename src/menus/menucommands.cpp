// The menu commands: each item's handler, found by the item's name.
#include <QApplication>
#include <QHash>
#include <functional>

#include "app/tavix.h"

bool Tavix::menuCommand(const QString& name) {
    seam(QStringLiteral("menu:") + name);
    return name.startsWith(QStringLiteral("MenuWindow")) && name.mid(10).toInt() >= 0 &&
           !name.mid(10).isEmpty() && name.mid(10).at(0).isDigit();
}
