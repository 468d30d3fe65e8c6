/*
 * Builds the operating-system text for the usage report. On macOS it combines the running
 * release's major and minor numbers into a marketing name from a fixed table. Every other platform
 * takes Qt's pretty product name as it stands.
 */
#include "report/osversion.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

QString getOSVersion() {
#ifdef Q_OS_MACOS
    const QOperatingSystemVersion current = QOperatingSystemVersion::current();
    return macOsVersionText(current.majorVersion(), current.minorVersion());
#else
    const QString name = QSysInfo::prettyProductName();
    // An empty product name becomes "Linux ?", so the report never carries an empty system text.
    return name.isEmpty() ? QStringLiteral("Linux ?") : name;
#endif
}

QString macOsVersionText(int major, int minor) {
    // Indexed by the minor number of a 10.x release: 10.0 is the first entry and 10.15 the last,
    // while 10.16 or later falls through to "macOS ?".
    static const char* const tens[] = {
        "Mac OSX Chetaah",       "Mac OSX Puma",      "Mac OSX Jaguar",       "Mac OSX Panther",
        "Mac OSX Tiger",         "Mac OSX Leopard",   "Mac OSX Snow Leopard", "Mac OSX Lion",
        "Mac OSX Mountain Lion", "Mac OSX Mavericks", "Mac OSX Yosemite",     "macOS El Capitan",
        "macOS Sierra",          "macOS High Sierra", "macOS Mojave",         "macOS Catalina"};
    QString name = QStringLiteral("macOS ?");
    // The bounds check keeps a negative or too large minor number from reading past the table.
    if (major == 10 && minor >= 0 && minor < int(std::size(tens)))
        name = QString::fromLatin1(tens[minor]);
    else if (major == 11)
        name = QStringLiteral("macOS Big Sur");
    else if (major == 12)
        name = QStringLiteral("macOS Monterey");
    else if (major == 13)
        name = QStringLiteral("macOS Ventura");
    // The numbers are appended whether the name is known or not: 14, 2 gives "macOS ? 14.2".
    return name + QLatin1Char(' ') + QString::number(major) + QLatin1Char('.') + QString::number(minor);
}
