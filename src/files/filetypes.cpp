/*
 * Describes the one document type the import takes, and derives from it both the accept test for
 * dialogs and drops and the dialog's filter strings. All three functions read the same
 * DocumentType, built on first use.
 */
#include "files/filetypes.h"

#include <QFileInfo>
#include <QMimeDatabase>

const DocumentType& FileTypes::TextPlain() {
    // A function-local static, built on the first call and shared by every later one.
    static const DocumentType type{
        QStringLiteral("text/plain"),
        QString(),
        QStringLiteral("????"),
        QStringLiteral("Tvxz"),
        QStringLiteral("public.text"),
        true,
        QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt")
            .split(QLatin1Char(';')),
    };
    return type;
}

QString FileTypes::All() {
    return TextPlain().name;
}

bool FileTypes::accepts(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Tested before the extensions because export files have none; the prefix test is
    // case-sensitive.
    if (name.startsWith(QLatin1String("Tavix - ")))
        return true;
    for (const QString& extension : TextPlain().extensions)
        if (name.endsWith(extension, Qt::CaseInsensitive))
            return true;
    // Last resort: a file whose detected content type inherits text/plain is accepted.
    return QMimeDatabase().mimeTypeForFile(info).inherits(TextPlain().name);
}

QStringList FileTypes::dialogFilters() {
    QStringList patterns;
    for (const QString& extension : TextPlain().extensions)
        patterns << QLatin1Char('*') + extension;
    // Export files carry no extension.
    patterns << QStringLiteral("Tavix*");
    return {QStringLiteral("Tavix theme files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'),
            QStringLiteral("All files (*)")};
}
