// The menus are not built yet.
#include "app/tavix.h"

void Tavix::App5MenuItems() {
    seam(QStringLiteral("App5MenuItems"));
}
