// Printing study sheets: the page layout's pure rules, the theme printer on a recording
// surface, the walk over the selected rows, and real jobs printed to PDF and read back.
#include "files/printjob.h"
#include "files/printlayout.h"
#include "files/printsurface.h"
#include "quizfixture.h"
#include "store/records.h"
#include "store/textlimit.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <climits>

using namespace printing;

namespace {

// One recorded drawText call: where it landed, its text, the font state in force at that moment
// and the sheet counter's value, so layout can be checked per sheet.
struct Drawn {
    int x = 0;
    int y = 0;
    QString text;
    int size = 0;
    bool bold = false;
    bool italic = false;
    int sheet = 1;
};

// Records every call; a row is 4 points per character wide.
class RecordingSurface : public PageSurface {
public:
    // Page height and width in points reported to the printer. The layout numbers asserted below
    // assume 770 by 560, for example page numbers at y 765, five points above the bottom.
    double h = 770;
    double w = 560;
    // Page range the surface reports, as a print dialog would set it. The default last of INT_MAX
    // leaves the range open at the top, so every page is drawn.
    int first = 1;
    int last = INT_MAX;
    // Every drawText call, in call order.
    QList<Drawn> drawn;
    // Starts at 1 and is raised by each newSheet, so a Drawn's sheet says which physical sheet it
    // went on.
    int sheet = 1;
    // Counts newSheet calls only, so a job that fits on one sheet leaves this at 0.
    int newSheets = 0;
    // Set by end(), letting tests check that the printer closes the surface even after a cancel.
    bool ended = false;
    // Font state last set by setFont; drawText copies it into each record, so a record shows the
    // font that was active when it was drawn.
    int size = 0;
    bool bold = false, italic = false;

    double height() const override { return h; }
    double width() const override { return w; }
    int firstPage() const override { return first; }
    int lastPage() const override { return last; }
    // The comma operator assigns all three values in one statement.
    void setFont(int s, bool b, bool i) override { size = s, bold = b, italic = i; }
    void drawText(int x, int y, const QString& text) override {
        drawn << Drawn{x, y, text, size, bold, italic, sheet};
    }
    // A fixed width of 4 points per character lets tests compute fits exactly; for example, 63
    // characters measure 252 points and 64 measure 256.
    double rowWidth(const QString& text) const override { return 4.0 * text.size(); }
    // Raises both counters: sheet is stamped into later records, and newSheets is what the tests
    // count.
    void newSheet() override { ++sheet, ++newSheets; }
    // The assignment yields true, so end() both records the call and reports success.
    bool end() override { return ended = true; }

    // All records whose text begins with prefix, in draw order, for texts repeated on every page
    // or whose tail varies.
    QList<Drawn> starting(const QString& prefix) const {
        QList<Drawn> found;
        for (const Drawn& d : drawn)
            if (d.text.startsWith(prefix))
                found << d;
        return found;
    }
    // First record whose text matches exactly, or nullopt. When a text is drawn several times,
    // only the earliest record is returned.
    std::optional<Drawn> find(const QString& text) const {
        for (const Drawn& d : drawn)
            if (d.text == text)
                return d;
        return std::nullopt;
    }
};

// Cancels once it has been asked `after` times.
class CountingCancel : public platform::CancelRequest {
public:
    // The first `after` calls to requested() answer false and every later call answers true; with
    // after = 1 the first check passes and the second cancels. The INT_MAX default never cancels
    // in practice.
    int after = INT_MAX;
    int asked = 0;
    // Record whether begin and end were called, so tests can check that a job opens and closes the
    // cancel window.
    bool begun = false, ended = false;
    void begin(const QString&) override { begun = true; }
    // The count is raised before the comparison, so asked also counts the call that cancels.
    bool requested() override { return ++asked > after; }
    void end() override { ended = true; }
};

// Records each message and shows it in a real box that waits for its OK.
class BoxMessages : public RecordingMessages {
public:
    // Records the text first, so the shown list is complete even while the real box below is still
    // waiting for its OK; the box blocks in its own event loop until answered.
    void show(const QString& text) override {
        RecordingMessages::show(text);
        platform::QtMessageSink().show(text);
    }
};

// The notice expected once per job when a question or answer runs past the 30-row limit.
const QString chopNotice =
    QStringLiteral("Chopline table max reached. Question or answer has more than 30 rows...");

// Answers the print dialog: prints to a PDF file (optionally a page range) or cancels.
class PdfDialogs : public platform::PrintDialogs {
public:
    // Output PDF path to force; when empty, print() keeps the file the printer already suggests.
    QString file;
    // When false, print() refuses as a cancelled dialog would, after recording what it saw.
    bool accept = true;
    // Page range to answer with; a from of 0 or less means all pages.
    int from = 0, to = 0;
    // Answer and orientation of the page setup dialog. The orientation is applied even when the
    // answer is a refusal, so a test can check that a refused setup is not kept.
    bool setupAccept = true;
    QPageLayout::Orientation setupOrientation = QPageLayout::Landscape;
    // Filled in by print() from the printer before any change here, so these show what the program
    // offered the dialog.
    QPageLayout::Orientation seenOrientation = QPageLayout::Portrait;
    QString seenDocName;
    QString seenFile; // the file the dialog suggests
    // Counts print dialogs opened, so a test can check that no second job started.
    int printCalls = 0;

    // Sets the orientation before answering, whether or not the setup is accepted; only the return
    // value says whether the program should keep it.
    bool pageSetup(QPrinter& printer) override {
        printer.setPageOrientation(setupOrientation);
        return setupAccept;
    }
    // Captures orientation, document name and output file before deciding, so even a refused
    // dialog leaves a record of the program's suggestion.
    bool print(QPrinter& printer) override {
        ++printCalls;
        seenOrientation = printer.pageLayout().orientation();
        seenDocName = printer.docName();
        seenFile = printer.outputFileName();
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An empty file field prints to whatever file the printer suggested, which is how
        // eachJobSuggestsItsOwnFile writes to the suggested path.
        printer.setOutputFileName(file.isEmpty() ? seenFile : file); // no file: the one suggested
        // A positive from selects PageRange with from..to; otherwise AllPages is set, clearing any
        // range left from an earlier job on the same printer.
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        } else {
            printer.setPrintRange(QPrinter::AllPages);
        }
        return true;
    }
};

// n characters cycling through a to z, so letters(28) is the alphabet followed by "ab". Any prefix
// of a longer run equals a shorter run, so cut pieces joined back can be compared to letters(n).
QString letters(int n) {
    QString text;
    for (int i = 0; i < n; ++i)
        text += QChar('a' + i % 26);
    return text;
}

// Runs an external program and returns its standard output as UTF-8. If it does not finish within
// 30 seconds, or cannot start at all, the result is an empty string.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the page count from pdfinfo's "Pages:" line; mid(6) skips exactly that six-character
// label. It returns -1 when no such line appears, for example when the tool is missing.
int pdfPages(const QString& file) {
    const QString info = run("pdfinfo", {file});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

// Each test gets a fresh fixture in the temporary directory, a new recording surface and a new
// cancel counter from init(), and the doubles are dropped again in cleanup().
class TestPrint : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Set up anew by each init() with the temporary directory's path.
    QuizFixture fx;
    // Owned by the test and deleted in cleanup(); the printer only draws on it through print().
    RecordingSurface* surface = nullptr;
    // Ownership passes to the app's cancelRequest in init(); the test keeps this pointer only to
    // read and set counters, and never deletes it.
    CountingCancel* cancel = nullptr;

    // Reset in init(), so a test that never printed finds no job, and print() replaces the
    // previous one.
    std::optional<PrintJob> job; // the job printed last

    Tavix* app() { return App(); }
    // The recording message sink the fixture installs; tests compare its shown list with the
    // expected texts.
    RecordingMessages& messages() { return *fx.seams.messages; }
    // Prints the selected rows on the recording surface.
    void print() { job.emplace(app()->Print2Themes(*surface)); }

    // A theme with n questions whose texts are given, or numbered one-row questions.
    static void addQuestions(const QString& tid, int n, const QString& quest = {},
                             const QString& answer = {}) {
        // Question ids join the theme's first two letters with 100 + i and "A", so i = 0 in BI10A
        // gives BI100A. Default texts are zero-padded, so i = 13 gives "Q0013", and exact finds
        // never confuse Q0001 with Q0010.
        for (int i = 0; i < n; ++i)
            QuizFixture::addQuestion(tid, tid.left(2) + QString::number(100 + i) + "A", 0, 0, 0, " ",
                                     quest.isEmpty() ? QStringLiteral("Q%1").arg(i, 4, 10, QChar('0'))
                                                     : quest,
                                     answer.isEmpty() ? QStringLiteral("A%1").arg(i) : answer);
        // The recount must equal n, which checks that every insert reached the store before the
        // test prints.
        QVERIFY(store::recountThemeQuestions(App()->db, tid) == n);
    }

    // The stamp the print walk writes after a successful job; tests compare it before and after to
    // see whether a job counted.
    QString hlast() { return app()->db.exec("SELECT hlast FROM Header").rows.value(0).value(0); }

    // Builds the theme list and selects the rows whose name cells are given.
    void selectRows(const QString& currentTid, const QStringList& names) {
        // The current tid is set before ListThemes1 builds the list, so the list is built around
        // that theme.
        app()->tid = currentTid;
        app()->ListThemes1();
        ThemeListModel* list = app()->mainWindow()->themes;
        // Clears any earlier selection, so exactly the named rows are selected.
        list->clearSelection();
        for (const QString& name : names) {
            int found = -1;
            // Scans every row; if a name appears twice, the last matching row is the one selected.
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->cell(r, ColName) == name)
                    found = r;
            // Fails with the missing name when no row shows it.
            QVERIFY2(found >= 0, qPrintable(name));
            list->setSelected(found, true);
        }
    }

    // Prints the theme's row alone on the recording surface, as the print command does (the
    // theme is stored first when the test has not), its row giving the number of questions.
    void printCurrent(const QString& tid, const QString& name, qint64 questions) {
        // Adds the theme only when the test has not stored it already, so a second call for the
        // same theme keeps its questions.
        if (app()->db.exec("SELECT tid FROM Themes WHERE tid=?", {tid}).isEmpty())
            QuizFixture::addTheme(tid, name);
        // The row's question count is taken from tquestions, so the count given here is what the
        // theme row shows for the job.
        QVERIFY(app()->db.exec("UPDATE Themes SET tquestions=? WHERE tid=?", {questions, tid}).ok);
        selectRows(tid, {name});
        print();
    }

private slots:
    // Fixes dt so emptyThemePrintsOnePage can check that printing leaves it untouched. The German
    // locale fixes the short date and time forms the date line uses.
    void init() {
        fx.setUp(dir.path());
        surface = new RecordingSurface;
        cancel = new CountingCancel;
        // Hands the counter to the app, which then owns it, so the printer asks this double
        // whether to stop.
        app()->cancelRequest.reset(cancel);
        job.reset();
        app()->pDebug = false;
        app()->dt = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    // Deletes the surface, then drops the app's cancel and dialog doubles, so no test inherits
    // another's answers. The theme list is cleared only when a main window exists.
    void cleanup() {
        delete surface;
        surface = nullptr;
        app()->cancelRequest.reset();
        app()->printDialogs.reset();
        if (app()->windowMain)
            app()->windowMain->themes->clear();
    }

    // ---- Pure layout rules ------------------------------------------------------------------

    void chopLine_data() {
        // Each row gives a text, the kind passed to chopLine, an optional row width in characters,
        // the expected rows and whether the 30-row limit was passed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        // 0 leaves RowFits empty, so only the character limit of the kind decides the cuts.
        QTest::addColumn<int>("fitChars"); // 0: every row fits
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("pastLimit");
        // 56 letters, one more than the 55 that kind 1 keeps in a row.
        const QString a56 = letters(56);
        // CR LF counts as a single break, giving two rows and no empty row between them.
        QTest::newRow("CR LF is one break") << "abc\r\ndef" << 1 << 0 << QStringList{"abc", "def"} << false;
        QTest::newRow("an empty line stays")
            << "abc\n\ndef" << 1 << 0 << QStringList{"abc", "", "def"} << false;
        QTest::newRow("a lone CR breaks") << "abc\rdef" << 1 << 0 << QStringList{"abc", "def"} << false;
        // For kind 1, 56 letters followed by a blank give the letters as one row and "tail" as the
        // next.
        QTest::newRow("cut after 55 at the blank")
            << a56 + " tail" << 1 << 0 << QStringList{a56, "tail"} << false;
        QTest::newRow("55 letters are one row") << letters(55) << 1 << 0 << QStringList{letters(55)} << false;
        // 54 letters plus " tail" make 59 characters; the text stays one row, followed by an empty
        // row.
        QTest::newRow("a word over the limit is kept whole")
            << letters(54) + " tail" << 1 << 0 << QStringList{letters(54) + " tail", ""} << false;
        // Kind 2 allows longer rows: 59 letters stay one row and "tail" moves to the next.
        QTest::newRow("answers cut after 59")
            << letters(59) + " tail" << 2 << 0 << QStringList{letters(59), "tail"} << false;
        // A line break just past the letters ends the row there, and its CR LF does not add an
        // empty row.
        QTest::newRow("cut at a nearer line break")
            << a56 + "\r\nnext one" << 1 << 0 << QStringList{a56, "next one"} << false;
        // A blank and a line break together at the cut produce one break, not an extra empty row.
        QTest::newRow("blank and break at the cut end one row")
            << a56 + " \nnext" << 1 << 0 << QStringList{a56, "next"} << false;
        // A single blank, like the empty text below it, still yields one empty row and never zero
        // rows.
        QTest::newRow("a single blank is an empty row") << " " << 1 << 0 << QStringList{""} << false;
        QTest::newRow("empty text") << "" << 1 << 0 << QStringList{""} << false;
        // With a 10-character fit and no blanks, the word is cut hard at the column: 25 letters
        // give rows of 10, 10 and 5.
        QTest::newRow("a wide word is cut at the column")
            << letters(25) << 1 << 10 << QStringList{"abcdefghij", "klmnopqrst", "uvwxy"} << false;
        // With blanks present, the row is cut at the last blank that still fits: "aaa bbb" is 7
        // characters, within 8.
        QTest::newRow("a wide row is cut at its last fitting blank")
            << "aaa bbb ccc ddd" << 1 << 8 << QStringList{"aaa bbb", "ccc ddd"} << false;
        // Forty rows numbered 0 to 39, and the first thirty of them.
        QStringList forty, thirty;
        for (int i = 0; i < 40; ++i)
            forty << QString::number(i);
        thirty = forty.mid(0, 30);
        // Forty lines exceed the 30-row limit passed to chopLine, yet every row is returned and
        // only pastLimit reports the excess.
        QTest::newRow("40 lines all kept") << forty.join('\n') << 1 << 0 << forty << true;
        // Exactly 30 lines are within the limit, so pastLimit stays false.
        QTest::newRow("30 lines within the limit") << thirty.join('\n') << 1 << 0 << thirty << false;
    }
    void chopLine() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, fitChars);
        QFETCH(QStringList, rows);
        QFETCH(bool, pastLimit);
        // A RowFits left default-constructed stands for "every row fits".
        RowFits fits;
        if (fitChars > 0)
            fits = [fitChars](const QString& row) { return row.size() <= fitChars; };
        // 30 is the row limit that sets pastLimit.
        const ChoppedText chopped = printing::chopLine(text, kind, 30, fits);
        QCOMPARE(chopped.rows, rows);
        QCOMPARE(chopped.pastLimit, pastLimit);
    }

    void questionHeader_data() {
        // Hyphens pad the header to 79 characters: "Question 1 of 1 " has 16 characters plus 63
        // hyphens, and "Question 7 of 12 " has 17 plus 62.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("hyphens");
        QTest::newRow("1 of 1") << 1 << 1 << 63;
        QTest::newRow("7 of 12") << 7 << 12 << 62;
        // At 60 hyphens the padding stops shrinking: "Question 100 of 120 " has 20 characters plus
        // 60, giving 80, and "1000 of 1000" runs to 82.
        QTest::newRow("10 of 120") << 10 << 120 << 60;
        QTest::newRow("100 of 120") << 100 << 120 << 60;
        QTest::newRow("1000 of 1000") << 1000 << 1000 << 60;
    }
    void questionHeader() {
        QFETCH(int, n);
        QFETCH(int, total);
        QFETCH(int, hyphens);
        // The expected text is rebuilt from the same pattern, so only the hyphen count differs
        // between rows.
        QCOMPARE(printing::questionHeader(n, total),
                 QStringLiteral("Question %1 of %2 ").arg(n).arg(total) + QString(hyphens, '-'));
    }

    void fixedTexts() {
        // The answer header is "Answer " followed by 63 hyphens, 70 characters in all.
        QCOMPARE(answerHeader(), "Answer " + QString(63, '-'));
        QCOMPARE(pageNumberText(12), QStringLiteral("•   Page 12   •"));
        // Two more characters in the date line move its start 4 points to the left: 457 for 13
        // characters against 453 for 15.
        QCOMPARE(dateLineX(20, "02.07.23", "09:05"), 457);
        QCOMPARE(dateLineX(20, "2.7.2023", "9:05 AM"), 453);
        // A fractional page height still puts the page number at 765.
        QCOMPARE(pageNumberY(770.9), 765);
        // A page of 770 points takes rows down to 695 before a block's test fails.
        QVERIFY(!breaksBefore(77, 51, 770));
        QVERIFY(breaksBefore(77, 52, 770));
        // The first block under the title never breaks, however tall.
        QVERIFY(!breaksBefore(65, 53, 770));
        QVERIFY(!breaksBefore(65, 500, 770));
    }

    // Covers singular and plural pages, a name over 50 characters cut to 50 plus "...", and the
    // several-theme form, which carries no name.
    void printedMessage_data() {
        QTest::addColumn<int>("themes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("message");
        QTest::newRow("one theme, two pages")
            << 1 << "Birds" << 2
            << "The theme '" + isolatedName("Birds") + "' has been successfully printed on 2 pages.";
        QTest::newRow("one page") << 1 << "Birds" << 1
                                  << "The theme '" + isolatedName("Birds") +
                                         "' has been successfully printed on 1 page.";
        QTest::newRow("long name cut at 50") << 1 << letters(60) << 3
                                             << "The theme '" + isolatedName(letters(50) + "...") +
                                                    "' has been successfully printed on 3 pages.";
        QTest::newRow("two themes") << 2 << "x" << 2
                                    << "These 2 themes have been successfully printed on 2 pages.";
    }
    void printedMessage() {
        QFETCH(int, themes);
        QFETCH(QString, name);
        QFETCH(int, sheets);
        QFETCH(QString, message);
        QCOMPARE(printing::printedMessage(themes, name, sheets), message);
    }

    void pageSetupText() {
        // Distinct margins on all four sides prove each margin survives the round trip in its own
        // place.
        const QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40),
                                 QPageLayout::Point);
        const std::optional<QPageLayout> back = pageSetupFromText(printing::pageSetupText(layout));
        QVERIFY(back);
        QCOMPARE(back->pageSize().id(), QPageSize::A5);
        QCOMPARE(back->orientation(), QPageLayout::Landscape);
        QCOMPARE(back->margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
        // Text that does not parse, such as a bare "A4" or a field "x" where a number belongs,
        // yields nullopt rather than a layout.
        QVERIFY(!pageSetupFromText("A4"));
        QVERIFY(!pageSetupFromText("0;1;2;portrait;x;0;0;0"));
    }

    // ---- The theme printer on a recording surface ---------------------------------------------

    void emptyThemePrintsOnePage() {
        // A theme with no questions still prints one full page: title, id, program line, date line
        // and page number.
        printCurrent("BI10A", "Birds", 0);
        // Looks up records by exact text; the asserts below dereference the result only after
        // checking it.
        const auto at = [&](const QString& text) { return surface->find(text); };
        QVERIFY(at("Theme:  Birds"));
        // The title is drawn at (20, 40) in size 14.
        QCOMPARE((QList<int>{at("Theme:  Birds")->x, at("Theme:  Birds")->y, at("Theme:  Birds")->size}),
                 (QList<int>{20, 40, 14}));
        QVERIFY(at("BI10A"));
        // The theme id sits at the right of the title line, at x 511, in bold italic.
        QCOMPARE((QList<int>{at("BI10A")->x, at("BI10A")->y}), (QList<int>{511, 40}));
        QVERIFY(at("BI10A")->bold && at("BI10A")->italic);
        const QString program = "Tavix Version 2023 Release 1   •   " + app()->copyrightNotice;
        QVERIFY(at(program));
        QCOMPARE((QList<int>{at(program)->x, at(program)->y, at(program)->size}), (QList<int>{20, 55, 9}));
        // The date line comes from the clock in the user's short forms: 8 and 5 characters.
        const auto date = surface->starting("02.07.23");
        QCOMPARE(date.size(), 1);
        QCOMPARE(date[0].text, QStringLiteral("02.07.23   •   09:05"));
        // x 457 equals dateLineX(20, "02.07.23", "09:05") from fixedTexts, on the program line's y
        // of 55.
        QCOMPARE((QList<int>{date[0].x, date[0].y}), (QList<int>{457, 55}));
        // The last page number stands where every other does, 5 points above the bottom.
        QVERIFY(at("•   Page 1   •"));
        // The page number is drawn at (255, 765), 5 points above the 770-point bottom.
        QCOMPARE((QList<int>{at("•   Page 1   •")->x, at("•   Page 1   •")->y}), (QList<int>{255, 765}));
        // An empty theme still counts as one printed theme on one page.
        QCOMPARE(job->themesPrinted, 1);
        QCOMPARE(job->pagesPrinted, 1);
        // The title takes the clock's time itself: the shared clock of the quiz and the import stays.
        QCOMPARE(app()->dt, QDateTime(QDate(2023, 1, 1), QTime(0, 0)));
    }

    void firstQuestionBlock() {
        // The mark "*" is drawn right after the id, so the id column shows "BI123X*".
        QuizFixture::addQuestion("BI10A", "BI123X", 0, 0, 0, "*", "Which bird?", "The robin.");
        printCurrent("BI10A", "Birds", 1);
        // The question header opens the first block at (20, 89), in italic but not bold.
        const auto header = surface->find("Question 1 of 1 " + QString(63, '-'));
        QVERIFY(header);
        QCOMPARE((QList<int>{header->x, header->y}), (QList<int>{20, 89}));
        QVERIFY(header->italic && !header->bold);
        // The answer column starts at x 280, where its header is drawn on the same line.
        QCOMPARE(surface->find("Answer " + QString(63, '-'))->x, 280);
        QCOMPARE((QList<int>{surface->find("BI123X*")->x, surface->find("BI123X*")->y}),
                 (QList<int>{505, 89}));
        // The first row of text sits 16 points under the header, at y 105, with the question at x
        // 20 and the answer at x 280.
        QCOMPARE((QList<int>{surface->find("Which bird?")->x, surface->find("Which bird?")->y}),
                 (QList<int>{20, 105}));
        QCOMPARE((QList<int>{surface->find("The robin.")->x, surface->find("The robin.")->y}),
                 (QList<int>{280, 105}));
        // Body text is upright; only the headers are italic.
        QVERIFY(!surface->find("The robin.")->italic);
    }

    // Every row is drawn, also after a row that is empty in both columns.
    void rowsAfterEmptyRows_data() {
        // "<cr>" and "<lf>" in stored texts print as line breaks, as the row positions below show;
        // rows are 12 points apart, starting at 105.
        QTest::addColumn<QString>("quest");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<int>("lastX");
        QTest::addColumn<int>("lastY");
        QTest::newRow("CR LF in both columns") << "abc<cr><lf>def"
                                               << "x<cr><lf>y"
                                               << "y" << 280 << 117;
        QTest::newRow("a shared empty line") << "a<lf><lf>b"
                                             << "c<lf><lf>d"
                                             << "b" << 20 << 129;
        QTest::newRow("question longer than answer") << "1<lf>2<lf>3"
                                                     << "x"
                                                     << "3" << 20 << 129;
    }
    void rowsAfterEmptyRows() {
        QFETCH(QString, quest);
        QFETCH(QString, answer);
        QFETCH(QString, lastText);
        QFETCH(int, lastX);
        QFETCH(int, lastY);
        QuizFixture::addQuestion("BI10A", "BI123X", 0, 0, 0, " ", quest, answer);
        printCurrent("BI10A", "Birds", 1);
        const auto last = surface->find(lastText);
        QVERIFY(last);
        QCOMPARE((QList<int>{last->x, last->y}), (QList<int>{lastX, lastY}));
    }

    void pageBreaksAndPageCount() {
        // 30 one-row blocks of 49 points: 13 fit below the title of a 770-point page.
        addQuestions("BI10A", 30);
        printCurrent("BI10A", "Birds", 30);
        // 30 questions at 13 per page fill pages of 13, 13 and 4, so the job ends on page 3 after
        // two new sheets.
        QCOMPARE(job->page, 3);
        QCOMPARE(job->pagesPrinted, 3);
        QCOMPARE(surface->newSheets, 2);
        // Every page, the last included, gets its number at y 765 on its own sheet.
        for (int page = 1; page <= 3; ++page) {
            const auto number = surface->find(pageNumberText(page));
            QVERIFY(number);
            QCOMPARE((QList<int>{number->y, number->sheet}), (QList<int>{765, page}));
        }
        // The title is repeated at the top of each of the three pages.
        QCOMPARE(surface->starting("Theme:  Birds").size(), 3);
        // Question 14 opens page 2 right below its title.
        const auto q14 = surface->find("Q0013");
        // The 14th question starts page 2 at y 105, the same place as the first block on page 1.
        QCOMPARE((QList<int>{q14->y, q14->sheet}), (QList<int>{105, 2}));
        // Nothing is drawn below the page number's line.
        for (const Drawn& d : surface->drawn)
            QVERIFY2(d.y <= 765, qPrintable(d.text));
    }

    void pageRangeDrawsOnlyItsPages() {
        addQuestions("BI10A", 60); // five pages
        surface->first = 2;
        surface->last = 3;
        printCurrent("BI10A", "Birds", 60);
        // All five pages are laid out and counted, although only the chosen range is drawn.
        QCOMPARE(job->pagesPrinted, 5);
        // Only pages 2 and 3 get a title and a page number.
        QCOMPARE(surface->starting("Theme:  Birds").size(), 2);
        QStringList numbers;
        for (const Drawn& d : surface->starting("•   Page"))
            numbers << d.text;
        QCOMPARE(numbers, (QStringList{pageNumberText(2), pageNumberText(3)}));
        // At 13 per page, Q0000 falls on page 1, Q0013 opens page 2 and Q0039 opens page 4, so
        // only Q0013 is drawn.
        QVERIFY(!surface->find("Q0000"));
        QVERIFY(surface->find("Q0013"));
        QVERIFY(!surface->find("Q0039"));
        // Pages 2 and 3 on two sheets: no blank sheet after the range.
        QCOMPARE(surface->newSheets, 1);
    }

    // Nothing runs into the answer column or off the page: wide words are cut, and a block
    // taller than a page goes on on the next.
    void textStaysInItsColumnAndPage() {
        // Eighty answer rows, far more than one page holds, test the split of a block across
        // pages.
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // A 200-letter question has no blank, so it must be cut at the column width.
        QuizFixture::addQuestion("BI10A", "BI100A", 0, 0, 0, " ", letters(200), "short");
        QuizFixture::addQuestion("BI10A", "BI101A", 0, 0, 0, " ", "tall", lines.join("<lf>"));
        printCurrent("BI10A", "Birds", 2);
        QString left;
        for (const Drawn& d : surface->drawn) {
            // Joins every left-column text below the title, headers excluded; the pieces of the
            // cut word must add back up to it.
            if (d.x == 20 && d.y > 65 && !d.text.startsWith("Question"))
                left += d.text;
            // Each upright 9-point left-column row must measure at most 255 points, which at 4
            // points per character means at most 63 characters.
            if (d.x == 20 && d.size == 9 && !d.italic && d.y > 65)
                QVERIFY2(4.0 * d.text.size() <= 255, qPrintable(d.text));
            // Rows end 35 points above the bottom; below them only the page number.
            QVERIFY2(d.y <= (d.x == 255 ? 765 : 735), qPrintable(d.text));
        }
        // The whole word survives the cuts, and both the first and last of the eighty answer rows
        // are drawn.
        QVERIFY(left.contains(letters(200)));
        QVERIFY(surface->find("line 79"));
        QVERIFY(surface->find("line 0"));
        QVERIFY(surface->find(pageNumberText(2)));
        // The 80-row answer passes the 30-row limit, so the notice comes first, then the success
        // message for 3 pages.
        QCOMPARE(messages().shown,
                 (QStringList{"Chopline table max reached. Question or answer has more than 30 rows...",
                              "The theme '" + isolatedName("Birds") +
                                  "' has been successfully printed on 3 pages."}));
    }

    // Of a stored text longer than the limit the part the windows show is printed, all of it.
    void longStoredTextPrintsCut() {
        // The stored question is three times the text limit, while the printed rows must hold
        // exactly the first kTextLimit letters.
        QuizFixture::addQuestion("BI10A", "BI100A", 0, 0, 0, " ", letters(3 * texts::kTextLimit), "short");
        printCurrent("BI10A", "Birds", 1);
        QString left;
        for (const Drawn& d : surface->drawn)
            if (d.x == 20 && d.y > 65 && !d.text.startsWith("Question"))
                left += d.text;
        QCOMPARE(left, letters(texts::kTextLimit));
    }

    // A first question taller than the page starts on sheet 1 under the title and goes on on
    // sheet 2: no sheet holds only a title.
    void tallFirstQuestionStartsOnTheFirstSheet() {
        // Eighty rows make a first block taller than any page.
        QStringList lines;
        for (int i = 0; i < 80; ++i)
            lines << QStringLiteral("line %1").arg(i);
        QuizFixture::addQuestion("BI10A", "BI101A", 0, 0, 0, " ", "tall", lines.join("<lf>"));
        printCurrent("BI10A", "Birds", 1);
        const QList<Drawn> header = surface->starting("Question 1 of 1");
        QCOMPARE(header.size(), 1);
        // The header stays on sheet 1, so the page does not break before the first block.
        QCOMPARE(header.first().sheet, 1);
        QVERIFY(surface->find("line 0") && surface->find("line 79"));
        QCOMPARE(surface->find("line 0")->sheet, 1);
        QCOMPARE(surface->find("line 79")->sheet, 2);
        // The block's overflow takes exactly one new sheet.
        QCOMPARE(surface->newSheets, 1);
    }

    // ---- The walk over the selected rows --------------------------------------------------

    void oneThemeOfTwoPages() {
        QuizFixture::addTheme("BI10A", "Birds");
        // Twenty questions at 13 per page give 2 pages.
        addQuestions("BI10A", 20);
        selectRows("BI10A", {"Birds"});
        print();
        QCOMPARE(messages().shown, QStringList{"The theme '" + isolatedName("Birds") +
                                               "' has been successfully printed on 2 pages."});
        // A completed job stamps the printed theme into the header.
        QCOMPARE(hlast(), QStringLiteral("BI10A"));
        QVERIFY(surface->ended);
        // The job opens and closes both the surface and the cancel window.
        QVERIFY(cancel->begun && cancel->ended);
    }

    // Runs once with all pages and once with only page 1; both times each theme starts on its own
    // sheet.
    void twoThemesEachOnItsSheet_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("all pages") << 1 << INT_MAX;
        QTest::newRow("page 1 only") << 1 << 1;
    }
    void twoThemesEachOnItsSheet() {
        QFETCH(int, first);
        QFETCH(int, last);
        QuizFixture::addTheme("BI10A", "Birds");
        QuizFixture::addTheme("CA10A", "Cats");
        addQuestions("BI10A", 2);
        addQuestions("CA10A", 2);
        selectRows("BI10A", {"Birds", "Cats"});
        surface->first = first;
        surface->last = last;
        print();
        // Even with only page 1 chosen, Cats is drawn on sheet 2, so the range applies to each
        // theme's own page numbers.
        QCOMPARE(surface->newSheets, 1);
        QCOMPARE(surface->find("Theme:  Cats")->sheet, 2);
        QCOMPARE(messages().shown, QStringList{"These 2 themes have been successfully printed on 2 pages."});
        // With two themes, the stamp holds the last one printed.
        QCOMPARE(hlast(), QStringLiteral("CA10A"));
    }

    void collapsedFolderInTableOrder() {
        QuizFixture::addTheme("AA10A", "Alpha");
        QuizFixture::addTheme("MA10A", "Math Algebra");
        QuizFixture::addTheme("MA11B", "Math Geometry");
        QuizFixture::addTheme("MA12C", "Math Sets");
        // Alpha has no questions and is not selected; only the folder's three themes are printed.
        for (const char* id : {"MA10A", "MA11B", "MA12C"})
            addQuestions(id, 1);
        // A collapsed folder row is named with two blanks and its theme count; selecting it
        // selects all of its themes.
        selectRows("AA10A", {"Math  (3 themes)"});
        print();
        QStringList titles;
        for (const Drawn& d : surface->starting("Theme:  "))
            titles << d.text;
        // The folder's themes print in table order.
        QCOMPARE(titles, (QStringList{"Theme:  Math Algebra", "Theme:  Math Geometry", "Theme:  Math Sets"}));
        // After a folder job, tid, tname and the stamp hold the values asserted below, MA10A for
        // tid and the stamp.
        QCOMPARE(app()->tid, QStringLiteral("MA10A"));
        QCOMPARE(app()->tname, QStringLiteral("Math Sets"));
        QCOMPARE(hlast(), QStringLiteral("MA10A"));
        QCOMPARE(messages().shown, QStringList{"These 3 themes have been successfully printed on 3 pages."});
    }

    // A selected theme row inside a selected expanded folder prints once, without its blanks.
    void expandedFolderPrintsEachThemeOnce() {
        QuizFixture::addTheme("MA10A", "Math Algebra");
        QuizFixture::addTheme("MA11B", "Math Geometry");
        addQuestions("MA10A", 1);
        addQuestions("MA11B", 1);
        // The folder row and one of its indented theme rows are both selected; the theme must
        // print only once.
        selectRows("MA11B", {"Math  (2 themes)", "  Math Geometry"});
        print();
        QStringList titles;
        for (const Drawn& d : surface->starting("Theme:  "))
            titles << d.text;
        // Titles are compared in draw order: Algebra first, then Geometry once.
        QCOMPARE(titles, (QStringList{"Theme:  Math Algebra", "Theme:  Math Geometry"}));
        QCOMPARE(messages().shown, QStringList{"These 2 themes have been successfully printed on 2 pages."});
        QCOMPARE(hlast(), QStringLiteral("MA11B"));
    }

    // The themes of a job are read together and print as each prints alone, equal question
    // texts in the order they were stored.
    void jobPrintsEachThemeAsAlone() {
        QuizFixture::addTheme("BI10A", "Birds");
        QuizFixture::addTheme("CA10A", "Cats");
        for (const char* qid : {"BI900A", "BI050A", "BI500A"})
            QuizFixture::addQuestion("BI10A", qid, 0, 0, 0, " ", "Same", QStringLiteral("Answer ") + qid);
        QuizFixture::addQuestion("BI10A", "BI300A", 0, 0, 0, " ", "Earlier");
        addQuestions("CA10A", 2, "Same");
        QVERIFY(store::recountThemeQuestions(app()->db, "BI10A") == 4);
        // Collects the texts drawn in the id column, at kLeft + kIdOffset, then clears the records
        // so the next job starts empty.
        const auto idsDrawn = [this] {
            QStringList ids;
            for (const Drawn& d : std::as_const(surface->drawn))
                if (d.x == kLeft + kIdOffset)
                    ids << d.text;
            surface->drawn.clear();
            return ids;
        };
        printCurrent("BI10A", "Birds", 4);
        const QStringList birds = idsDrawn();
        // "Earlier" sorts before "Same", and the equal texts keep the order they were stored in,
        // not their id order; the mark " " follows each id.
        QCOMPARE(birds, (QStringList{"BI300A ", "BI900A ", "BI050A ", "BI500A "}));
        printCurrent("CA10A", "Cats", 2);
        const QStringList cats = idsDrawn();
        selectRows("BI10A", {"Birds", "Cats"});
        print();
        // The joint job must draw the ids exactly as the two single-theme jobs did, one after the
        // other.
        QCOMPARE(idsDrawn(), birds + cats);
    }

    void cancelledThemeIsNotCounted() {
        QuizFixture::addTheme("BI10A", "Birds");
        addQuestions("BI10A", 5);
        selectRows("BI10A", {"Birds"});
        const QString before = hlast();
        // The first check passes and the second stops the job, so Q0000 and Q0001 are drawn but
        // Q0002 is not.
        cancel->after = 1;
        print();
        // A cancelled theme counts neither as a theme nor as pages, shows no message and leaves
        // the stamp alone.
        QCOMPARE(job->themesPrinted, 0);
        QCOMPARE(job->pagesPrinted, 0);
        QVERIFY(surface->find("Q0001"));
        QVERIFY(!surface->find("Q0002"));
        QVERIFY(!surface->find(pageNumberText(1)));
        QVERIFY(messages().shown.isEmpty());
        QCOMPARE(hlast(), before);
        // Surface and cancel window are still closed after a cancel.
        QVERIFY(surface->ended && cancel->ended);
    }

    void cancelLeavesTheFolder() {
        QuizFixture::addTheme("AA10A", "Alpha");
        QuizFixture::addTheme("MA10A", "Math Algebra");
        QuizFixture::addTheme("MA11B", "Math Geometry");
        addQuestions("MA10A", 1);
        addQuestions("MA11B", 1);
        selectRows("AA10A", {"Math  (2 themes)"});
        cancel->after = 1; // after the first theme's only question, the test after it sees the cancel
        print();
        // The second theme of the folder never begins once the first one is cancelled.
        QVERIFY(!surface->find("Theme:  Math Geometry"));
        QVERIFY(messages().shown.isEmpty());
    }

    // A text longer than a question's rows is told once a job, however many there are; the
    // job goes on and prints them cut as before.
    void longTextsToldOncePerJob() {
        QuizFixture::addTheme("BI10A", "Birds");
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // Each of the five answers has 40 rows, past the limit of 30.
        addQuestions("BI10A", 5, {}, lines.join("<lf>"));
        // Two rounds check that each job shows the notice again, once per job rather than once per
        // question.
        for (int round = 1; round <= 2; ++round) {
            messages().shown.clear();
            surface->drawn.clear();
            printCurrent("BI10A", "Birds", 5);
            QCOMPARE(messages().shown.size(), 2);
            QCOMPARE(messages().shown.first(), chopNotice);
            QVERIFY(messages().shown.last().startsWith("The theme '" + isolatedName("Birds") +
                                                       "' has been successfully printed"));
            QCOMPARE(surface->starting("line 39").size(), 5);
            QCOMPARE(job->themesPrinted, 1);
        }
    }

    // During a long job the Printing window's Escape and Ctrl+Q, and Ctrl+Q typed in the job's
    // one notice, are heard: the job stops after its current question, the notice is shown once,
    // and nothing is reported as printed. A quit ends the program as from the menu, or, with a
    // theme created in the run, leaves its backup offer to be answered.
    void longJobStaysReachable_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("created");
        QTest::addColumn<bool>("quits");
        // Rows: where the key is typed, the key, whether a theme was created in the run, and
        // whether quitGranted ends up set.
        QTest::newRow("Ctrl+Q in the Printing window") << "window" << int(Qt::Key_Q) << false << true;
        QTest::newRow("Ctrl+Q in the notice") << "notice" << int(Qt::Key_Q) << false << true;
        QTest::newRow("Ctrl+Q, a backup offered") << "window" << int(Qt::Key_Q) << true << false;
        QTest::newRow("Escape in the Printing window") << "window" << int(Qt::Key_Escape) << false << false;
    }
    void longJobStaysReachable() {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(bool, created);
        QFETCH(bool, quits);
        Tavix* a = app();
        // Builds the menu items before the job, so the keys typed below have commands to reach.
        a->App5MenuItems();
        QuizFixture::addTheme("BI10A", "Birds");
        // fNew with the created theme's id and name set up the backup offer that a quit may open.
        a->fNew = created;
        a->tidcre = "BI10A";
        a->tnamecre = "Birds";
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines << QStringLiteral("line %1").arg(i);
        // 300 questions of 40 rows each make a job long enough to type into while it runs.
        addQuestions("BI10A", 300, {}, lines.join("<lf>"));
        QVERIFY(a->db.exec("UPDATE Themes SET tquestions=300").ok);
        selectRows("BI10A", {"Birds"});
        const QString before = hlast();
        // A real cancel window and real message boxes replace the doubles, so keys reach actual
        // widgets.
        a->cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
        auto boxes = std::make_unique<BoxMessages>();
        // Keeps a raw pointer to the notices before their ownership moves into the app.
        const BoxMessages* notices = boxes.get();
        a->messages = std::move(boxes);
        // The user answers each notice with Return, but types the key once: in the first notice,
        // or in the Printing window, where the keys go, once a notice has been answered.
        bool typed = false, answered = false;
        // A zero-interval timer fires on every pass of whichever event loop is running, including
        // the boxes' own loops, and plays the user.
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Q is sent with Ctrl; Escape is sent with no modifier.
            const auto modifiers = key == Qt::Key_Q ? Qt::ControlModifier : Qt::NoModifier;
            // In the "notice" case, the first message box gets the key; every other box is
            // answered with Return.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (where == "notice" && !typed) {
                    typed = true;
                    QTest::keyClick(box, Qt::Key(key), modifiers);
                } else {
                    answered = true;
                    QTest::keyClick(box, Qt::Key_Return);
                }
            } else if (auto* window = qobject_cast<QProgressDialog*>(QApplication::activeWindow());
                       !modal && window && window->labelText() == "Printing..." && where == "window" &&
                       answered && !typed) {
                typed = true;
                QTest::keyClick(window, Qt::Key(key), modifiers);
            }
        });
        user.start(0);
        // In the program's own loop: a quit that an earlier test asked for would end a box's
        // loop at once.
        QTimer::singleShot(0, a, [&] {
            // Exits the loop once print returns, so exec() below comes back.
            print();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        user.stop();
        // The key must have reached its target; quitGranted then says whether the quit was
        // granted.
        QVERIFY(typed);
        QCOMPARE(a->quitGranted, quits);
        // The notice appears once, the last question is never drawn and nothing counts as printed.
        QCOMPARE(notices->shown, QStringList{chopNotice});
        QVERIFY(surface->starting("Question 300 of 300").isEmpty());
        QCOMPARE(job->themesPrinted, 0);
        QCOMPARE(hlast(), before);
        QVERIFY(surface->ended);
        WindowSheet* sheet = openSheet();
        // The backup sheet is open, and set to BackupAtQuit, only when a theme was created in the
        // run.
        QCOMPARE(sheet && sheet->isVisible() && sheet->action() == Tavix::SheetAction::BackupAtQuit, created);
        // The sheet, when there is one, is the modal widget; otherwise both sides are null.
        QCOMPARE(QApplication::activeModalWidget(), sheet);
        if (sheet) {
            a->quitGranted = true; // closes without an answer
            sheet->close();
        }
        // Clears the quit and end flags, so later tests do not start in a quitting app.
        a->quitGranted = a->endDone = a->fEnd = a->fNew = false;
    }

    // While a job prints, the program's other windows take no input, as under a modal window:
    // another command's key, typed in the Printing window or in the main window, and a click on
    // the theme list change nothing.
    void jobHoldsOtherInputBack() {
        Tavix* a = app();
        a->App5MenuItems();
        QuizFixture::addTheme("BI10A", "Birds");
        QuizFixture::addTheme("CA10A", "Cats");
        // 100 questions at 13 per page give the 8 pages in the message below.
        addQuestions("BI10A", 100);
        selectRows("BI10A", {"Birds"});
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        a->cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
        auto* dialogs = new PdfDialogs;
        dialogs->file = dir.path() + "/held.pdf";
        a->printDialogs.reset(dialogs);
        bool typed = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget* window = a->cancelRequest->window();
            // Acts only once, and only while the Printing window is the active window.
            if (typed || !window || QApplication::activeWindow() != window)
                return;
            typed = true;
            // Ctrl+P in the Printing window, Ctrl+S in the main window and a click on row 1 of the
            // theme list, all while the job runs.
            QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);        // Print
            QTest::keyClick(a->windowMain, Qt::Key_S, Qt::ControlModifier); // Export
            auto* view = a->windowMain->findChild<QAbstractItemView*>();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(1, 0)).center());
        });
        user.start(0);
        a->Print1Dialog();
        user.stop();
        QVERIFY(typed);
        // Only the running job opened a print dialog, no file dialog was asked for, and the
        // selection is still row 0.
        QCOMPARE(dialogs->printCalls, 1);
        QVERIFY(fx.seams.fileDialogs->asked.isEmpty());
        QCOMPARE(a->mainWindow()->themes->selectedRows(), QList<int>{0});
        QCOMPARE(messages().shown, QStringList{"The theme '" + isolatedName("Birds") +
                                               "' has been successfully printed on 8 pages."});
    }

    void rangeOutsideEveryPage() {
        QuizFixture::addTheme("BI10A", "Birds");
        addQuestions("BI10A", 2);
        selectRows("BI10A", {"Birds"});
        // Pages 4 to 9 lie beyond this one-page theme.
        surface->first = 4;
        surface->last = 9;
        print();
        // Nothing is drawn and no sheet is added; the message explains why.
        QVERIFY(surface->drawn.isEmpty());
        QCOMPARE(surface->newSheets, 0);
        QCOMPARE(
            messages().shown,
            QStringList{"Nothing has been printed: the chosen pages lie outside the pages of this theme."});
    }

    void failedQueryIsNoSuccess() {
        QuizFixture::addTheme("BI10A", "Birds");
        selectRows("BI10A", {"Birds"});
        // Without the Questions table, the query fails and only the error message is shown, with
        // no success message.
        QVERIFY(app()->db.exec("DROP TABLE Questions").ok);
        print();
        QCOMPARE(messages().shown, QStringList{"DB error printing all questions."});
    }

    void failedHeaderStampIsReported() {
        QuizFixture::addTheme("BI10A", "Birds");
        selectRows("BI10A", {"Birds"});
        // Without the Header table, the job still prints and reports success; only the stamp
        // fails, and that failure is reported after the success message.
        QVERIFY(app()->db.exec("DROP TABLE Header").ok);
        print();
        QCOMPARE(messages().shown, (QStringList{"The theme '" + isolatedName("Birds") +
                                                    "' has been successfully printed on 1 page.",
                                                "DB error updating header with printed theme."}));
    }

    // ---- Real jobs to PDF -----------------------------------------------------------------

    void printToPdf() {
        QuizFixture::addTheme("BI10A", "Birds");
        addQuestions("BI10A", 20, "Which bird sings at dawn?", "The robin.");
        selectRows("BI10A", {"Birds"});
        app()->tname = "Birds";
        // The clipboard text must survive a real job untouched.
        QGuiApplication::clipboard()->setText("keep me");
        auto* dialogs = new PdfDialogs;
        dialogs->file = dir.path() + "/birds.pdf";
        app()->printDialogs.reset(dialogs);
        app()->Print1Dialog();
        // The printer's document name is the theme's name.
        QCOMPARE(dialogs->seenDocName, QStringLiteral("Birds"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
        QCOMPARE(messages().shown, QStringList{"The theme '" + isolatedName("Birds") +
                                               "' has been successfully printed on 2 pages."});
        // pdfinfo must count 2 pages, the same as the message.
        QCOMPARE(pdfPages(dialogs->file), 2);
        QStringList page1;
        // pdftotext with -layout, for page 1 only; blank lines are dropped and the rest trimmed,
        // so indexes follow the printed order.
        for (const QString& line :
             run("pdftotext", {"-layout", "-f", "1", "-l", "1", dialogs->file, "-"}).split('\n'))
            if (!line.trimmed().isEmpty())
                page1 << line.trimmed();
        QVERIFY(page1.size() > 4);
        QVERIFY2(QRegularExpression("^Theme:\\s+Birds\\s+BI10A$").match(page1[0]).hasMatch(),
                 qPrintable(page1[0]));
        QVERIFY2(page1[1].trimmed().startsWith("Tavix Version 2023 Release 1"), qPrintable(page1[1]));
        QVERIFY2(page1[2].trimmed().startsWith("Question 1 of 20 ---"), qPrintable(page1[2]));
        QVERIFY2(page1[2].contains("Answer ---") && page1[2].trimmed().endsWith("BI100A"),
                 qPrintable(page1[2]));
        QVERIFY2(page1[3].trimmed().startsWith("Which bird sings at dawn?") &&
                     page1[3].trimmed().endsWith("The robin."),
                 qPrintable(page1[3]));
        // The last text on the page is its number.
        QVERIFY(page1.last().contains("Page 1"));
        QCOMPARE(hlast(), QStringLiteral("BI10A"));
    }

    void printRangeToPdf() {
        QuizFixture::addTheme("BI10A", "Birds");
        addQuestions("BI10A", 60); // five pages
        selectRows("BI10A", {"Birds"});
        auto* dialogs = new PdfDialogs;
        dialogs->file = dir.path() + "/range.pdf";
        dialogs->from = 2;
        dialogs->to = 3;
        app()->printDialogs.reset(dialogs);
        app()->Print1Dialog();
        // A range job reports only the pages it printed: 2 of the 5.
        QCOMPARE(messages().shown, QStringList{"The theme '" + isolatedName("Birds") +
                                               "' has been successfully printed on 2 pages."});
        QCOMPARE(pdfPages(dialogs->file), 2);
        // The second PDF page carries "Page 3", so printed pages keep their numbers from the full
        // job.
        QVERIFY(run("pdftotext", {"-layout", "-f", "2", "-l", "2", dialogs->file, "-"}).contains("Page 3"));
    }

    // After a job printed to a file, the next one suggests a file in the same folder named after
    // what it prints (the printer would keep the file before); after a job sent to a printer, no
    // file (one would take the job away from the printer) and only the job's name.
    void eachJobSuggestsItsOwnFile_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("lastToAFile");
        QTest::addColumn<QString>("name");
        // An "A" followed by 89 euro signs makes 90 characters.
        const QString euros = "A" + QString(89, QChar(0x20AC)); // three bytes each in a file name
        // Rows: current theme, selected row names, whether the first job went to a file, and the
        // name expected for the second job.
        QTest::newRow("theme") << "AP10A" << QStringList{"Apples"} << true << "Apples";
        QTest::newRow("row of an open folder")
            << "FR11B" << QStringList{"  Fruit pears"} << true << "Fruit pears";
        QTest::newRow("folder") << "AP10A" << QStringList{"Fruit  (2 themes)"} << true << "Fruit";
        QTest::newRow("two themes") << "AP10A" << QStringList{"Apples", "Birds"} << true
                                    << "Apples and 1 more theme";
        QTest::newRow("theme and folder")
            << "AP10A" << QStringList{"Apples", "Fruit  (2 themes)"} << true << "Apples and 2 more themes";
        QTest::newRow("a slash") << "RO10A" << QStringList{"Rock/Pop"} << true << "Rock-Pop";
        // A lone long name is cut to 80 characters.
        QTest::newRow("long name") << "AP10A" << QStringList{euros} << true << euros.left(80);
        // With the suffix, the name is cut to 63 characters, and 63 plus the 17 of " and 1 more
        // theme" again make 80.
        QTest::newRow("long name and more")
            << "AP10A" << QStringList{euros, "Birds"} << true << euros.left(63) + " and 1 more theme";
        // With nothing selected, the suggestion falls back to the fixed name shown.
        QTest::newRow("nothing selected") << "AP10A" << QStringList{} << true << "Tavix";
        QTest::newRow("last job to a printer") << "AP10A" << QStringList{"Apples"} << false << "Apples";
    }
    void eachJobSuggestsItsOwnFile() {
        QFETCH(QString, current);
        QFETCH(QStringList, selected);
        QFETCH(bool, lastToAFile);
        QFETCH(QString, name);
        QuizFixture::addTheme("AP10A", "Apples");
        QuizFixture::addTheme("BI10A", "Birds");
        QuizFixture::addTheme("FR10A", "Fruit figs");
        QuizFixture::addTheme("FR11B", "Fruit pears");
        QuizFixture::addTheme("RO10A", "Rock/Pop");
        QuizFixture::addTheme("EU10A", "A" + QString(89, QChar(0x20AC)));
        // One question each, so every theme prints a page.
        for (const char* id : {"AP10A", "BI10A", "FR10A", "FR11B", "RO10A", "EU10A"})
            addQuestions(id, 1);
        const QString folder = dir.path() + "/sheets";
        QVERIFY(QDir().mkpath(folder));
        auto* dialogs = new PdfDialogs;
        // The first job prints Birds to a file in its own folder and sets the folder for the next
        // suggestion.
        dialogs->file = folder + "/Birds.pdf";
        app()->printDialogs.reset(dialogs);
        // Reset so the first job starts from a fresh state.
        app()->ps.reset();
        selectRows("BI10A", {"Birds"});
        app()->Print1Dialog();
        QVERIFY(QFile::exists(dialogs->file));
        if (!lastToAFile) // the print dialog's answer for a printer
            app()->ps->setOutputFileName({});
        selectRows(current, selected);
        dialogs->file.clear(); // printed where the dialog suggests
        messages().shown.clear();
        app()->Print1Dialog();
        // The document name follows what the second job prints.
        QCOMPARE(dialogs->seenDocName, name);
        if (!lastToAFile) {
            // After a job sent to a printer, no file is suggested.
            QCOMPARE(dialogs->seenFile, QString());
            return;
        }
        // The suggestion is the first file's folder plus the name and ".pdf".
        QCOMPARE(dialogs->seenFile, folder + "/" + name + ".pdf");
        // No row reports a failed print.
        QCOMPARE(messages().shown.filter("could not be printed"), QStringList{});
        QCOMPARE(QFile::exists(dialogs->seenFile), !selected.isEmpty()); // a name the folder takes
        // The first file still holds its single page, so the second job wrote to its own file.
        QCOMPARE(pdfPages(folder + "/Birds.pdf"), 1);
    }

    void cancelledDialogPrintsNothing() {
        QuizFixture::addTheme("BI10A", "Birds");
        selectRows("BI10A", {"Birds"});
        const QString before = hlast();
        QGuiApplication::clipboard()->setText("keep me");
        auto* dialogs = new PdfDialogs;
        // The dialog refuses, as the user's Cancel would.
        dialogs->accept = false;
        dialogs->file = dir.path() + "/none.pdf";
        app()->printDialogs.reset(dialogs);
        app()->Print1Dialog();
        // The dialog opened once, yet no message, file or stamp follows, the clipboard keeps its
        // text and the cancel window never opened.
        QCOMPARE(dialogs->printCalls, 1);
        QVERIFY(messages().shown.isEmpty());
        QVERIFY(!QFile::exists(dialogs->file));
        QCOMPARE(hlast(), before);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
        QVERIFY(!cancel->begun);
    }

    // The confirmed page setup applies to every later job of the run; a refused one keeps pss.
    void pageSetupKeptForTheRun() {
        // Starts with no page setup stored, so the setup below is the only one in force.
        app()->ps.reset();
        app()->pss.clear();
        auto* dialogs = new PdfDialogs;
        // Only the print dialog refuses; the page setup dialog accepts, in landscape.
        dialogs->accept = false;
        app()->printDialogs.reset(dialogs);
        app()->PrintPageSetup();
        // The accepted setup is kept as text in pss.
        const QString landscape = app()->pss;
        QVERIFY(landscape.contains("landscape"));
        app()->ps->setPageOrientation(QPageLayout::Portrait); // a change made in a print dialog
        app()->Print1Dialog();
        // The next job reapplies pss, so the dialog sees landscape despite the change to portrait.
        QCOMPARE(dialogs->seenOrientation, QPageLayout::Landscape);
        dialogs->setupAccept = false;
        dialogs->setupOrientation = QPageLayout::Portrait;
        // A refused setup, even with a different orientation, leaves pss as it was.
        app()->PrintPageSetup();
        QCOMPARE(app()->pss, landscape);
    }

    // ---- The cancel window ------------------------------------------------------------------

    void cancelWindowKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("cancels");
        // Ctrl+Period and Escape cancel; a bare period does not.
        QTest::newRow("Ctrl+Period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("a period alone") << int(Qt::Key_Period) << int(Qt::NoModifier) << false;
    }
    void cancelWindowKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, cancels);
        // A real cancel window: begin shows it, and no request is pending before a key arrives.
        platform::ProgressCancelRequest request;
        request.begin("Printing...");
        QVERIFY(request.window() && request.window()->isVisible());
        QVERIFY(!request.requested());
        QTest::keyClick(request.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(request.requested(), cancels);
        // end() closes the window.
        request.end();
        QVERIFY(!request.window());
        // A new operation starts without the old request.
        request.begin("Printing...");
        QVERIFY(!request.requested());
    }

    void cancelButton() {
        platform::ProgressCancelRequest request;
        request.begin("Printing...");
        auto* dialog = qobject_cast<QProgressDialog*>(request.window());
        QVERIFY(dialog);
        // The window's only push button is labelled Cancel, and clicking it sets the request.
        QPushButton* button = dialog->findChild<QPushButton*>();
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Cancel"));
        button->click();
        QVERIFY(request.requested());
    }
};

TAVIX_TEST_MAIN(TestPrint)
#include "tst_print.moc"
