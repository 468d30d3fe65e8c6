#pragma once
// The program's document type: which files the import dialog offers and the main window
// accepts when they are dropped on it.

#include <QString>
#include <QStringList>

struct DocumentType {
    QString name;
    QString mimeType;
    QString macType;
    QString macCreator;
    QString uti;
    bool imported = true;   // a type the program opens, not one it declares as its own
    QStringList extensions; // with their leading full stop
};

struct FileTypes {
    static const DocumentType& TextPlain();
    // The filter text standing for every type of the set.
    static QString All();
    // A file the import takes: one of the type's extensions, a text file by its content type,
    // or an export file ("Tavix - …", which has no extension).
    static bool accepts(const QString& path);
    // The import dialog's filters: the theme files first, then all files.
    static QStringList dialogFilters();
};
