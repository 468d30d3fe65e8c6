#pragma once
// The lines of the preferences file: splitting, keys and values, window entries and the
// score bands.

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace prefs {

// The lines of a text whose lines end in CR, LF or CR LF; a final line end adds no empty line.
QStringList splitLines(const QString& text);

// "Key: value": the key before the first ":", the value from the second character after it.
// False for a line without ":".
bool splitKeyValue(const QString& line, QString* key, QString* value);

// Six hexadecimal digits as an opaque colour; an invalid colour for anything else.
QColor colorFromHex(const QString& text);
// A colour as six upper-case hexadecimal digits.
QString colorHex(const QColor& color);

// A window entry: the code, then top and left as four digits each, pulled back onto a screen
// of the given size (top and left are 0 or more).
QString windowEntry(const QString& code, qint64 top, qint64 left, qint64 height, qint64 width, QSize screen);

// Top and left of the first entry of `code` in a "Windows" value; false when it is missing.
bool windowPosition(const QString& value, const QString& code, qint64* top, qint64* left);

// Applies a "Scorings" value to bands 1..6: a value above 0 replaces the band's value, each
// band stays below the one before it (else it becomes that one minus 5), and a valid colour
// replaces the band's colour.
void readScorings(const QString& value, QList<qint64>& values, QList<QColor>& colors);

// The "Scorings" value of bands 1..6: "vvv &cRRGGBB" joined by " / ".
QString scoringsText(const QList<qint64>& values, const QList<QColor>& colors);

} // namespace prefs
