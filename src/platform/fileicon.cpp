// A file's custom icon on Linux: the GIO metadata attribute metadata::custom-icon, set with the
// gio tool. Desktops without the GIO metadata store have no per-file icons; there the step is
// skipped without a message.
#include "platform/services.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

QString gioTool() {
    return QStandardPaths::findExecutable(QStringLiteral("gio"));
}

} // namespace

bool GioFileIcon::available() const {
    if (state_ == 0 && gioTool().isEmpty())
        state_ = -1;
    return state_ >= 0;
}

FileIcon::Result GioFileIcon::set(const QString& path, const QString& iconPath) {
    if (!available())
        return Result::Unavailable;
    if (iconPath.isEmpty() || !QFileInfo(iconPath).isFile())
        return Result::Failed;
    QProcess gio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // its messages are read below
    gio.setProcessEnvironment(env);
    // Arguments go to the tool as they are; no shell sees the path.
    gio.start(gioTool(), {QStringLiteral("set"), QStringLiteral("-t"), QStringLiteral("string"), path,
                          QStringLiteral("metadata::custom-icon"),
                          QUrl::fromLocalFile(QFileInfo(iconPath).absoluteFilePath()).toString()});
    if (!gio.waitForFinished(5000)) {
        gio.kill();
        gio.waitForFinished(1000);
        return Result::Failed;
    }
    if (gio.exitStatus() == QProcess::NormalExit && gio.exitCode() == 0) {
        state_ = 1;
        return Result::Set;
    }
    // No metadata store on this desktop: the same for every file, so stop asking.
    if (QString::fromLocal8Bit(gio.readAllStandardError()).contains(QLatin1String("not supported"))) {
        state_ = -1;
        return Result::Unavailable;
    }
    return Result::Failed;
}

} // namespace platform
