#pragma once
#include <QString>

// The operating system's name and version, e.g. "Debian GNU/Linux 12.11".
QString getOSVersion();
