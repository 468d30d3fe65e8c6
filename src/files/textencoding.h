#pragma once
// Turning the bytes of a text file into text, once, where the file is read.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace files {

// Mac Roman bytes as text (through the system's iconv).
QString fromMacRoman(const QByteArray& bytes);

// The text of a file: UTF-8 (a leading byte-order mark dropped); bytes that are not valid
// UTF-8 are taken as Mac Roman, the encoding of older files.
QString decodeFileText(const QByteArray& bytes);

// The lines of a text: a line ends at CR, LF or CR LF, which do not belong to the line.
// A last line without an end counts; nothing follows a final line end.
QStringList splitLines(const QString& text);

} // namespace files
