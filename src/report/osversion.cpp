#include "report/osversion.h"

#include <QSysInfo>

QString getOSVersion() {
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("Linux ?") : name;
}
