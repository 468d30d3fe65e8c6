// Placeholder until the preferences file lands.
#include "app/tavix.h"

void Tavix::PrefsRead() {
    PrefsDefaults();
}
void Tavix::PrefsWrite() {
    seam(QStringLiteral("PrefsWrite"));
}
void Tavix::PrefsDefaults() {
    pPrefTab = 0;
    pImpDir = QStringLiteral("-");
    pUpgrade = true;
    const qint64 values[] = {100, 90, 80, 70, 60, 50};
    const QColor colors[] = {colgreen, colblue, collightblue, colmagenta, coldarkorange, colred};
    for (int k = 1; k <= 6; ++k) {
        pValue[k] = values[k - 1];
        pColor[k] = colors[k - 1];
    }
}
QColor Tavix::makeColor(const QString& text) {
    return QColor(QStringLiteral("#") + text.left(6));
}
QString Tavix::getWindowCorners(const QString& code, qint64 t, qint64 l, qint64, qint64) const {
    return code + (zeros + QString::number(t)).right(4) + (zeros + QString::number(l)).right(4);
}
