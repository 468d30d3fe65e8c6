#pragma once
#include <QString>

// The operating system's name and version as the system spells it, e.g. "Debian GNU/Linux 12 (bookworm)".
QString getOSVersion();
