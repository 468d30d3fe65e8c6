#pragma once
// The theme list's rows and the list logic that needs no window: sort keys, folder grouping,
// window fitting, opening position and the painting colours.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QPolygon>
#include <QSize>
#include <QString>
#include <QStringList>

// Columns of the theme list.
enum ThemeColumn { ColName = 0, ColId, ColQuestions, ColDate, ColScore, ColFolder, ColKey, ThemeColumns };

// One row of the theme list: seven cells, a tag (folder rows only) and the expanded state.
struct ThemeRow {
    QStringList cells = QStringList(ThemeColumns);
    QString tag;
    bool expanded = false;

    bool isFolder() const { return !tag.isEmpty(); }
};

namespace themelist {

enum class RowKind { Folder, Child, Theme };
RowKind rowKind(const ThemeRow& row);

// What the selected rows stand for, as the export and print commands name it: one theme row its
// theme (a row below an open folder too), one folder row its folder, more rows several themes.
struct Selection {
    enum class Kind { None, Theme, Folder, Several };
    Kind kind = Kind::None;
    QString name; // the theme's name (without the blanks of a row below a folder), or the folder word
};
Selection selectionOf(const QList<ThemeRow>& rows, const QList<int>& selected);

// The text behind n zeros, cut to its last n characters.
QString padText(const QString& text, int n);
// A number padded to n digits for a sort key. Longer numbers are not cut: they get one ':'
// (which orders after the digits) per extra digit, so they keep their order.
QString padNumber(const QString& text, int n);
// "2.7.2023" -> "20230702".
QString dateKey(const QString& text);

// The sort key of every row for a sort by column (0..4); cx receives the last date key built.
// A column outside 0..4 gives the keys the rows hold already.
QStringList sortKeys(const QList<ThemeRow>& rows, int column, bool ascending, QString* cx = nullptr);
// The stable order of rows by their keys (letter case ignored): result[i] = old index of the
// row that goes to place i.
QList<int> sortOrder(const QStringList& keys, bool ascending);

// Folding themes that share their first word into folder rows.
struct Folding {
    QList<ThemeRow> rows;           // folder rows (collapsed) and the remaining theme rows
    QList<QList<QStringList>> ftab; // per folder: [0] = {word, count}, [k] = six cells of theme k
    QList<bool> holdsCurrent;       // per folder: one of its themes has the ID tid
};
Folding foldRows(const QList<ThemeRow>& rows, const QString& tid, const QString& folderMarker);

// Fitting the main window to the list.
struct ThemeBoxFit {
    int listHeight = 0;
    int windowHeight = 0;
    int versionTop = 0, lineTop = 0, copyrightTop = 0, buttonsTop = 0, traceTop = 0;
};
// rows: rows in the list; textSize: the list's text size; rest: window height less list
// height; cap: the highest window allowed (screen height less 45 and any menu bar).
ThemeBoxFit fitThemeBox(int rows, double textSize, int rest, int cap);

// Painting colours.
QColor rowBackground(int row, bool dark);
// Text colour of an unselected or selected row in dark mode.
QColor darkTextColor(int row, bool selected);
// The band colour of a score text such as "85%" (bands at indexes 1..6), by the quiz's rule.
QColor scoreColor(const QString& text, const QList<qint64>& pValue, const QList<QColor>& pColor);
// The disclosure triangle in the coordinates of its 12-pixel area.
QPolygon disclosureTriangle(bool expanded);

} // namespace themelist
