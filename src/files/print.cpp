// Printing themes as two-column study sheets: the print command, the walk over the selected
// rows of the theme list, and the theme printer that lays out each theme's pages.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/printlayout.h"
#include "files/printsurface.h"
#include "menus/splash.h"
#include "store/records.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPrinter>
#include <climits>

using namespace printing;

// ---- The printer's surface ------------------------------------------------------------------

namespace printing {

QFont pageFont(int size, bool bold, bool italic) {
    // "Arial" is matched by a metric-compatible face (Liberation Sans) where it is missing.
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

PrinterSurface::PrinterSurface(QPrinter& printer)
    : printer_(printer), font_(pageFont(kTextSize, false, false)), rowFont_(font_) {
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    area_ = QRectF(0, 0, paint.width(), paint.height());
    first_ = 1;
    last_ = INT_MAX;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first_ = printer.fromPage();
        last_ = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
    }
}

bool PrinterSurface::ensureBegun() {
    if (begun_ || failed_)
        return begun_;
    if (!painter_.begin(&printer_)) {
        failed_ = true;
        return false;
    }
    begun_ = true;
    // Draw in points whatever the printer's resolution.
    const double scale = printer_.resolution() / 72.0;
    painter_.scale(scale, scale);
    painter_.setFont(font_);
    return true;
}

void PrinterSurface::setFont(int size, bool bold, bool italic) {
    font_ = pageFont(size, bold, italic);
    if (begun_)
        painter_.setFont(font_);
}

void PrinterSurface::drawText(int x, int y, const QString& text) {
    if (ensureBegun())
        painter_.drawText(QPointF(x, y), text);
}

double PrinterSurface::rowWidth(const QString& text) const {
    return QFontMetricsF(rowFont_).horizontalAdvance(text);
}

void PrinterSurface::newSheet() {
    if (begun_ && !printer_.newPage())
        failed_ = true;
}

bool PrinterSurface::end() {
    if (begun_) {
        begun_ = false;
        if (!painter_.end())
            failed_ = true;
    }
    return !failed_;
}

} // namespace printing

// ---- The print command ------------------------------------------------------------------------

namespace {

void applyPageSetup(QPrinter& printer, const QString& setup) {
    if (const std::optional<QPageLayout> layout = pageSetupFromText(setup))
        printer.setPageLayout(*layout);
}

} // namespace

void Tavix::PrintPageSetup() {
    if (!printDialogs)
        printDialogs = std::make_unique<platform::QtPrintDialogs>();
    if (!ps)
        ps = std::make_shared<QPrinter>(QPrinter::HighResolution);
    pss = pageSetupText(ps->pageLayout());
    if (printDialogs->pageSetup(*ps))
        pss = pageSetupText(ps->pageLayout());
}

void Tavix::Print1Dialog() {
    if (!printDialogs)
        printDialogs = std::make_unique<platform::QtPrintDialogs>();
    if (!ps)
        ps = std::make_shared<QPrinter>(QPrinter::HighResolution);
    if (!pss.isEmpty())
        applyPageSetup(*ps, pss);
    // The job carries the theme's name; the user's clipboard is left alone.
    ps->setDocName(tname);
    if (!printDialogs->print(*ps))
        return;
    PrinterSurface surface(*ps);
    pg = &surface;
    Print2Themes();
    pg = nullptr;
}

void Tavix::Print2Themes() {
    if (!pg)
        return;
    if (!cancelRequest)
        cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
    pa = pp = pq = 0;
    sheetInk = sheetNext = chopTold = printQuit = false;

    QList<PrintTheme> themes;
    if (windowMain) {
        const ThemeListModel* list = windowMain->themes;
        QList<bool> selected;
        for (int r = 0; r < list->rowCount(); ++r)
            selected << list->isSelected(r);
        themes = printWalk(list->rows(), selected, ftab);
    }

    // The cancel window and the notices of the job are modal, so the menus do not hear Quit's
    // key: typed in one of them, it closes that window and stops the job, and the quit follows
    // once the job's windows are gone (a backup offer then stands over a window that stays).
    const files::QuitKeyInModal quitKeys([this](QWidget* modal) {
        printQuit = true;
        if (modal)
            modal->close();
    });
    cancelRequest->begin(QStringLiteral("Printing..."));
    int leftFolder = -1; // a folder the user cancelled in
    // The themes printed are the walk's own; the current theme changes once the job is done.
    std::optional<PrintTheme> last;
    QString firstOfFolder; // the first theme printed of the last collapsed folder
    auto printTheme = [&](const PrintTheme& theme, const QList<QuestionRecord>& questions) {
        if (theme.folder >= 0 && theme.folder == leftFolder)
            return;
        last = theme;
        if (theme.firstOfCollapsed)
            firstOfFolder = theme.id;
        Print3Questions(theme, questions);
        if (theme.folder >= 0 && cancelRequest->requested())
            leftFolder = theme.folder;
    };
    // All the themes' questions come in one query, theme by theme in the order of the walk.
    QStringList ids;
    for (const PrintTheme& theme : std::as_const(themes))
        ids << theme.id;
    int printed = 0;
    const bool read =
        store::forEachThemeQuestions(db, ids, [&](int i, const QList<QuestionRecord>& questions) {
            printTheme(themes[i], questions);
            printed = i + 1;
            return !printQuit && !quitAsked(); // a quit ends the job
        });
    if (!read) {
        // A busy database prints no more: the lock may pass, and the job is asked for again.
        if (databaseFailed(DbStep::Read, db.lastError(),
                           QStringLiteral("DB error printing all questions.")) != DbFailure::Busy) {
            for (int i = printed; i < themes.size(); ++i) // printed from what the query gave: nothing
                printTheme(themes[i], {});
        }
    }
    // The current theme becomes the one printed last, its ID that of the first theme of the last
    // collapsed folder printed.
    if (last) {
        tname = last->name;
        tid = firstOfFolder.isEmpty() ? last->id : firstOfFolder;
        tquestions = last->questions;
    }
    readQuestionSets(); // what the Quiz menu offers for the theme now current
    const bool ended = pg->end();
    pg = nullptr;
    const bool cancelled = cancelRequest->requested() || printQuit || quitAsked();
    cancelRequest->end();
    if (printQuit) {
        printQuit = false;
        requestQuit();
        return;
    }
    if (cancelled)
        return;

    const qint64 sheets = sheetInk ? pa + 1 : 0;
    if (!ended)
        errorMsg(QStringLiteral("The pages could not be printed."));
    else if (!read)
        ; // the failed read has been reported; no success follows it
    else if (sheets == 0)
        errorMsg(QStringLiteral("Nothing has been printed: the chosen pages lie outside the pages of ") +
                 (pp == 1 ? QStringLiteral("this theme.") : QStringLiteral("these themes.")));
    else
        errorMsg(printedMessage(pp, tname, sheets));

    if (!read)
        return; // what could not be read is not stamped as printed
    if (const DbError failed = stampHeaderToday(tid); failed.failed())
        databaseFailed(DbStep::Stamp, failed, QStringLiteral("DB error updating header with printed theme."));
}

// ---- The theme printer --------------------------------------------------------------------

namespace {

// Closes the page and starts the next: its number at the foot, a new sheet, the title.
void pageBreak(Tavix& app, const PrintTheme& theme) {
    app.pg->setFont(kTextSize, false, false);
    app.Print5Line(pageNumberText(app.px), kPageNumberX, pageNumberY(app.pg->height()));
    app.Print6Next();
    app.Print4Title(theme);
}

} // namespace

void Tavix::Print3Questions(const PrintTheme& theme, const QList<QuestionRecord>& questions) {
    const double height = pg->height();
    py = kLeft;
    // Every theme begins on a sheet of its own.
    Print6Next();
    px = 0;
    Print4Title(theme);
    pn = 0;
    for (const QuestionRecord& question : questions) {
        chopLine(convert4Shown(question.qquest), 1);
        const QStringList questionRows = ct;
        chopLine(convert4Shown(question.qanswer), 2);
        const QStringList answerRows = ct;
        pt = {questionRows, answerRows};
        const int last = lastFilledRow(questionRows, answerRows);
        if (breaksBefore(pz, last, height))
            pageBreak(*this, theme);

        pz += kHeaderGap;
        ++pn;
        pg->setFont(kTextSize, false, true);
        Print5Line(questionHeader(pn, theme.questions), py, pz);
        Print5Line(answerHeader(), py + kAnswerOffset, pz);
        Print5Line(question.qid + (question.qmarked.isEmpty() ? QStringLiteral(" ") : question.qmarked),
                   py + kIdOffset, pz);
        pg->setFont(kTextSize, false, false);
        pz += kRowsGap;
        for (int k = 0; k <= last; ++k) {
            // Only a block taller than a page reaches the foot: it goes on on the next page.
            if (rowPastFoot(pz + kRowHeight, height)) {
                pageBreak(*this, theme);
                pz += kRowsGap;
            }
            pz += kRowHeight;
            Print5Line(questionRows.value(k), py, pz);
            Print5Line(answerRows.value(k), py + kAnswerOffset, pz);
        }
        pz += kBlockGap;
        if ((cancelRequest && cancelRequest->requested()) || printQuit || quitAsked())
            return; // the theme is cut short and not counted
    }
    pg->setFont(kTextSize, false, false);
    Print5Line(pageNumberText(px), kPageNumberX, pageNumberY(height));
    pq += px;
    ++pp;
}

void Tavix::Print4Title(const PrintTheme& theme) {
    ++px;
    pg->setFont(kTitleSize, false, false);
    Print5Line(titleText(theme.name), py, 40);
    pg->setFont(kTextSize, true, true);
    Print5Line(theme.id, py + kTitleIdOffset, 40);
    pg->setFont(kTextSize, false, false);
    Print5Line(programLine(splashVersionLine(longvers, stageCode, pDebug), copyrightNotice), py, 55);
    dt = clock->now();
    const QLocale locale; // the user's locale
    const QString date = locale.toString(dt.date(), QLocale::ShortFormat);
    const QString time = locale.toString(dt.time(), QLocale::ShortFormat);
    Print5Line(dateLine(date, time), dateLineX(int(py), date, time), 55);
    pz = kTitleEnd;
}

void Tavix::Print5Line(const QString& text, qint64 x, qint64 y) {
    if (text.isEmpty() || px < pg->firstPage() || px > pg->lastPage())
        return;
    // A sheet is started only when something is drawn on it.
    if (sheetNext) {
        pg->newSheet();
        ++pa;
        sheetNext = false;
    }
    pg->drawText(int(x), int(y), text);
    sheetInk = true;
}

void Tavix::Print6Next() {
    if (sheetInk)
        sheetNext = true;
}

void Tavix::chopLine(const QString& text, int kind) {
    RowFits fits;
    if (pg) {
        const double room =
            kind == 1 ? kQuestionColumnWidth : std::max(40.0, pg->width() - py - kAnswerOffset);
        fits = [this, room](const QString& row) { return pg->rowWidth(row) <= room; };
    }
    const ChoppedText chopped = printing::chopLine(text, kind, int(cmax), fits);
    ct = chopped.rows;
    // Told once a job: the job goes on cutting, and a notice for every long text of a large
    // theme would keep the user answering boxes instead of reaching Cancel or Quit.
    if (chopped.pastLimit && !chopTold) {
        chopTold = true;
        printJobNotice(QStringLiteral("Chopline table max reached. Question or answer has more than ") +
                       QString::number(cmax) + QStringLiteral(" rows..."));
    }
}
