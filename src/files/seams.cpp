// Import, export and the backup offer are not built yet: their steps record that they were called.
#include "app/tavix.h"

void Tavix::ThemeImport1() {
    seam(QStringLiteral("ThemeImport1"));
}
bool Tavix::ThemeImport3() {
    seam(QStringLiteral("ThemeImport3"));
    return false;
}
void Tavix::ThemeImport4() {
    seam(QStringLiteral("ThemeImport4"));
}
void Tavix::ThemeImport9(const QStringList& paths) {
    seam(QStringLiteral("ThemeImport9:") + paths.join(','));
}
void Tavix::ThemeExport1() {
    seam(QStringLiteral("ThemeExport1"));
}
void Tavix::ThemeExport9() {
    seam(QStringLiteral("ThemeExport9"));
}
void Tavix::DatabaseFill() {
    seam(QStringLiteral("DatabaseFill"));
}
