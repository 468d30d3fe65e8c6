// The usage report and the version check are not built yet.
#include "app/tavix.h"

void Tavix::LogStart() {
    seam(QStringLiteral("LogStart"));
}
void Tavix::LogVersion() {
    seam(QStringLiteral("LogVersion"));
}
bool Tavix::LogWait(int msecs) {
    seam(QStringLiteral("LogWait:") + QString::number(msecs));
    return true;
}
