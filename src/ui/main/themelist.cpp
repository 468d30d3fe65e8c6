// Placeholder until the theme list lands.
#include "app/tavix.h"

void Tavix::ListThemes1() {
    seam(QStringLiteral("ListThemes1"));
}
void Tavix::SelectTheme() {
    seam(QStringLiteral("SelectTheme"));
}
