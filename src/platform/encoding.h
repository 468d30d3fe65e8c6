#pragma once
// What the line reader (files/textencoding.h) decodes outside text with. Files written by this
// program are UTF-8; older files from the classic Mac come in Mac Roman.
//
// The rule: bytes that are valid UTF-8 are read as UTF-8 (a leading byte-order mark is
// dropped); anything else is read as Mac Roman, which maps every byte to a character, so
// decoding never fails. Pure ASCII is the same in both.

#include <QByteArray>
#include <QString>

namespace platform {

enum class TextEncoding { Utf8, MacRoman };

// True when the bytes are valid UTF-8 (an empty text is).
bool isValidUtf8(const QByteArray& bytes);

// Mac Roman bytes as text, through the system's iconv ("MACINTOSH").
QString decodeMacRoman(const QByteArray& bytes);

} // namespace platform
