/*
 * Qt Test suite for how the application object tells the user about messages and errors. Before
 * each row, installTestSeams puts in a message sink and an exiter that only record, so most tests
 * check what seams.messages recorded (shown, asked) and which exit codes seams.exiter collected,
 * and no real window opens. The tests cover the warning logged when a box appears inside an open
 * database transaction or read, the wording of database failures, and fatal messages, which add
 * the report lines and exit with -1. They also cover delivery from a worker thread, plain-text and
 * bidirectional handling in real QMessageBox dialogs, and the building of error report texts and
 * stack frame names. main either runs the test object or, when TAVIX_CHILD is set, runs one fatal
 * case as a child process, which fatalPathsEndTheProcess reads through its standard output and
 * exit code.
 */
#include "app/errors.h"
#include "app/isolated.h"
#include "testsupport.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/windowmain.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextLayout>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <vector>

// Lets std::exception_ptr travel through QTest::addColumn and QFETCH in errorKinds_data.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// The suffix expected after every fatal message. Tests append it to the base text, so it must
// match, leading blank lines included, what the application adds.
const QString reportLines =
    "\n\nPlease report this unexpected error, thanks.\nThe program must unfortunately quit...";

// Folders that cannot be found, as when HOME is unset.
class NoFolders : public TempPaths {
public:
    // An empty preferences folder makes App2Definitions throw a NilObjectError, as
    // realErrorNamesItsRoutine checks, so a step fails for real.
    QString preferencesFolder() const override { return {}; }
};

// Messages of a child process go to its standard output, for the parent to read.
class PrintedMessages : public platform::MessageSink {
public:
    void show(const QString& text) override {
        // Output goes to standard output and is flushed at once, so the text is already in the
        // parent's pipe when the fatal path ends this process.
        std::fputs(text.toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
    // Every question is answered No without waiting, because a child run has nobody to answer it.
    bool askYesNo(const QString&, Preset) override { return false; }
};

// This error matches two rows of the error table at once. errorKinds expects "Out of memory
// exception" from it, which shows that the later matching row wins.
class BothErrors : public NilObjectError, public std::bad_alloc {
public:
    BothErrors() : NilObjectError("both") {}
    const char* what() const noexcept override { return "both"; }
};

// A subclass with no changes, used to check that a type derived from NilObjectError is still
// classed as a nil object.
class SpecialNil : public NilObjectError {
public:
    using NilObjectError::NilObjectError;
};

// Records the thread each message box and exit call comes from.
class ThreadRecorder : public RecordingMessages, public platform::Exiter {
public:
    // The thread of each show call, in order.
    QList<QThread*> showThreads;
    // The thread of each exit call, in order.
    QList<QThread*> exitThreads;
    // The exit codes received, in order. The process is never ended, so the test goes on after a
    // fatal message.
    QList<int> codes;
    void show(const QString& text) override {
        // The thread is recorded before forwarding, so RecordingMessages::shown still collects the
        // text as usual.
        showThreads << QThread::currentThread();
        RecordingMessages::show(text);
    }
    void exit(int code) override {
        exitThreads << QThread::currentThread();
        codes << code;
    }
};

// Runs one fatal case in this process, with the real exit call. Never returns normally.
int runChild(Tavix& app, const QString& mode) {
    // The child prints its messages, so the parent can compare the exact text, report lines
    // included.
    app.messages = std::make_unique<PrintedMessages>();
    // The definitions are set up once with the inherited paths before the chosen case runs.
    app.App2Definitions();
    if (mode == "fatal") {
        // The text ends in the mark, so errorMsg treats it as fatal and the real exiter ends the
        // process.
        app.errorMsg("Oops!");
    } else if (mode == "slot") {
        // An error escaping a timer's slot inside a step of the application object.
        auto paths = std::make_unique<NoFolders>();
        // The child has no temporary folder of its own, so its root is the system temporary path;
        // the empty preferences folder still makes the step throw.
        paths->root = QDir::tempPath();
        app.paths = std::move(paths);
        // A zero delay makes the call run from the event loop once exec has started, so the error
        // escapes a slot.
        QTimer::singleShot(0, &app, [&app] { app.App2Definitions(); });
        // exec would only return if the error did not end the process. The parent expects status
        // 255, not what exec returns.
        return app.exec();
    } else if (mode == "terminate") {
        // A standard error escaping outside the event loop.
        std::vector<int> none;
        // at(3) on an empty vector throws std::out_of_range before any event loop runs. The
        // expected text is "Out of bounds exception" with no routine named.
        return none.at(3);
    }
    // An unknown mode ends with 0, which fails the parent's check for 255.
    return 0;
}

// Lets waiting events run whenever the print job asks, as its progress window does; never
// cancels.
class EventsThrough : public platform::CancelRequest {
public:
    void begin(const QString&) override {}
    // Running pending events here lets the zero-delay timer of
    // onlyThePrintJobsOwnNoticeWaitsInItsRead fire while the job's read is still open. Returning
    // false keeps the job going.
    bool requested() override {
        QCoreApplication::processEvents();
        return false;
    }
    void end() override {}
};

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Replaced by init before every test function and every data row.
    TestSeams seams;

private slots:
    // Fresh seams for each row, so the shown, asked and codes lists start empty.
    void init() { seams = installTestSeams(dir.path()); }

    // A box, question or sheet shown while a transaction holds the database's write lock is a
    // fault of the program: it is logged (and fails the test that shows it), and shown all the
    // same. Shown once the transaction has ended, it is fine.
    void messageInsideATransactionIsLogged_data() {
        // Picks which of the three routes the lambda below uses.
        QTest::addColumn<QString>("kind");
        QTest::newRow("notice") << "notice";
        QTest::newRow("question") << "question";
        QTest::newRow("sheet") << "sheet";
    }
    void messageInsideATransactionIsLogged() {
        QFETCH(QString, kind);
        Tavix* a = App();
        QVERIFY(openFixtureDatabase(dir.path() + "/transaction.sqlite"));
        // The same lambda is used inside and outside the transaction, so the only difference
        // between the two calls is the open transaction.
        const auto tell = [a, kind](const QString& text) {
            if (kind == "notice")
                a->errorNotice(text);
            else if (kind == "question")
                a->askYesNo(text, platform::MessageSink::Preset::Yes);
            else
                a->sheetShow(text, Tavix::SheetAction::Notice);
        };
        {
            // The inner scope ends the transaction at its closing brace, before "Outside" is told.
            Transaction transaction(a->db);
            QVERIFY(transaction.started());
            // Registered before tell, so the expected warning is used up. Any other warning, such
            // as one for "Outside", would make the test fail.
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression("a message is shown inside an open database transaction: Inside"));
            tell("Inside");
        }
        tell("Outside"); // nothing logged: the test would fail on it
        // Sheets are recorded in neither list, so only the notice and the question are compared.
        if (kind == "notice")
            QCOMPARE(seams.messages->shown, (QStringList{"Inside", "Outside"}));
        if (kind == "question")
            QCOMPARE(seams.messages->asked, (QStringList{"Inside", "Outside"}));
        // The sheet may still be open. With quitGranted set it closes without an answer, and the
        // flag is reset so that later tests start with it false.
        if (QWidget* sheet = a->windowSheet.data()) {
            a->quitGranted = true; // closes unanswered
            sheet->close();
            a->quitGranted = false;
        }
    }

    // The same for a read whose rows are still being handed out: it holds the read lock, and
    // another program could not commit while the box waits.
    void messageInsideAReadIsLogged() {
        Tavix* a = App();
        QVERIFY(openFixtureDatabase(dir.path() + "/read.sqlite"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("a message is shown inside an open database read: Inside"));
        // The callback runs while the query is still handing out rows, so the read is open when
        // errorNotice is called.
        QVERIFY(a->db.forEachRow("SELECT 1", {}, [a](const QSqlQuery&) { a->errorNotice("Inside"); }));
        a->errorNotice("Outside");
        QCOMPARE(seams.messages->shown, (QStringList{"Inside", "Outside"}));
    }

    // Every box the program shows passes the same check: one shown inside an open transaction is
    // logged, whatever route it takes (the start's question, a reminder on a timer, a notice
    // that shows an address to copy).
    void everyBoxIsChecked_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text"); // how the box begins
        QTest::newRow("sample offer at the start") << "samples"
                                                   << "The Tavix database is empty";
        QTest::newRow("yearly reminder of the version check") << "reminder"
                                                              << "Tavix is constantly being improved.";
        QTest::newRow("link the desktop cannot open") << "link"
                                                      << "Tavix could not open a web browser.";
    }
    void everyBoxIsChecked() {
        QFETCH(QString, route);
        QFETCH(QString, text);
        Tavix* a = App();
        QVERIFY(openFixtureDatabase(dir.path() + "/boxes.sqlite"));
        // Gives the fixture a Header row for the start and the version check to read.
        QVERIFY(a->db
                    .exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2023', '2023.1.0', 0, '', 3, "
                          "'1.1.2023')")
                    .ok);
        QDir().mkpath(a->trialfolder);
        // A sample file in the trial folder, with lines separated by carriage returns, for the
        // start's sample offer to use.
        QFile sample(a->trialfolder + "/Tavix - Birds");
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.write("Tavix 2023/1\rTheme: Birds\rID: BI10A\rScore: 0\r\rQ?\tA.\r");
        sample.close();
        // The transaction stays open through the whole route, so whichever box it shows is shown
        // inside it.
        Transaction transaction(a->db);
        QVERIFY(transaction.started());
        // The box text contains regex characters such as '.', so it is escaped before it is
        // matched after the fixed phrase.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("inside an open database transaction: " +
                                                              QRegularExpression::escape(text)));
        if (route == "samples") {
            a->App6Window();
        } else if (route == "reminder") {
            // Upgrades off and an old last-check stamp lead verifyVersion to its reminder box.
            a->pUpgrade = false;
            a->pLast = "2.7.2022,14:05";
            a->verifyVersion();
        } else {
            // With no https handler the desktop open fails, so openUrl shows its notice. The
            // second expected warning comes from that failed open.
            QDesktopServices::unsetUrlHandler("https");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("does not support .*openUrl"));
            a->openUrl("https://tavix.example.org/download");
        }
        // A route may ask or show, so both lists are joined. Exactly one box must have appeared.
        const QStringList told = seams.messages->asked + seams.messages->shown;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(text), qPrintable(told.first()));
    }

    // A print job holds its read for as long as it prints: its own notice (a text longer than a
    // question's rows) may come then, but nothing else may wait inside the read, here a notice
    // of a timer that ran while the job let events through.
    void onlyThePrintJobsOwnNoticeWaitsInItsRead_data() {
        QTest::addColumn<bool>("longText");
        QTest::addColumn<bool>("logged");
        QTest::newRow("the job's notice of a long text") << true << false;
        QTest::newRow("another notice while the job prints") << false << true;
    }
    void onlyThePrintJobsOwnNoticeWaitsInItsRead() {
        QFETCH(bool, longText);
        QFETCH(bool, logged);
        Tavix* a = App();
        QVERIFY(openFixtureDatabase(dir.path() + "/print.sqlite"));
        QVERIFY(a->db
                    .exec("INSERT INTO Header VALUES ('HDR', 'c', '1.1.2023', '2023.1.0', 2, 'BI10A', 3, "
                          "'1.1.2023')")
                    .ok);
        // Two themes, so that the print job reads the questions of one while another is printed.
        QVERIFY(a->db
                    .exec("INSERT INTO Themes VALUES ('BI10A', 'Birds', '1.1.2023', 1, 0, 0, ' '), "
                          "('CA10A', 'Cats', '1.1.2023', 1, 0, 0, ' ')")
                    .ok);
        // Birds is printed while the job's read still hands out the questions of Cats.
        QStringList lines;
        // 80 lines go beyond the 30 rows that the expected notice names. A single line does not,
        // so the short row raises no notice of its own.
        for (int k = 0; k < (longText ? 80 : 1); ++k)
            lines << "line " + QString::number(k);
        // The question text is bound through the placeholder, with its lines joined by "<lf>".
        QVERIFY(a->db
                    .exec("INSERT INTO Questions VALUES ('BI10A', 'BI100A', '1.1.2023', ?, 'A.', ' ', 0, 0, "
                          "0, ' '), ('CA10A', 'CA100A', '1.1.2023', 'Q?', 'A.', ' ', 0, 0, 0, ' ')",
                          {lines.join("<lf>")})
                    .ok);
        // The theme count and current theme are set, the list is filled, and both rows are
        // selected, so the job prints both themes.
        a->hthemes = 2;
        a->tid = "BI10A";
        a->ListThemes1();
        a->mainWindow()->themes->setSelected(0, true);
        a->mainWindow()->themes->setSelected(1, true);
        printIntoPdf(dir.path() + "/print.pdf");
        // The replacement runs pending events at each progress check and never cancels, so the
        // timer below can fire in the middle of the job.
        a->cancelRequest = std::make_unique<EventsThrough>();
        if (!longText)
            QTimer::singleShot(0, a, [a] { a->errorNotice("Meanwhile"); });
        // logged is the opposite of longText in both rows. Only the outside notice is expected to
        // be logged as waiting inside the read.
        if (logged)
            QTest::ignoreMessage(QtWarningMsg,
                                 "Tavix: a message is shown inside an open database read: Meanwhile");
        a->Print1Dialog();
        // Only the first message is compared, so later messages from the job do not matter.
        QCOMPARE(seams.messages->shown.first(),
                 longText ? "Chopline table max reached. Question or answer has more than 30 rows..."
                          : "Meanwhile");
    }

    // A database failure is told as the step that met it hands it over, whatever the database
    // did after it (here: a statement that succeeded): a lock by the step's kind, a file that
    // cannot be written by its cause (once a run for the quiz's records and the start's count,
    // which names the file), any other by the step's own text.
    void databaseFailureToldAsHandedOver_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown"); // after telling it twice
        // The fixed texts that several expected messages are built from.
        const QString busy = "The Tavix database is busy (locked by another program).\n";
        const QString readOnly = "The Tavix database cannot be written: the file is read-only.";
        const int read = int(Tavix::DbStep::Read), change = int(Tavix::DbStep::Change);
        const int record = int(Tavix::DbStep::Record), stamp = int(Tavix::DbStep::Stamp);
        const int count = int(Tavix::DbStep::Count);
        QTest::newRow("a read meets a lock")
            << read << int(DbFailure::Busy) << "5"
            << "DB error listing themes." << QStringList(2, busy + "Please try again in a moment.");
        QTest::newRow("a change meets a lock")
            << change << int(DbFailure::Busy) << "517"
            << "DB error writing new theme."
            << QStringList(2, busy + "This change is not saved; please try again in a moment.");
        // A stamp meeting a lock is told with no text and shows nothing at all.
        QTest::newRow("a stamp meets a lock") << stamp << int(DbFailure::Busy) << "5"
                                              << "" << QStringList();
        QTest::newRow("a change on a read-only file")
            << change << int(DbFailure::NotWritable) << "8"
            << "DB error writing new theme." << QStringList(2, "DB error writing new theme.\n" + readOnly);
        // Told twice but shown once: a full disk during quiz records is reported only once per
        // run.
        QTest::newRow("quiz records on a full disk")
            << record << int(DbFailure::NotWritable) << "13"
            << "DB error updating Quiz3 question"
            << QStringList{"The Tavix database cannot be written: the disk is full.\n"
                           "What you see is shown from it, but changes are not saved."};
        // The start's count meeting a lock shows nothing. The same step on a read-only file shows
        // one message that names the file.
        QTest::newRow("the start's count meets a lock") << count << int(DbFailure::Busy) << "5"
                                                        << "DB error updating HDR." << QStringList();
        QTest::newRow("the start's count on a read-only file")
            << count << int(DbFailure::NotWritable) << "8"
            << "DB error updating HDR."
            << QStringList{readOnly + "\nWhat you see is shown from it, but changes are not saved.\n"
                                      "The database file is \"<file>\"."};
        QTest::newRow("another fault")
            << read << int(DbFailure::Other) << "1"
            << "DB error listing themes." << QStringList(2, "DB error listing themes.");
        // No failure and an empty code: the step's own text is shown as it was given.
        QTest::newRow("the step's own finding")
            << read << int(DbFailure::None) << ""
            << "DB last theme not found." << QStringList(2, "DB last theme not found.");
    }
    void databaseFailureToldAsHandedOver() {
        QFETCH(int, step);
        QFETCH(int, failure);
        QFETCH(QString, code);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        Tavix* a = App();
        QVERIFY(openFixtureDatabase(dir.path() + "/told.sqlite"));
        // The error is built by hand. The driver and database texts appear in none of the expected
        // messages.
        const DbError error{DbFailure(failure), code, "driver text", "database text"};
        // A successful latest statement shows that the wording comes from the error handed over,
        // not from the database's current state.
        QVERIFY(a->db.exec("SELECT 1").ok); // the database's latest statement succeeded
        // Telling twice separates the messages that repeat from those shown once. Every call must
        // return the failure it was given.
        for (int k = 0; k < 2; ++k)
            QCOMPARE(a->databaseFailed(Tavix::DbStep(step), error, text), DbFailure(failure));
        QCOMPARE(seams.messages->shown, shown.replaceInStrings("<file>", a->dbfile));
    }

    void plainMessagesShowUnchanged_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("notice") << "Saved.";
        // A blank or a line break after the mark, or no mark at all, keeps errorMsg from treating
        // the text as fatal.
        QTest::newRow("blank after the mark") << "Oops! ";
        QTest::newRow("line break after the mark") << "Oops!\n";
        QTest::newRow("empty") << "";
        QTest::newRow("carriage return") << "One\rTwo";
    }
    void plainMessagesShowUnchanged() {
        QFETCH(QString, text);
        App()->errorMsg(text);
        QCOMPARE(seams.messages->shown, QStringList{text});
        // No exit call for any of these plain texts.
        QVERIFY(seams.exiter->codes.isEmpty());
    }

    void fatalMessageAddsReportLinesAndExits() {
        // The text ends exactly in the mark, so the report lines are added and -1 goes to the
        // exiter.
        App()->errorMsg("Oops!");
        QCOMPARE(seams.messages->shown, QStringList{"Oops!" + reportLines});
        QCOMPARE(seams.exiter->codes, QList<int>{-1});
    }

    // The usage report calls the message routine from its own thread: the boxes and the exit
    // still happen on the GUI thread, and the worker waits for them.
    void messagesFromAWorkerThreadShowOnTheGuiThread() {
        // One recorder serves as the sink and another as the exiter. Raw pointers are kept because
        // ownership moves into the application below.
        auto messages = std::make_unique<ThreadRecorder>();
        auto exiter = std::make_unique<ThreadRecorder>();
        ThreadRecorder* shown = messages.get();
        ThreadRecorder* exited = exiter.get();
        App()->messages = std::move(messages);
        App()->exiter = std::move(exiter);
        QStringList seenByWorker;
        // The lambda runs on the worker thread, so both errorMsg calls leave the GUI thread.
        std::unique_ptr<QThread> worker(QThread::create([&] {
            App()->errorMsg("Saved.");
            seenByWorker << shown->shown; // the box was dismissed before errorMsg returned
            App()->errorMsg("Oops!");
            // A count of 1 seen by the worker shows that the exit call was made before errorMsg
            // returned to it.
            seenByWorker << QString::number(exited->codes.size());
        }));
        worker->start();
        // QTRY_VERIFY spins the event loop, which lets the GUI thread handle the worker's
        // requests. A blocking wait here would leave the worker waiting for ever.
        QTRY_VERIFY(worker->isFinished());
        QCOMPARE(seenByWorker, (QStringList{"Saved.", "1"}));
        QCOMPARE(shown->shown, (QStringList{"Saved.", "Oops!" + reportLines}));
        // Both boxes were shown on the application's thread, not on the worker.
        QCOMPARE(shown->showThreads, (QList<QThread*>{App()->thread(), App()->thread()}));
        QCOMPARE(exited->codes, QList<int>{-1});
        QCOMPARE(exited->exitThreads, QList<QThread*>{App()->thread()});
    }

    // The real message boxes show names with markup as typed: bold or coloured text never
    // comes from a theme or file name.
    void boxesShowPlainText_data() {
        QTest::addColumn<bool>("question");
        QTest::newRow("notice") << false;
        QTest::newRow("yes/no") << true;
    }
    void boxesShowPlainText() {
        QFETCH(bool, question);
        const QString text =
            "May an existing theme with the same name '<b>Bold</b> <font color=red>Red</font>' "
            "be replaced?";
        // The real sink is used, so a real QMessageBox opens.
        platform::QtMessageSink sink;
        QString shownText;
        Qt::TextFormat format = Qt::AutoText;
        // show and askYesNo block in the box's own event loop. The zero-delay timer fires inside
        // that loop and finds the box as the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            format = box->textFormat();
            // done(No) closes the notice and the question alike, so the sink call below returns.
            box->done(QMessageBox::No);
        });
        if (question)
            sink.askYesNo(text, platform::MessageSink::Preset::Yes);
        else
            sink.show(text);
        QCOMPARE(shownText, text);
        // Plain format is what makes the markup in the name appear as typed.
        QCOMPARE(format, Qt::PlainText);
    }

    // A name in a sentence never turns the program's words after it around, whatever bidirectional
    // controls it holds: Qt's own layout shows the words after it in their order, left to right.
    void namesInSentencesKeepTheWordsAfterThemInOrder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain name") << "Capitals";
        // A right-to-left override with no closing mark.
        QTest::newRow("right-to-left override") << QStringLiteral("\u202EemehT");
        // A pop directional isolate that closes nothing, followed by an override.
        QTest::newRow("stray PDI before an override") << QStringLiteral("x\u2069\u202EemehT");
        QTest::newRow("right-to-left isolate never closed")
            << QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u2067x");
        QTest::newRow("override on the name's second line") << QStringLiteral("one\r\n\u202Etwo");
        QTest::newRow("empty name") << "";
    }
    void namesInSentencesKeepTheWordsAfterThemInOrder() {
        QFETCH(QString, name);
        const QString before = "before '";
        const QString after = "' after words";
        // The name wrapped in isolate marks, as the program puts it into a sentence.
        const QString shown = texts::isolated(name);
        // Only isolate marks are added, and only a PDI that closes nothing is left out.
        QString kept = shown, given = name;
        // With first strong isolate (U+2068) and pop directional isolate (U+2069) removed from
        // both strings, they must be equal. So the wrapping adds no other characters and drops
        // only isolate closers.
        QCOMPARE(kept.remove(u'\u2068').remove(u'\u2069'), given.remove(u'\u2068').remove(u'\u2069'));
        // A line break ends a paragraph, which the layout of a label lays out on its own: the
        // sentence goes on in the paragraph after the name's last break.
        const QString text = before + shown + after;
        const qsizetype paragraph = text.lastIndexOf(QRegularExpression("[\r\n]")) + 1;
        QTextLayout layout(text.mid(paragraph), QApplication::font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // A very wide line keeps the whole paragraph on one line, so cursor positions can be
        // compared along a single row.
        line.setLineWidth(10000);
        layout.endLayout();
        // Where the words after the name start, counted within the paragraph.
        const int from = int(text.size() - after.size() - paragraph);
        // The end of the words before the name, or the start of the paragraph when a break moved
        // the sentence into a later paragraph.
        const int end = paragraph == 0 ? int(before.size()) : 0; // of the words before the name
        // The words after the name must begin at or to the right of the text before them.
        QVERIFY(line.cursorToX(end) <= line.cursorToX(from));
        // Each character of the words after the name must sit strictly right of the one before it,
        // so their order is never turned around.
        for (int at = from; at < line.textLength(); ++at)
            QVERIFY2(line.cursorToX(at) < line.cursorToX(at + 1),
                     qPrintable(QStringLiteral("at %1 of \"%2\"").arg(at - from).arg(after)));
    }

    // A question that presets Yes answers Return with Yes; one without a preset has no default.
    void questionPresets_data() {
        QTest::addColumn<bool>("presetYes");
        QTest::newRow("Yes preset") << true;
        QTest::newRow("no preset") << false;
    }
    void questionPresets() {
        QFETCH(bool, presetYes);
        platform::QtMessageSink sink;
        QStringList defaults;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // Collects the caption of every push button marked as default, to catch a default set
            // on a button without a preset.
            for (QAbstractButton* button : box->buttons())
                if (auto* push = qobject_cast<QPushButton*>(button); push && push->isDefault())
                    defaults << push->text();
            // The box's own default button is recorded separately, with a prefix, so both sources
            // show in the expected list.
            if (box->defaultButton())
                defaults << "preset " + box->defaultButton()->text();
            box->done(QMessageBox::No);
        });
        sink.askYesNo("Check now?",
                      presetYes ? platform::MessageSink::Preset::Yes : platform::MessageSink::Preset::None);
        // With the preset, the Yes button (its standard caption with mnemonic) appears by both
        // routes. Without it, no default appears at all.
        const QStringList expected = presetYes ? QStringList{"&Yes", "preset &Yes"} : QStringList();
        QCOMPARE(defaults, expected);
    }

    // A question whose buttons say what they do: Return presses the first, Escape the second.
    void choiceKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("first");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void choiceKeys() {
        QFETCH(int, key);
        QFETCH(bool, first);
        platform::QtMessageSink sink;
        QStringList captions;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* button : box->buttons())
                captions << button->text();
            // The key goes to the box itself, which presses its default or escape button.
            QTest::keyClick(box, Qt::Key(key));
        });
        // askChoice returns true when the first button, "Try Again", was pressed.
        QCOMPARE(sink.askChoice("Locked.", "Try Again", "Quit"), first);
        // Sorted, so the check does not depend on the order of the buttons in the box.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Quit", "Try Again"}));
    }

    void explicitSeverityOverridesTheMark() {
        // A notice that ends with a user's theme name stays a notice.
        App()->errorNotice("Theme created: Wow!");
        QCOMPARE(seams.messages->shown, QStringList{"Theme created: Wow!"});
        QVERIFY(seams.exiter->codes.isEmpty());
        // errorFatal adds the report lines and exits even though the text has no mark.
        App()->errorFatal("The database cannot be read");
        QCOMPARE(seams.messages->shown.last(), "The database cannot be read" + reportLines);
        QCOMPARE(seams.exiter->codes, QList<int>{-1});
    }

    void reportTexts_data() {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        // Frames listed innermost first. The report names the first frame of the program's own,
        // without its '%' part: here "Tavix.ListThemes1".
        const QStringList frames{"Framework.X%a", "Tavix.ListThemes1%()", "WindowMain.WindowMain.Open%()"};
        QTest::newRow("nil object")
            << frames << qint64(0) << ""
            << "Nil object"
            << "Tavix bug in the subroutine 'Tavix.ListThemes1':\rNil object exception!";
        // A non-zero number replaces the word with "number / 'message'".
        QTest::newRow("numbered") << frames << qint64(5) << "boom"
                                  << "Database"
                                  << "Tavix bug in the subroutine 'Tavix.ListThemes1':\r5 / 'boom'!";
        // A negative number also takes the numbered form, so only zero leads to the word.
        QTest::newRow("negative number") << frames << qint64(-3) << ""
                                         << "Nil object"
                                         << "Tavix bug in the subroutine 'Tavix.ListThemes1':\r-3 / ''!";
        QTest::newRow("outside the table")
            << frames << qint64(0) << ""
            << "Unhandled"
            << "Tavix bug in the subroutine 'Tavix.ListThemes1':\rUnhandled exception!";
        // With no frame of the program's own, the routine name is empty.
        QTest::newRow("no own frame") << QStringList{"Framework.X%a", "main"} << qint64(0) << ""
                                      << "Out of bounds"
                                      << "Tavix bug in the subroutine '':\rOut of bounds exception!";
        // A window frame counts as the program's own and is named when it is innermost.
        QTest::newRow("window innermost")
            << QStringList{"WindowQuiz.WindowQuiz.KeyDown%(QKeyEvent*)", "Tavix.Quiz2%()"} << qint64(0) << ""
            << "Nil object"
            << "Tavix bug in the subroutine 'WindowQuiz.WindowQuiz.KeyDown':\rNil object exception!";
        // The event dispatch frame is not named as the routine, so the name stays empty.
        QTest::newRow("dispatch is no routine")
            << QStringList{"helper%()", "Tavix.notify%(QObject*, QEvent*)", "main"} << qint64(0) << ""
            << "I/O"
            << "Tavix bug in the subroutine '':\rI/O exception!";
    }
    void reportTexts() {
        QFETCH(QStringList, frames);
        QFETCH(qint64, number);
        QFETCH(QString, message);
        QFETCH(QString, word);
        QFETCH(QString, text);
        const errors::ErrorReport report = errors::makeErrorReport(frames, number, message, word);
        QCOMPARE(report.text, text);
        // The stack text lists every frame as given, each followed by a line break.
        QCOMPARE(report.stackText, "Tavix methods stack:\n\n" + frames.join('\n') + '\n');
    }

    void reportShowsFiveLines() {
        const errors::ErrorReport report =
            errors::makeErrorReport({"Tavix.ListThemes1%()"}, 0, {}, errors::errorWord(nullptr));
        App()->errorMsg(report.text);
        // displayText turns the report's carriage return into a line break, which gives five
        // separate lines.
        const QStringList lines = platform::displayText(seams.messages->shown.value(0)).split('\n');
        QCOMPARE(lines,
                 (QStringList{"Tavix bug in the subroutine 'Tavix.ListThemes1':", "Unhandled exception!", "",
                              "Please report this unexpected error, thanks.",
                              "The program must unfortunately quit..."}));
    }

    void errorKinds_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<QString>("kind");
        QTest::newRow("nil object") << std::make_exception_ptr(NilObjectError("x")) << "Nil object exception";
        QTest::newRow("derived nil object")
            << std::make_exception_ptr(SpecialNil("x")) << "Nil object exception";
        QTest::newRow("out of bounds")
            << std::make_exception_ptr(OutOfBoundsError()) << "Out of bounds exception";
        QTest::newRow("standard out of range")
            << std::make_exception_ptr(std::out_of_range("x")) << "Out of bounds exception";
        QTest::newRow("allocation") << std::make_exception_ptr(std::bad_alloc()) << "Out of memory exception";
        QTest::newRow("bad cast") << std::make_exception_ptr(std::bad_cast()) << "Illegal cast exception";
        QTest::newRow("io") << std::make_exception_ptr(IOError("x")) << "I/O exception";
        QTest::newRow("file system") << std::make_exception_ptr(
                                            std::filesystem::filesystem_error("x", std::error_code()))
                                     << "I/O exception";
        QTest::newRow("empty optional")
            << std::make_exception_ptr(std::bad_optional_access()) << "Nil object exception";
        QTest::newRow("empty function")
            << std::make_exception_ptr(std::bad_function_call()) << "Nil object exception";
        QTest::newRow("expired pointer")
            << std::make_exception_ptr(std::bad_weak_ptr()) << "Nil object exception";
        QTest::newRow("regular expression")
            << std::make_exception_ptr(std::regex_error(std::regex_constants::error_brack))
            << "Reg Ex exception";
        QTest::newRow("database") << std::make_exception_ptr(DatabaseError("x")) << "Database exception";
        // A numbered database error reads "number / 'message'" in place of a word.
        QTest::newRow("database numbered")
            << std::make_exception_ptr(DatabaseError("disk full", 13)) << "13 / 'disk full'";
        QTest::newRow("last matching row wins")
            << std::make_exception_ptr(BothErrors()) << "Out of memory exception";
        QTest::newRow("standard outside the table")
            << std::make_exception_ptr(std::runtime_error("x")) << "Unhandled exception";
        // A thrown value that is not an exception falls outside the table.
        QTest::newRow("not an exception") << std::make_exception_ptr(42) << "Unhandled exception";
        // A null exception_ptr is described like an unknown error.
        QTest::newRow("none") << std::exception_ptr() << "Unhandled exception";
    }
    void errorKinds() {
        QFETCH(std::exception_ptr, error);
        QFETCH(QString, kind);
        QCOMPARE(errors::describeError(error).kind, kind);
    }

    void spelledFrames_data() {
        QTest::addColumn<QString>("demangled");
        QTest::addColumn<QString>("frame");
        // '::' becomes '.' and '%' marks the start of the parameter list.
        QTest::newRow("member") << "Tavix::ListThemes1()"
                                << "Tavix.ListThemes1%()";
        // The class name is doubled for a window class's member, as the report tests also expect.
        QTest::newRow("window member") << "WindowMain::Open()"
                                       << "WindowMain.WindowMain.Open%()";
        // The " [clone .cold]" suffix is dropped, so a split copy is named like its routine.
        QTest::newRow("split copy") << "Tavix::App2Definitions() [clone .cold]"
                                    << "Tavix.App2Definitions%()";
        QTest::newRow("parameters and const") << "Tavix::getWindowCorners(QString const&, long long) const"
                                              << "Tavix.getWindowCorners%(QString const&, long long) const";
        QTest::newRow("framework") << "QApplication::notify(QObject*, QEvent*)"
                                   << "QApplication.notify%(QObject*, QEvent*)";
        // The leading return type is dropped. The '::' inside template arguments is kept, and only
        // the outer scope separators change.
        QTest::newRow("template with return type")
            << "void QtPrivate::FunctorCall<QtPrivate::List<>, void>::call(void (*)(), void**)"
            << "QtPrivate.FunctorCall<QtPrivate::List<>, void>.call%(void (*)(), void**)";
        // In a lambda only the outer scope separators change, and '%' goes before the last
        // parameter list.
        QTest::newRow("lambda") << "Tavix::Quiz2()::{lambda()#1}::operator()() const"
                                << "Tavix.Quiz2().{lambda()#1}.operator()%() const";
        QTest::newRow("anonymous namespace") << "(anonymous namespace)::helper(int)"
                                             << "(anonymous namespace).helper%(int)";
        // A name without scope or parameters is left as it is.
        QTest::newRow("plain name") << "main"
                                    << "main";
    }
    void spelledFrames() {
        QFETCH(QString, demangled);
        QFETCH(QString, frame);
        QCOMPARE(errors::spellFrame(demangled), frame);
    }

    // A real error raised in a step: a missing Preferences folder stops the definitions.
    void realErrorNamesItsRoutine() {
        auto paths = std::make_unique<NoFolders>();
        paths->root = dir.path();
        App()->paths = std::move(paths);
        std::exception_ptr error;
        try {
            App()->App2Definitions();
        } catch (const NilObjectError& e) {
            error = std::current_exception();
            // The first stack entry is the routine that threw.
            QVERIFY2(e.stack().value(0).startsWith("Tavix.App2Definitions%()"),
                     qPrintable(e.stack().join('\n')));
        }
        QVERIFY(error);
        QCOMPARE(errors::describeError(error).text,
                 QString("Tavix bug in the subroutine 'Tavix.App2Definitions':\rNil object exception!"));
        // A standard error carries no stack of ours.
        QCOMPARE(errors::describeError(std::make_exception_ptr(std::out_of_range("x"))).text,
                 QString("Tavix bug in the subroutine '':\rOut of bounds exception!"));
    }

    void stackGoesToClipboardOnlyForAdministrator_data() {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("user") << false;
    }
    void stackGoesToClipboardOnlyForAdministrator() {
        QFETCH(bool, admin);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A known text, to tell whether the report overwrote the clipboard.
        clipboard->setText("kept");
        App()->fAdmin = admin;
        std::exception_ptr error;
        try {
            throw NilObjectError("missing");
        } catch (...) {
            error = std::current_exception();
        }
        // The handler returns false, shows the fatal text and calls the exiter with -1.
        QCOMPARE(App()->Event_UnhandledException(error), false);
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->shown[0].endsWith("Nil object exception!" + reportLines));
        QCOMPARE(seams.exiter->codes, QList<int>{-1});
        if (admin)
            QVERIFY2(clipboard->text().startsWith("Tavix methods stack:\n\nTestMessages."),
                     qPrintable(clipboard->text()));
        else
            QCOMPARE(clipboard->text(), QString("kept"));
    }

    // An error escaping a slot is caught by the event dispatch and reported.
    void errorEscapingASlotIsReported() {
        auto paths = std::make_unique<NoFolders>();
        paths->root = dir.path();
        App()->paths = std::move(paths);
        // The slot runs in the application's context, so the error escapes through its event
        // dispatch.
        QTimer::singleShot(0, App(), [] { App()->App2Definitions(); });
        // QTRY_COMPARE spins the event loop until the timer has fired and the exit has been
        // recorded.
        QTRY_COMPARE(seams.exiter->codes, QList<int>{-1});
        QCOMPARE(seams.messages->shown,
                 QStringList{"Tavix bug in the subroutine 'Tavix.App2Definitions':\rNil object exception!" +
                             reportLines});
    }

    // The fatal path really ends the process with status 255.
    void fatalPathsEndTheProcess_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fatal message") << "fatal"
                                       << "Oops!" + reportLines;
        QTest::newRow("error in a slot")
            << "slot"
            << "Tavix bug in the subroutine 'Tavix.App2Definitions':\rNil object exception!" + reportLines;
        QTest::newRow("error outside the event loop")
            << "terminate"
            << "Tavix bug in the subroutine '':\rOut of bounds exception!" + reportLines;
    }
    void fatalPathsEndTheProcess() {
        QFETCH(QString, mode);
        QFETCH(QString, shown);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child reads this variable in main and runs the matching case of runChild.
        env.insert("TAVIX_CHILD", mode);
        child.setProcessEnvironment(env);
        // The child is this same test binary.
        child.start(QCoreApplication::applicationFilePath(), {});
        // A child that does not end within 60 seconds fails the row.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The exit with -1 reaches the parent as 255, because only the low eight bits of the
        // status are kept.
        QCOMPARE(child.exitCode(), 255);
        // The child's PrintedMessages wrote the message to standard output, and it is compared
        // exactly.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), shown);
    }
};

int main(int argc, char** argv) {
    // A child run inherits the parent's private home and XDG folders.
    const QString child = qEnvironmentVariable("TAVIX_CHILD");
    // Only the parent prepares the environment. A child reuses the one it inherits.
    if (child.isEmpty())
        prepareTestEnvironment();
    Tavix app(argc, argv);
    // In a child the fatal path ends the process, so the value returned here is not the status the
    // parent expects.
    if (!child.isEmpty())
        return runChild(app, child);
    TestMessages test;
    // Runs every test slot of TestMessages with the command-line arguments.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_messages.moc"
