// Printing themes as two-column study sheets: the print command, the walk over the selected
// rows of the theme list, and the theme printer that lays out each theme's pages.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/jobgate.h"
#include "files/printjob.h"
#include "files/printlayout.h"
#include "files/printsurface.h"
#include "menus/splash.h"
#include "store/records.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QDir>
#include <QFileInfo>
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

// The job and the file the print dialog suggests are named after what the job prints; the
// user's clipboard is left alone. The printer keeps the file of a job printed to a file, and the
// dialog would offer it again: the next job's file goes into the same folder under its own name.
// A printer whose last job went to a printer has no file and is given none (it would print into
// that file): the dialog then suggests one after the job's name itself.
void nameJob(QPrinter& printer, const QString& name) {
    printer.setDocName(name);
    if (const QString last = printer.outputFileName(); !last.isEmpty())
        printer.setOutputFileName(QFileInfo(last).dir().filePath(name + QStringLiteral(".pdf")));
}

// What the rows selected in the main list stand for.
themelist::Selection selectionOfList(const Tavix& app) {
    if (!app.windowMain)
        return {};
    const ThemeListModel* list = app.windowMain->themes;
    return themelist::selectionOf(list->rows(), list->selectedRows());
}

QList<PrintTheme> selectedThemes(const Tavix& app); // below, with the walk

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
    nameJob(*ps, jobName(selectionOfList(*this), selectedThemes(*this)));
    if (!printDialogs->print(*ps))
        return;
    PrinterSurface surface(*ps);
    Print2Themes(surface);
}

namespace {

// The themes of the rows selected in the main list, in the list's order.
QList<PrintTheme> selectedThemes(const Tavix& app) {
    if (!app.windowMain)
        return {};
    const ThemeListModel* list = app.windowMain->themes;
    QList<bool> selected;
    for (int r = 0; r < list->rowCount(); ++r)
        selected << list->isSelected(r);
    return printWalk(list->rows(), selected, app.ftab);
}

// Prints the themes from one read of their questions, then makes the theme printed last the
// current one. False when the read failed (told).
bool printThemes(Tavix& app, PrintJob& job, const QList<PrintTheme>& themes) {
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
        app.Print3Questions(job, theme, questions);
        if (theme.folder >= 0 && app.cancelRequest->requested())
            leftFolder = theme.folder;
    };
    // All the themes' questions come in one query, theme by theme in the order of the walk.
    QStringList ids;
    for (const PrintTheme& theme : themes)
        ids << theme.id;
    int printed = 0;
    const bool read =
        store::forEachThemeQuestions(app.db, ids, [&](int i, const QList<QuestionRecord>& questions) {
            printTheme(themes[i], questions);
            printed = i + 1;
            return !job.quit && !app.quitAsked(); // a quit ends the job
        });
    if (!read) {
        // A busy database prints no more: the lock may pass, and the job is asked for again.
        if (app.databaseFailed(Tavix::DbStep::Read, app.db.lastError(),
                               QStringLiteral("DB error printing all questions.")) != DbFailure::Busy) {
            for (int i = printed; i < themes.size(); ++i) // printed from what the query gave: nothing
                printTheme(themes[i], {});
        }
    }
    // The current theme becomes the one printed last, its ID that of the first theme of the last
    // collapsed folder printed.
    if (last) {
        app.tname = last->name;
        app.tid = firstOfFolder.isEmpty() ? last->id : firstOfFolder;
        app.tquestions = last->questions;
    }
    app.readQuestionSets(); // what the Quiz menu offers for the theme now current
    return read;
}

// What a job that ran to its end printed, and the header's note of the theme printed last.
void tellPrinted(Tavix& app, const PrintJob& job, bool read, bool ended) {
    const qint64 sheets = job.sheetInk ? job.sheetsAdded + 1 : 0;
    if (!ended)
        app.errorMsg(QStringLiteral("The pages could not be printed."));
    else if (!read)
        ; // the failed read has been reported; no success follows it
    else if (sheets == 0)
        app.errorMsg(
            QStringLiteral("Nothing has been printed: the chosen pages lie outside the pages of ") +
            (job.themesPrinted == 1 ? QStringLiteral("this theme.") : QStringLiteral("these themes.")));
    else
        app.errorMsg(printedMessage(job.themesPrinted, app.tname, sheets));

    if (!read)
        return; // what could not be read is not stamped as printed
    if (const DbError failed = app.stampHeaderToday(app.tid); failed.failed())
        app.databaseFailed(Tavix::DbStep::Stamp, failed,
                           QStringLiteral("DB error updating header with printed theme."));
}

} // namespace

PrintJob Tavix::Print2Themes(PageSurface& pages) {
    if (!cancelRequest)
        cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
    PrintJob job(pages);
    const QList<PrintTheme> themes = selectedThemes(*this);
    {
        // The job holds back what a modal window would (its cancel window blocks no other, so
        // that the main window's close box is heard), and Quit's key typed in any window, or
        // that close box, stops it; the quit follows once the job's windows are gone (a backup
        // offer then stands over a window that stays).
        files::JobGate gate([&job] { job.quit = true; });
        cancelRequest->begin(QStringLiteral("Printing..."));
        gate.admit(cancelRequest->window());
        const bool read = printThemes(*this, job, themes);
        const bool ended = pages.end();
        const bool cancelled = cancelRequest->requested() || job.quit || quitAsked();
        cancelRequest->end();
        if (!cancelled)
            tellPrinted(*this, job, read, ended);
    }
    if (job.quit)
        requestQuit();
    return job;
}

// ---- The theme printer --------------------------------------------------------------------

namespace {

// Closes the page and starts the next: its number at the foot, a new sheet, the title.
void pageBreak(Tavix& app, PrintJob& job, const PrintTheme& theme) {
    job.pages.setFont(kTextSize, false, false);
    app.Print5Line(job, pageNumberText(job.page), kPageNumberX, pageNumberY(job.pages.height()));
    app.Print6Next(job);
    app.Print4Title(job, theme);
}

} // namespace

void Tavix::Print3Questions(PrintJob& job, const PrintTheme& theme, const QList<QuestionRecord>& questions) {
    PageSurface& pages = job.pages;
    const double height = pages.height();
    job.left = kLeft;
    // Every theme begins on a sheet of its own.
    Print6Next(job);
    job.page = 0;
    Print4Title(job, theme);
    job.question = 0;
    for (const QuestionRecord& question : questions) {
        const QStringList questionRows = chopLine(job, convert4Shown(question.qquest), 1);
        const QStringList answerRows = chopLine(job, convert4Shown(question.qanswer), 2);
        const int last = lastFilledRow(questionRows, answerRows);
        if (breaksBefore(job.y, last, height))
            pageBreak(*this, job, theme);

        job.y += kHeaderGap;
        ++job.question;
        pages.setFont(kTextSize, false, true);
        Print5Line(job, questionHeader(job.question, theme.questions), job.left, job.y);
        Print5Line(job, answerHeader(), job.left + kAnswerOffset, job.y);
        Print5Line(job, question.qid + (question.qmarked.isEmpty() ? QStringLiteral(" ") : question.qmarked),
                   job.left + kIdOffset, job.y);
        pages.setFont(kTextSize, false, false);
        job.y += kRowsGap;
        for (int k = 0; k <= last; ++k) {
            // Only a block taller than a page reaches the foot: it goes on on the next page.
            if (rowPastFoot(job.y + kRowHeight, height)) {
                pageBreak(*this, job, theme);
                job.y += kRowsGap;
            }
            job.y += kRowHeight;
            Print5Line(job, questionRows.value(k), job.left, job.y);
            Print5Line(job, answerRows.value(k), job.left + kAnswerOffset, job.y);
        }
        job.y += kBlockGap;
        if ((cancelRequest && cancelRequest->requested()) || job.quit || quitAsked())
            return; // the theme is cut short and not counted
    }
    pages.setFont(kTextSize, false, false);
    Print5Line(job, pageNumberText(job.page), kPageNumberX, pageNumberY(height));
    job.pagesPrinted += job.page;
    ++job.themesPrinted;
}

void Tavix::Print4Title(PrintJob& job, const PrintTheme& theme) {
    ++job.page;
    job.pages.setFont(kTitleSize, false, false);
    Print5Line(job, titleText(theme.name), job.left, 40);
    job.pages.setFont(kTextSize, true, true);
    Print5Line(job, theme.id, job.left + kTitleIdOffset, 40);
    job.pages.setFont(kTextSize, false, false);
    Print5Line(job, programLine(splashVersionLine(longvers, stageCode, pDebug), copyrightNotice), job.left,
               55);
    // The title's own date and time: the shared clock of the quiz and the import stays as it is.
    const QDateTime now = clock->now();
    const QLocale locale; // the user's locale
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = locale.toString(now.time(), QLocale::ShortFormat);
    Print5Line(job, dateLine(date, time), dateLineX(int(job.left), date, time), 55);
    job.y = kTitleEnd;
}

void Tavix::Print5Line(PrintJob& job, const QString& text, qint64 x, qint64 y) {
    if (text.isEmpty() || job.page < job.pages.firstPage() || job.page > job.pages.lastPage())
        return;
    // A sheet is started only when something is drawn on it.
    if (job.sheetNext) {
        job.pages.newSheet();
        ++job.sheetsAdded;
        job.sheetNext = false;
    }
    job.pages.drawText(int(x), int(y), text);
    job.sheetInk = true;
}

void Tavix::Print6Next(PrintJob& job) {
    if (job.sheetInk)
        job.sheetNext = true;
}

QStringList Tavix::chopLine(PrintJob& job, const QString& text, int kind) {
    const double room =
        kind == 1 ? kQuestionColumnWidth : std::max(40.0, job.pages.width() - job.left - kAnswerOffset);
    const RowFits fits = [&job, room](const QString& row) { return job.pages.rowWidth(row) <= room; };
    const ChoppedText chopped = printing::chopLine(text, kind, kLongTextRows, fits);
    // Told once a job: the job goes on cutting, and a notice for every long text of a large
    // theme would keep the user answering boxes instead of reaching Cancel or Quit.
    if (chopped.pastLimit && !job.longTextTold) {
        job.longTextTold = true;
        printJobNotice(QStringLiteral("Chopline table max reached. Question or answer has more than ") +
                       QString::number(kLongTextRows) + QStringLiteral(" rows..."));
    }
    return chopped.rows;
}
