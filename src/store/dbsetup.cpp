// Placeholder until the quiz database lands.
#include "app/tavix.h"

void Tavix::DatabaseOpen() {
    seam(QStringLiteral("DatabaseOpen"));
}
void Tavix::DatabaseCreate() {
    seam(QStringLiteral("DatabaseCreate"));
}
bool Tavix::DatabaseDelete() {
    seam(QStringLiteral("DatabaseDelete"));
    return false;
}
