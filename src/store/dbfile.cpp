#include "store/dbfile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace {

bool sameContent(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    if (fa.size() != fb.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(chunk);
        const QByteArray y = fb.read(chunk);
        if (x.isEmpty() || x != y)
            return false;
    }
    return fb.atEnd();
}

} // namespace

bool moveFileSafely(const QString& from, const QString& to) {
    if (!QFileInfo(from).isFile() || QFileInfo::exists(to))
        return false;
    // Only a real rename here: QFile::rename falls back to a copy of its own that removes the
    // original even when writing the copy failed.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(), QFile::encodeName(to).toStdString(),
                            error);
    if (!error)
        return true;
    // Another file system, or the rename was refused: copy, check, and only then remove.
    if (!QFile::copy(from, to) || !sameContent(from, to)) {
        QFile::remove(to); // only our own incomplete copy: the destination did not exist
        return false;
    }
    QFile::remove(from); // if this fails the older file merely stays behind
    return true;
}

QString hlastFromStored(const QString& text, const QString& hex) {
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // A lone byte 240 (no UTF-8 continuation byte after it) is the older folder marker.
    if (!bytes.isEmpty() && quint8(bytes.at(0)) == 0xF0 &&
        (bytes.size() == 1 || (quint8(bytes.at(1)) & 0xC0) != 0x80))
        return QString(folderMarker()) + QString::fromUtf8(bytes.mid(1));
    return text;
}
