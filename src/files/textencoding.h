#pragma once
// The lines of a text file (its bytes are decoded by platform/encoding.h).

#include <QString>
#include <QStringList>

namespace files {

// The lines of a text: a line ends at CR, LF or CR LF, which do not belong to the line.
// A last line without an end counts; nothing follows a final line end.
QStringList splitLines(const QString& text);

} // namespace files
