// The theme list's logic without a window: sort keys, folder grouping, fitting, colours.
#include "testsupport.h"
#include "ui/common/placement.h"
#include "ui/main/themerows.h"

namespace {
// Builds a theme row with only the five shown cells set, so that each test states just what it
// needs. The date defaults to a single space, which is a blank date and is kept apart from an
// empty date. The score defaults to empty.
ThemeRow theme(const QString& name, const QString& id = {}, const QString& count = QStringLiteral("0"),
               const QString& date = QStringLiteral(" "), const QString& score = {}) {
    ThemeRow row;
    row.cells[ColName] = name;
    row.cells[ColId] = id;
    row.cells[ColQuestions] = count;
    row.cells[ColDate] = date;
    row.cells[ColScore] = score;
    return row;
}

// Builds a folder row in the form the tests expect from foldRows. For example, folder("Math", 2,
// 123) has the name "Math  (2 themes)", the count "(123)", an empty id, date and score, and a tag
// of the prefix character followed by "Math".
ThemeRow folder(const QString& word, int n, int sum) {
    ThemeRow row;
    row.cells[ColName] = word + QStringLiteral("  (%1 themes)").arg(n);
    row.cells[ColQuestions] = QStringLiteral("(%1)").arg(sum);
    row.tag = QString(QChar(0xF0)) + word;
    return row;
}

// Gives each name a distinct id (ID0, ID1, …) and keeps the input order, so foldRows sees rows
// that differ by more than their names.
QList<ThemeRow> named(const QStringList& names) {
    QList<ThemeRow> rows;
    int i = 0;
    for (const QString& name : names)
        rows << theme(name, QStringLiteral("ID%1").arg(i++));
    return rows;
}

// Reads the name cell of each row in order, so a whole result can be compared as one string list.
QStringList names(const QList<ThemeRow>& rows) {
    QStringList out;
    for (const ThemeRow& row : rows)
        out << row.cells[ColName];
    return out;
}

// The rows in the order the keys give.
QStringList sortedNames(const QList<ThemeRow>& rows, int column, bool ascending) {
    // Passes the same ascending flag to sortKeys and to sortOrder, because a folder's key itself
    // changes with direction (it ends in X ascending and Z descending).
    const QStringList keys = themelist::sortKeys(rows, column, ascending);
    QStringList out;
    for (int i : themelist::sortOrder(keys, ascending))
        out << rows[i].cells[ColName];
    return out;
}
} // namespace

// Each private slot is a QtTest function. A slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class TestThemeRows : public QObject {
    Q_OBJECT

private slots:
    // Covers keys for a lone theme row. A count is padded to four digits and followed by the name
    // ("7" gives "0007Alg"). Five digits get a ':' in front, which follows every digit in
    // character order. A score drops its '%' and is padded to three digits, with empty giving
    // "000". A date "d.m.yyyy" becomes "yyyymmdd", an empty date becomes "----.--.--", and an id
    // is kept as it is.
    void ownKeys_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("key");
        QTest::newRow("count 7") << 2 << "7"
                                 << "0007Alg";
        QTest::newRow("count 9999") << 2 << "9999"
                                    << "9999Alg";
        QTest::newRow("count 12345 keeps all digits") << 2 << "12345"
                                                      << ":12345Alg";
        QTest::newRow("score 85") << 4 << "85%"
                                  << "085";
        QTest::newRow("score 100") << 4 << "100%"
                                   << "100";
        QTest::newRow("score 7") << 4 << "7%"
                                 << "007";
        QTest::newRow("no score") << 4 << ""
                                  << "000";
        QTest::newRow("date") << 3 << "2.7.2023"
                              << "20230702";
        QTest::newRow("date two digits") << 3 << "12.11.2023"
                                         << "20231112";
        QTest::newRow("empty date") << 3 << ""
                                    << "----.--.--";
        QTest::newRow("id") << 1 << "MA12X"
                            << "MA12X";
    }
    void ownKeys() {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, key);
        // Only the tested column is overwritten, so the name "Alg" appears in the key only where
        // the key format appends it. value(0) returns an empty string instead of failing if no key
        // comes back.
        ThemeRow row = theme(QStringLiteral("Alg"));
        row.cells[column] = cell;
        QCOMPARE(themelist::sortKeys({row}, column, true).value(0), key);
    }

    // Covers a folder and the child listed after it. Both start with the folder's key for the
    // column, followed by the folder's name: the count "(123)" gives "0123", and the empty id
    // gives "-----". The folder then ends in X, or in Z when descending, and the child continues
    // with Y and its own key. Y lies between X and Z, so the folder comes first in both
    // directions. For column 0, the child adds only its name, with its leading spaces kept.
    void folderAndChildKeys_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("folderKey");
        QTest::addColumn<QString>("childKey");
        QTest::newRow("name") << 0 << true << "Math  (2 themes)X"
                              << "Math  (2 themes)Y  Math algebra";
        QTest::newRow("name desc") << 0 << false << "Math  (2 themes)Z"
                                   << "Math  (2 themes)Y  Math algebra";
        QTest::newRow("id") << 1 << true << "-----Math  (2 themes)X"
                            << "-----Math  (2 themes)YMA11A";
        QTest::newRow("count") << 2 << true << "0123Math  (2 themes)X"
                               << "0123Math  (2 themes)Y0005  Math algebra";
        QTest::newRow("date") << 3 << true << "----.--.--Math  (2 themes)X"
                              << "----.--.--Math  (2 themes)Y20230702";
        QTest::newRow("score") << 4 << true << "000Math  (2 themes)X"
                               << "000Math  (2 themes)Y080";
    }
    void folderAndChildKeys() {
        QFETCH(int, column);
        QFETCH(bool, ascending);
        QFETCH(QString, folderKey);
        QFETCH(QString, childKey);
        const QList<ThemeRow> rows{folder(QStringLiteral("Math"), 2, 123),
                                   theme(QStringLiteral("  Math algebra"), QStringLiteral("MA11A"),
                                         QStringLiteral("5"), QStringLiteral("2.7.2023"),
                                         QStringLiteral("80%"))};
        const QStringList keys = themelist::sortKeys(rows, column, ascending);
        QCOMPARE(keys.value(0), folderKey);
        QCOMPARE(keys.value(1), childKey);
    }

    // Column 7 is outside the sortable columns 0 to 4, so sortKeys returns the ColKey cell
    // unchanged.
    void columnOutsideRangeKeepsKeys() {
        ThemeRow row = theme(QStringLiteral("A"));
        row.cells[ColKey] = QStringLiteral("old");
        QCOMPARE(themelist::sortKeys({row}, 7, true), QStringList{"old"});
    }

    void blankDateKeyOrdersFirst() {
        QString cx;
        // The optional fourth argument cx receives "20230702", the date key of the one row.
        themelist::sortKeys({theme("A", "1", "0", "2.7.2023")}, 3, true, &cx);
        QCOMPARE(cx, QStringLiteral("20230702"));
        const QString blank = themelist::sortKeys({theme("A")}, 3, true).value(0);
        // A space comes before '-' and every digit, so a blank date sorts ahead of both an empty
        // date and any real date.
        QVERIFY(blank.startsWith(' '));
    }

    // Column 3 ascending: blank dates, empty dates, folders, then dates oldest first.
    void sortByDate() {
        // Traced keys: Blank starts with a space, Empty is "----.--.--", and Fold is
        // "----.--.--Fold  (2 themes)X", which follows Empty because it extends it. Jul is
        // "20230702" and Nov is "20231112". Descending reverses the whole list.
        QList<ThemeRow> rows{theme("Nov", "1", "0", "12.11.2023", "50%"), theme("Blank", "2", "0", " "),
                             folder("Fold", 2, 0), theme("Empty", "3", "0", ""),
                             theme("Jul", "4", "0", "2.7.2023", "60%")};
        QCOMPARE(sortedNames(rows, 3, true),
                 (QStringList{"Blank", "Empty", "Fold  (2 themes)", "Jul", "Nov"}));
        QCOMPARE(sortedNames(rows, 3, false),
                 (QStringList{"Nov", "Jul", "Fold  (2 themes)", "Empty", "Blank"}));
    }

    // Column 4: folders sort between the themes of score 0 and those of 1 or more.
    void sortByScore() {
        // None and Zero both get "000" and keep their input order. Fold's "000Fold…X" extends
        // "000", so it follows them. One gives "001" and Ten gives "010".
        QList<ThemeRow> rows{theme("Ten", "1", "0", "1.1.2023", "10%"), folder("Fold", 2, 0),
                             theme("None", "2"), theme("Zero", "3", "0", "1.1.2023", "0%"),
                             theme("One", "4", "0", "1.1.2023", "1%")};
        QCOMPARE(sortedNames(rows, 4, true), (QStringList{"None", "Zero", "Fold  (2 themes)", "One", "Ten"}));
    }

    void sortByCountAboveFourDigits() {
        // Huge must follow Big, although comparing "12345" and "100000" as plain text would put
        // Huge first. The keys must therefore order by the number of digits before the digits
        // themselves.
        QList<ThemeRow> rows{theme("Big", "1", "12345"), theme("Small", "2", "7"), theme("Mid", "3", "9999"),
                             theme("Huge", "4", "100000")};
        QCOMPARE(sortedNames(rows, 2, true), (QStringList{"Small", "Mid", "Big", "Huge"}));
    }

    // Folders keep their children directly below them in both directions.
    void sortKeepsChildrenUnderFolder_data() {
        QTest::addColumn<int>("column");
        // One data row for each sortable column, 0 to 4.
        for (int c = 0; c <= 4; ++c) {
            QTest::addRow("column %d", c) << c;
        }
    }
    void sortKeepsChildrenUnderFolder() {
        QFETCH(int, column);
        // Zoo and Art are plain themes on either side of the Math folder. The Math children differ
        // in every column, including a blank date and an empty score.
        QList<ThemeRow> rows{theme("Zoo", "ZZ10A", "3", "3.3.2023", "90%"), folder("Math", 2, 12),
                             theme("  Math algebra", "MA10A", "5", "2.7.2023", "80%"),
                             theme("  Math geometry", "MG10B", "7", " ", ""),
                             theme("Art", "AR10C", "40", "1.1.2022", "20%")};
        for (bool ascending : {true, false}) {
            const QStringList order = sortedNames(rows, column, ascending);
            const int f = int(order.indexOf("Math  (2 themes)"));
            // Checks that f+2 is in range before order[f + 2] is read.
            QVERIFY(f >= 0 && f + 2 < order.size());
            // On failure, prints the full order joined with '|'.
            QVERIFY2(order[f + 1].startsWith("  Math") && order[f + 2].startsWith("  Math"),
                     qPrintable(order.join('|')));
        }
        // Children follow the direction among themselves.
        const QStringList asc = sortedNames(rows, 0, true);
        // Descending reverses both the top-level rows and the children, yet the folder stays above
        // its children.
        const QStringList desc = sortedNames(rows, 0, false);
        QCOMPARE(asc, (QStringList{"Art", "Math  (2 themes)", "  Math algebra", "  Math geometry", "Zoo"}));
        QCOMPARE(desc, (QStringList{"Zoo", "Math  (2 themes)", "  Math geometry", "  Math algebra", "Art"}));
    }

    void sortIsStableAndIgnoresCase() {
        // A and a compare equal without case and keep their input positions (1 and 2). b and B
        // keep theirs (0 and 3), which gives A, a, b, B.
        QList<ThemeRow> rows{theme("b"), theme("A"), theme("a"), theme("B")};
        QCOMPARE(sortedNames(rows, 0, true), (QStringList{"A", "a", "b", "B"}));
    }

    // Covers folding. A run of at least two rows that start with the first row's first word
    // becomes one folder, with case ignored and the folder spelt as in the first row. "Art" also
    // takes in "Artemis" and "Arts club". A first row of a single word ("Math") stays a theme, and
    // its followers fold on their own. Rows with a leading blank, a lone following row, or a
    // single last row stay unfolded.
    void folding_data() {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("output");
        QTest::newRow("two math and physics") << QStringList{"Math algebra", "Math geometry", "Physics"}
                                              << QStringList{"Math  (2 themes)", "Physics"};
        QTest::newRow("plain Math stays a theme") << QStringList{"Math", "Math algebra", "Math geometry"}
                                                  << QStringList{"Math", "Math  (2 themes)"};
        QTest::newRow("prefix joins")
            << QStringList{"Art history", "Artemis", "Arts club"} << QStringList{"Art  (3 themes)"};
        QTest::newRow("single letter word")
            << QStringList{"A test", "Algebra", "Anatomy"} << QStringList{"A  (3 themes)"};
        QTest::newRow("case ignored")
            << QStringList{"math tables", "Math test"} << QStringList{"math  (2 themes)"};
        QTest::newRow("single first word")
            << QStringList{"Biology one", "Chemistry"} << QStringList{"Biology one", "Chemistry"};
        QTest::newRow("leading blank") << QStringList{" x y", " x z"} << QStringList{" x y", " x z"};
        QTest::newRow("last row alone") << QStringList{"Solo word"} << QStringList{"Solo word"};
    }
    void folding() {
        QFETCH(QStringList, input);
        QFETCH(QStringList, output);
        // The empty current id means no folder holds the current row. The prefix character must
        // match the one that folder() puts in its tag.
        const themelist::Folding f = themelist::foldRows(named(input), {}, QString(QChar(0xF0)));
        QCOMPARE(names(f.rows), output);
    }

    void folderRowCells() {
        QList<ThemeRow> rows{theme("Math algebra", "MA1", "12"), theme("Math geometry", "MG2", "30"),
                             theme("Physics", "PH3", "4"), theme("Zoo a", "Z1", "1"),
                             theme("Zoo b", "Z2", "2")};
        // The current id "mg2" is lower case but still marks the Math folder through MG2, so the
        // match ignores case.
        const themelist::Folding f = themelist::foldRows(rows, "mg2", QString(QChar(0xF0)));
        QCOMPARE(f.rows.size(), 3);
        const ThemeRow& math = f.rows[0];
        // The folder's count "(42)" is 12 + 30. Cell 5 holds "0", and the id, date and score stay
        // empty.
        QCOMPARE(math.cells, (QStringList{"Math  (2 themes)", "", "(42)", "", "", "0", ""}));
        QCOMPARE(math.tag, QString(QChar(0xF0)) + "Math");
        QVERIFY(!math.expanded);
        // rows[2] is the Zoo folder, second in ftab, and it carries "1". Physics stays a plain row
        // at index 1.
        QCOMPARE(f.rows[2].cells[ColFolder], QStringLiteral("1"));
        QCOMPARE(f.ftab.size(), 2);
        // ftab[k][0] is the folder's word and theme count. The children follow from index 1, so
        // ftab[0][2] is the second Math theme, with six cells.
        QCOMPARE(f.ftab[0][0], (QStringList{"Math", "2"}));
        QCOMPARE(f.ftab[0][2], (QStringList{"Math geometry", "MG2", "30", " ", "", ""}));
        // holdsCurrent has one entry for each folder, in ftab order.
        QCOMPARE(f.holdsCurrent, (QList<bool>{true, false}));
    }

    // No fixed limit: 22 folders, and one folder of 51 themes.
    void manyFoldersAndBigFolder() {
        QStringList input;
        for (int f = 0; f < 22; ++f)
            input << QStringLiteral("W%1 a").arg(f, 2, 10, QChar('0'))
                  << QStringLiteral("W%1 b").arg(f, 2, 10, QChar('0'));
        for (int t = 0; t < 51; ++t)
            input << QStringLiteral("Zed %1").arg(t, 2, 10, QChar('0'));
        const themelist::Folding f = themelist::foldRows(named(input), {}, QString(QChar(0xF0)));
        QCOMPARE(f.rows.size(), 23);
        QCOMPARE(f.ftab.size(), 23);
        QCOMPARE(f.rows[22].cells[ColName], QStringLiteral("Zed  (51 themes)"));
        QCOMPARE(f.ftab[22].size(), 52);
        QCOMPARE(f.ftab[22][51][ColName], QStringLiteral("Zed 50"));
    }

    // When nothing caps it, the list height fits 25 + 18 per row, with a floor of 295 (the height
    // for 15 rows). For example, 20 rows give 25 + 360 = 385. The window is always 294 + the list.
    // Each top is the list height plus 240, 260, 262, 251 or 280; for example, 295 + 240 = 535.
    void fit_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("window");
        QTest::addColumn<QList<int>>("tops");
        const QList<int> small{535, 555, 557, 546, 575};
        QTest::newRow("0 rows") << 0 << 900 << 295 << 589 << small;
        QTest::newRow("15 rows") << 15 << 900 << 295 << 589 << small;
        QTest::newRow("20 rows") << 20 << 900 << 385 << 679 << QList<int>{625, 645, 647, 636, 665};
        QTest::newRow("40 rows, 800 screen")
            << 40 << 800 << 454 << 748 << QList<int>{694, 714, 716, 705, 734};
        // 294 + 25 + 18 * 24 = 751: a screen of 796 allows exactly that.
        QTest::newRow("exactly at the cap") << 24 << 796 << 457 << 751 << QList<int>{697, 717, 719, 708, 737};
        QTest::newRow("one above the cap") << 24 << 795 << 449 << 743 << QList<int>{689, 709, 711, 700, 729};
    }
    void fit() {
        QFETCH(int, rows);
        QFETCH(int, screen);
        QFETCH(int, list);
        QFETCH(int, window);
        QFETCH(QList<int>, tops);
        // The available height passed in is the screen height minus 45.
        const themelist::ThemeBoxFit fit = themelist::fitThemeBox(rows, 12, 294, screen - 45);
        QCOMPARE(fit.listHeight, list);
        QCOMPARE(fit.windowHeight, window);
        QCOMPARE((QList<int>{fit.versionTop, fit.lineTop, fit.copyrightTop, fit.buttonsTop, fit.traceTop}),
                 tops);
    }

    // placeWindow takes top before left, but returns QPoint(x, y). Centring 720x594 on 1440x900
    // gives ((1440−720)/2, (900−594)/2) = (360, 153); at 901 the 307/2 truncates to 153. The top
    // is raised to at least 45, and the left to at least 0. A saved top of 0 centres the window
    // and ignores left. The window is also kept within the right and bottom edges: 1440−720 = 720,
    // and 900−594 = 306.
    void openPosition_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("centred 1440x900") << QSize(1440, 900) << 0 << 0 << QPoint(360, 153);
        QTest::newRow("height 901 truncates") << QSize(1440, 901) << 0 << 0 << QPoint(360, 153);
        QTest::newRow("small screen") << QSize(800, 600) << 0 << 0 << QPoint(40, 45);
        QTest::newRow("saved place limited") << QSize(1440, 900) << 30 << -20 << QPoint(0, 45);
        QTest::newRow("saved top 0 centres") << QSize(1440, 900) << 0 << 500 << QPoint(360, 153);
        QTest::newRow("saved place kept") << QSize(1440, 900) << 200 << 300 << QPoint(300, 200);
        // The main window (720x594) ends on the screen.
        QTest::newRow("far off the screen") << QSize(1440, 900) << 9999 << 9999 << QPoint(720, 306);
        QTest::newRow("bottom edge") << QSize(1440, 900) << 400 << 100 << QPoint(100, 306);
    }
    void openPosition() {
        QFETCH(QSize, screen);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(QPoint, place);
        QCOMPARE(placeWindow(screen, top, left, QSize(720, 594)), place);
    }

    // Panels take part of the screen: a window opens in the rest, and the room shrinks.
    void openPositionBesidePanels_data() {
        // The rows fit room = available bottom − max(available top, 45). No panel gives 900−45 =
        // 855, a panel below gives 860−45 = 815, and a tall panel above gives 900−60 = 840. A far
        // placement ends at the available bottom, for example 860−608 = 252.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<int>("top");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("room");
        QTest::newRow("no panel") << QRect(0, 0, 1440, 900) << 9999 << QPoint(720, 292) << 855;
        QTest::newRow("panel below") << QRect(0, 0, 1440, 860) << 9999 << QPoint(720, 252) << 815;
        QTest::newRow("tall panel above") << QRect(0, 60, 1440, 840) << 30 << QPoint(720, 60) << 840;
        QTest::newRow("panel at the left") << QRect(64, 0, 1376, 900) << 200 << QPoint(720, 200) << 855;
    }
    void openPositionBesidePanels() {
        QFETCH(QRect, available);
        QFETCH(int, top);
        QFETCH(QPoint, place);
        QFETCH(int, room);
        // The full screen size comes first, and the area left by panels second.
        const ScreenArea area(QSize(1440, 900), available);
        QCOMPARE(placeWindow(area, top, 9999, QSize(720, 608)), place);
        // A left of −50 is raised to the available left edge, for example 64 with a panel at the
        // left.
        QCOMPARE(placeWindow(area, top, -50, QSize(720, 608)).x(), available.left());
        QCOMPARE(area.room(), room);
    }

    // Row 1 is white, or grey when dark. The other rows tested fit green = max(0x20, 0xff − 2·row)
    // and blue = max(0, 0xdf − 2·row), with red always 0xff. For example, row 10 gives 255−20 =
    // 0xeb and 223−20 = 0xcb, and row 112 stops at 0x20 and 0.
    void rowBackground_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::newRow("0") << 0 << false << "#ffffdf";
        QTest::newRow("0 dark") << 0 << true << "#ffffdf";
        QTest::newRow("1") << 1 << false << "#ffffff";
        QTest::newRow("1 dark") << 1 << true << "#a0a0a0";
        QTest::newRow("2") << 2 << false << "#fffbdb";
        QTest::newRow("10") << 10 << false << "#ffebcb";
        QTest::newRow("50") << 50 << false << "#ff9b7b";
        QTest::newRow("100") << 100 << false << "#ff3717";
        QTest::newRow("110") << 110 << false << "#ff2303";
        QTest::newRow("112") << 112 << false << "#ff2000";
        QTest::newRow("114") << 114 << true << "#ff2000";
    }
    void rowBackground() {
        QFETCH(int, row);
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        // name() yields lower-case "#rrggbb", which the data rows use.
        QCOMPARE(themelist::rowBackground(row, dark).name(), colour);
    }

    // Dark text on the light row backgrounds (the odd rows' grey included), white on the selection.
    void darkText_data() {
        // Both even and odd rows get black text unless selected.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("even") << 0 << false << QColor(Qt::black);
        QTest::newRow("even selected") << 0 << true << QColor(Qt::white);
        QTest::newRow("odd on grey") << 1 << false << QColor(Qt::black);
        QTest::newRow("odd selected") << 3 << true << QColor(Qt::white);
    }
    void darkText() {
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(QColor, colour);
        QCOMPARE(themelist::darkTextColor(row, selected), colour);
    }

    // The data fit this rule: the band whose value is the largest not above the score is chosen,
    // and band 6 is chosen when nothing matches, as with an empty score. For example, 75% with
    // {100, 90, 60, 80, 70, 50} matches 60, 70 and 50, and 70 is the largest, which gives band 5.
    void scoreBands_data() {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("score");
        QTest::addColumn<int>("band");
        // The quiz's rule: at least the band's value takes its colour, as in the quiz window.
        const QList<int> defaults{100, 90, 80, 70, 60, 50};
        QTest::newRow("100") << defaults << "100%" << 1;
        QTest::newRow("99") << defaults << "99%" << 2;
        QTest::newRow("91") << defaults << "91%" << 2;
        QTest::newRow("90") << defaults << "90%" << 2;
        QTest::newRow("81") << defaults << "81%" << 3;
        QTest::newRow("75") << defaults << "75%" << 4;
        QTest::newRow("65") << defaults << "65%" << 5;
        QTest::newRow("60") << defaults << "60%" << 6;
        QTest::newRow("51") << defaults << "51%" << 6;
        QTest::newRow("50") << defaults << "50%" << 6;
        QTest::newRow("empty") << defaults << "" << 6;
        QTest::newRow("a later test overrides") << QList<int>{100, 90, 60, 80, 70, 50} << "75%" << 5;
    }
    void scoreBands() {
        QFETCH(QList<int>, values);
        QFETCH(QString, score);
        QFETCH(int, band);
        // Eight slots are allocated, but only slots 1 to 6 are filled; 0 and 7 stay at zero.
        QList<qint64> pValue(8, 0);
        QList<QColor> pColor(8);
        for (int k = 1; k <= 6; ++k) {
            pValue[k] = values[k - 1];
            // The grey level (k, k, k) encodes the band number, so the returned colour identifies
            // which band was chosen.
            pColor[k] = QColor(k, k, k);
        }
        QCOMPARE(themelist::scoreColor(score, pValue, pColor), QColor(band, band, band));
    }
};

TAVIX_TEST_MAIN(TestThemeRows)
#include "tst_themerows.moc"
