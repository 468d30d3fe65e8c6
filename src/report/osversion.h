#pragma once
#include <QString>

// The operating system's name and version as the system spells it, e.g. "Debian GNU/Linux 12 (bookworm)";
// on macOS the release's marketing name and its major.minor version.
QString getOSVersion();

// The marketing name of a macOS release with its version, e.g. 13, 4 -> "macOS Ventura 13.4";
// releases the table does not know are "macOS ?".
QString macOsVersionText(int major, int minor);
