// The menus and the about and hints windows are not built yet.
#include "app/tavix.h"

void Tavix::closeWindowAbout() {
    wAbout = false;
}
void Tavix::closeWindowHints() {
    wHints = false;
}
