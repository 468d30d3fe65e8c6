#pragma once
// Files the program reads or writes by a fixed name (the lock, the preferences, the report
// settings) are looked at before they are opened: opening a named pipe waits for a writer, and a
// device may never end. Only a plain file is ever opened.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Whether a symbolic link counts as what it points to (the preferences may be a link to a file
// the user keeps elsewhere) or as something other than a plain file (the lock).
enum class Links { Follow, Refuse };

// Why the path holds something other than a plain file, looked at without opening it: "it is a
// named pipe", "it is a symbolic link to a device (/dev/zero)". Empty for a plain file and when
// nothing is there.
QString notAPlainFile(const QString& path, Links links);

// Opens the plain file at the path with open(2)'s flags (O_RDONLY, O_WRONLY | O_CREAT, ...),
// never waiting: something put there after the look is opened without blocking and refused.
// The descriptor (blocking, closed on exec), or -1 with the cause in `cause`.
int openPlainFile(const QString& path, int flags, Links links, QString* cause);

// The bytes of the plain file at the path, links followed: all of them with a limit below 0,
// otherwise the first `limit` and one more, so that a longer file shows as longer than the limit.
// Nothing, with the cause, when no plain file is there or it cannot be read.
std::optional<QByteArray> readPlainFile(const QString& path, qint64 limit, QString* cause);

// The system's own words for an error number, in brackets behind what failed: " (Permission
// denied)".
QString systemError(int error);

} // namespace platform
