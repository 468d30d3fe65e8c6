#pragma once
// What an erase command covers, as read from the theme list's selection.

#include <QList>
#include <QString>
#include <QStringList>

struct ThemeErasePlan {
    // One selected row: a theme (name and ID) or a folder (its word; id empty).
    struct Item {
        QString name;
        QString id;
        bool folder = false;
    };
    bool all = false;  // every theme: the database is made anew
    qint64 count = 0;  // themes counted (a folder counts its themes)
    QList<Item> items; // the selected rows not covered by a selected, expanded folder
    QStringList ids;   // every theme ID to erase, each once, in list order
    QString lastKey;   // the key (tag or theme ID) of the list's last row
    // A theme it names was erased or replaced (an import) after the question was asked: the
    // erase asked about is no longer what the question named.
    bool changed = false;
};
