// Placeholder until the options window lands.
#include "app/tavix.h"

void Tavix::Options1() {
    seam(QStringLiteral("Options1"));
}
void Tavix::Options2() {
    seam(QStringLiteral("Options2"));
}
void Tavix::closeWindowOptions() {
    wOptions = false;
}
