#pragma once
// Helpers for the database file as a whole: moving an older file into place and reading
// the folder marker that older files keep as a raw byte.

#include <QChar>
#include <QString>

// Moves a file without ever losing it: a rename, or else a copy that is checked byte for byte
// before the original is removed. Never touches an existing destination. True when the file
// is complete at its new place.
bool moveFileSafely(const QString& from, const QString& to);

// The folder marker that begins a folder entry in hlast.
inline QChar folderMarker() {
    return QChar(0x00F0);
}

// The value of hlast as the program keeps it in memory. `text` is the column read as text,
// `hex` the column's bytes as hexadecimal. Older files begin a folder entry with the single
// byte 240 followed by the folder word; that byte is no valid text, so it is recognised from
// the bytes and given back as the folder marker followed by the word.
QString hlastFromStored(const QString& text, const QString& hex);
