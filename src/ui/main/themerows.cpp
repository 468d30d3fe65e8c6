/*
 * Holds the theme list's logic that needs no widget, used by the model, the view and the window.
 * Rows are classed as folder (has a tag), child (name indented by two blanks) or theme, and that
 * class decides both the name a selection reports and the shape of a sort key. sortKeys builds
 * text keys whose plain string order keeps each folder's indented themes right after it, and
 * sortOrder turns those keys into a stable permutation. foldRows groups neighbouring rows that
 * share a first word into folder rows plus a table of the folded themes' cells. The remaining
 * functions fit the window to the list and choose the painting colours.
 */
#include "ui/main/themerows.h"

#include "quiz/quizlogic.h"
#include "store/database.h"

#include <algorithm>
#include <cmath>

namespace themelist {

namespace {
bool startsWithTwoBlanks(const QString& text) {
    return text.startsWith(QLatin1String("  "));
}
} // namespace

RowKind rowKind(const ThemeRow& row) {
    // The tag is checked first, so a folder row is a folder whatever its name.
    if (!row.tag.isEmpty())
        return RowKind::Folder;
    if (startsWithTwoBlanks(row.cells.value(ColName)))
        return RowKind::Child;
    return RowKind::Theme;
}

Selection selectionOf(const QList<ThemeRow>& rows, const QList<int>& selected) {
    if (selected.isEmpty())
        return {};
    if (selected.size() > 1)
        return {Selection::Kind::Several, {}};
    // An index outside rows gives an empty default row, which ends up as a theme with an empty
    // name.
    const ThemeRow row = rows.value(selected.first());
    const QString& name = row.cells.value(ColName);
    switch (rowKind(row)) {
    case RowKind::Folder: {
        // The folder word stands before the number of its themes: "Math  (2 themes)".
        const qsizetype end = name.indexOf(QLatin1String("  ("));
        return {Selection::Kind::Folder, end < 0 ? name : name.left(end)};
    }
    case RowKind::Child:
        return {Selection::Kind::Theme, name.mid(2)};
    case RowKind::Theme:
        break;
    }
    return {Selection::Kind::Theme, name};
}

QString padText(const QString& text, int n) {
    // E.g. ("7", 3) gives "007"; a longer text is cut to its end, so ("1234", 3) gives "234".
    return (QString(n, QLatin1Char('0')) + text).right(n);
}

QString padNumber(const QString& text, int n) {
    if (text.size() <= n)
        return padText(text, n);
    // E.g. ("1234", 3) gives ":1234"; ':' sorts after '9', so it comes after "999".
    return QString(text.size() - n, QLatin1Char(':')) + text;
}

QString dateKey(const QString& text) {
    // For "15.11.2021": the day gives "15", the month "11" is put in front to make "1115", and
    // then "2021" is put in front to give "20211115".
    QString key = padText(text.section(QLatin1Char('.'), 0, 0), 2);
    key.prepend(padText(text.section(QLatin1Char('.'), 1, 1), 2));
    key.prepend(text.right(4));
    return key;
}

namespace {
QString ownKey(const QStringList& c, int column) {
    switch (column) {
    case ColName:
        return c[ColName];
    case ColId:
        return c[ColId];
    case ColQuestions:
        // The count is padded to 4 digits, with the name after it so that equal counts sort by
        // name.
        return padNumber(c[ColQuestions], 4) + c[ColName];
    case ColDate:
        // An empty date becomes dashes, which sort before any digit.
        return c[ColDate].isEmpty() ? QStringLiteral("----.--.--") : dateKey(c[ColDate]);
    default:
        // The score's last character, such as the percent sign of "85%", is dropped: "85" gives
        // "085", and an empty score gives "000".
        return padNumber(c[ColScore].chopped(c[ColScore].isEmpty() ? 0 : 1), 3);
    }
}

QString folderPrefix(const QStringList& c, int column) {
    switch (column) {
    case ColName:
        return c[ColName];
    case ColId:
        // Dashes put a folder ahead of any ID that starts with a digit or a letter.
        return QStringLiteral("-----") + c[ColName];
    case ColQuestions:
        // A folder's count cell reads like "(42)": the brackets are stripped, and "0042" plus the
        // folder name forms the key.
        return padNumber(c[ColQuestions].mid(1).chopped(c[ColQuestions].size() >= 2 ? 1 : 0), 4) + c[ColName];
    case ColDate:
        return QStringLiteral("----.--.--") + c[ColName];
    default:
        return padNumber(c[ColScore].chopped(c[ColScore].isEmpty() ? 0 : 1), 3) + c[ColName];
    }
}
} // namespace

QStringList sortKeys(const QList<ThemeRow>& rows, int column, bool ascending, QString* cx) {
    QStringList keys;
    keys.reserve(rows.size());
    if (column < 0 || column > 4) {
        for (const ThemeRow& row : rows)
            keys << row.cells.value(ColKey);
        return keys;
    }
    // A folder's key ends in the marker and its children's keys in 'Y' after the same prefix.
    // Ascending, 'X' < 'Y' puts the folder first; descending, 'Z' > 'Y' does the same in the
    // reversed order.
    const QString marker = ascending ? QStringLiteral("X") : QStringLiteral("Z");
    // Carried from the last folder row to the child rows below it; a child before any folder has
    // an empty prefix.
    QString prefix;
    for (const ThemeRow& row : rows) {
        switch (rowKind(row)) {
        case RowKind::Folder:
            prefix = folderPrefix(row.cells, column);
            keys << prefix + marker;
            break;
        case RowKind::Child:
            keys << prefix + QLatin1Char('Y') + ownKey(row.cells, column);
            break;
        case RowKind::Theme:
            keys << ownKey(row.cells, column);
            break;
        }
        // cx ends up holding the date key of the last dated row that is not a folder.
        if (column == ColDate && cx && !row.isFolder() && !row.cells[ColDate].isEmpty())
            *cx = dateKey(row.cells[ColDate]);
    }
    return keys;
}

QList<int> sortOrder(const QStringList& keys, bool ascending) {
    QList<int> order(keys.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Fold the case once, not in every comparison.
    QStringList folded;
    folded.reserve(keys.size());
    for (const QString& key : keys)
        folded << key.toCaseFolded();
    // Descending swaps the comparison instead of reversing the result, so rows with equal keys
    // keep their order in both directions.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ascending ? folded[a] < folded[b] : folded[b] < folded[a]; });
    return order;
}

Folding foldRows(const QList<ThemeRow>& rows, const QString& tid, const QString& folderMarker) {
    Folding out;
    const int count = int(rows.size());
    int k = 0;
    while (k < count) {
        const QString& name = rows[k].cells[ColName];
        // E.g. "Math A" gives p = 5; a name without a blank gives 0 and one starting with a blank
        // gives 1, and neither can start a folder.
        const int p = int(name.indexOf(QLatin1Char(' '))) + 1; // 1-based, 0 when none
        int n = 1;
        QString word;
        if (p > 1 && k <= count - 2) {
            word = name.left(p - 1);
            // Counts the following rows whose first p-1 characters equal the word, ignoring letter
            // case; the last row cannot start a folder.
            for (int l = k + 1; l < count; ++l) {
                if (rows[l].cells[ColName].left(p - 1).compare(word, Qt::CaseInsensitive) != 0)
                    break;
                ++n;
            }
        }
        if (n < 2) {
            out.rows << rows[k];
            ++k;
            continue;
        }
        const int j = int(out.ftab.size());
        QList<QStringList> folder;
        folder << QStringList{word, QString::number(n)};
        qint64 sum = 0;
        bool current = false;
        for (int t = 0; t < n; ++t) {
            // Only the first six cells are kept; the sort key column is left out.
            const QStringList cells = rows[k + t].cells.mid(0, 6);
            folder << cells;
            sum += parseCount(cells[ColQuestions]);
            // An empty tid matches no theme.
            if (!tid.isEmpty() && cells[ColId].compare(tid, Qt::CaseInsensitive) == 0)
                current = true;
        }
        out.ftab << folder;
        out.holdsCurrent << current;
        ThemeRow row;
        // E.g. "Math A" and "Math B" with 10 and 5 questions give "Math  (2 themes)" and "(15)",
        // with the folder's index in ftab in the folder column; the themes themselves are not
        // added to rows.
        row.cells[ColName] = word + QStringLiteral("  (") + QString::number(n) + QStringLiteral(" themes)");
        row.cells[ColQuestions] = QLatin1Char('(') + QString::number(sum) + QLatin1Char(')');
        row.cells[ColFolder] = QString::number(j);
        row.tag = folderMarker + word;
        out.rows << row;
        k += n;
    }
    return out;
}

ThemeBoxFit fitThemeBox(int rows, double textSize, int rest, int cap) {
    ThemeBoxFit fit;
    // At least 15 rows are always fitted. E.g. with textSize 12 the row height is 18 and wanted =
    // 12 + 13 + 18 × 15 = 295.
    const int shown = std::max(rows, 15);
    const int h = int(textSize + 6);
    const int wanted = int(std::trunc(textSize + 13 + double(h) * shown));
    fit.listHeight = wanted;
    fit.windowHeight = rest + fit.listHeight;
    if (fit.windowHeight > cap) {
        const int room = cap - rest;
        // When the window would be too high, the list takes the room left under cap less wanted %
        // h; e.g. rest 320 and cap 600 give 280 − 7 = 273.
        fit.listHeight = room - (h > 0 ? wanted % h : 0);
        fit.windowHeight = rest + fit.listHeight;
    }
    const int H = fit.windowHeight;
    // The controls below the list keep fixed distances from the window's bottom.
    fit.versionTop = H - 54;
    fit.lineTop = H - 34;
    fit.copyrightTop = H - 32;
    fit.buttonsTop = H - 43;
    fit.traceTop = H - 14;
    return fit;
}

QColor rowBackground(int row, bool dark) {
    // Odd rows are plain. Even rows start at (255, 255, 223) and lose 2 in green and blue per row,
    // reaching (255, 32, 0) from row 112 on, in both modes.
    if (row % 2 != 0)
        return dark ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xFF, 0xFF, 0xFF);
    const int d = std::max(0, 223 - 2 * row);
    return QColor(255, d + 32, d);
}

QColor darkTextColor(int row, bool selected) {
    Q_UNUSED(row);
    // Every unselected row has a light background (peach, or the grey of the odd rows), so its
    // text stays black; white is kept for the selection's dark highlight.
    return selected ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
}

QColor scoreColor(const QString& text, const QList<qint64>& pValue, const QList<QColor>& pColor) {
    // Without seven values and seven colours, an invalid QColor is returned.
    if (pValue.size() < 7 || pColor.size() < 7)
        return {};
    // The quiz's own rule, so that a score has one colour wherever it is shown.
    return pColor[quiz::scoreBand(parseCount(text), pValue)];
}

QPolygon disclosureTriangle(bool expanded) {
    // Expanded points down and collapsed points right, both between x 5 and 12 of the area.
    if (expanded)
        return QPolygon({QPoint(5, 5), QPoint(9, 12), QPoint(12, 5)});
    return QPolygon({QPoint(5, 5), QPoint(12, 9), QPoint(5, 12)});
}

} // namespace themelist
