// Placeholder until the real ID rules land: a theme or question ID of the right shape.
#include "app/tavix.h"

QString Tavix::createID(const QString& kind) {
    const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
    const QChar last = letters.at(random->between(0, int(letters.size()) - 1));
    if (kind.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("TX%1").arg(random->between(10, 99)) + last;
    return tid.left(2) + QString::number(random->between(100, 999)) + last;
}
