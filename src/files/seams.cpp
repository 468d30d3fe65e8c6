// The import commands and the backup offer are not built yet: their steps record that they were called.
#include "app/tavix.h"

void Tavix::ThemeImport1() {
    seam(QStringLiteral("ThemeImport1"));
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
