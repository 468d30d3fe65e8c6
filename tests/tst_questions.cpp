// Question management: the question form, adding, editing, deleting and the listing, on a real
// database file.
#include "quizfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "files/themefile.h"
#include "menus/menutavix.h"
#include "questions/questionlist.h"
#include "questions/questionrules.h"
#include "questions/windowqna.h"
#include "store/textlimit.h"
#include "ui/common/placement.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"

using namespace questions;

namespace {

// Stands in for the application's beeper so a test can count beeps instead of hearing them. init
// installs a fresh instance before every test, so count starts at zero in each test.
class CountingBeeper : public platform::Beeper {
public:
    int count = 0;
    void beep() override { ++count; }
};

// Reads the Header row keyed 'HDR' and joins hlast and hdate with a comma, for example
// "AB12C,2.7.2023" after an edit has stamped theme AB12C. When no row matches, rows.value(0)
// yields an empty list and the result is the empty string.
QString header() {
    const DbResult r = App()->db.exec("SELECT hlast, hdate FROM Header WHERE hid='HDR'");
    return r.rows.value(0).join(',');
}
// tquestions, tvisits, tscore, tdate of a theme.
QString theme(const QString& tid) {
    const DbResult r =
        App()->db.exec("SELECT tquestions, tvisits, tscore, tdate FROM Themes WHERE tid=?", {tid});
    return r.rows.value(0).join(',');
}
// quest | answer | mark | asked,right,wrong | qdate | qcre of a stored question.
QString stored(const QString& qid) {
    const DbResult r = App()->db.exec(
        "SELECT qquest, qanswer, qmarked, qasked, qright, qwrong, qdate, qcre FROM Questions WHERE qid=?",
        {qid});
    if (r.isEmpty())
        return "<none>";
    const QStringList c = r.rows.first();
    return c[0] + "|" + c[1] + "|" + c[2] + "|" + c[3] + "," + c[4] + "," + c[5] + "|" + c[6] + "|" + c[7];
}
// The column is aliased "n" because number() looks the value up by that name in row 0.
int questionCount() {
    return int(App()->db.exec("SELECT COUNT(*) AS n FROM Questions").number(0, "n"));
}
// Installs a BEFORE trigger that aborts every statement of kind `when` on `table` with the message
// 'refused'. This makes one chosen step of a command fail, which the failures test uses. The
// trigger is named after the table only.
void failOn(const QString& when, const QString& table) {
    QVERIFY(App()
                ->db
                .exec("CREATE TRIGGER fail_" + table + " BEFORE " + when + " ON " + table +
                      " BEGIN SELECT RAISE(ABORT, 'refused'); END")
                .ok);
}

// The application clears this pointer when the form closes, so the tests use a null result to mean
// the form is closed.
WindowQnA* form() {
    return App()->windowQnA;
}
// Like form(), a null result means the listing window is not open.
WindowList* listing() {
    return App()->windowList;
}
// Returns the "<no sheet>" marker when nothing is open. Tables such as editIdCheck_data list that
// marker as the expected text for "no notice was raised".
QString sheetText() {
    return openSheet() ? openSheet()->labelMessage()->text() : QStringLiteral("<no sheet>");
}
// Presses OK or Cancel on the open sheet. A failed QVERIFY here returns from this helper only,
// though the test is still marked failed.
void answerSheet(bool ok) {
    QVERIFY(openSheet());
    (ok ? openSheet()->pushOK() : openSheet()->pushCancel())->click();
}
// Fills both text areas of the open form the way typing would, replacing whatever they held.
void type(const QString& question, const QString& answer) {
    QVERIFY(form());
    form()->FieldQuestion->setPlainText(question);
    form()->FieldAnswer->setPlainText(answer);
}

} // namespace

// Each slot runs against a real database file in the temporary directory. init resets the
// application's mode flags and saved window positions before each slot, and cleanup closes every
// window after it, so no slot sees another's windows or flags.
class TestQuestions : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QuizFixture fx;
    // Not owned. init moves the object into the application's beeper slot and keeps this raw
    // pointer only to read count.
    CountingBeeper* beeper = nullptr;

    // Returns a copy of the messages recorded as shown so far: success reports and database
    // errors. Notices shown as sheets are read with sheetText instead.
    QStringList shown() const { return fx.seams.messages->shown; }

    // The theme AB12C "Birds" (score 80, 4 visits) with the questions AB123A and AB200B, and
    // another theme's question CD100X; AB12C is current.
    void birds() {
        // Theme AB12C gets score 80, 4 visits and date 1.6.2023. The later checks of theme()
        // compare against these numbers to see which columns a command changed.
        QuizFixture::addTheme("AB12C", "Birds", 80, 4, "1.6.2023");
        QuizFixture::addTheme("CD34E", "Cats");
        // AB123A is unmarked (" ") with 5 asked, 3 right and 2 wrong. AB200B is marked ("*") with
        // 1 asked, 1 right and 0 wrong. editLoads reads the "110" shown for AB200B from these
        // counters.
        QuizFixture::addQuestion("AB12C", "AB123A", 5, 3, 2, " ", "Robin?", "Red breast", "3.3.2023");
        QuizFixture::addQuestion("AB12C", "AB200B", 1, 1, 0, "*", "Wren?", "Small");
        QuizFixture::addQuestion("CD34E", "CD100X");
        // The question counts are set directly so that adding starts from 2 and expects 3, and
        // deleting starts from 2 and expects 1.
        QVERIFY(App()->db.exec("UPDATE Themes SET tquestions=2 WHERE tid='AB12C'").ok);
        QVERIFY(App()->db.exec("UPDATE Themes SET tquestions=1 WHERE tid='CD34E'").ok);
        QuizFixture::select("AB12C");
        // Mirrors the current theme's count in the application, which addStores expects to become
        // 3 after an add.
        App()->tquestions = 2;
    }

    // Imports a theme file of that name and ID with one question, as the File menu does.
    void importTheme(const QString& name, const QString& id, const QString& qid) {
        // Builds a theme file with the given name and ID holding a single question qid, written
        // through the same file helpers an export would use.
        QStringList lines = files::headLines("Tavix 2023/1", name, id, "1.1.2023", "2.2.2024", 0);
        lines << files::questionLine("New?", "New.", files::infoBlock(qid, "1.1.2023", " ", 0, 0, 0, " "));
        const QString path = dir.filePath(name + ".txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(files::fileBytes(lines));
        f.close();
        // Queues this path as the answer to the next file dialog, so the import menu command reads
        // the file without a real dialog appearing.
        fx.seams.fileDialogs->fileAnswers << QStringList{path};
        App()->menuCommand("MenuFileImport");
        // Every caller relies on the import having made the imported theme current, because the
        // open form or listing is expected to follow it.
        QCOMPARE(App()->tid, id);
    }

    // Brings the application back to no open windows. It is used by init, by cleanup and inside
    // listingUnderALock between rounds.
    void closeAll() {
        Tavix* app = App();
        if (WindowSheet* sheet = openSheet()) {
            // quitGranted is raised only around the sheet's close and lowered again at once, so no
            // later test starts with it set.
            app->quitGranted = true;
            sheet->close();
            app->quitGranted = false;
        }
        app->fFast = false;
        app->closeWindowQnA();
        app->closeWindowList();
        app->closeWindowOptions();
        // Processes pending deleteLater deletions now, so the windows closed above are destroyed
        // before the next setup rather than at some later event loop turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    // closeAll runs first as well as in cleanup, so a failed earlier slot that left windows open
    // cannot leak them into this one.
    void init() {
        Tavix* app = App();
        closeAll();
        fx.setUp(dir.path());
        // A new beeper for every test. The application takes ownership, and the old one is dropped
        // with the replaced unique_ptr.
        auto b = std::make_unique<CountingBeeper>();
        beeper = b.get();
        app->beeper = std::move(b);
        app->fList = app->fFast = app->fAdd = app->fEdit = app->fDelete = app->fQid = false;
        app->wQuiz = false;
        app->qid.clear();
        // Zero saved positions make the placement code centre the windows. formPlacement's
        // "centred" row expects (1280-570)/2 = 355 and (1024-530)/2 = 247 on the 1280x1024 screen
        // set below.
        app->wqt = app->wql = app->wlt = app->wll = 0;
        fx.seams.screen->value = QSize(1280, 1024);
    }
    void cleanup() { closeAll(); }

    // ---- Rules without windows -----------------------------------------------------------

    void idEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("qid");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("four") << "123k"
                              << "XY123K" << true << true;
        QTest::newRow("six lower") << "xy123k"
                                   << "XY123K" << false << true;
        QTest::newRow("leading blank") << " 12k"
                                       << "XY 12K" << true << true;
        QTest::newRow("empty") << ""
                               << "" << false << false;
        QTest::newRow("one") << "1"
                             << "1" << false << false;
        QTest::newRow("two") << "12"
                             << "12" << false << false;
        QTest::newRow("three") << "12a"
                               << "12A" << false << false;
        QTest::newRow("five") << "12345"
                              << "12345" << false << false;
        QTest::newRow("seven") << "ab1234c"
                               << "AB1234C" << false << false;
    }
    void idEntry() {
        QFETCH(QString, typed);
        QFETCH(QString, qid);
        QFETCH(bool, completed);
        QFETCH(bool, valid);
        // The theme ID passed in supplies only the letters used to complete a four-character
        // entry.
        const IdEntry e = normaliseQuestionId(typed, "XY34Z");
        QCOMPARE(e.qid, qid);
        QCOMPARE(e.completed, completed);
        QCOMPARE(e.valid, valid);
    }

    // trimOneBreak, used when adding, drops a single final CR or LF ("a\r\n" becomes "a\r") and
    // never blanks. trimEdited, used when saving an edit, matches every row if it is read as: drop
    // one final break, then one more final break or blank. For example "a\n\n\n" becomes "a\n\n"
    // and then "a\n", and "a \n" becomes "a " and then "a". Leading breaks and blanks are kept by
    // both.
    void trimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("edited");
        QTest::newRow("LF") << "a\n"
                            << "a"
                            << "a";
        QTest::newRow("CR") << "a\r"
                            << "a"
                            << "a";
        QTest::newRow("two LF") << "a\n\n"
                                << "a\n"
                                << "a";
        QTest::newRow("three LF") << "a\n\n\n"
                                  << "a\n\n"
                                  << "a\n";
        QTest::newRow("CR LF") << "a\r\n"
                               << "a\r"
                               << "a";
        QTest::newRow("two CR") << "q\r\r"
                                << "q\r"
                                << "q";
        QTest::newRow("blank") << "a "
                               << "a "
                               << "a";
        QTest::newRow("two blanks") << "a  "
                                    << "a  "
                                    << "a ";
        QTest::newRow("blank LF") << "a \n"
                                  << "a "
                                  << "a";
        QTest::newRow("LF blank") << "a\n "
                                  << "a\n "
                                  << "a\n";
        QTest::newRow("letter") << "a"
                                << "a"
                                << "a";
        QTest::newRow("only LF") << "\n"
                                 << ""
                                 << "";
        QTest::newRow("leading kept") << "\n a"
                                      << "\n a"
                                      << "\n a";
    }
    void trimming() {
        QFETCH(QString, text);
        QFETCH(QString, added);
        QFETCH(QString, edited);
        QCOMPARE(trimOneBreak(text), added);
        QCOMPARE(trimEdited(text), edited);
    }

    // The rows cover the teens, where 11, 12 and 13 take "th" like 111 and 112, against 1, 2, 3,
    // 21, 22, 23 and 101, which take st, nd and rd.
    void ordinals_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        const QList<QPair<int, QString>> rows = {
            {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},      {11, "11th"},
            {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},    {23, "23rd"},
            {101, "101st"}, {111, "111th"}, {112, "112th"}, {1000, "1000th"}};
        // Each row is named by its expected text, so a failing row shows, for example, "112th" in
        // the test output.
        for (const auto& [n, text] : rows)
            QTest::newRow(qPrintable(text)) << n << text;
    }
    void ordinals() {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(ordinal(n), text);
    }

    // A question of exactly 50 characters is quoted whole, and one of 51 is cut to its first 50
    // plus "...". A question with a line break is isolated line by line, with the break kept
    // between the parts. The question ID always follows in brackets.
    void confirmationCutsAt50() {
        const QString fifty(50, 'x');
        QCOMPARE(deleteQuestionText(fifty, "AB123A"),
                 "Do you really want to delete question\n'" + isolatedName(fifty) + "' (AB123A)?");
        QCOMPARE(deleteQuestionText(fifty + "y", "AB123A"),
                 "Do you really want to delete question\n'" + isolatedName(fifty + "...") + "' (AB123A)?");
        QCOMPARE(deleteQuestionText("a\nb", "AB123A"), "Do you really want to delete question\n'" +
                                                           isolatedName("a") + "\n" + isolatedName("b") +
                                                           "' (AB123A)?");
    }

    // Each row's flags name the state words that are true. "add" wins over every other flag.
    // "edit" goes to SaveEdit only when a question is loaded (qid) and otherwise to CheckId, even
    // with "delete" also set. "delete" alone goes to DeleteLookup. "list" alone goes to List, and
    // an empty set goes to Nothing.
    void okDispatch_data() {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("step");
        QTest::newRow("add") << "add" << int(OkStep::Add);
        QTest::newRow("add with delete") << "add delete" << int(OkStep::Add);
        QTest::newRow("add with edit") << "add edit qid" << int(OkStep::Add);
        QTest::newRow("edit loaded") << "edit qid" << int(OkStep::SaveEdit);
        QTest::newRow("edit waiting") << "edit" << int(OkStep::CheckId);
        QTest::newRow("edit with delete") << "edit delete" << int(OkStep::CheckId);
        QTest::newRow("delete") << "delete list" << int(OkStep::DeleteLookup);
        QTest::newRow("no mode, listing") << "list" << int(OkStep::List);
        QTest::newRow("no mode") << "" << int(OkStep::Nothing);
    }
    void okDispatch() {
        QFETCH(QString, flags);
        QFETCH(int, step);
        // Splitting the empty flag string gives one empty word, which matches no flag, so the "no
        // mode" row reaches Nothing.
        const QStringList f = flags.split(' ');
        QCOMPARE(int(okStep(f.contains("add"), f.contains("edit"), f.contains("qid"), f.contains("delete"),
                            f.contains("list"))),
                 step);
    }

    // Up to 20 rows the list stays at its minimum of 342. Each extra row adds 16, so 21 rows give
    // 358. The window is the list plus 105 (447 and 463), and Close sits 40 above the window's
    // bottom (407 and 423). With 100 rows on an 800-pixel screen the window is capped at 749,
    // within the 755 available.
    void listSizing_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("close");
        QTest::newRow("1 row") << 1 << 1024 << 342 << 447 << 407;
        QTest::newRow("20 rows") << 20 << 1024 << 342 << 447 << 407;
        QTest::newRow("21 rows") << 21 << 1024 << 358 << 463 << 423;
        QTest::newRow("100 rows, low screen") << 100 << 800 << 644 << 749 << 709;
    }
    void listSizing() {
        QFETCH(int, rows);
        QFETCH(int, screen);
        QFETCH(int, list);
        QFETCH(int, window);
        QFETCH(int, close);
        // The last argument is the screen height less 45, the space the tests treat as lying below
        // the menu bar.
        const ListSizing s = questions::listSizing(rows, 12, 105, screen - 45);
        QCOMPARE(s.listHeight, list);
        QCOMPARE(s.windowHeight, window);
        QCOMPARE(s.closeTop, close);
    }

    void topStaysOnScreen() {
        // In the third case the top is pushed down to 45 even though 45 + 755 = 800 just fills the
        // screen. This is the same minimum top that formPlacement's "below the menu bar" row
        // expects.
        QCOMPARE(topOnScreen(100, 749, 800), 51); // moved up: the bottom stays on the screen
        // A window that already fits keeps its saved top.
        QCOMPARE(topOnScreen(200, 447, 1024), 200);
        QCOMPARE(topOnScreen(30, 755, 800), 45);
    }

    // Even rows darken green and blue by 2 per row index: row 0 gives (255, 255, 223), row 2 gives
    // (255, 251, 219), and row 110 gives 255-220 = 35 and 223-220 = 3. From row 112 on the colour
    // stays at (255, 32, 0). Odd rows are white, marked rows grey, and selected rows take the
    // highlight even when marked.
    void rowColours_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("colour");
        const QColor hl(10, 20, 200), grey(160, 160, 160);
        QTest::newRow("row 0") << 0 << false << false << QColor(255, 255, 223);
        QTest::newRow("row 2") << 2 << false << false << QColor(255, 251, 219);
        QTest::newRow("row 110") << 110 << false << false << QColor(255, 35, 3);
        QTest::newRow("row 112") << 112 << false << false << QColor(255, 32, 0);
        QTest::newRow("row 300") << 300 << false << false << QColor(255, 32, 0);
        QTest::newRow("odd") << 3 << false << false << QColor(255, 255, 255);
        QTest::newRow("marked") << 3 << true << false << grey;
        QTest::newRow("selected") << 4 << false << true << hl;
        QTest::newRow("selected marked") << 4 << true << true << hl;
        // Row 400 lies past the 350 rows passed to listRowBackground, and it gets the plain
        // gradient colour even though it is both marked and selected.
        QTest::newRow("below the rows") << 400 << true << true << QColor(255, 32, 0);
    }
    void rowColours() {
        QFETCH(int, row);
        QFETCH(bool, marked);
        QFETCH(bool, selected);
        QFETCH(QColor, colour);
        QCOMPARE(listRowBackground(row, 350, marked, selected, QColor(10, 20, 200), QColor(160, 160, 160)),
                 colour);
    }

    void displayForm() {
        // A CR LF pair converted for storage shows as the visible codes "<cr><lf>".
        QCOMPARE(listDisplayForm(Tavix::convert4SQL("a\r\nb")), QString("a<cr><lf>b"));
        // Stored percent codes show as the characters they stand for in the expected text.
        QCOMPARE(listDisplayForm("50%37 %39x%39"), QString("50% 'x'"));
        // Line breaks as stored or real, with and without codes beside them.
        QCOMPARE(listDisplayForm("a<lf>b\rc<cr>"), QString("a<lf>b<cr>c<cr>"));
        // Both a stored "%10" code and a real CR show as the same "<...>" break codes as stored
        // break codes. The final "+-" shows as the single character in the expected text.
        QCOMPARE(listDisplayForm("a%10b<cr>+-"), QString("a<lf>b<cr>±"));
        // A stored text longer than the limit shows as far as the other windows show it.
        const QString x(3 * texts::kTextLimit, 'x');
        // The display is cut at kTextLimit characters, the same cut the form applies (see
        // longStoredTextInTheEditForm).
        QCOMPARE(listDisplayForm(x), x.left(texts::kTextLimit));
        // A leading code counts as one shown character, so only kTextLimit - 1 of the x characters
        // follow it.
        QCOMPARE(listDisplayForm("%39" + x), "'" + x.left(texts::kTextLimit - 1));
        // A line break counts one character, with or without codes beside it, and stays whole.
        const QString breaks = QString("ab<lf>").repeated(2000);
        QCOMPARE(listDisplayForm(breaks), breaks);
        // Break codes count one each toward the limit, so 3 × kTextLimit "<cr>" codes are cut to
        // exactly kTextLimit codes and never split inside a code.
        QCOMPARE(listDisplayForm(QString("<cr>").repeated(3 * texts::kTextLimit)),
                 QString("<cr>").repeated(texts::kTextLimit));
        QCOMPARE(listDisplayForm("%39" + breaks), "'" + breaks);
    }

    // ---- The question form ---------------------------------------------------------------

    void formLayout() {
        birds();
        App()->QuestionAdd1();
        QVERIFY(form());
        QCOMPARE(form()->size(), QSize(570, 530));
        QCOMPARE(form()->FieldQuestion->geometry(), QRect(110, 50, 440, 141));
        QCOMPARE(form()->FieldID->geometry(), QRect(110, 366, 80, 22));
        QCOMPARE(form()->PushOK->geometry(), QRect(450, 490, 100, 20));
        QVERIFY(form()->FieldQuestion->tabChangesFocus());
        QCOMPARE(form()->FieldID->focusPolicy() & Qt::TabFocus, 0);
    }

    // A selection shows only while its area has the focus.
    void formAreasHideTheirSelectionWithoutFocus() {
        birds();
        App()->QuestionAdd1();
        for (QPlainTextEdit* area : {form()->FieldQuestion, form()->FieldAnswer}) {
            area->setEnabled(true);
            area->setPlainText(QStringLiteral("Which bird sings at night?"));
            // Focus events are sent directly, so the test does not depend on the window manager
            // activating the form.
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(area, &out);
            const QImage plain = area->grab().toImage();
            // Selecting everything without focus must leave the grabbed image unchanged. After
            // FocusIn the same selection must show, so the image then differs.
            area->selectAll();
            QCOMPARE(area->grab().toImage(), plain);
            QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
            QApplication::sendEvent(area, &in);
            QVERIFY(area->grab().toImage() != plain);
            QApplication::sendEvent(area, &out);
        }
    }

    // "at" is the expected top-left corner. A saved top of 0 centres the form. A saved top of 20
    // lies above the minimum and is pushed to 45. A negative saved left is pulled to 0.
    void formPlacement_data() {
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<QPoint>("at"); // left, top
        QTest::newRow("centred") << 0 << 500 << QPoint((1280 - 570) / 2, (1024 - 530) / 2);
        QTest::newRow("below the menu bar") << 20 << 100 << QPoint(100, 45);
        QTest::newRow("left edge") << 100 << -30 << QPoint(0, 100);
    }
    void formPlacement() {
        QFETCH(int, savedTop);
        QFETCH(int, savedLeft);
        QFETCH(QPoint, at);
        Tavix* app = App();
        birds();
        app->wqt = savedTop;
        app->wql = savedLeft;
        app->QuestionAdd1();
        QCOMPARE(form()->geometry().topLeft(), at);
        // The saved position is rewritten with the position actually used, so a corrected value is
        // what gets kept.
        QCOMPARE(QPoint(int(app->wql), int(app->wqt)), at);
        // The saved size is the form's fixed 570 × 530.
        QCOMPARE(QSize(int(app->wqw), int(app->wqh)), QSize(570, 530));
        QVERIFY(app->wQnA);
        form()->move(form()->x(), 30);
        // QTRY waits because moving the form updates wqt only once the move event has been
        // handled.
        QTRY_COMPARE(app->wqt, qint64(form()->geometry().top()));
    }

    // Every way the form closes clears its flags; the options window closes only for a direct
    // command outside listing mode; Cancel alone refills the listing.
    void closeRoutes_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("optionsOpen");
        QTest::addColumn<bool>("listed");
        QTest::newRow("cancel") << "cancel" << false << false << true << false;
        QTest::newRow("cancel, listing mode") << "cancel" << false << true << true << true;
        QTest::newRow("escape in an area, listing mode") << "area escape" << false << true << true << true;
        QTest::newRow("ctrl+period in an area, fast") << "area period" << true << false << false << false;
        QTest::newRow("escape on the window, listing mode") << "escape" << true << true << true << false;
        QTest::newRow("close box, fast") << "close" << true << false << false << false;
        QTest::newRow("close box, fast, listing mode") << "close" << true << true << true << false;
    }
    void closeRoutes() {
        QFETCH(QString, route);
        QFETCH(bool, fast);
        QFETCH(bool, list);
        QFETCH(bool, optionsOpen);
        QFETCH(bool, listed);
        Tavix* app = App();
        birds();
        // The options window is opened first, so each row can check whether the close took it
        // away.
        app->Options1();
        app->fFast = fast;
        app->fList = list;
        app->QuestionEdit1();
        // Every form flag is raised by hand, so the test can prove that each route clears all of
        // them.
        app->fFldQuestion = app->fFldanswer = app->fQid = true;
        QVERIFY(form() && !listing());
        if (route == "cancel")
            form()->PushCancel->click();
        else if (route == "area escape")
            QTest::keyClick(form()->FieldAnswer, Qt::Key_Escape);
        else if (route == "area period")
            QTest::keyClick(form()->FieldQuestion, Qt::Key_Period, Qt::ControlModifier);
        else if (route == "escape")
            QTest::keyClick(form(), Qt::Key_Escape);
        else
            form()->close();
        QVERIFY(!form());
        QVERIFY(!app->wQnA);
        QVERIFY(!app->fAdd && !app->fEdit && !app->fDelete && !app->fQid && !app->fFldQuestion &&
                !app->fFldanswer);
        QCOMPARE(app->wOptions, optionsOpen);
        QCOMPARE(bool(listing()), listed);
        QCOMPARE(app->fFast, fast);
        QCOMPARE(app->fList, list);
    }

    // Unlike Ctrl+Period, which closes the form from a text area, a plain period is typed into the
    // question and leaves the form and its focus flag in place.
    void typedPeriodStaysInTheText() {
        birds();
        App()->QuestionAdd1();
        form()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form()));
        // QTRY waits until the focus reaches the question area and the application has recorded it
        // in fFldQuestion.
        QTRY_VERIFY(App()->fFldQuestion);
        QTest::keyClick(form()->FieldQuestion, Qt::Key_Period);
        QVERIFY(form());
        QCOMPARE(form()->FieldQuestion->toPlainText(), QString("."));
        QVERIFY(App()->fFldQuestion);
    }

    // The options window shown right before a form must not close it when its activation arrives.
    void formSurvivesTheOptionsActivation() {
        birds();
        // The spy records every focus window change from here on, so the options window's
        // activation can be found afterwards in the order the changes came.
        QSignalSpy focus(qApp, &QGuiApplication::focusWindowChanged);
        App()->Options1();
        QVERIFY(App()->optionsWindow());
        const QWindow* options = App()->optionsWindow()->windowHandle();
        App()->QuestionAdd1();
        // The activations come in the order asked for: once the form has the focus, the options
        // window has had its own.
        QTRY_VERIFY(form() && form()->isActiveWindow());
        // The options window must appear among the recorded focus changes. That proves its
        // activation had already arrived while the form survived, with add mode still set.
        QVERIFY(std::any_of(focus.cbegin(), focus.cend(), [&](const QList<QVariant>& args) {
            return args.at(0).value<QWindow*>() == options;
        }));
        QVERIFY(App()->wQnA && App()->fAdd);
    }

    // Builds nine rows: three kinds of current theme ID times the three commands. The kinds are no
    // theme at all, the "folder" row's ID, and an ID that is not stored.
    void refusedWithoutATheme_data() {
        QTest::addColumn<QString>("tid");
        QTest::addColumn<QString>("step");
        for (const char* step : {"add", "edit", "delete"}) {
            QTest::addRow("none, %s", step) << "" << step;
            QTest::addRow("folder, %s", step) << "\u00f0Birds" << step;
            QTest::addRow("not stored, %s", step) << "ZZ99Z" << step;
        }
    }
    void refusedWithoutATheme() {
        QFETCH(QString, tid);
        QFETCH(QString, step);
        Tavix* app = App();
        birds();
        app->tid = tid;
        if (step == "add")
            app->QuestionAdd1();
        else if (step == "edit")
            app->QuestionEdit1();
        else
            app->QuestionDelete1();
        // Each refused command opens no form, sets no mode and changes nothing: all three birds()
        // questions remain.
        QVERIFY(!form());
        QVERIFY(!app->fAdd && !app->fEdit && !app->fDelete);
        QCOMPARE(sheetText(), QString("Please select a theme first: questions belong to one theme."));
        QCOMPARE(questionCount(), 3);
    }

    // ---- Adding --------------------------------------------------------------------------

    void addForm() {
        Tavix* app = App();
        birds();
        app->QuestionAdd1();
        QVERIFY(app->fAdd);
        const QnAView v = form()->view();
        QCOMPARE(v.title, QString("Tavix: Add a Question"));
        QCOMPARE(v.header, QString("Birds"));
        QVERIFY(v.id.text.startsWith("AB") && v.id.text.size() == 6);
        QVERIFY(!v.id.enabled);
        QCOMPARE(v.question.background, QColor(255, 255, 223));
        QVERIFY(v.question.enabled && v.answer.enabled && v.markEnabled && !v.resetEnabled);
        QCOMPARE(v.asked.text + v.right.text + v.wrong.text + "|" + v.date.text + "|" + v.creation.text,
                 QString("000||2.7.2023"));
        QCOMPARE(v.labelMarkedText, QString("Mark:"));
        QVERIFY(v.labelQuestion && v.labelAnswer && v.labelMarked && !v.labelId);
    }

    // The checks run in a fixed order: an empty question is reported before an empty answer. A
    // question equal to its answer when case is ignored is refused, with the focus on the answer.
    void addChecks_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("focus");
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Please enter some kind of question." << int(FormFocus::Question);
        QTest::newRow("no answer") << "q"
                                   << ""
                                   << "Please enter something as an answer." << int(FormFocus::Answer);
        QTest::newRow("same but case")
            << "Paris"
            << "PARIS"
            << "Your question is the same as your answer - can't be..." << int(FormFocus::Answer);
    }
    void addChecks() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        QFETCH(int, focus);
        Tavix* app = App();
        birds();
        app->QuestionAdd1();
        // The form is activated so that the focus the check sets can be read back through view().
        form()->activateWindow();
        type(question, answer);
        form()->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QCOMPARE(openSheet()->kind(), Tavix::SheetKind::Notice);
        QCOMPARE(int(form()->view().focus), focus);
        // OK on the notice only closes it. The form stays in add mode, nothing is stored, the
        // theme row is unchanged and no success message is recorded.
        answerSheet(true);
        QVERIFY(form() && app->fAdd);
        QCOMPARE(questionCount(), 3);
        QCOMPARE(theme("AB12C"), QString("2,4,80,1.6.2023"));
        QVERIFY(shown().isEmpty());
    }

    // Adding drops one final line break and keeps blanks. A question of a single break is stored
    // empty. Tabs, quotes, brackets, semicolons and the percent sign are stored as percent codes,
    // and a real LF as the "<lf>" code. The row shows no mark as " " and a ticked mark as "*",
    // with counters 0,0,0, no last date and today's creation date.
    void addStores_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<QString>("row");
        QTest::newRow("plain") << "Where?"
                               << "There" << false << "Where?|There| |0,0,0||2.7.2023";
        QTest::newRow("final break, marked") << "abc\n"
                                             << "abc" << true << "abc|abc|*|0,0,0||2.7.2023";
        QTest::newRow("only a break") << "\n"
                                      << "x" << false << "|x| |0,0,0||2.7.2023";
        QTest::newRow("blanks kept") << "  "
                                     << "x " << false << "  |x | |0,0,0||2.7.2023";
        QTest::newRow("special") << "50% \"a\"\t(b); <lf> \U0001F600"
                                 << "a\nb" << false
                                 << "50%37 %34a%34%09%40b%41%59 <lf> \U0001F600|a<lf>b| |0,0,0||2.7.2023";
    }
    void addStores() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(bool, mark);
        QFETCH(QString, row);
        Tavix* app = App();
        birds();
        app->QuestionAdd1();
        // The ID is read before OK, because a successful add opens the next form with a newly
        // drawn ID (see the check further on).
        const QString id = form()->FieldID->text();
        type(question, answer);
        form()->CheckMark->setChecked(mark);
        form()->PushOK->click();
        QCOMPARE(stored(id), row);
        // Not yet asked: the empty text, not NULL.
        QCOMPARE(app->db.exec("SELECT quote(qdate) FROM Questions WHERE qid=?", {id}).rows.value(0),
                 QStringList{"''"});
        QCOMPARE(theme("AB12C"), QString("3,4,0,1.6.2023")); // count recounted, score 0, rest kept
        // The header is stamped with the date and with the theme the question went to.
        QCOMPARE(header().section(',', 1), QString("2.7.2023"));
        QCOMPARE(header().section(',', 0, 0), QString("AB12C"));
        QCOMPARE(shown(), QStringList{"The 3rd question with ID '" + id + "' has been successfully added."});
        QCOMPARE(app->tquestions, qint64(3));
        // The next empty add form, with a new ID.
        QVERIFY(form() && app->fAdd);
        QVERIFY(form()->FieldQuestion->toPlainText().isEmpty());
        QVERIFY(form()->FieldID->text() != id);
        // Adding keeps the options window open.
        QVERIFY(app->wOptions);
    }

    // The add form stores under the theme it was opened for, even when the list has made another
    // theme current meanwhile; a theme erased meanwhile (by another program) gets nothing.
    void addKeepsTheFormsTheme_data() {
        QTest::addColumn<bool>("erased");
        QTest::newRow("another theme made current") << false;
        QTest::newRow("the form's theme erased") << true;
    }
    void addKeepsTheFormsTheme() {
        QFETCH(bool, erased);
        Tavix* app = App();
        birds();
        app->QuestionAdd1();
        const QString id = form()->FieldID->text();
        QCOMPARE(form()->LabelHeader->text(), QString("Birds"));
        // Another theme becomes current while the add form is still open on Birds. tquestions is
        // set to match CD34E's single question.
        QuizFixture::select("CD34E");
        app->tquestions = 1;
        // Questions are deleted before their theme, leaving no question of AB12C behind.
        if (erased)
            QVERIFY(app->db.exec("DELETE FROM Questions WHERE qtid='AB12C'").ok &&
                    app->db.exec("DELETE FROM Themes WHERE tid='AB12C'").ok);
        type("Heron?", "Grey");
        form()->PushOK->click();
        const DbResult row = app->db.exec("SELECT qtid FROM Questions WHERE qid=?", {id});
        // The new ID must sit under AB12C, or be absent when that theme was erased. CD34E is
        // checked separately to stay at one question.
        QCOMPARE(row.rows, erased ? QList<QStringList>{} : QList<QStringList>{{"AB12C"}});
        QCOMPARE(app->db.exec("SELECT count(*) FROM Questions WHERE qtid='CD34E'").rows.value(0),
                 QStringList{"1"});
        if (erased) {
            QCOMPARE(sheetText(), QString("The theme this question was to be added to no longer exists.\n"
                                          "The question has not been stored."));
            QVERIFY(shown().isEmpty());
            return;
        }
        QCOMPARE(theme("AB12C").section(',', 0, 0), QString("3"));
        QCOMPARE(shown(), QStringList{"The 3rd question with ID '" + id + "' has been successfully added."});
        QCOMPARE(app->tid, QString("CD34E"));
        // The application's count keeps following the current theme, CD34E, not the theme the
        // question was added to.
        QCOMPARE(app->tquestions, qint64(1)); // the current theme's own count
    }

    // The form's ID, drawn when it opened, stored meanwhile (as an import does): the new question
    // gets a fresh ID, the stored one stays as it was, and the report names the ID stored.
    void addRedrawsAnIdStoredMeanwhile_data() {
        QTest::addColumn<QString>("holder");
        QTest::newRow("the form's theme") << "AB12C";
        QTest::newRow("another theme") << "CD34E";
    }
    void addRedrawsAnIdStoredMeanwhile() {
        QFETCH(QString, holder);
        Tavix* app = App();
        birds();
        app->QuestionAdd1();
        const QString drawn = form()->FieldID->text();
        // The drawn ID is taken by another question before OK is pressed, either in the form's
        // theme or elsewhere.
        QuizFixture::addQuestion(holder, drawn, 2, 1, 1, " ", "Imported?", "Yes");
        type("Heron?", "Grey");
        form()->PushOK->click();
        const DbResult rows = app->db.exec("SELECT qtid, qquest FROM Questions WHERE qid=?", {drawn});
        QCOMPARE(rows.rows, (QList<QStringList>{{holder, "Imported?"}}));
        const DbResult added =
            app->db.exec("SELECT qid FROM Questions WHERE qtid='AB12C' AND qquest='Heron?'");
        QCOMPARE(added.count(), 1);
        const QString id = added.rows.first().first();
        QVERIFY(id != drawn);
        QVERIFY(id.startsWith("AB") && id.size() == 6);
        QCOMPARE(app->qid, id);
        // With the holder inside AB12C the theme already has three questions, so the add is its
        // 4th. Otherwise the add is its 3rd.
        const QString ordinal = holder == "AB12C" ? "4th" : "3rd";
        QCOMPARE(shown(), QStringList{"The " + ordinal + " question with ID '" + id +
                                      "' has been successfully added."});
    }

    // An add of 5000 characters in each area is stored with all 5000 question characters.
    void longTextIsStoredWhole() {
        birds();
        App()->QuestionAdd1();
        const QString id = form()->FieldID->text();
        type(QString(5000, 'q'), QString(5000, 'a'));
        form()->PushOK->click();
        QCOMPARE(stored(id).section('|', 0, 0).size(), 5000);
    }

    // Older files may hold an ID twice: the count comes from the rows, not from +1.
    void addCountsTheRows() {
        birds();
        // AB200B now appears twice under AB12C, so the theme holds three rows before the add.
        QuizFixture::addQuestion("AB12C", "AB200B"); // a duplicate ID
        App()->QuestionAdd1();
        type("q", "a");
        form()->PushOK->click();
        // The new count is the four rows actually present, not the stored 2 plus 1.
        QCOMPARE(theme("AB12C").section(',', 0, 0), QString("4"));
        QVERIFY(shown().value(0).startsWith("The 4th question"));
    }

    // In listing mode a successful add closes the form and opens the listing with all three
    // questions. The row selected at qrow is the one just added.
    void addInListingModeShowsTheListing() {
        Tavix* app = App();
        birds();
        app->fList = true;
        app->QuestionAdd1();
        const QString id = form()->FieldID->text();
        type("Zebra finch?", "Yes");
        form()->PushOK->click();
        QVERIFY(!form());
        QVERIFY(listing());
        QCOMPARE(listing()->rows->rowCount(), 3);
        QCOMPARE(listing()->ListBoxList->selectedRow(), int(app->qrow));
        QCOMPARE(listing()->rows->row(int(app->qrow)).id, id);
    }

    // ---- Failures: one transaction, no success text --------------------------------------
    // A refused command is undone before it is told: while its notice waits, another program
    // takes the write lock at once. An add whose form's ID was stored meanwhile, with no other ID
    // of its letters left, says that alone.

    void failures_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, insert") << "add"
                                     << "INSERT"
                                     << "Questions"
                                     << "DB error writing new question.";
        QTest::newRow("add, theme") << "add"
                                    << "UPDATE"
                                    << "Themes"
                                    << "DB error updating theme record.";
        QTest::newRow("add, header") << "add"
                                     << "UPDATE"
                                     << "Header"
                                     << "DB error updating header with adding question.";
        QTest::newRow("add, no question ID left") << "add"
                                                  << "IDs"
                                                  << "Questions"
                                                  << "There is no free question ID left for the letters AB.";
        QTest::newRow("edit, question") << "edit"
                                        << "UPDATE"
                                        << "Questions"
                                        << "DB error updating question.";
        QTest::newRow("edit, header") << "edit"
                                      << "UPDATE"
                                      << "Header"
                                      << "DB error updating header with edited question.";
        QTest::newRow("delete, question") << "delete"
                                          << "DELETE"
                                          << "Questions"
                                          << "DB error deleting a question";
        QTest::newRow("delete, theme") << "delete"
                                       << "UPDATE"
                                       << "Themes"
                                       << "DB error updating theme record.";
        QTest::newRow("delete, header") << "delete"
                                        << "UPDATE"
                                        << "Header"
                                        << "DB error updating header with deleted question.";
    }
    void failures() {
        QFETCH(QString, command);
        QFETCH(QString, when);
        QFETCH(QString, table);
        QFETCH(QString, message);
        Tavix* app = App();
        birds();
        // The "IDs" row needs no trigger, because its failure comes from the IDs having been
        // taken.
        if (when != "IDs")
            failOn(when, table);
        // Edit and add confirm with the form's OK. A delete's OK only opens the confirmation, so
        // its confirm step answers that sheet instead.
        std::function<void()> confirm = [] { form()->PushOK->click(); };
        if (command == "add") {
            app->QuestionAdd1();
            type("New?", "Yes");
            // The form's own drawn ID is taken too, so the add has to look for a new one and finds
            // none.
            if (when == "IDs") // every ID of the letters AB stored meanwhile, the form's too
                QVERIFY(takeEveryQuestionId("CD34E", "AB"));
        } else if (command == "edit") {
            // The edit first loads AB123A and then changes its question, so the save has a real
            // change to write.
            app->QuestionEdit1();
            form()->FieldID->setText("123a");
            form()->PushOK->click();
            form()->FieldQuestion->setPlainText("Changed?");
        } else {
            app->QuestionDelete1();
            form()->FieldID->setText("123a");
            form()->PushOK->click();
            confirm = [] { answerSheet(true); };
        }
        // This snapshot covers every row a command could touch: the question, the theme, the
        // header and the count. It is compared after the failure to show that nothing stayed
        // changed.
        const QString before =
            stored("AB123A") + theme("AB12C") + header() + QString::number(questionCount());
        // The probe is installed just before the confirmation, so it records only the messages
        // this failing command shows.
        const LockProbingMessages* messages = installLockProbe(fx.seams);
        confirm();
        QCOMPARE(shown(), QStringList{message});
        // Exactly one message was shown, and at that moment the write lock was free, so the
        // transaction had already been undone.
        QCOMPARE(messages->lockFree, QList<bool>{true});
        QCOMPARE(stored("AB123A") + theme("AB12C") + header() + QString::number(questionCount()), before);
        // No transaction remains open after the failure.
        QCOMPARE(app->db.transactionDepth(), 0);
        QVERIFY(form()); // the form stays for another try
    }

    // ---- Editing -------------------------------------------------------------------------

    void editFormWaitsForAnId() {
        Tavix* app = App();
        birds();
        app->qid = "AB200B";
        // Outside listing mode the current qid is not put into the ID field, and the question
        // areas stay disabled until an ID is checked.
        app->QuestionEdit1(); // outside listing mode the ID is not filled in
        const QnAView v = form()->view();
        QCOMPARE(v.title, QString("Tavix: Edit a Question"));
        QVERIFY(v.id.text.isEmpty() && v.id.enabled && v.labelId);
        QCOMPARE(v.id.background, QColor(255, 255, 223));
        QVERIFY(!v.question.enabled && !v.answer.enabled && !v.markEnabled && !v.resetEnabled);
        QCOMPARE(v.question.background, QColor(255, 255, 255));
        QVERIFY(!v.labelQuestion && !v.labelMarked && !v.labelReset);
        QCOMPARE(v.focus, FormFocus::Id);
        QVERIFY(app->fEdit && !app->fQid);
        // In listing mode the same command fills the field with the current qid.
        app->fList = true;
        app->QuestionEdit1();
        QCOMPARE(form()->FieldID->text(), QString("AB200B"));
    }

    // The OK button's own check of a typed ID, before a question is loaded. The current question
    // (qid) changes only to a question found.
    void editIdCheck_data() {
        // "field" is what the ID field holds after OK. "qid" is the application's current question
        // afterwards, which stays empty unless the question is found. "beeps" is how often the
        // beeper sounded, and "loaded" whether fQid was raised. Only IDs that are valid but not
        // found in the theme beep once. A six-character ID of another theme stays in the field
        // exactly as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("qid");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("four") << "123a"
                              << "AB123A"
                              << "AB123A"
                              << "<no sheet>" << 0 << true;
        QTest::newRow("six lower") << "ab200b"
                                   << "AB200B"
                                   << "AB200B"
                                   << "<no sheet>" << 0 << true;
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "Please enter a valid question number." << 0 << false;
        QTest::newRow("five") << "12345"
                              << ""
                              << ""
                              << "Please enter a valid question number." << 0 << false;
        QTest::newRow("seven") << "ab1234c"
                               << ""
                               << ""
                               << "Please enter a valid question number." << 0 << false;
        QTest::newRow("another theme") << "cd100x"
                                       << "cd100x"
                                       << ""
                                       << "This question ID does not exist!" << 1 << false;
        QTest::newRow("leading blank") << " 23a"
                                       << "AB 23A"
                                       << ""
                                       << "This question ID does not exist!" << 1 << false;
    }
    void editIdCheck() {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, qid);
        QFETCH(QString, sheet);
        QFETCH(int, beeps);
        QFETCH(bool, loaded);
        Tavix* app = App();
        birds();
        app->QuestionEdit1();
        form()->FieldID->setText(typed);
        form()->PushOK->click();
        QCOMPARE(sheetText(), sheet);
        QCOMPARE(app->qid, qid);
        QCOMPARE(beeper->count, beeps);
        QCOMPARE(app->fQid, loaded);
        QCOMPARE(form()->FieldID->text(), field);
        QVERIFY(shown().isEmpty());
    }

    // The form waiting for an ID names the current theme: a step that makes another theme current
    // while it is open (an import, the arrow keys in the main list) renews it, keeping an ID
    // already typed into it, and its entry is completed with and looked up in the theme it names.
    void idFormNamesTheCurrentTheme_data() {
        // "edit" chooses between the edit form and the delete form. "command" is what makes
        // another theme current. "named" is the theme name the form must then show. "found" is the
        // question ID the OK then looks up inside that theme.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("typedFirst"); // the ID typed before the renewal, else after it
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // the question it then loads
        QTest::newRow("edit, an import") << true << "import" << false << "Owls"
                                         << "101a"
                                         << "OW101A";
        QTest::newRow("edit, the arrow key") << true << "arrow key" << false << "Cats"
                                             << "100x"
                                             << "CD100X";
        QTest::newRow("delete, an import") << false << "import" << false << "Owls"
                                           << "101a"
                                           << "OW101A";
        QTest::newRow("delete, the arrow key") << false << "arrow key" << false << "Cats"
                                               << "100x"
                                               << "CD100X";
        QTest::newRow("edit, typed, then an import") << true << "import" << true << "Owls"
                                                     << "101a"
                                                     << "OW101A";
        QTest::newRow("delete, typed, then the arrow key") << false << "arrow key" << true << "Cats"
                                                           << "100x"
                                                           << "CD100X";
    }
    void idFormNamesTheCurrentTheme() {
        QFETCH(bool, edit);
        QFETCH(QString, command);
        QFETCH(bool, typedFirst);
        QFETCH(QString, named);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        Tavix* app = App();
        birds();
        // The theme list is shown so the main window's list exists for the arrow-key rows.
        app->ListThemes1();
        QVERIFY(edit ? app->QuestionEdit1() : app->QuestionDelete1());
        QCOMPARE(form()->LabelHeader->text(), QString("Birds"));
        if (typedFirst)
            form()->FieldID->setText(typed);
        if (command == "import") {
            importTheme("Owls", "OW12T", "OW101A");
        } else {
            // Down is pressed at most three times, stopping as soon as CD34E has become current.
            for (int tries = 0; tries < 3 && app->tid != "CD34E"; ++tries)
                QTest::keyClick(app->windowMain->ListBoxTheme, Qt::Key_Down);
        }
        QCOMPARE(app->tname, named);
        QCOMPARE(form()->LabelHeader->text(), named);
        if (!typedFirst)
            form()->FieldID->setText(typed);
        QCOMPARE(form()->FieldID->text(), typed);
        form()->PushOK->click();
        if (edit) {
            QVERIFY(form()->loaded);
            // The loaded row must belong to the theme that is current now, with the four typed
            // characters completed by that theme's letters.
            QCOMPARE(form()->loaded->qtid + "/" + form()->loaded->qid, app->tid + "/" + found);
        } else {
            // For a delete, the pending delete's theme and ID are checked, because the OK only
            // asks for confirmation.
            QCOMPARE(app->deleteTid + "/" + app->deleteQid, app->tid + "/" + found);
        }
    }

    // A theme replaced by an import (under its ID) is another theme for a form opened on it: its
    // OK stores nothing and says so, whatever the new theme holds under the same IDs. A question
    // deleted meanwhile is not reported deleted either.
    void formOnAThemeReplaced_data() {
        // "form" is the form left open, "meanwhile" is what happens before its OK, and "notice" is
        // the sheet expected instead of a change.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("notice");
        const QString editGone =
            "The question this edit was made for no longer exists.\nNothing has been changed.";
        const QString deleteGone =
            "The question this delete was asked for no longer exists.\nNothing has been changed.";
        QTest::newRow("add form, theme replaced") << "add"
                                                  << "replaced"
                                                  << "The theme this question was to be added to no longer "
                                                     "exists.\nThe question has not been stored.";
        QTest::newRow("edit form, theme replaced") << "edit"
                                                   << "replaced" << editGone;
        QTest::newRow("delete confirmation, theme replaced") << "delete"
                                                             << "replaced" << deleteGone;
        QTest::newRow("delete confirmation, question deleted") << "delete"
                                                               << "deleted" << deleteGone;
    }
    void formOnAThemeReplaced() {
        // This local string shadows the helper form(), so the helper is reached as ::form() in
        // this test.
        QFETCH(QString, form);
        QFETCH(QString, meanwhile);
        QFETCH(QString, notice);
        Tavix* app = App();
        birds();
        app->ListThemes1();
        if (form == "add") {
            QVERIFY(app->QuestionAdd1());
            type("Heron?", "Grey");
        } else {
            QVERIFY(form == "edit" ? app->QuestionEdit1() : app->QuestionDelete1());
            ::form()->FieldID->setText("123a");
            ::form()->PushOK->click();
        }
        // The import brings back a Birds theme with ID AB12C and a question AB123A, so only the
        // theme's identity differs from the one the form was opened on.
        if (meanwhile == "replaced")
            importTheme("Birds", "AB12C", "AB123A");
        else
            QVERIFY(app->db.exec("DELETE FROM Questions WHERE qid='AB123A'").ok);
        // The snapshot is taken after the meanwhile step, so the check shows only that the OK
        // itself changed nothing.
        const QString before = stored("AB123A");
        const int count = questionCount();
        if (form == "delete") {
            answerSheet(true);
        } else {
            if (form == "edit")
                ::form()->FieldQuestion->setPlainText("Robin redbreast?");
            ::form()->PushOK->click();
        }
        QCOMPARE(sheetText(), notice);
        QCOMPARE(stored("AB123A"), before);
        QCOMPARE(questionCount(), count);
    }

    void editLoads() {
        Tavix* app = App();
        birds();
        // AB300C is stored with an empty mark, which is neither "*" nor " ".
        QuizFixture::addQuestion("AB12C", "AB300C", 0, 0, 0, "", "Owl?", "Hoot");
        app->QuestionEdit1();
        form()->FieldID->setText("200b");
        form()->PushOK->click();
        QnAView v = form()->view();
        QCOMPARE(v.question.text + "|" + v.answer.text, QString("Wren?|Small"));
        QVERIFY(v.question.enabled && v.answer.enabled && !v.id.enabled && !v.labelId);
        // A marked question loads with the box ticked and labelled "Marked:". Reset is offered but
        // starts unticked.
        QVERIFY(v.markChecked && v.markEnabled && v.resetEnabled && !v.resetChecked);
        QCOMPARE(v.labelMarkedText, QString("Marked:"));
        // AB200B's counters 1, 1 and 0 are shown joined as "110".
        QCOMPARE(v.asked.text + v.right.text + v.wrong.text, QString("110"));
        QCOMPARE(v.focus, FormFocus::Question);
        QCOMPARE(app->qquest, QString("Wren?"));
        // A stored mark that is neither "*" nor " " loads unticked and is saved as " ".
        app->QuestionEdit1();
        form()->FieldID->setText("AB300C");
        form()->PushOK->click();
        v = form()->view();
        QVERIFY(!v.markChecked);
        QCOMPARE(v.labelMarkedText, QString("Mark:"));
        // The untouched AB300C is saved with its mark rewritten as " ". No beep sounds, so that
        // normalisation counts as a change.
        form()->PushOK->click();
        QCOMPARE(stored("AB300C").section('|', 2, 2), QString(" "));
        QCOMPARE(beeper->count, 0);
    }

    // A change of case alone is saved. Ticking Mark stores "*". Reset zeroes the three counters
    // and clears the last date, but the creation date stays. Texts are trimmed the edit way, so
    // "x\n\n\n" is stored as "x" plus one "<lf>" code and "a\n " as "a<lf>".
    void editSaves_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("mark");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("row");
        QTest::newRow("case only") << "robin?"
                                   << "Red breast" << false << false
                                   << "robin?|Red breast| |5,3,2|3.3.2023|1.1.2023";
        QTest::newRow("mark only") << "Robin?"
                                   << "Red breast" << true << false
                                   << "Robin?|Red breast|*|5,3,2|3.3.2023|1.1.2023";
        QTest::newRow("reset only") << "Robin?"
                                    << "Red breast" << false << true << "Robin?|Red breast| |0,0,0||1.1.2023";
        QTest::newRow("two breaks") << "Robin\n\n"
                                    << "x\n\n\n"
                                    << false << false << "Robin|x<lf>| |5,3,2|3.3.2023|1.1.2023";
        QTest::newRow("blanks") << "a  "
                                << "b \n"
                                << false << false << "a |b| |5,3,2|3.3.2023|1.1.2023";
        QTest::newRow("break then blank") << "a\n "
                                          << "b" << false << false << "a<lf>|b| |5,3,2|3.3.2023|1.1.2023";
    }
    void editSaves() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(bool, mark);
        QFETCH(bool, reset);
        QFETCH(QString, row);
        Tavix* app = App();
        birds();
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        type(question, answer);
        form()->CheckMark->setChecked(mark);
        form()->CheckReset->setChecked(reset);
        form()->PushOK->click();
        QCOMPARE(stored("AB123A"), row);
        QCOMPARE(shown(), QStringList{"The question 'AB123A' has been successfully edited."});
        // An edit leaves the theme row untouched but stamps the header with the theme and today.
        QCOMPARE(theme("AB12C"), QString("2,4,80,1.6.2023"));
        QCOMPARE(header(), QString("AB12C,2.7.2023"));
        QCOMPARE(beeper->count, 0);
        // After a save the form goes back to an empty edit form waiting for an ID.
        QVERIFY(form() && app->fEdit && !app->fQid); // the next empty edit form
    }

    // The edit form shows a text stored longer than the limit cut; left as shown it stays stored
    // whole, while a typed text is stored as far as the limit.
    void longStoredTextInTheEditForm_data() {
        const QString q(3 * texts::kTextLimit, 'q');
        // An empty "typed" means the text is left exactly as the form shows it.
        QTest::addColumn<QString>("typed"); // empty: the text left as shown
        QTest::addColumn<QString>("row");
        QTest::newRow("left as shown, mark ticked") << "" << q + "|Red breast|*";
        QTest::newRow("replaced") << "Robin?"
                                  << "Robin?|Red breast|*";
        QTest::newRow("typed beyond the limit")
            << QString(texts::kTextLimit + 5, 'x') << QString(texts::kTextLimit, 'x') + "|Red breast|*";
        // The combining accent after the last allowed character straddles the limit, so the cut
        // removes the whole "e" with its accent and keeps kTextLimit - 1 characters.
        QTest::newRow("typed beyond the limit, an accent straddling it")
            << QString(texts::kTextLimit - 1, 'x') + "e\u0301"
            << QString(texts::kTextLimit - 1, 'x') + "|Red breast|*";
    }
    void longStoredTextInTheEditForm() {
        QFETCH(QString, typed);
        QFETCH(QString, row);
        Tavix* app = App();
        birds();
        // The long text is written straight into the database, past any limit the form would
        // apply.
        QVERIFY(app->db
                    .exec("UPDATE Questions SET qquest=? WHERE qid='AB123A'",
                          {QString(3 * texts::kTextLimit, 'q')})
                    .ok);
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        // The form shows only the first kTextLimit characters.
        QCOMPARE(form()->FieldQuestion->toPlainText(), QString(texts::kTextLimit, 'q'));
        if (!typed.isEmpty())
            form()->FieldQuestion->setPlainText(typed);
        // Ticking Mark gives every row a change to save. The "left as shown" row can then show
        // that saving another field keeps the long question stored whole.
        form()->CheckMark->setChecked(true);
        form()->PushOK->click();
        QCOMPARE(stored("AB123A").section('|', 0, 2), row);
    }

    // A paste into a text area stops at the limit.
    void pasteStopsAtTheLimit() {
        birds();
        App()->QuestionAdd1();
        const QString id = form()->FieldID->text();
        type("ab", "answer");
        QGuiApplication::clipboard()->setText(QString(3 * texts::kTextLimit, 'p'));
        form()->FieldQuestion->moveCursor(QTextCursor::End);
        // With "ab" already there, the paste at the end fills only the remaining kTextLimit - 2
        // characters.
        form()->FieldQuestion->paste();
        QCOMPARE(form()->FieldQuestion->toPlainText(), "ab" + QString(texts::kTextLimit - 2, 'p'));
        form()->PushOK->click();
        QCOMPARE(stored(id).section('|', 0, 0), "ab" + QString(texts::kTextLimit - 2, 'p'));
    }

    void editWithoutChangeOnlyBeeps() {
        Tavix* app = App();
        birds();
        QVERIFY(app->db.exec("UPDATE Header SET hlast='X', hdate='1.1.2000'").ok);
        // The stored question holds break codes, which load as real breaks.
        QVERIFY(app->db.exec("UPDATE Questions SET qquest='a<cr><lf>b' WHERE qid='AB123A'").ok);
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        // The second OK saves the loaded question unchanged. That gives one beep, no message, and
        // the stored text kept exactly in its coded form.
        form()->PushOK->click();
        QCOMPARE(beeper->count, 1);
        QVERIFY(shown().isEmpty());
        QCOMPARE(stored("AB123A").section('|', 0, 0), QString("a<cr><lf>b"));
        // Even without a change, the form goes back to an empty edit form.
        QVERIFY(form() && app->fEdit && !app->fQid); // the ending still follows
    }

    // Emptying either area of a loaded question raises a notice and keeps the question loaded and
    // stored as it was.
    void editEmptyTexts_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("question") << ""
                                  << "x"
                                  << "Please enter a valid question.";
        QTest::newRow("answer") << "x"
                                << ""
                                << "Please enter a valid answer.";
    }
    void editEmptyTexts() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, notice);
        Tavix* app = App();
        birds();
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        type(question, answer);
        form()->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QVERIFY(app->fQid);
        QCOMPARE(stored("AB123A").section('|', 0, 0), QString("Robin?"));
    }

    // A save keys and compares with the row the form loaded, whatever other commands changed.
    void editKeepsItsOwnRow() {
        Tavix* app = App();
        birds();
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        // The current question and theme are changed after the load, but the save still writes
        // AB123A and leaves AB200B alone.
        app->qid = "AB200B";
        app->tid = "CD34E";
        form()->FieldQuestion->setPlainText("Robin redbreast?");
        form()->PushOK->click();
        // The stored text is compared with its converted form, because the application stores text
        // through convert4SQL.
        QCOMPARE(stored("AB123A").section('|', 0, 0), Tavix::convert4SQL("Robin redbreast?"));
        QCOMPARE(stored("AB200B").section('|', 0, 0), QString("Wren?"));
        QCOMPARE(shown(), QStringList{"The question 'AB123A' has been successfully edited."});
    }

    // A question taken away while its edit form was open (an import that replaced its theme,
    // say): OK stores nothing and says so, never that it was edited.
    void editOfAQuestionGone() {
        Tavix* app = App();
        birds();
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        // The question is removed behind the form's back, so its save must find nothing to update.
        QVERIFY(app->db.exec("DELETE FROM Questions WHERE qid='AB123A'").ok);
        form()->FieldQuestion->setPlainText("Robin redbreast?");
        form()->PushOK->click();
        QCOMPARE(sheetText(),
                 QString("The question this edit was made for no longer exists.\nNothing has been changed."));
        QCOMPARE(shown(), QStringList());
        // The header keeps the ",1.1.2023" that birds() left, showing no stamp was written.
        QCOMPARE(header(), QString(",1.1.2023")); // not stamped
    }

    // In the dark appearance no field shows its text in its own background colour.
    void darkModeStaysReadable() {
        Tavix* app = App();
        birds();
        fx.seams.darkMode->dark = true;
        // The check covers the three text fields, the ID field, the counters and the two dates,
        // comparing each field's text colour with its background.
        auto readable = [](const QnAView& v) {
            for (const FieldState& f : {v.question, v.answer, v.id, v.asked, v.date, v.creation})
                if (f.textColour == f.background)
                    return false;
            return true;
        };
        app->QuestionAdd1();
        QVERIFY(readable(form()->view()));
        // In the dark appearance the add form's question text is expected in exactly this colour.
        QCOMPARE(form()->view().question.textColour, QColor(1, 1, 1));
        app->QuestionEdit1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        QVERIFY(readable(form()->view()));
        app->QuestionDelete1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        QVERIFY(readable(form()->view()));
    }

    // ---- Deleting ------------------------------------------------------------------------

    void deleteAsksAndDeletes() {
        Tavix* app = App();
        birds();
        // The score is set to 60 so the check after the delete can show that deleting keeps it.
        QVERIFY(app->db.exec("UPDATE Themes SET tscore=60 WHERE tid='AB12C'").ok);
        app->QuestionDelete1();
        QCOMPARE(form()->windowTitle(), QString("Tavix: Delete a Question"));
        form()->FieldID->setText("ab200b");
        form()->PushOK->click();
        QCOMPARE(sheetText(),
                 QString("Do you really want to delete question\n'" + isolatedName("Wren?") + "' (AB200B)?"));
        // The confirmation's default button is Cancel, so pressing Return there deletes nothing.
        QCOMPARE(openSheet()->defaultButton(), openSheet()->pushCancel());
        const QnAView v = form()->view();
        QCOMPARE(v.question.text, QString("Wren?"));
        // While the confirmation is open, the question shows read-only with its mark. The ID field
        // stays editable and keeps the lowercase text that was typed.
        QVERIFY(!v.question.enabled && v.id.enabled && v.markChecked);
        QCOMPARE(v.id.text, QString("ab200b"));
        answerSheet(true);
        QCOMPARE(stored("AB200B"), QString("<none>"));
        // The count drops to 1, while visits, score and date stay as they were.
        QCOMPARE(theme("AB12C"), QString("1,4,60,1.6.2023"));
        QCOMPARE(header(), QString("AB12C,2.7.2023"));
        QCOMPARE(shown(), QStringList{"The question 'AB200B' has now been deleted."});
        QVERIFY(form() && app->fDelete); // the next empty delete form
        QVERIFY(form()->FieldID->text().isEmpty());
        // The last question: no further form.
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        answerSheet(true);
        QCOMPARE(theme("AB12C").section(',', 0, 0), QString("0"));
        QVERIFY(!form());
        QVERIFY(app->wOptions);
    }

    // The not-found notice of a delete adds a hint to use the listing, unlike the edit form's. An
    // invalid length gives the same "valid question number" notice the edit form shows.
    void deleteNotFound_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        const QString missing = "This question ID does not exist!\nTry to list from the Options window all "
                                "available questions to find the correct one.";
        QTest::newRow("another theme") << "CD100X" << missing;
        QTest::newRow("leading blank") << " 2345a" << missing;
        QTest::newRow("five") << "12345"
                              << "Please enter a valid question number.";
        QTest::newRow("empty") << ""
                               << "Please enter a valid question number.";
    }
    void deleteNotFound() {
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        Tavix* app = App();
        birds();
        app->QuestionDelete1();
        form()->FieldID->setText(typed);
        form()->PushOK->click();
        QCOMPARE(sheetText(), notice);
        QVERIFY(app->qid.isEmpty());
        // OK on a notice only closes it. The form keeps delete mode and the text that was typed.
        answerSheet(true); // OK on a notice deletes nothing
        QCOMPARE(questionCount(), 3);
        QVERIFY(form() && app->fDelete);
        QCOMPARE(form()->FieldID->text(), typed);
    }

    // The confirmation's answer continues exactly the delete it asked about.
    void deleteAnswers_data() {
        // "left" is the number of questions remaining afterwards. "formOpen" is false only for
        // Cancel in listing mode; every other answer returns to an empty delete form.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("quiz");
        QTest::addColumn<bool>("optionsOpen");
        QTest::addColumn<int>("left");
        QTest::addColumn<bool>("formOpen");
        QTest::newRow("ok") << true << false << false << true << 2 << true;
        QTest::newRow("ok, quiz window open") << true << false << true << true << 2 << true;
        QTest::newRow("ok, options window closed") << true << false << false << false << 2 << true;
        QTest::newRow("cancel") << false << false << false << true << 3 << true;
        QTest::newRow("cancel, options window closed") << false << false << false << false << 3 << true;
        QTest::newRow("cancel, listing mode") << false << true << false << true << 3 << false;
    }
    void deleteAnswers() {
        QFETCH(bool, ok);
        QFETCH(bool, list);
        QFETCH(bool, quiz);
        QFETCH(bool, optionsOpen);
        QFETCH(int, left);
        QFETCH(bool, formOpen);
        Tavix* app = App();
        birds();
        if (optionsOpen)
            app->Options1();
        app->fList = list;
        app->wQuiz = quiz;
        app->QuestionDelete1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        answerSheet(ok);
        // wQuiz is lowered again right after the answer, so only the delete itself ran with the
        // quiz window marked as open.
        app->wQuiz = false;
        QCOMPARE(questionCount(), left);
        QCOMPARE(bool(form()), formOpen);
        if (formOpen) {
            QVERIFY(app->fDelete);
            QVERIFY(form()->FieldID->text().isEmpty() && form()->FieldQuestion->toPlainText().isEmpty());
        }
        if (!ok)
            QVERIFY(shown().isEmpty());
    }

    // An add form that follows a delete question never lets a notice continue that delete.
    void noStaleDelete() {
        Tavix* app = App();
        birds();
        app->Options1();
        app->QuestionDelete1();
        form()->FieldID->setText("123a");
        form()->PushOK->click();
        QVERIFY(openSheet());
        // The add command replaces delete mode while the confirmation is still waiting.
        app->QuestionAdd1();
        QVERIFY(!app->fDelete && app->fAdd);
        // OK on that old confirmation must now delete nothing.
        answerSheet(true); // the confirmation that was still open
        QCOMPARE(questionCount(), 3);
        // The empty-question notice of the add form, when confirmed, must not continue the old
        // delete either.
        type("", "");
        form()->PushOK->click();
        answerSheet(true);
        QCOMPARE(questionCount(), 3);
        QVERIFY(shown().isEmpty());
    }

    // ---- The listing ---------------------------------------------------------------------

    void listingFills() {
        Tavix* app = App();
        birds();
        // The question is stored converted, so its CR LF appears in the listing as "<cr><lf>" and
        // sorts first.
        QuizFixture::addQuestion("AB12C", "AB300C", 0, 0, 0, " ", Tavix::convert4SQL("a\r\nb"), "Avocet");
        app->qid = "AB200B";
        app->QuestionsList();
        WindowList* w = listing();
        QVERIFY(w && app->wList);
        QCOMPARE(w->windowTitle(), QString("Tavix Listing"));
        QCOMPARE(w->LabelHeader->text(), QString("Birds"));
        // Sorted by question: "a<cr><lf>b", "Robin?", "Wren?".
        QStringList ids;
        for (int r = 0; r < w->rows->rowCount(); ++r)
            ids << w->rows->row(r).id;
        QCOMPARE(ids, (QStringList{"AB300C", "AB123A", "AB200B"}));
        QCOMPARE(w->rows->row(0).question, QString("a<cr><lf>b"));
        QCOMPARE(w->rows->row(2).mark, QString("*"));
        QCOMPARE(w->ListBoxList->selectedRow(), 2);
        QCOMPARE(app->qrow, qint64(2));
        // Three rows fit in the minimum sizes from listSizing (447, 342 and 407). The saved height
        // wlh is 295.
        QCOMPARE(w->height(), 447);
        QCOMPARE(w->ListBoxList->height(), 342);
        QCOMPARE(w->PushClose->y(), 407);
        QCOMPARE(app->wlh, qint64(295));
        // A heading click sorts by that column; the selection moves with its row.
        w->ListBoxList->sortByColumn(ColId, Qt::DescendingOrder);
        QCOMPARE(w->rows->row(0).id, QString("AB300C"));
        QCOMPARE(w->ListBoxList->selectedRow(), 1);
        // An unknown qid: no row selected.
        app->qid = "ZZ999Z";
        app->QuestionsList();
        QCOMPARE(w->ListBoxList->selectedRow(), -1);
        QCOMPARE(app->qrow, qint64(0));
    }

    // The listing lists the current theme: an import from it that makes another theme current,
    // or puts another theme in the place of the one listed, lists that one's questions at once.
    void listingNamesTheCurrentTheme_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("an import of another theme") << "Owls"
                                                    << "OW12T";
        QTest::newRow("an import that replaces the theme") << "Birds"
                                                           << "AB12C";
    }
    void listingNamesTheCurrentTheme() {
        QFETCH(QString, name);
        QFETCH(QString, id);
        Tavix* app = App();
        birds();
        app->ListThemes1();
        app->menuCommand("MenuEditList");
        WindowList* w = listing();
        QVERIFY(w);
        QCOMPARE(w->rows->rowCount(), 2);
        // The imported theme holds one question, whose ID is the theme ID's first two letters plus
        // "777Z".
        importTheme(name, id, id.left(2) + "777Z");
        // The same listing window stays open and is refilled in place.
        QCOMPARE(listing(), w);
        QCOMPARE(w->LabelHeader->text(), name);
        QCOMPARE(w->rows->rowCount(), 1);
        QCOMPARE(w->rows->row(0).id, id.left(2) + "777Z");
    }

    // Another program's lock met at any statement of a move in the theme list: the listing never
    // shows one theme's questions under another current theme, where a row chosen would be looked
    // up in the wrong theme. Where its own read is refused, it lists nothing and says that it could
    // not follow; the listing's command then lists the current theme once the lock has passed.
    void listingUnderALock() {
        Tavix* app = App();
        const QString stale =
            "The questions of '" + isolatedName("Cats") + "' could not be listed: the database is busy.";
        // Each round starts again from a fresh database with the listing open on Birds and no
        // recorded messages, so every lock position is tried on the same state.
        const auto listed = [this, app] {
            closeAll();
            fx.setUp(dir.path());
            birds();
            app->ListThemes1();
            app->menuCommand("MenuEditList");
            QVERIFY(listing());
            fx.seams.messages->shown.clear();
        };
        const auto move = [app] { QTest::keyClick(app->windowMain->ListBoxTheme, Qt::Key_Down); };
        const auto ids = [] {
            QStringList out;
            for (int r = 0; r < listing()->rows->rowCount(); ++r)
                out << listing()->rows->row(r).id;
            out.sort();
            return out;
        };
        listed();
        int statements = 0;
        // A first move without a lock counts how many statements a move in the theme list runs,
        // and it must end with Cats listed.
        app->db.beforeStatement = [&statements] { ++statements; };
        move();
        app->db.beforeStatement = nullptr;
        QCOMPARE(app->tid, QString("CD34E"));
        QCOMPARE(ids(), QStringList{"CD100X"});

        bool notFollowed = false;
        // For each n, the lock is taken just before the n-th statement of the move.
        for (int n = 1; n <= statements; ++n) {
            const QByteArray at = "lock before statement " + QByteArray::number(n);
            listed();
            std::unique_ptr<LockHolder> lock;
            int count = 0;
            app->db.beforeStatement = [&] {
                if (++count != n)
                    return;
                lock = lockNow(app->db.path());
                QVERIFY(lock);
                // The short busy timeout makes the locked statement fail quickly instead of
                // waiting for the lock.
                app->db.exec("PRAGMA busy_timeout=100");
            };
            move();
            app->db.beforeStatement = nullptr;
            lock.reset();
            // The usual timeout is restored only after the lock has been released.
            QVERIFY(app->db.exec("PRAGMA busy_timeout=3000").ok);
            QVERIFY2(listing(), at);
            const QString header = listing()->LabelHeader->text();
            // Three outcomes are accepted. The move is refused and Birds is still listed. The move
            // completes and Cats is listed. Or the move completes but the listing's own read
            // fails, and the listing shows the busy text with no rows.
            if (app->tid == "AB12C") {
                // The move was refused (and told): the listing still lists the current theme.
                QVERIFY2(header == "Birds" && ids() == QStringList({"AB123A", "AB200B"}), at);
            } else if (header == "Cats") {
                QVERIFY2(ids() == QStringList{"CD100X"}, at);
            } else {
                QVERIFY2(header == stale, qPrintable(at + ": " + header));
                QVERIFY2(ids().isEmpty(), at);
                notFollowed = true;
                // The listing's command reads it again once the lock has passed.
                app->menuCommand("MenuEditList");
                QCOMPARE(listing()->LabelHeader->text(), QString("Cats"));
                QCOMPARE(ids(), QStringList{"CD100X"});
            }
        }
        // At least one lock position must have hit the listing's own read, so the third outcome is
        // really exercised.
        QVERIFY(notFollowed); // some lock met the listing's own read
    }

    void listingOfAnEmptyThemeIsCleared() {
        Tavix* app = App();
        birds();
        app->QuestionsList();
        QCOMPARE(listing()->rows->rowCount(), 2);
        // An empty theme becomes current while the listing is open.
        QuizFixture::addTheme("EF56G", "Empty");
        QuizFixture::select("EF56G");
        app->QuestionsList();
        QCOMPARE(listing()->rows->rowCount(), 0);
        QCOMPARE(listing()->LabelHeader->text(), QString("Empty"));
        QCOMPARE(sheetText(), QString("No questions to list!"));
        QVERIFY(shown().isEmpty());
        // The empty listing shows a notice but records no exit code.
        QVERIFY(fx.seams.exiter->codes.isEmpty());
    }

    // Centring uses the saved list height 295 rather than the 447-pixel window, so the expected
    // top is (1024-295)/2 = 364. With 100 rows on an 800-pixel screen the window is 749 high, so
    // its saved top of 300 moves up to 800-749 = 51.
    void listingPlacement_data() {
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("savedLeft");
        QTest::addColumn<int>("screenHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("centred") << 0 << 0 << 1024 << 2
                                 << QRect((1280 - 570) / 2, (1024 - 295) / 2, 570, 447);
        QTest::newRow("below the menu bar") << 30 << 10 << 1024 << 2 << QRect(10, 45, 570, 447);
        QTest::newRow("left edge") << 100 << -20 << 1024 << 2 << QRect(0, 100, 570, 447);
        QTest::newRow("low window, long list") << 300 << 10 << 800 << 100 << QRect(10, 51, 570, 749);
    }
    void listingPlacement() {
        QFETCH(int, savedTop);
        QFETCH(int, savedLeft);
        QFETCH(int, screenHeight);
        QFETCH(int, rows);
        QFETCH(QRect, geometry);
        Tavix* app = App();
        birds();
        for (int i = 0; i < rows - 2; ++i)
            QuizFixture::addQuestion("AB12C", QString("AB%1Z").arg(300 + i));
        fx.seams.screen->value = QSize(1280, screenHeight);
        app->wlt = savedTop;
        app->wll = savedLeft;
        app->QuestionsList();
        QCOMPARE(listing()->geometry(), geometry);
        // Close sits 40 pixels above the window's bottom, as listSizing gives.
        QCOMPARE(listing()->PushClose->y(), geometry.height() - 40);
        // The saved height stays 295, whatever height the window takes.
        QCOMPARE(app->wlh, qint64(295));
    }

    // The listing carries the menu bar above its content, which follows the rows' sizing rule
    // (105 pixels around the list, Close 40 above the bottom); the whole window stays on the screen.
    void listingCarriesTheMenuBar_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("savedTop");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("content");
        QTest::newRow("few rows") << QSize(1440, 900) << 0 << 2 << 447;
        QTest::newRow("saved low, few rows") << QSize(1440, 900) << 800 << 2 << 447;
        QTest::newRow("long list, 1366x768") << QSize(1366, 768) << 300 << 100 << -1;
        QTest::newRow("long list, 1024x600") << QSize(1024, 600) << 0 << 100 << -1;
    }
    void listingCarriesTheMenuBar() {
        QFETCH(QSize, screen);
        QFETCH(int, savedTop);
        QFETCH(int, rows);
        QFETCH(int, content);
        Tavix* app = App();
        // The menus are shown first, so the listing has a menu bar to carry.
        app->menuTavix()->showMenus();
        birds();
        for (int i = 0; i < rows - 2; ++i)
            QuizFixture::addQuestion("AB12C", QString("AB%1Z").arg(300 + i));
        fx.seams.screen->value = screen;
        app->wlt = savedTop;
        app->QuestionsList();
        WindowList* w = listing();
        auto* bar = qobject_cast<QMenuBar*>(w->menuWidget());
        QVERIFY(bar && bar->isVisible() && bar->height() > 0);
        // The bar carries six menu actions.
        QCOMPARE(bar->actions().size(), 6);
        const QRect g = w->geometry();
        QCOMPARE(g.height(), bar->height() + w->content->height());
        QCOMPARE(w->content->height() - w->ListBoxList->height(), 105);
        QCOMPARE(w->PushClose->y(), w->content->height() - 40);
        if (content > 0)
            QCOMPARE(w->content->height(), content);
        else // as high as the screen allows, less than a row short of it
            QVERIFY(g.height() <= screen.height() - 45 && g.height() > screen.height() - 45 - 16);
        QVERIFY(g.top() >= 45 && g.bottom() < screen.height());
    }

    // Return opens the edit form on the current question, and Ctrl+Backspace opens the delete
    // confirmation for it. Both keep the listing open. With no current question these keys close
    // the listing without a form. Plain Backspace and plain period do nothing, while Escape and
    // Ctrl+Period close the listing.
    void listingKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("qid");
        QTest::addColumn<bool>("listOpen");
        QTest::addColumn<QString>("form"); // "", "edit" or "delete" with the question shown
        QTest::newRow("return, no qid") << int(Qt::Key_Return) << 0 << "" << false << "";
        QTest::newRow("ctrl+backspace, no qid")
            << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << "" << false << "";
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << "AB200B" << true << "edit";
        QTest::newRow("ctrl+backspace")
            << int(Qt::Key_Backspace) << int(Qt::ControlModifier) << "AB200B" << true << "delete";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "AB200B" << true << "";
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "AB200B" << false << "";
        QTest::newRow("ctrl+period") << int(Qt::Key_Period) << int(Qt::ControlModifier) << "AB200B" << false
                                     << "";
        QTest::newRow("period") << int(Qt::Key_Period) << 0 << "AB200B" << true << "";
    }
    void listingKeys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, qid);
        QFETCH(bool, listOpen);
        QFETCH(QString, form);
        Tavix* app = App();
        birds();
        app->qid = qid;
        // Opened this way, outside listing mode, the listing still leads to the edit and delete
        // forms from its keys.
        app->QuestionsList(); // opened from the options window: listing mode is off
        QTest::keyClick(listing()->ListBoxList, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(bool(listing()), listOpen);
        // The local string `form` shadows the helper, hence the call as ::form().
        QCOMPARE(bool(::form()), !form.isEmpty());
        if (form == "edit")
            QVERIFY(app->fEdit && app->fQid);
        if (form == "delete")
            QCOMPARE(sheetText(), QString("Do you really want to delete question\n'" + isolatedName("Wren?") +
                                          "' (AB200B)?"));
        if (!form.isEmpty())
            QCOMPARE(::form()->FieldQuestion->toPlainText(), QString("Wren?"));
    }

    void listingArrows() {
        Tavix* app = App();
        birds();
        app->qid = "AB123A"; // Robin? sorts first
        app->QuestionsList();
        QuestionListView* list = listing()->ListBoxList;
        // Up on the first row and Down on the last row leave the current question unchanged. A
        // move in between updates qid and the selected row.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(app->qid, QString("AB123A"));
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(app->qid, QString("AB200B"));
        QCOMPARE(list->selectedRow(), 1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(app->qid, QString("AB200B"));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(app->qid, QString("AB123A"));
    }

    void listingClickEdits() {
        Tavix* app = App();
        birds();
        app->QuestionsList();
        QuestionListView* list = listing()->ListBoxList;
        // The click lands in the centre of row 1's question cell, which is Wren after sorting.
        const QRect cell = list->visualRect(listing()->rows->index(1, ColQuestion));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(app->qid, QString("AB200B"));
        QVERIFY(form() && app->fEdit && app->fQid);
        QCOMPARE(form()->FieldQuestion->toPlainText(), QString("Wren?"));
        // The edit form opens with AB200B loaded, and the listing stays open behind it.
        QVERIFY(listing()); // the listing stays behind the form
    }

    // The rows set fFast to false and true. Closing the listing closes the options window only
    // when fFast is false.
    void listingClosingClearsTheFlags_data() {
        QTest::addColumn<bool>("fast");
        QTest::newRow("from the options window") << false;
        QTest::newRow("direct") << true;
    }
    void listingClosingClearsTheFlags() {
        QFETCH(bool, fast);
        Tavix* app = App();
        birds();
        app->Options1();
        app->fList = true;
        app->fFast = fast;
        app->QuestionsList();
        // Every form flag is raised by hand to show that closing the listing clears them all.
        app->fAdd = app->fEdit = app->fDelete = app->fQid = app->fFldQuestion = app->fFldanswer = true;
        listing()->PushClose->click();
        QVERIFY(!listing() && !app->wList);
        QVERIFY(!app->fAdd && !app->fEdit && !app->fDelete && !app->fQid && !app->fFldQuestion &&
                !app->fFldanswer);
        // Listing mode itself stays on after the listing closes.
        QVERIFY(app->fList);
        QCOMPARE(app->wOptions, !fast);
    }
};

TAVIX_TEST_MAIN(TestQuestions)
#include "tst_questions.moc"
