/*
 * Holds the study sheet's layout helpers. chopLine splits a text at line breaks and row limits,
 * and appendFitted cuts each row further against the caller's measure, using fittingLength's
 * doubling-then-halving search. The header, page number, title and date helpers are plain string
 * and arithmetic work for the theme printer. pageSetupText and pageSetupFromText turn a page
 * layout into eight semicolon-joined fields and back. printWalk turns the selected theme-list rows
 * into an ordered list of themes with duplicates dropped, and jobName names the job from the
 * selection or that list.
 */
#include "files/printlayout.h"

#include <QSet>
#include <algorithm>

#include "app/isolated.h"
#include "store/database.h"
#include "store/textlimit.h"

namespace printing {
namespace {

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The position after a line break at p: CR LF counts as one break.
qsizetype afterBreak(const QString& text, qsizetype p) {
    // A CR directly followed by LF is skipped as one break; a lone CR or LF advances by one.
    if (p < text.size() && text[p] == QLatin1Char('\r') && p + 1 < text.size() &&
        text[p + 1] == QLatin1Char('\n'))
        return p + 2;
    return p + 1;
}

// The longest start of row that fits its column (the whole row when it fits). The search
// doubles a start that fits before it halves, so that each measure is about as long as the part
// that fits, not as the row: a long word costs its length, not its length squared.
qsizetype fittingLength(const QString& row, const RowFits& fits) {
    // The empty start is taken to fit without measuring. Example: ten characters of which six fit.
    // The lengths 1, 2 and 4 fit and 8 does not; halving then tries 6 (fits) and 7 (does not) and
    // returns 6.
    qsizetype low = 0; // fits
    qsizetype high = 1;
    while (high < row.size() && fits(row.left(high))) {
        low = high;
        high *= 2;
    }
    // Doubling ran past the row's end, so the whole row is measured once; when it does not fit,
    // the row's length becomes the bound that does not fit.
    if (high >= row.size()) {
        if (fits(row))
            return row.size();
        high = row.size();
    }
    // low fits, high does not.
    while (high - low > 1) {
        const qsizetype mid = (low + high) / 2;
        if (fits(row.left(mid)))
            low = mid;
        else
            high = mid;
    }
    // Can be 0 when not even the first character fits.
    return low;
}

// Appends row to rows, cut into pieces that fit the column.
void appendFitted(QStringList& rows, QString row, const RowFits& fits) {
    // With no measure, or when the whole row fits, the row is kept as it is.
    if (!fits || fits(row)) {
        rows << row;
        return;
    }
    for (;;) {
        const qsizetype fitting = fittingLength(row, fits);
        // The loop ends once the rest fits whole; that rest is appended after the loop.
        if (fitting == row.size())
            break;
        // At least one character is cut each time, so the loop moves on even when no character
        // fits.
        const qsizetype room = std::max<qsizetype>(1, fitting);
        // A blank right after the fitting part ends the row just as well.
        const qsizetype blank = row.left(room + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0) {
            rows << row.left(blank);
            row = row.mid(blank + 1);
        } else {
            rows << row.left(room);
            row = row.mid(room);
        }
    }
    rows << row;
}

int digits(qint64 n) {
    return int(QString::number(n).size());
}

} // namespace

ChoppedText chopLine(const QString& text, int kind, int cmax, const RowFits& fits) {
    // Any kind other than 1 gets the answer limit.
    const qsizetype limit = kind == 1 ? kQuestionRowLimit : kAnswerRowLimit;
    const qsizetype n = text.size();
    ChoppedText out;
    qsizetype s = 0; // where the current row starts
    qsizetype p = 0; // the character looked at
    while (p < n) {
        // Each break ends a row and is itself dropped, so two breaks in a row give an empty row.
        if (isLineBreak(text[p])) {
            appendFitted(out.rows, text.mid(s, p - s), fits);
            s = p = afterBreak(text, p);
            continue;
        }
        // Once the row holds more than limit characters, it runs on to the next blank or line
        // break rather than being cut inside a word here; appendFitted still cuts it to the
        // column.
        if (p - s > limit) {
            // The row has passed its limit: it ends at the next blank or line break.
            qsizetype q = p;
            while (q < n && text[q] != QLatin1Char(' ') && !isLineBreak(text[q]))
                ++q;
            appendFitted(out.rows, text.mid(s, q - s), fits);
            // A line break right after the blank ends this same row.
            if (q + 1 < n && text[q] == QLatin1Char(' ') && isLineBreak(text[q + 1]))
                ++q;
            // A break at q is skipped as one, CR LF included; otherwise the blank is skipped, or
            // the position moves past the end when q reached it.
            s = p = q < n && isLineBreak(text[q]) ? afterBreak(text, q) : q + 1;
            continue;
        }
        ++p;
    }
    // A text ending in a break leaves an empty rest, which still becomes an empty last row; an
    // empty text gives one empty row.
    QString rest = s < n ? text.mid(s) : QString();
    if (rest == QLatin1String(" "))
        rest.clear();
    appendFitted(out.rows, rest, fits);
    // Rows past cmax are kept; only the flag is set.
    out.pastLimit = out.rows.size() > cmax;
    return out;
}

int lastFilledRow(const QStringList& questionRows, const QStringList& answerRows) {
    const qsizetype rows = std::max(questionRows.size(), answerRows.size());
    // Row 0 is never tested, so 0 is also the result when only row 0 has text. Empty lists skip
    // the loop.
    for (qsizetype k = rows - 1; k > 0; --k) {
        if (!questionRows.value(k).isEmpty() || !answerRows.value(k).isEmpty())
            return int(k);
    }
    return 0;
}

QString questionHeader(qint64 n, qint64 total) {
    // Example: n 3 and total 12 have 1 + 2 digits, so there are 62 hyphens; for 100 of 1000 the
    // sum is 7 and it stays at 60.
    const int extra = std::max(0, 5 - digits(n) - digits(total));
    return QStringLiteral("Question ") + QString::number(n) + QStringLiteral(" of ") +
           QString::number(total) + QLatin1Char(' ') + QString(60 + extra, QLatin1Char('-'));
}

QString answerHeader() {
    return QStringLiteral("Answer ") + QString(63, QLatin1Char('-'));
}

QString pageNumberText(qint64 page) {
    return QStringLiteral("•   Page ") + QString::number(page) + QStringLiteral("   •");
}

QString titleText(const QString& themeName) {
    return QStringLiteral("Theme:  ") + themeName;
}

QString programLine(const QString& versionLabel, const QString& notice) {
    return QStringLiteral("Tavix ") + versionLabel + QStringLiteral("   •   ") + notice;
}

QString dateLine(const QString& date, const QString& time) {
    return date + QStringLiteral("   •   ") + time;
}

int dateLineX(int left, const QString& date, const QString& time) {
    // Example: left 20, a 10-character date and a 5-character time give 20 + 455 − 10 − 10 = 455.
    return left + 455 - int(date.size()) - 2 * int(time.size());
}

int pageNumberY(double height) {
    return int(height - 5);
}

bool breaksBefore(qint64 y, int lastRow, double height) {
    // The first block of a sheet starts right under the title whatever its height: a break would
    // only leave the title alone on a sheet.
    if (y <= kTitleEnd)
        return false;
    // Example: height 770 gives a limit of 695; y 600 with last row 8 reaches 696 and breaks.
    return y + kRowHeight * lastRow > height - kBottomReserve;
}

bool rowPastFoot(qint64 y, double height) {
    // The lowest row of a block that passed breaksBefore on a fresh page.
    return y > height - kBottomReserve + kHeaderGap + kRowsGap + kRowHeight;
}

QString printedMessage(qint64 themes, const QString& lastName, qint64 sheets) {
    // Only exactly one sheet is singular; 0 sheets reads "pages".
    const QString ending = sheets == 1 ? QStringLiteral(" page.") : QStringLiteral(" pages.");
    const QString printedOn =
        QStringLiteral(" been successfully printed on ") + QString::number(sheets) + ending;
    if (themes == 1) {
        // A name over 50 characters keeps its first 50 followed by "...", and is then passed
        // through texts::isolated.
        const QString name = lastName.size() > 50 ? lastName.left(50) + QStringLiteral("...") : lastName;
        return QStringLiteral("The theme '") + texts::isolated(name) + QStringLiteral("' has") + printedOn;
    }
    // Any count other than one, 0 included, takes the plural form.
    return QStringLiteral("These ") + QString::number(themes) + QStringLiteral(" themes have") + printedOn;
}

} // namespace printing

namespace printing {

QString pageSetupText(const QPageLayout& layout) {
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = layout.margins(QPageLayout::Point);
    // The field order is page size id, width, height, orientation, then margins left, top, right
    // and bottom, all in points.
    return QStringList{QString::number(int(layout.pageSize().id())),
                       QString::number(size.width()),
                       QString::number(size.height()),
                       layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                                      : QStringLiteral("portrait"),
                       QString::number(m.left()),
                       QString::number(m.top()),
                       QString::number(m.right()),
                       QString::number(m.bottom())}
        .join(QLatin1Char(';'));
}

std::optional<QPageLayout> pageSetupFromText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(';'));
    // Any text without exactly eight fields is rejected.
    if (parts.size() != 8)
        return std::nullopt;
    QList<double> numbers;
    // Field 3 is the orientation word and is not a number, so numbers[3] to numbers[6] are the
    // margins. A field that does not parse, or a negative one, rejects the whole text.
    for (int i : {0, 1, 2, 4, 5, 6, 7}) {
        bool ok = false;
        numbers << parts[i].toDouble(&ok);
        if (!ok || numbers.last() < 0)
            return std::nullopt;
    }
    const int id = int(numbers[0]);
    // A known standard id rebuilds that size; Custom or an out-of-range id uses the stored width
    // and height. Any orientation word other than "landscape" gives portrait.
    const QPageSize size = id != QPageSize::Custom && id >= 0 && id <= QPageSize::LastPageSize
                               ? QPageSize(QPageSize::PageSizeId(id))
                               : QPageSize(QSizeF(numbers[1], numbers[2]), QPageSize::Point);
    if (!size.isValid())
        return std::nullopt;
    const QPageLayout::Orientation orientation =
        parts[3] == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(size, orientation, QMarginsF(numbers[3], numbers[4], numbers[5], numbers[6]),
                       QPageLayout::Point);
}

QList<PrintTheme> printWalk(const QList<ThemeRow>& rows, const QList<bool>& selected,
                            const QList<QList<QStringList>>& ftab) {
    QList<PrintTheme> out;
    QSet<QString> printed;
    // Themes are matched by id; a later duplicate is dropped, so each theme keeps its first
    // position.
    const auto add = [&](PrintTheme theme) {
        if (printed.contains(theme.id))
            return;
        printed.insert(theme.id);
        out << theme;
    };
    // The rows of an expanded folder follow it and are marked by a two-space indent on a
    // non-folder row.
    const auto isChild = [&](int r) {
        return r < rows.size() && !rows[r].isFolder() &&
               rows[r].cells[ColName].startsWith(QLatin1String("  "));
    };
    for (int r = 0; r < rows.size(); ++r) {
        if (!selected.value(r))
            continue;
        const ThemeRow& row = rows[r];
        if (!row.isFolder()) {
            QString name = row.cells[ColName];
            // A child row selected on its own loses the indent and keeps folder −1.
            if (name.startsWith(QLatin1String("  ")))
                name = name.mid(2);
            add({name, row.cells[ColId], parseCount(row.cells[ColQuestions])});
        } else if (row.expanded) {
            for (int c = r + 1; isChild(c); ++c)
                add({rows[c].cells[ColName].mid(2), rows[c].cells[ColId],
                     parseCount(rows[c].cells[ColQuestions]), r});
        } else {
            const qint64 f = parseCount(row.cells[ColFolder]);
            // The folder cell indexes ftab; a missing or empty table adds nothing.
            if (f < 0 || f >= ftab.size() || ftab[f].isEmpty())
                continue;
            const QList<QStringList>& folder = ftab[f];
            // The count held in the table's first row is capped at the number of rows after it, so
            // k never passes the table.
            const qint64 n = std::min<qint64>(parseCount(folder[0].value(1)), folder.size() - 1);
            for (qint64 k = 1; k <= n; ++k)
                add({folder[k].value(ColName), folder[k].value(ColId),
                     parseCount(folder[k].value(ColQuestions)), r, k == 1});
        }
    }
    return out;
}

QString jobName(const themelist::Selection& selection, const QList<PrintTheme>& themes) {
    const auto fileSafe = [](QString name, qsizetype limit) {
        // Each "/" becomes "-" before the name is cut by texts::cutText to the given limit.
        return texts::cutText(name.replace(QLatin1Char('/'), QLatin1Char('-')), limit);
    };
    if (!selection.name.isEmpty()) // one theme or one folder
        return fileSafe(selection.name, kJobNameLimit);
    if (themes.isEmpty())
        return QStringLiteral("Tavix");
    // Example: three themes give " and 2 more themes" (18 characters), so the first name is cut to
    // 80 − 18 = 62.
    const qsizetype more = themes.size() - 1;
    const QString rest =
        more == 0 ? QString()
                  : QStringLiteral(" and ") + QString::number(more) +
                        (more == 1 ? QStringLiteral(" more theme") : QStringLiteral(" more themes"));
    return fileSafe(themes.first().name, kJobNameLimit - rest.size()) + rest;
}

} // namespace printing
