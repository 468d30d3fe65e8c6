#pragma once
// The letter rules of generated theme and question IDs.

#include <QChar>
#include <QString>

namespace ids {

// The letters a generated ID may end in: A to Z without I and O.
QString idLetters();

// A drawn character code 65..90 as the ID letter: I becomes J and O becomes Q.
QChar idLetter(int code);

// One letter of a theme ID prefix from one character of the name (empty for none).
// `beforeA` replaces characters that sort before "A" (and a missing one).
QChar prefixLetter(const QString& character, QChar beforeA);

// The two letters a theme's ID begins with, from its name: the first character and the one
// after the first blank (else the second character), each upper-cased one to one and mapped.
QString themeIdPrefix(const QString& name);

// What is said when every ID of a prefix is taken.
QString noIdLeftText(bool theme, const QString& prefix);

// Whether a theme or question ID from outside (an imported file) can serve: every character
// holds neither the folder marker (U+00F0), which would make a theme read as a folder, nor a
// control character, and is visible and printable on its own. Blanks and other spaces, line and
// paragraph separators, format characters (zero-width space, byte-order mark, the marks that
// steer the writing direction), combining marks and unpaired halves of a character make IDs that
// look alike, look shorter than they are or break a line where they are shown.
bool usableFileId(const QString& id);

// The two characters a question ID of the theme `tid` begins with: the first two characters of
// the theme's ID that show as themselves, each one UTF-16 unit, so that every question ID drawn
// has six characters as shown and as stored. Characters that do not show are passed over; one
// that shows but takes two units (beyond the basic plane), and a place the ID leaves empty, give
// "X".
QString questionIdPrefix(const QString& tid);

} // namespace ids
