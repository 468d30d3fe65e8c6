#pragma once
// The study sheet's page layout as pure functions: row cutting, the fixed texts and the
// positions the theme printer draws at. Units are points from the printable area's top left;
// every y is a text baseline.

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/main/themerows.h"

namespace printing {

// Columns and lines of a page, relative to the left column x (the job's left).
constexpr int kLeft = 20;          // x of the question column
constexpr int kAnswerOffset = 260; // the answer column lies this far right of the question column
constexpr int kIdOffset = 485;     // question ID and mark on the header line
constexpr int kTitleIdOffset = 491;
constexpr int kPageNumberX = 255;
constexpr int kTitleEnd = 65;  // y after a page title
constexpr int kRowHeight = 12; // one row of text
constexpr int kHeaderGap = 24; // from the previous block to a question header
constexpr int kRowsGap = 4;    // from the header to the first row
constexpr int kBlockGap = 9;   // after the last row of a block
constexpr int kBottomReserve = 75;
constexpr int kTitleSize = 14;
constexpr int kTextSize = 9;
constexpr int kLongTextRows = 30; // a text of more rows is told (once a job), and printed whole
constexpr int kQuestionRowLimit = 54;
constexpr int kAnswerRowLimit = 58;
constexpr double kQuestionColumnWidth = kAnswerOffset - 5; // room up to the answer column

// Whether a row of text fits its column; an empty function lets every row fit.
using RowFits = std::function<bool(const QString& row)>;

struct ChoppedText {
    QStringList rows;
    bool pastLimit = false; // more than cmax rows: the user is told
};

// Cuts a question (kind 1, row limit 54) or an answer (kind 2, row limit 58) into rows. A line
// break (CR, LF, or CR LF as one) ends a row; a row longer than the limit ends at the next blank
// or line break, which is dropped. A row that does not fit its column is cut further, at its last
// blank that fits, or inside a word that alone is wider than the column. A rest of a single
// blank is an empty row. Nothing of the text is lost, however many rows it takes.
ChoppedText chopLine(const QString& text, int kind, int cmax, const RowFits& fits = {});

// Index of the last row that is not empty in either column; 0 when all are empty.
int lastFilledRow(const QStringList& questionRows, const QStringList& answerRows);

// "Question n of N" and its hyphen filler: 60, plus 5 minus the digits of n and N when positive.
QString questionHeader(qint64 n, qint64 total);
QString answerHeader();
QString pageNumberText(qint64 page);
QString titleText(const QString& themeName);
// "Tavix <version>   •   <notice>"; versionLabel already carries " (Beta)" / " DEBUG".
QString programLine(const QString& versionLabel, const QString& notice);
QString dateLine(const QString& date, const QString& time);
// The date line moves left by one point per date character and two per time character.
int dateLineX(int left, const QString& date, const QString& time);
// Baseline of the page number: five points above the bottom of the printable area.
int pageNumberY(double height);
// A question block whose last filled row has index c starts a new page when it would reach
// into the page's foot; never the first block under a page's title (y at kTitleEnd).
bool breaksBefore(qint64 y, int lastRow, double height);
// A row drawn at y would run into the page's foot (only blocks taller than a page get there).
bool rowPastFoot(qint64 y, double height);

// The final message of a print job; empty name parts are the caller's.
QString printedMessage(qint64 themes, const QString& lastName, qint64 sheets);

// The page setup kept for the run as text: page size, orientation and margins in points.
QString pageSetupText(const QPageLayout& layout);
std::optional<QPageLayout> pageSetupFromText(const QString& text);

// One theme the print walk prints, in the order of the theme list.
struct PrintTheme {
    QString name;
    QString id;
    qint64 questions = 0;
    int folder = -1;               // the folder row it was printed for (a cancel ends that folder)
    bool firstOfCollapsed = false; // the first theme of a collapsed folder
};

// The themes of the selected rows: a theme row stands for itself, a selected folder row for its
// themes (the shown rows of an expanded folder, the folder table of a collapsed one). Each theme
// is printed once, at its first place. selected[r] tells whether row r is selected.
QList<PrintTheme> printWalk(const QList<ThemeRow>& rows, const QList<bool>& selected,
                            const QList<QList<QStringList>>& ftab);

// A print job is named after what it prints: the selected theme or folder, or, for more rows,
// the first theme printed and how many follow it ("Apples and 2 more themes"); "Tavix" when it
// prints nothing. The name serves as a file's too: a "/" (which would name a folder) becomes
// "-", and it is cut to kJobNameLimit characters, so that with ".pdf" it stays within a file
// name's 255 bytes.
constexpr int kJobNameLimit = 80;
QString jobName(const themelist::Selection& selection, const QList<PrintTheme>& themes);

} // namespace printing
