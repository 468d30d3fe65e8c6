/*
 * Opens one theme file for line-by-line reading, with long fields cut as they are read, and builds
 * the notices for a file that cannot be opened and for replacing a theme of the same name or ID.
 */
#include "files/importfile.h"

#include "app/isolated.h"
#include "store/textlimit.h"

namespace files {

bool ImportFile::open(const QString& filePath, const QString& fileName) {
    path = filePath;
    name = fileName;
    // Question and answer texts longer than the limit are cut as they are read.
    lines.setFieldLimit(texts::kTextLimit);
    return lines.open(filePath);
}

QString cannotBeOpened(const QString& name) {
    return QStringLiteral("The file '") + texts::isolated(name) +
           QStringLiteral("' cannot be opened.\nFile is ignored.");
}

// A name goes through texts::isolated; an ID is put in as it stands.
QString replaceQuestion(bool byName, const QString& nameOrId) {
    return (byName ? QStringLiteral("May an existing theme with the same name '")
                   : QStringLiteral("May an existing theme with the same ID '")) +
           (byName ? texts::isolated(nameOrId) : nameOrId) + QStringLiteral("' be replaced?");
}

} // namespace files
