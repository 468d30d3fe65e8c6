#include "menus/pictures.h"

#include <QImage>

// Read once from the resources and kept; a failed read is tried again at the next use.
static QPixmap cachedPicture(QImage& cache, const QString& path) {
    if (cache.isNull()) {
        Q_INIT_RESOURCE(tavix);
        cache.load(path);
    }
    return cache.isNull() ? QPixmap() : QPixmap::fromImage(cache);
}

QPixmap TavixLogo48() {
    static QImage cache;
    return cachedPicture(cache, QStringLiteral(":/TavixLogo48.jpg"));
}

QPixmap jvq_logolongsmall15058() {
    static QImage cache;
    return cachedPicture(cache, QStringLiteral(":/jvq_logo-long-small-150-58.png"));
}
