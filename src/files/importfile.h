#pragma once
// One theme file on its way into the database, and what reading and storing it came to. The
// import's steps work on these values of their own: the current theme becomes the imported one
// only once it is stored, and a step tells nothing itself, so that nothing is told while a
// transaction is open (the caller tells what an outcome carries once the file's transaction, or
// the sample fill's, has ended).

#include <QString>
#include <QStringList>

#include "files/textencoding.h"
#include "files/themefile.h"
#include "store/records.h"

namespace files {

// How a theme of the same name or ID is met: a batch (files chosen or dropped) replaces it; the
// sample fill has asked before its transaction began and hands each file the themes it replaces.
enum class ImportMode { Batch, Fill };

struct ImportFile {
    QString path;
    QString name;         // the file's name as the notices show it
    LineReader lines;     // after the head: at the first question line
    ThemeHead head;       // the theme as the file gives it (or, without a head, its file name)
    QStringList replaces; // the stored themes it takes the place of, in the same transaction

    // Opens the file to be read line by line; false when it cannot be read.
    bool open(const QString& filePath, const QString& fileName);
};

struct ImportOutcome {
    enum class Result {
        Read,    // the head is read: the file is to be stored
        Stored,  // the theme is stored
        Refused, // the file cannot be imported; nothing of it is stored
        Failed,  // the database failed (`failure`): nothing of the file is stored, and the files
                 // after it would fail alike
    };
    Result result = Result::Read;
    QStringList notices; // told in this order once the transaction has ended
    QString failure;     // the step's own text for the database's failure
    DbError error;       // that failure, as the step met it
    ThemeRecord theme;   // the theme's row as stored
    QString name;        // its name as the file gives it
    QStringList replaced;
    qint64 themes = 0; // the number of themes the header holds now
    QString date;      // the header's date

    bool stored() const { return result == Result::Stored; }
};

// What is said of a file that cannot be read.
QString cannotBeOpened(const QString& name);
// The question before a theme of the same name, or the same ID, is replaced.
QString replaceQuestion(bool byName, const QString& nameOrId);

} // namespace files
