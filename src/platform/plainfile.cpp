/*
 * Opens only regular files and reports why other paths are refused. notAPlainFile looks at the
 * path with stat or lstat and names its kind without opening it. openPlainFile repeats that look,
 * opens with O_NONBLOCK so that a pipe put there after the look cannot block, then checks the
 * opened descriptor with fstat before clearing O_NONBLOCK. readPlainFile reads through
 * openPlainFile, and systemError supplies the bracketed strerror text that each cause ends with.
 */
#include "platform/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What a file of this kind is called in a cause; empty for a plain file.
QString kindName(mode_t mode) {
    // Only S_IFREG gives an empty name; any type not listed here, such as a character or block
    // device, is called a device.
    switch (mode & S_IFMT) {
    case S_IFREG:
        return QString();
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a named pipe");
    case S_IFLNK:
        return QStringLiteral("a symbolic link");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("a device");
    }
}

} // namespace

QString systemError(int error) {
    return QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(")");
}

QString notAPlainFile(const QString& path, Links links) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    const int looked =
        links == Links::Follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st);
    if (looked != 0)
        return errno == ENOENT ? QString() : QStringLiteral("it cannot be looked at") + systemError(errno);
    const QString kind = kindName(st.st_mode);
    if (kind.isEmpty())
        return QString();
    // Through a link, the cause says where it leads.
    struct stat own {};
    // stat already followed the link, so lstat is needed to tell whether the path itself is a
    // link; the canonical path names where the chain ends.
    if (links == Links::Follow && ::lstat(name.constData(), &own) == 0 && S_ISLNK(own.st_mode))
        return QStringLiteral("it is a symbolic link to ") + kind + QStringLiteral(" (") +
               QFileInfo(path).canonicalFilePath() + QLatin1Char(')');
    return QStringLiteral("it is ") + kind;
}

int openPlainFile(const QString& path, int flags, Links links, QString* cause) {
    // The look uses the same link mode as the open below, so both judge the same thing.
    if (*cause = notAPlainFile(path, links); !cause->isEmpty())
        return -1;
    // With Refuse, a link placed after the look makes open fail with ELOOP instead of following
    // it.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | noFollow | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *cause = errno == ELOOP && links == Links::Refuse
                     ? QStringLiteral("it is a symbolic link")
                     : QStringLiteral("it cannot be opened") + systemError(errno);
        return -1;
    }
    struct stat st {};
    // fstat checks what was actually opened, which catches anything swapped in between the look
    // and the open.
    if (::fstat(fd, &st) != 0)
        *cause = QStringLiteral("it cannot be looked at") + systemError(errno);
    else if (!S_ISREG(st.st_mode))
        *cause = QStringLiteral("it is ") + kindName(st.st_mode);
    if (!cause->isEmpty()) {
        ::close(fd);
        return -1;
    }
    // A plain file never waits to open; its reads and writes block as usual, so that a full disk
    // shows as an error rather than as a write to try again.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::optional<QByteArray> readPlainFile(const QString& path, qint64 limit, QString* cause) {
    const int fd = openPlainFile(path, O_RDONLY, Links::Follow, cause);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char piece[16384];
    // The loop stops once the buffer holds more than limit bytes.
    while (limit < 0 || bytes.size() <= limit) {
        const ssize_t got = ::read(fd, piece, sizeof piece);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *cause = QStringLiteral("it cannot be read") + systemError(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        // With limit 10 and 16384 bytes read into an empty buffer, only min(16384, 11) = 11 are
        // kept; then 11 <= 10 fails and the read ends.
        bytes.append(piece, limit < 0 ? got : std::min<qint64>(got, limit + 1 - bytes.size()));
    }
    ::close(fd);
    return bytes;
}

} // namespace platform
