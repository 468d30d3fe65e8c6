// Placeholder forms until the real stored-text rules land.
#include "app/tavix.h"

QString Tavix::convert4SQL(const QString& text) {
    return text;
}
QString Tavix::convert4Data(const QString& text) {
    return text;
}
QString Tavix::convert4Text(const QString& text) {
    return text;
}
QString Tavix::convertEncodeUTF8(const QString& text) {
    return text;
}
