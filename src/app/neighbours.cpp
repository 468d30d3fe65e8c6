// Steps of subsystems not built yet that start-up and shut-down need.
#include "app/tavix.h"

bool Tavix::LogWait(int msecs) {
    seam(QStringLiteral("LogWait:") + QString::number(msecs));
    return true;
}
