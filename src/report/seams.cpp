// The usage report and the version check are not built yet.
#include "app/tavix.h"

void Tavix::LogStart() {
    seam(QStringLiteral("LogStart"));
}
void Tavix::LogVersion() {
    seam(QStringLiteral("LogVersion"));
}
