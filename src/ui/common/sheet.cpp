// Placeholder until the message sheet lands: records what would be shown.
#include "app/tavix.h"

void Tavix::sheetShow(const QString& text, SheetKind) {
    seam(QStringLiteral("sheetShow:") + text);
}
