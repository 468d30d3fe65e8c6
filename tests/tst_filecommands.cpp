// The import and export commands: the dialog and drop batches with their summaries, the export
// walk over the theme list with its file names and message, and the backup offer at quit.
#include "testsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <optional>

#ifdef TAVIX_TEST_SQLITE3
#include "fulldisk.h"
#endif
#include "files/batchprogress.h"
#include "files/filecommands.h"
#include "files/filetypes.h"
#include "files/jobgate.h"
#include "menus/menudef.h"
#include "menus/menutavix.h"
#include "platform/quitsignals.h"
#include "questions/windowqna.h"
#include "quiz/windowquiz.h"
#include "store/records.h"
#include "store/textlimit.h"
#include "themes/windowtheme.h"
#include "ui/common/windowsheet.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"

namespace {

// Records each notice and shows it in a real box that waits for its OK.
class BoxMessages : public RecordingMessages {
public:
    void show(const QString& text) override {
        RecordingMessages::show(text);
        platform::QtMessageSink().show(text);
    }
};

// Records each message, and apart those told while an export or a print job runs.
class JobMessages : public RecordingMessages {
public:
    QStringList duringJob;
    void show(const QString& text) override {
        if (App()->jobGate)
            duringJob << text;
        RecordingMessages::show(text);
    }
    bool askYesNo(const QString& text, Preset preset) override {
        if (App()->jobGate)
            duringJob << text;
        return RecordingMessages::askYesNo(text, preset);
    }
};

// A clock that notes, at each reading once a quit went through (the shut-down stamps the
// preferences and the usage report with it), how deep the program's transactions were nested.
class ShutDownClock : public FixedClock {
public:
    mutable QList<int> readings;
    QDateTime now() const override {
        if (App()->quitGranted)
            readings << App()->db.transactionDepth();
        return FixedClock::now();
    }
};

QByteArray themeFile(const QString& name, const QString& id, int questions) {
    QByteArray out = "Tavix 2023/1 - notice\rTheme: " + name.toUtf8() + "\rID: " + id.toUtf8() +
                     "\rCreated: 1.1.2023\rExported: 2.2.2024\rScore: 50\r\r";
    for (int q = 0; q < questions; ++q)
        out += "Question " + QByteArray::number(q) + "?\tAnswer\r";
    return out;
}

// A stored question with every column given.
struct Question {
    QString qid;
    QString qcre;
    QString quest; // as typed
    QString answer;
    QString marked;
    int asked;
    int right;
    int wrong;
    QString qdate;
};

struct Theme {
    QString id;
    QString name;
    int questions;               // numbered ones, never asked
    QList<Question> stored = {}; // and these
    int score = 0;
};
// Listed as: 0 Alpha, 1 the folder "Math" (two themes), 2 Physics, 3 Zoology.
const QList<Theme> listedThemes{{"AL10A", "Alpha", 4},
                                {"MA10B", "Math algebra", 1},
                                {"MG10C", "Math geometry", 2},
                                {"PH10D", "Physics", 0},
                                {"ZO10E", "Zoology", 7}};

// Themes whose questions' counters, marks and dates all differ from one another, so that a
// column read into the wrong field changes the file. Listed as: 0 Capitals, 1 the folder "Math"
// (two themes), 2 Physics.
const QList<Theme> recordedThemes{
    {"CA42K",
     "Capitals",
     0,
     {{"CA517B", "12.3.2021", "Capital of France?", "Paris", "*", 9, 4, 3, "14.3.2024"},
      {"CA233Q", "5.11.2022", "Capital of Peru?", "Lima", " ", 31, 17, 8, "28.2.2024"}},
     75},
    {"MA10B",
     "Math algebra",
     0,
     {{"MA301L", "3.3.2022", "3*3?", "9", "*", 0, 0, 0, ""},
      {"MA300K", "2.2.2022", "2+2?", "4", " ", 6, 1, 5, "1.12.2023"}},
     40},
    {"MG10C",
     "Math geometry",
     0,
     {{"MG400M", "4.4.2022", "Angles of a triangle?", "180\u00b0", "*", 12, 10, 2, "7.6.2023"}},
     20},
    {"PH10D", "Physics", 0},
};

// The files of recordedThemes, exported on the test clock's day.
const QHash<QString, QByteArray> recordedFiles{
    {"Tavix - Capitals", "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
                         "Theme: Capitals\rID: CA42K\rCreated: 1.1.2023\rExported: 2.7.2023\rScore: 75\r\r"
                         "Capital of France?\tParis\t(CA517B 12.3.2021*090403 14.3.2024)\r"
                         "Capital of Peru?\tLima\t(CA233Q 5.11.2022 311708 28.2.2024)\r"},
    {"Tavix - Math algebra",
     "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
     "Theme: Math algebra\rID: MA10B\rCreated: 1.1.2023\rExported: 2.7.2023\rScore: 40\r\r"
     "2+2?\t4\t(MA300K  2.2.2022 060105 1.12.2023)\r"
     "3*3?\t9\t(MA301L  3.3.2022*000000          )\r"},
    {"Tavix - Math geometry",
     "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
     "Theme: Math geometry\rID: MG10C\rCreated: 1.1.2023\rExported: 2.7.2023\rScore: 20\r\r"
     "Angles of a triangle?\t180\xC2\xB0\t(MG400M  4.4.2022*121002  7.6.2023)\r"},
    {"Tavix - Physics", "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
                        "Theme: Physics\rID: PH10D\rCreated: 1.1.2023\rExported: 2.7.2023\rScore: 0\r\r"},
};

ThemeRow row(const QString& name, const QString& id, const QString& tag = {}, bool expanded = false,
             const QString& folderIndex = {}) {
    ThemeRow r;
    r.cells[ColName] = name;
    r.cells[ColId] = id;
    r.cells[ColFolder] = folderIndex;
    r.tag = tag;
    r.expanded = expanded;
    return r;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestSeams seams;
    int counter = 0;
    std::function<void()> watchHide;  // runs as a watched window hides
    std::function<void()> watchPaint; // runs as a watched window paints
    QList<QUrl> opened;               // the links the program opened

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && watchHide)
            watchHide();
        if (event->type() == QEvent::Paint && watchPaint)
            watchPaint();
        return QObject::eventFilter(watched, event);
    }

private:
    static Tavix* app() { return App(); }

    // A fresh database with these themes (and their questions), listed in the main window with
    // Alpha current and selected.
    void listThemes(const QList<Theme>& themes) {
        Tavix* a = app();
        QVERIFY(openFixtureDatabase(dir.path() + QStringLiteral("/db%1").arg(++counter)));
        Transaction transaction(a->db);
        QVERIFY(a->db
                    .insert(a->htab, {{"hid", "HDR"},
                                      {"hthemes", themes.size()},
                                      {"hlast", "old"},
                                      {"hvisits", 1},
                                      {"hdate", "1.1.2000"}})
                    .ok);
        for (const Theme& t : themes) {
            QVERIFY(a->db
                        .insert(a->ttab, {{"tid", t.id},
                                          {"tname", Tavix::convert4SQL(t.name)},
                                          {"tcre", "1.1.2023"},
                                          {"tquestions", t.questions + t.stored.size()},
                                          {"tvisits", 0},
                                          {"tscore", t.score},
                                          {"tdate", " "}})
                        .ok);
            for (int q = 0; q < t.questions; ++q)
                QVERIFY(a->db
                            .insert(a->qtab, {{"qtid", t.id},
                                              {"qid", t.id.left(2) + QString::number(100 + q) + "Q"},
                                              {"qcre", "1.1.2023"},
                                              {"qquest", "Question " + QString::number(q)},
                                              {"qanswer", "Answer"},
                                              {"qmarked", " "},
                                              {"qasked", 0},
                                              {"qright", 0},
                                              {"qwrong", 0},
                                              {"qdate", ""}})
                            .ok);
            for (const Question& q : t.stored)
                QVERIFY(a->db
                            .insert(a->qtab, {{"qtid", t.id},
                                              {"qid", q.qid},
                                              {"qcre", q.qcre},
                                              {"qquest", Tavix::convert4SQL(q.quest)},
                                              {"qanswer", Tavix::convert4SQL(q.answer)},
                                              {"qmarked", q.marked},
                                              {"qasked", q.asked},
                                              {"qright", q.right},
                                              {"qwrong", q.wrong},
                                              {"qdate", q.qdate}})
                            .ok);
        }
        QVERIFY(transaction.commit());
        a->hthemes = themes.size();
        a->tid = themes.isEmpty() ? QString() : themes[0].id;
        a->tname = themes.isEmpty() ? QString() : themes[0].name;
        a->ListThemes1();
        a->trow = 0;
    }

    static ThemeListModel* list() { return App()->windowMain->themes; }
    static void select(const QList<int>& rows) {
        list()->clearSelection();
        for (int r : rows)
            list()->setSelected(r, true);
    }

    QString writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    QString newFolder(const QString& name) {
        const QString path = dir.path() + "/" + name + QString::number(++counter);
        QDir().mkpath(path);
        return path;
    }

    static QStringList filesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    static QString headOf(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return QString::fromUtf8(f.readAll()).split('\r').mid(1, 2).join('|');
    }
    static QString header(const QString& column) {
        return App()->db.exec("SELECT " + column + " FROM Header WHERE hid='HDR'").rows.value(0).value(0);
    }
    static QStringList storedThemes() {
        const DbResult r = App()->db.exec("SELECT tid, tname, tquestions FROM Themes ORDER BY tid");
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "tid") + "/" + Tavix::convert4Data(r.text(i, "tname")) + "/" +
                       r.text(i, "tquestions");
        return out;
    }

    // Exports the selected rows, or prints them into a PDF file with the Printing window; `user`
    // acts once, as the job first lets events through (the export as it reads its first rows).
    // True when the user acted while the job ran.
    bool runJob(const QString& job, const std::function<void()>& user) {
        Tavix* a = app();
        bool acted = false;
        QObject context;
        QMetaObject::invokeMethod(
            &context,
            [&] {
                acted = a->jobGate != nullptr;
                if (acted)
                    user();
            },
            Qt::QueuedConnection);
        printIntoPdf(dir.path() + "/job.pdf"); // the print dialogs answer at once
        if (job == "export") {
            seams.fileDialogs->folderAnswers << newFolder("job");
            a->ThemeExport1();
        } else {
            a->cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
            a->Print1Dialog();
        }
        return acted;
    }

    static QWidgetList visibleWindows() {
        QWidgetList windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                windows << window;
        return windows;
    }

    // Quit by the keyboard alone while the progress window shows: Alt+F where the keys go,
    // then Return on the menu's one item offered, Quit.
    static void quitByKeyboard(QProgressDialog* progress) {
        QVERIFY(progress);
        progress->show(); // as after a second of work
        QVERIFY(QTest::qWaitForWindowExposed(progress));
        QWidget* keys =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QVERIFY(keys);
        QTest::keyClick(keys, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == App()->menuTavix()->menu("MenuFile"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    }

public slots:
    void openUrl(const QUrl& url) { opened << url; }

private slots:
    void initTestCase() {
#ifdef TAVIX_TEST_SQLITE3
        QVERIFY(fulldisk::install()); // before the program's connection is opened
#endif
        // The help menu's links open nothing outside the test.
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    }
    void cleanupTestCase() {
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    void init() {
#ifdef TAVIX_TEST_SQLITE3
        fulldisk::full = false;
        fulldisk::room = -1;
#endif
        seams = installTestSeams(dir.path());
        Tavix* a = app();
        a->quitGranted = a->endDone = false;
        a->fNew = a->fEnd = false;
        a->tidcre.clear();
        a->tnamecre.clear();
        a->pImpDir = "-";
        opened.clear();
        listThemes({});
    }

    // ---- Import ---------------------------------------------------------------------------

    void summary_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one new") << false << 1 << 12 << false
                                 << "The new theme '" + isolatedName("Capitals") +
                                        "' containing 12 questions have been successfully imported.";
        QTest::newRow("three, one question")
            << false << 3 << 1 << false
            << "3 new themes containing 1 question has been successfully imported.";
        QTest::newRow("one replaced") << false << 1 << 12 << true
                                      << "The theme '" + isolatedName("Capitals") +
                                             "' containing 12 questions have been successfully "
                                             "imported.\nThe previous theme has been replaced...";
        QTest::newRow("drop, two replaced") << true << 2 << 0 << true
                                            << "2 themes with 0 questions have been successfully imported.\n"
                                               "The previous themes have been replaced...";
        QTest::newRow("drop, one") << true << 1 << 1 << false
                                   << "The new theme '" + isolatedName("Capitals") +
                                          "' with 1 question has been successfully imported.";
    }
    void summary() {
        QFETCH(bool, drop);
        QFETCH(int, themes);
        QFETCH(int, questions);
        QFETCH(bool, replaced);
        QFETCH(QString, expected);
        QCOMPARE(files::importSummary(drop ? files::ImportBatch::Drop : files::ImportBatch::Dialog, themes,
                                      questions, replaced, "Capitals"),
                 expected);
    }

    void acceptedFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("txt") << "a.TXT" << QByteArray("\0\1", 2) << true;
        QTest::newRow("java") << "b.java" << QByteArray("x") << true;
        QTest::newRow("export file") << "Tavix - v1%460" << QByteArray("Tavix 2023/1\r") << true;
        QTest::newRow("text without extension") << "notes" << QByteArray("Question\tAnswer\n") << true;
        QTest::newRow("picture") << "photo.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << false;
        QTest::newRow("binary, no extension") << "blob" << QByteArray("\0\1\2\3\xff\xfe", 6) << false;
    }
    void acceptedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const QString path = writeFile(newFolder("types") + "/" + name, bytes);
        QCOMPARE(FileTypes::accepts(path), accepted);
        QCOMPARE(FileTypes::All(), QStringLiteral("text/plain"));
        QCOMPARE(FileTypes::TextPlain().extensions.size(), 17);
    }

    void dialogAsksAndKeepsTheFolder_data() {
        QTest::addColumn<QString>("impDir"); // "<existing>" stands for a folder that exists
        QTest::addColumn<bool>("choose");
        QTest::addColumn<QString>("startFolder");
        QTest::addColumn<QString>("impDirAfter"); // "<chosen>": the chosen file's folder
        QTest::newRow("none, cancelled") << "-" << false << ""
                                         << "-";
        QTest::newRow("deleted folder, cancelled") << "/no/such/folder" << false << ""
                                                   << "-";
        QTest::newRow("existing, cancelled") << "<existing>" << false << "<existing>"
                                             << "<existing>";
        QTest::newRow("existing, chosen") << "<existing>" << true << "<existing>"
                                          << "<chosen>";
    }
    void dialogAsksAndKeepsTheFolder() {
        QFETCH(QString, impDir);
        QFETCH(bool, choose);
        QFETCH(QString, startFolder);
        QFETCH(QString, impDirAfter);
        Tavix* a = app();
        const QString existing = newFolder("start");
        const QString chosenFolder = newFolder("chosen");
        const QString chosen = writeFile(chosenFolder + "/Capitals.txt", themeFile("Capitals", "CA42K", 2));
        auto resolve = [&](const QString& v) {
            return v == "<existing>" ? existing : v == "<chosen>" ? chosenFolder : v;
        };
        a->pImpDir = resolve(impDir);
        if (choose)
            seams.fileDialogs->fileAnswers << QStringList{chosen};
        a->ThemeImport1();
        QCOMPARE(seams.fileDialogs->asked.size(), 1);
        const platform::FileDialogRequest& asked = seams.fileDialogs->asked[0];
        QCOMPARE(asked.title, QStringLiteral("Tavix - Import Theme"));
        QCOMPARE(asked.prompt, QStringLiteral("Please select Tavix theme text file(s)..."));
        QCOMPARE(asked.acceptLabel, QStringLiteral("Select"));
        QVERIFY(asked.nameFilters.value(0).contains("*.txt"));
        QVERIFY(asked.nameFilters.value(0).contains("Tavix*"));
        QCOMPARE(asked.startFolder, resolve(startFolder));
        QCOMPARE(a->pImpDir, resolve(impDirAfter));
        QCOMPARE(storedThemes(), choose ? QStringList{"CA42K/Capitals/2"} : QStringList{});
        QCOMPARE(seams.messages->shown, choose
                                            ? QStringList{"The new theme '" + isolatedName("Capitals") +
                                                          "' containing 2 questions have been successfully "
                                                          "imported."}
                                            : QStringList{});
    }

    void dialogBatchWithRefusedAndMissingFiles() {
        Tavix* a = app();
        const QString folder = newFolder("batch");
        const QString one = writeFile(folder + "/one.txt", themeFile("One", "ON11A", 3));
        const QString rtf = writeFile(folder + "/letter.rtf", "{\\rtf1 Hello}\r");
        const QString two = writeFile(folder + "/two", themeFile("Two", "TW22B", 1));
        seams.fileDialogs->fileAnswers << QStringList{one, rtf, folder + "/gone.txt", two};
        a->ThemeImport1();
        QCOMPARE(storedThemes(), (QStringList{"ON11A/One/3", "TW22B/Two/1"}));
        QCOMPARE(
            seams.messages->shown,
            (QStringList{"The file '" + isolatedName("letter.rtf") +
                             "' does not contain the standard Tavix data format.\nWill try "
                             "to import a theme from that file anyhow.",
                         "Sorry, this file seems to be a .rtf file which cannot be decoded easily. Please "
                         "import data from a text (.txt) file.",
                         "The file '" + isolatedName("gone.txt") + "' cannot be opened.\nFile is ignored.",
                         "2 new themes containing 4 questions have been successfully imported."}));
    }

    void dialogBatchThatStoresNothing() {
        const QString folder = newFolder("nothing");
        const QString empty = writeFile(folder + "/empty.txt", "");
        seams.fileDialogs->fileAnswers << QStringList{empty};
        app()->ThemeImport1();
        QVERIFY(storedThemes().isEmpty());
        QCOMPARE(seams.messages->shown.last(), QStringLiteral("No theme could be imported. Sorry."));
    }

    void dropWalksFoldersOneLevel() {
        const QString folder = newFolder("dropped");
        writeFile(folder + "/Tavix - Beta", themeFile("Beta", "BE10B", 2));
        writeFile(folder + "/alpha.txt", themeFile("Alpha", "AL10A", 1));
        writeFile(folder + "/.hidden", themeFile("Hidden", "HI10H", 1));
        writeFile(folder + "/inner/deep.txt", themeFile("Deep", "DE10D", 1));
        writeFile(folder + "/picture.bin", QByteArray("\x89PNG\0\0\0", 7));
        const QString single = writeFile(newFolder("single") + "/gamma.txt", themeFile("Gamma", "GA10G", 3));
        QCOMPARE(files::dropItems({folder}).size(), 3); // alpha.txt, picture.bin, Tavix - Beta

        app()->ThemeImport9({single, folder});
        QCOMPARE(storedThemes(), (QStringList{"AL10A/Alpha/1", "BE10B/Beta/2", "GA10G/Gamma/3"}));
        QCOMPARE(seams.messages->shown,
                 QStringList{"3 new themes with 6 questions have been successfully imported."});
        // The list shows the batch's first theme by name as the current one.
        QCOMPARE(app()->tid, QStringLiteral("AL10A"));
    }

    void dropOfNothingUsable() {
        const QString folder = newFolder("junk");
        writeFile(folder + "/blob", QByteArray("\0\0\0", 3));
        app()->ThemeImport9({folder});
        QCOMPARE(seams.messages->shown, QStringList{"No theme could be imported. Sorry."});
    }

    // A database that refuses writes (a full disk) stops the batch at the first failure: one
    // message for it, and the summary of what was stored before.
    void batchStopsAtTheFirstFailedWrite() {
        const QString folder = newFolder("full");
        writeFile(folder + "/a.txt", themeFile("Alpha", "AL10A", 1));
        writeFile(folder + "/b.txt", themeFile("Beta", "BE10B", 1));
        writeFile(folder + "/c.txt", themeFile("Gamma", "GA10G", 1));
        writeFile(folder + "/d.txt", themeFile("Delta", "DE10D", 1));
        QVERIFY(app()
                    ->db
                    .exec("CREATE TRIGGER full BEFORE INSERT ON Themes WHEN NEW.tname<>'Alpha' "
                          "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                    .ok);
        app()->ThemeImport9({folder});
        QCOMPARE(storedThemes(), QStringList{"AL10A/Alpha/1"});
        QCOMPARE(seams.messages->shown,
                 (QStringList{"DB error importing new theme.",
                              "The new theme '" + isolatedName("Alpha") +
                                  "' with 1 question has been successfully imported."}));
    }

    // A disk that fills up during a batch stops it at that file with one notice that names the
    // cause, whether a write meets it or the commit (the journal kept from the file before had
    // room, the database file has none); the list shows the theme stored before, and the summary
    // tells of it.
    void fullDiskStopsTheBatch_data() {
        QTest::addColumn<bool>("atCommit");
        QTest::addColumn<QString>("notice");
        QTest::newRow("a write") << false << "DB error importing new question.";
        QTest::newRow("the commit") << true << "DB error updating header with imported theme.";
    }
    void fullDiskStopsTheBatch() {
#ifndef TAVIX_TEST_SQLITE3
        QSKIP("built without SQLite's C interface");
#else
        QFETCH(bool, atCommit);
        QFETCH(QString, notice);
        const QString folder = newFolder("disk");
        writeFile(folder + "/a.txt", themeFile("Alpha", "AL10A", 1));
        writeFile(folder + "/b.txt", themeFile("Beta", "BE10B", 300));
        writeFile(folder + "/c.txt", themeFile("Gamma", "GA10G", 1));
        // The disk fills up once the first file is stored.
        QTimer::singleShot(0, app(), [atCommit] {
            if (atCommit)
                fulldisk::full = true;
            else
                QVERIFY(app()
                            ->db
                            .exec("PRAGMA max_page_count=" +
                                  app()->db.exec("PRAGMA page_count").rows.value(0).value(0))
                            .ok);
        });
        app()->ThemeImport9({folder});
        fulldisk::full = false;
        QCOMPARE(storedThemes(), QStringList{"AL10A/Alpha/1"});
        QCOMPARE(seams.messages->shown,
                 (QStringList{notice + "\nThe Tavix database cannot be written: the disk is full.",
                              "The new theme '" + isolatedName("Alpha") +
                                  "' with 1 question has been successfully imported."}));
        QCOMPARE(listedCell("AL10A", ColName), QStringLiteral("Alpha"));
        QCOMPARE(app()->db.transactionDepth(), 0);
#endif
    }

    // A quit asked for during a batch ends it between files, without a summary.
    void quitEndsTheBatchBetweenFiles() {
        const QString folder = newFolder("quit");
        writeFile(folder + "/a.txt", themeFile("Alpha", "AL10A", 1));
        writeFile(folder + "/b.txt", themeFile("Beta", "BE10B", 1));
        writeFile(folder + "/c.txt", themeFile("Gamma", "GA10G", 1));
        QTimer::singleShot(0, app(), &Tavix::requestQuit); // runs while the first theme is listed
        app()->ThemeImport9({folder});
        QVERIFY(app()->quitGranted);
        QCOMPARE(storedThemes(), QStringList{"AL10A/Alpha/1"});
        QVERIFY(seams.messages->shown.isEmpty());
        app()->quitGranted = app()->endDone = false;
    }

    // A long theme name is cut in the summary as in the program's other messages.
    void summaryCutsALongName() {
        QCOMPARE(files::importSummary(files::ImportBatch::Dialog, 1, 2, false, QString(51, 'n')),
                 "The new theme '" + isolatedName(QString(50, 'n') + "...") +
                     "' containing 2 questions have been successfully imported.");
    }

    // The IDs a batch reads at its start follow its files: an ID one file stored is taken for
    // the next, and the IDs of a theme a file replaces are free again.
    void batchKeepsItsStoredIdsUpToDate() {
        const QString folder = newFolder("ids");
        auto file = [](const QString& name, const QString& id, const QStringList& qids) {
            QByteArray out = "Tavix\rTheme: " + name.toUtf8() + "\rID: " + id.toUtf8() + "\rScore: 1\r\r";
            for (const QString& q : qids)
                out += "Q " + q.toUtf8() + "\tA\t(" + q.toUtf8() + "  2.7.2023 000000          )\r";
            return out;
        };
        const QString first = writeFile(folder + "/1", file("Apple", "AP10A", {"AA100A", "AA101B"}));
        const QString second = writeFile(folder + "/2", file("Berry", "BE10B", {"AA100A"}));
        const QString again = writeFile(folder + "/3", file("Apple", "AP10A", {"AA101B", "AA100A"}));
        app()->ThemeImport9({first, second, again});
        QCOMPARE(storedThemes(), (QStringList{"AP10A/Apple/2", "BE10B/Berry/1"}));
        const auto ids = [](const QString& tid) {
            const DbResult r = App()->db.exec("SELECT qid FROM Questions WHERE qtid=? ORDER BY qid", {tid});
            QStringList out;
            for (const QStringList& row : r.rows)
                out << row.value(0);
            return out;
        };
        QCOMPARE(ids("AP10A"), (QStringList{"AA100A", "AA101B"}));
        QVERIFY(ids("BE10B").value(0).startsWith("BE"));
        // The journal file kept for the batch's transactions is gone with it.
        QCOMPARE(App()->db.exec("PRAGMA journal_mode").rows.value(0).value(0), QString("delete"));
        QVERIFY(!QFile::exists(App()->db.path() + "-journal"));
    }

    // All themes whose IDs begin with the same two letters share 21,600 question IDs, and a
    // name's two letters 2,160 theme IDs: a file that needs one more is refused with one plain
    // message (once a batch for the letters), nothing of it stored, and the batch goes on.
    void fullIdSpaceRefusesTheFile_data() {
        QTest::addColumn<bool>("themeIds");
        QTest::addColumn<QString>("message");
        QTest::newRow("question IDs") << false << "There is no free question ID left for the letters LM.";
        QTest::newRow("theme IDs") << true << "There is no free theme ID left for the letters LM.";
    }
    void fullIdSpaceRefusesTheFile() {
        QFETCH(bool, themeIds);
        QFETCH(QString, message);
        Tavix* a = app();
        listThemes({{"LM10A", "Lemons", 0}});
        QStringList letters;
        for (const QChar c : QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ"))
            letters << "('" + QString(c) + "')";
        const QString ids = "WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
                            "l(c) AS (VALUES " +
                            letters.join(',') + ") ";
        QVERIFY(themeIds
                    ? a->db
                          .exec(ids + "INSERT INTO Themes SELECT 'LM' || i || c, 'Lemons ' || i || c, "
                                      "'1.1.2023', 0, 0, 0, ' ' FROM n, l WHERE 'LM' || i || c <> 'LM10A'",
                                {10, 99})
                          .ok
                    : a->db
                          .exec(ids + "INSERT INTO Questions SELECT 'LM10A', 'LM' || i || c, '1.1.2023', "
                                      "'q', 'a', ' ', 0, 0, 0, '' FROM n, l",
                                {100, 999})
                          .ok);
        const QString folder = newFolder("full");
        // Two files of those letters: the batch says it once.
        const QString full =
            writeFile(folder + "/1", themeIds ? "Tavix\rTheme: Lemon Meringue\rScore: 1\r\rq\ta\r"
                                              : "Tavix\rTheme: Lime\rID: LM20B\rScore: 1\r\rq\ta\r");
        const QString again =
            writeFile(folder + "/2", themeIds ? "Tavix\rTheme: Lemon Mousse\rScore: 1\r\rq\ta\r"
                                              : "Tavix\rTheme: Lemon\rID: LM30C\rScore: 1\r\rq\ta\r");
        const QString other = writeFile(folder + "/3", themeFile("Other", "OT10A", 1));
        const qint64 themesBefore = a->db.exec("SELECT COUNT(*) AS n FROM Themes").number(0, "n");
        const qint64 questionsBefore = a->db.exec("SELECT COUNT(*) AS n FROM Questions").number(0, "n");
        a->ThemeImport9({full, again, other});
        QCOMPARE(seams.messages->shown,
                 (QStringList{message, "The new theme '" + isolatedName("Other") +
                                           "' with 1 question has been successfully imported."}));
        QCOMPARE(a->db.exec("SELECT COUNT(*) AS n FROM Themes").number(0, "n"), themesBefore + 1);
        QCOMPARE(a->db.exec("SELECT COUNT(*) AS n FROM Questions").number(0, "n"), questionsBefore + 1);
        QCOMPARE(a->db.exec("SELECT tname FROM Themes WHERE tid='OT10A'").text(0, "tname"), QString("Other"));
    }

    // Quit during long work: the menu's Quit, its shortcut, the main window's close box and a quit
    // signal end a batch between two files (what was stored stays) and the sample fill (which
    // keeps none), also once the fill is storing its samples in its transaction. The shut-down
    // runs, and never while a transaction is open: it may wait for the usage report, and another
    // program would wait with it. Meanwhile the progress window shows, no window is modal, and
    // the menus offer only Quit.
    void quitDuringLongWork_data() {
        QTest::addColumn<bool>("fill");
        QTest::addColumn<bool>("storing"); // the quit comes once the first file's write has begun
        QTest::addColumn<QString>("route");
        const QList<std::pair<bool, bool>> phases = {{false, false}, {true, false}, {true, true}};
        for (const auto& [fill, storing] : phases)
            for (const char* route : {"shortcut", "menu", "close box", "File menu by keyboard", "signal"})
                QTest::addRow("%s, %s",
                              !fill     ? "drop"
                              : storing ? "sample fill storing"
                                        : "sample fill reading",
                              route)
                    << fill << storing << QString(route);
    }
    void quitDuringLongWork() {
        QFETCH(bool, fill);
        QFETCH(bool, storing);
        QFETCH(QString, route);
        Tavix* a = app();
        a->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        seams.paths->appFolder = newFolder("app");
        a->App2Definitions();
        const QString folder = fill ? a->trialfolder : newFolder("long");
        QStringList paths;
        for (const QString name : {"Alpha", "Beta", "Gamma"})
            paths << writeFile(folder + "/Tavix - " + name,
                               themeFile(name, name.left(2).toUpper() + "10A", 2));
        auto clock = std::make_unique<ShutDownClock>();
        const ShutDownClock* shutDown = clock.get();
        a->clock = std::move(clock);
        std::optional<platform::QuitSignals> quitSignals;
        if (route == "signal") {
            quitSignals.emplace();
            connect(&*quitSignals, &platform::QuitSignals::quitRequested, a, [a] { a->signalQuit(); });
        }

        bool progressShown = false, modal = true, importOffered = true, quitOffered = false;
        const auto user = [&] {
            QProgressDialog* progress = a->windowMain->findChild<QProgressDialog*>();
            progressShown = progress && progress->labelText() == "Importing themes...";
            modal = QApplication::activeModalWidget() != nullptr;
            a->Event_EnableMenuItems();
            importOffered = a->menuTavix()->item("MenuFileImport")->isEnabled();
            quitOffered = a->menuTavix()->item("MenuAppQuit")->isEnabled();
            if (route == "shortcut")
                QTest::keyClick(a->windowMain, Qt::Key_Q, Qt::ControlModifier);
            else if (route == "menu")
                a->menuTavix()->item("MenuAppQuit")->trigger();
            else if (route == "close box")
                a->windowMain->close();
            else if (route == "signal") {
                ::raise(SIGTERM);
                QTRY_VERIFY(a->quitGranted); // heard as the program takes its events
            } else
                quitByKeyboard(progress);
        };
        // The user acts at the first pass of events, or at the first once a file is being stored.
        bool posted = false;
        if (storing)
            a->db.beforeStatement = [&] {
                if (a->db.transactionDepth() > 0 && !std::exchange(posted, true))
                    QTimer::singleShot(0, a, user);
            };
        else
            QTimer::singleShot(0, a, user);
        if (fill)
            a->DatabaseFill();
        else
            a->ThemeImport9(paths);
        a->db.beforeStatement = nullptr;
        delete a->quitDeadline; // a signal's, which would end the next test
        a->quitDeadline = nullptr;
        QVERIFY(progressShown);
        QVERIFY(!modal);
        QVERIFY(!importOffered);
        QVERIFY(quitOffered);
        QVERIFY(a->quitGranted);
        QVERIFY(a->endDone);
        QVERIFY(!shutDown->readings.isEmpty());
        QCOMPARE(shutDown->readings, QList<int>(shutDown->readings.size(), 0));
        QCOMPARE(storedThemes(), fill ? QStringList{} : QStringList{"AL10A/Alpha/2"});
        QCOMPARE(a->db.transactionDepth(), 0);
        QVERIFY(seams.messages->shown.isEmpty());
        QVERIFY(!a->importBatch);
        a->quitGranted = a->endDone = false;
    }

    // Ctrl+Q typed while a batch's notice waits for OK ends the batch as that notice closes: no
    // further file is read and no further notice shown.
    void quitDuringANoticeEndsTheBatch() {
        Tavix* a = app();
        a->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        const QString folder = newFolder("notices");
        writeFile(folder + "/1", "");
        writeFile(folder + "/2", "");
        writeFile(folder + "/3", themeFile("Alpha", "AL10A", 1));
        // Each notice a real box that waits for its OK; the first one gets Ctrl+Q, any later one
        // its OK.
        auto boxes = std::make_unique<BoxMessages>();
        const BoxMessages* notices = boxes.get();
        a->messages = std::move(boxes);
        bool quitTyped = false;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QTest::keyClick(box, quitTyped ? Qt::Key_Return : Qt::Key_Q,
                            quitTyped ? Qt::NoModifier : Qt::ControlModifier);
            quitTyped = true;
        });
        user.start(20);
        // In the program's own loop: a quit that an earlier test asked for would end a box's
        // loop at once.
        QTimer::singleShot(0, a, [&] {
            a->ThemeImport9({folder});
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        user.stop();
        QCOMPARE(notices->shown,
                 QStringList{"The file '" + isolatedName("1") + "' is empty.\nFile is ignored."});
        QVERIFY(a->quitGranted);
        QCOMPARE(storedThemes(), QStringList{});
        QVERIFY(!a->importBatch);
        a->quitGranted = a->endDone = false;
    }

    // Every question ID of the letters LM stored (in the theme LM10A): a file of those letters
    // that needs one is refused.
    void fillIdsOfLM() {
        QVERIFY(takeEveryQuestionId("LM10A", "LM"));
    }

    // What keeps a file of the letters LM from being stored, set up before its import: another
    // program's write lock (held while the holder returned lives), every question ID of the
    // letters taken, or a disk with no room left (until the next test's init()).
    std::unique_ptr<LockHolder> obstruct(const QString& cause) {
        if (cause == "IDs")
            fillIdsOfLM();
#ifdef TAVIX_TEST_SQLITE3
        if (cause == "disk")
            fulldisk::room = 0;
#endif
        if (cause != "lock")
            return nullptr;
        return std::make_unique<LockHolder>(app()->db.path(), QStringList{"BEGIN IMMEDIATE"});
    }

    // Whatever refuses an import (the file, another program's lock, the IDs, a full disk), the
    // current theme and the list's selection stay as they were; and what is told waits with no
    // transaction open: another program takes the write lock at once.
    void refusedImportKeepsTheCurrentTheme_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray lime = "Tavix\rTheme: Lime\rID: LM20B\rScore: 1\r\rq\ta\r";
        QTest::newRow("empty file") << "file" << QByteArray();
        QTest::newRow("no theme name") << "file" << QByteArray("Tavix\rID: NO10A\rScore: 5\rq\ta\r");
        QTest::newRow("rich text") << "file" << QByteArray("{\\rtf1 Hello}\r");
        QTest::newRow("another program's lock") << "lock" << lime;
        QTest::newRow("no question ID left") << "IDs" << lime;
#ifdef TAVIX_TEST_SQLITE3
        QTest::newRow("a full disk") << "disk" << lime;
#endif
    }
    void refusedImportKeepsTheCurrentTheme() {
        QFETCH(QString, cause);
        QFETCH(QByteArray, bytes);
        Tavix* a = app();
        listThemes(listedThemes + QList<Theme>{{"LM10A", "Lemons", 0}});
        // Zoology is current, as after a click on its row.
        a->loadCurrentTheme(*store::readTheme(a->db, "ZO10E"));
        select({4});
        a->trow = 4;
        const auto current = [a] {
            return QStringList{a->tid,
                               a->tname,
                               QString::number(a->tscore),
                               a->tcre,
                               QString::number(a->tquestions),
                               QString::number(a->trow)};
        };
        const QStringList before = current();
        const QStringList themesBefore = storedThemes();
        const QString path = writeFile(newFolder("refused") + "/Lime.txt", bytes);
        std::unique_ptr<LockHolder> lock = obstruct(cause);
        QVERIFY(!lock || lock->held());
        LockProbingMessages* messages = installLockProbe(seams);
        seams.fileDialogs->fileAnswers << QStringList{path};
        a->ThemeImport1(); // the import command, as Ctrl+M gives it
        lock.reset();
        QCOMPARE(current(), before);
        QCOMPARE(list()->selectedRows(), QList<int>{4});
        QCOMPARE(storedThemes(), themesBefore);
        QCOMPARE(a->db.transactionDepth(), 0);
        QVERIFY(!messages->shown.isEmpty());
        if (cause != "lock") // there the other program holds it
            QCOMPARE(messages->lockFree, QList<bool>(messages->shown.size(), true));
    }

    // A quit asked for while a single file is imported is carried out when the import ends,
    // whatever it came to: nothing half-stored, and no notice stands in its way.
    void quitDuringASingleImport_data() {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("stored") << "stored";
        QTest::newRow("refused for its IDs") << "IDs";
        QTest::newRow("refused under a lock") << "lock";
#ifdef TAVIX_TEST_SQLITE3
        QTest::newRow("a full disk") << "disk";
#endif
    }
    void quitDuringASingleImport() {
        QFETCH(QString, outcome);
        Tavix* a = app();
        listThemes({{"LM10A", "Lemons", 0}});
        a->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        const QStringList themesBefore = storedThemes();
        const QString path = writeFile(newFolder("quit") + "/Lime.txt",
                                       "Tavix\rTheme: Lime\rID: LM20B\rScore: 1\r\rq\ta\rr\tb\r");
        std::unique_ptr<LockHolder> lock = obstruct(outcome);
        QVERIFY(!lock || lock->held());
        // Ctrl+Q typed as the import begins: the program hears it when it next takes its events.
        bool typed = false;
        a->db.beforeStatement = [&typed, a] {
            if (std::exchange(typed, true))
                return;
            QTimer::singleShot(0, a, [a] { QTest::keyClick(a->windowMain, Qt::Key_Q, Qt::ControlModifier); });
        };
        seams.fileDialogs->fileAnswers << QStringList{path};
        a->ThemeImport1();
        a->db.beforeStatement = nullptr;
        lock.reset();
        QVERIFY(typed);
        QVERIFY(a->quitGranted);
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(seams.messages->shown, QStringList{});
        QCOMPARE(storedThemes(),
                 outcome == "stored" ? themesBefore + QStringList{"LM20B/Lime/2"} : themesBefore);
        QCOMPARE(a->db.transactionDepth(), 0);
        QVERIFY(!a->importBatch);
        a->quitGranted = a->endDone = false;
    }

    // While a batch listens for Quit, user input reaches only the menus and an open message box.
    void batchInputGate_data() {
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("passes");
        QTest::newRow("click in the list") << "list" << int(QEvent::MouseButtonPress) << false;
        QTest::newRow("key in the list") << "list" << int(QEvent::KeyPress) << false;
        QTest::newRow("drop on the list") << "list" << int(QEvent::Drop) << false;
        QTest::newRow("painting the list") << "list" << int(QEvent::Paint) << true;
        QTest::newRow("shortcut check in the list") << "list" << int(QEvent::ShortcutOverride) << true;
        QTest::newRow("click on the menu bar") << "menu bar" << int(QEvent::MouseButtonPress) << true;
        QTest::newRow("key in a menu") << "menu" << int(QEvent::KeyPress) << true;
        QTest::newRow("key in a message box") << "box" << int(QEvent::KeyPress) << true;
    }
    void batchInputGate() {
        QFETCH(QString, receiver);
        QFETCH(int, type);
        QFETCH(bool, passes);
        Tavix* a = app();
        QMessageBox box(QMessageBox::NoIcon, "Tavix", "A message");
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), &box);
        const QObject* target = receiver == "list"       ? a->windowMain->findChild<QAbstractItemView*>()
                                : receiver == "menu bar" ? a->windowMain->findChild<QMenuBar*>()
                                : receiver == "menu"     ? a->menuTavix()->menu("MenuFile")
                                                         : static_cast<QObject*>(&box);
        QVERIFY(target);
        const QEvent event{QEvent::Type(type)};
        QCOMPARE(files::BatchProgress::passesDuringBatch(target, &event), passes);
    }

    // A batch replaces without a question.
    void replacingBatchReportsIt() {
        listThemes({{"CA42K", "Capitals", 1}, {"ZO10E", "Zoology", 2}});
        const QString path =
            writeFile(newFolder("replace") + "/Capitals.txt", themeFile("Capitals", "CA99X", 5));
        app()->ThemeImport9({path});
        QCOMPARE(storedThemes(), (QStringList{"CA99X/Capitals/5", "ZO10E/Zoology/2"}));
        QCOMPARE(seams.messages->shown,
                 QStringList{"The theme '" + isolatedName("Capitals") +
                             "' with 5 questions have been successfully imported.\nThe "
                             "previous theme has been replaced..."});
        QVERIFY(seams.messages->asked.isEmpty());
        QVERIFY(!openSheet());
    }

    // ---- Export ---------------------------------------------------------------------------

    void fileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expected");
        const QString n32 = QString(32, 'a');
        QTest::newRow("32 whole") << n32 << QStringList{} << "Tavix - " + n32;
        QTest::newRow("33 cut") << n32 + "b" << QStringList{} << "Tavix - " + QString(31, 'a') + "~";
        QTest::newRow("slash and colon") << "AC/DC: Live" << QStringList{} << "Tavix - AC%47DC%58 Live";
        QTest::newRow("full stop") << "v1.0" << QStringList{} << "Tavix - v1%460";
        QTest::newRow("dots only") << ".." << QStringList{} << "Tavix - %46%46";
        QTest::newRow("cut escapes after cutting")
            << QString(30, 'x') + "/./" << QStringList{} << "Tavix - " + QString(30, 'x') + "%47~";
        QTest::newRow("same cut name twice") << n32 + "b" << QStringList{"Tavix - " + QString(31, 'a') + "~"}
                                             << "Tavix - " + QString(31, 'a') + "~~2";
        QTest::newRow("third of a kind") << "X" << QStringList{"Tavix - X", "Tavix - X~2"} << "Tavix - X~3";
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QStringList, taken);
        QFETCH(QString, expected);
        QCOMPARE(files::exportFileName(name, QSet<QString>(taken.begin(), taken.end())), expected);
    }

    void messages_data() {
        QTest::addColumn<int>("themes");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1,1") << 1 << 1
                             << "The theme '" + isolatedName("X") +
                                    "' with 1 question was successfully exported.";
        QTest::newRow("1,0") << 1 << 0
                             << "The theme '" + isolatedName("X") +
                                    "' with 0 questions were successfully exported.";
        QTest::newRow("2,5") << 2 << 5 << "2 themes with 5 questions were successfully exported.";
        QTest::newRow("3,1") << 3 << 1 << "3 themes with 1 question was successfully exported.";
    }
    void messages() {
        QFETCH(int, themes);
        QFETCH(int, questions);
        QFETCH(QString, expected);
        QCOMPARE(files::exportMessage(themes, questions, "X"), expected);
        // A long name is cut in the one-theme message.
        QCOMPARE(files::exportMessage(1, 2, QString(51, 'n')),
                 "The theme '" + isolatedName(QString(50, 'n') + "...") +
                     "' with 2 questions were successfully exported.");
    }

    // The dialog names what the selected rows stand for.
    void dialogTexts_data() {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        const QString theme = "Tavix - Export Theme";
        const QString themeAsked = "Where to do you want to export the theme '" + isolatedName("%1") + "'?";
        QTest::newRow("theme row") << QList<int>{0} << theme << themeAsked.arg("Alpha");
        QTest::newRow("row of an open folder") << QList<int>{2} << theme << themeAsked.arg("Math algebra");
        QTest::newRow("long name") << QList<int>{5} << theme << themeAsked.arg(QString(50, 't') + "...");
        QTest::newRow("open folder") << QList<int>{1} << "Tavix - Export Theme Folder"
                                     << "Where to do you want to export the themes of folder '" +
                                            isolatedName("Math") + "'?";
        QTest::newRow("closed folder")
            << QList<int>{4} << "Tavix - Export Theme Folder"
            << "Where to do you want to export the themes of folder '" + isolatedName("Zoo") + "'?";
        QTest::newRow("several") << QList<int>{0, 4} << "Tavix - Export Themes"
                                 << "Where to do you want to export these themes?";
    }
    void dialogTexts() {
        QFETCH(QList<int>, selected);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        const QString f0 = QString(QChar(0xF0));
        const QList<ThemeRow> rows{
            row("Alpha", "AL10A"),
            row("Math  (2 themes)", "", f0 + "Math", true, "0"),
            row("  Math algebra", "MA10B"),
            row("  Math geometry", "MG10C"),
            row("Zoo  (2 themes)", "", f0 + "Zoo", false, "1"),
            row(QString(51, 't'), "TT10T"),
        };
        const files::ExportDialogText text = files::exportDialogText(themelist::selectionOf(rows, selected));
        QCOMPARE(text.title, title);
        QCOMPARE(text.prompt, prompt);
    }

    void walkOverTheList() {
        const QString f0 = QString(QChar(0xF0));
        const QList<ThemeRow> rows{
            row("Alpha", "AL10A"),                                // 0 selected
            row("Bio  (2 themes)", "", f0 + "Bio", true),         // 1 selected, expanded
            row("  Bio cells", "BI10A"),                          // 2 selected as well: written once
            row("  Bio plants", "BI10B"),                         // 3
            row("Math  (2 themes)", "", f0 + "Math", false, "1"), // 4 selected, collapsed
            row("Physics", "PH10D"),                              // 5 not selected
            row("Zoo  (1 themes)", "", f0 + "Zoo", false, "0"),   // 6 selected, collapsed
        };
        const QList<QList<QStringList>> ftab{
            {{"Zoo", "1"}, {"Zoo animals", "ZO10E"}},
            {{"Math", "2"}, {"Math algebra", "MA10B"}, {"Math geometry", "MG10C"}},
        };
        QString tidfirst;
        const QList<files::ExportItem> items = files::exportWalk(rows, {0, 1, 2, 4, 6}, ftab, &tidfirst);
        QStringList written;
        for (const files::ExportItem& item : items)
            written << item.tid + "=" + item.name;
        QCOMPARE(written, (QStringList{"AL10A=Alpha", "BI10A=Bio cells", "BI10B=Bio plants",
                                       "MA10B=Math algebra", "MG10C=Math geometry", "ZO10E=Zoo animals"}));
        QCOMPARE(tidfirst, QStringLiteral("ZO10E")); // the first theme of the last collapsed folder
    }

    void exportSelectedRows() {
        Tavix* a = app();
        listThemes(listedThemes);
        QCOMPARE(list()->rowCount(), 4);
        select({0, 1, 3}); // Alpha, the collapsed folder Math, Zoology
        const QString target = newFolder("export");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(seams.fileDialogs->asked.size(), 1);
        QCOMPARE(seams.fileDialogs->asked[0].title, QStringLiteral("Tavix - Export Themes"));
        QCOMPARE(seams.fileDialogs->asked[0].acceptLabel, QStringLiteral("Export"));
        QCOMPARE(seams.fileDialogs->asked[0].startFolder, seams.paths->desktopFolder());
        QCOMPARE(filesIn(target), (QStringList{"Tavix - Alpha", "Tavix - Math algebra",
                                               "Tavix - Math geometry", "Tavix - Zoology"}));
        QCOMPARE(headOf(target + "/Tavix - Math geometry"), QStringLiteral("Theme: Math geometry|ID: MG10C"));
        QCOMPARE(seams.messages->shown,
                 QStringList{"4 themes with 14 questions were successfully exported."});
        // The header names the first theme of the collapsed folder, dated today.
        QCOMPARE(header("hlast"), QStringLiteral("MA10B"));
        QCOMPARE(header("hdate"), QStringLiteral("2.7.2023"));
        QCOMPARE(a->tid, QStringLiteral("MA10B"));
        QCOMPARE(a->tname, QStringLiteral("Zoology"));
        // The list keeps the user's selection.
        QCOMPARE(list()->selectedRows(), (QList<int>{0, 1, 3}));
    }

    void exportAnExpandedFolderWithASelectedChild() {
        Tavix* a = app();
        listThemes(listedThemes);
        list()->setExpanded(1, true);
        QCOMPARE(list()->rowCount(), 6);
        QCOMPARE(list()->cell(2, ColName), QStringLiteral("  Math algebra"));
        select({1, 2});
        a->trow = 1;
        const QString target = newFolder("expanded");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(seams.fileDialogs->asked[0].title, QStringLiteral("Tavix - Export Themes"));
        QCOMPARE(filesIn(target), (QStringList{"Tavix - Math algebra", "Tavix - Math geometry"}));
        QCOMPARE(seams.messages->shown, QStringList{"2 themes with 3 questions were successfully exported."});
        QCOMPARE(header("hlast"), QStringLiteral("MG10C"));
    }

    // The folder dialog names what the selection exports, also where the current row is another
    // row: after a folder's export its first theme is current, and a click that opens the folder
    // moves the current row onto that theme while the folder row stays the one selected.
    void promptNamesWhatTheSelectionExports() {
        Tavix* a = app();
        listThemes(listedThemes);
        QAbstractItemView* view = a->windowMain->ListBoxTheme;
        const auto click = [view](int row) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(view->model()->index(row, 0)).center());
        };
        click(1); // the collapsed folder Math
        QCOMPARE(list()->selectedRows(), QList<int>{1});
        seams.fileDialogs->folderAnswers << newFolder("first") << newFolder("second");
        a->ThemeExport1();
        click(1); // it opens
        QVERIFY(list()->isExpanded(1));
        QCOMPARE(list()->selectedRows(), QList<int>{1});
        QCOMPARE(a->trow, 2); // the row of the current theme, Math algebra
        a->ThemeExport1();
        QCOMPARE(seams.fileDialogs->asked.size(), 2);
        for (const platform::FileDialogRequest& asked : std::as_const(seams.fileDialogs->asked)) {
            QCOMPARE(asked.title, QStringLiteral("Tavix - Export Theme Folder"));
            QCOMPARE(asked.prompt, QString("Where to do you want to export the themes of folder '" +
                                           isolatedName("Math") + "'?"));
        }
        QCOMPARE(seams.messages->shown.last(),
                 QStringLiteral("2 themes with 3 questions were successfully exported."));
    }

    void exportOneThemeWithIcon_data() {
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        const QString done =
            "The theme '" + isolatedName("Zoology") + "' with 7 questions were successfully exported.";
        QTest::newRow("no icons here") << false << int(platform::FileIcon::Result::Set) << QStringList{done};
        QTest::newRow("icon set") << true << int(platform::FileIcon::Result::Set) << QStringList{done};
        QTest::newRow("icon failed") << true << int(platform::FileIcon::Result::Failed)
                                     << QStringList{"Creating the Tavix export file icon failed...", done};
    }
    void exportOneThemeWithIcon() {
        QFETCH(bool, usable);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        Tavix* a = app();
        listThemes(listedThemes);
        select({3});
        a->trow = 3;
        a->tname = "Zoology";
        seams.fileIcon->usable = usable;
        seams.fileIcon->answer = platform::FileIcon::Result(answer);
        const QString target = newFolder("icon");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(seams.fileDialogs->asked[0].title, QStringLiteral("Tavix - Export Theme"));
        QCOMPARE(seams.fileDialogs->asked[0].prompt,
                 QString("Where to do you want to export the theme '" + isolatedName("Zoology") + "'?"));
        QCOMPARE(filesIn(target), QStringList{"Tavix - Zoology"});
        QCOMPARE(seams.fileIcon->files, usable ? QStringList{target + "/Tavix - Zoology"} : QStringList{});
        QCOMPARE(seams.messages->shown, messages);
        if (usable) // the picture the desktop shows, written once from the resources
            QVERIFY(QFile::exists(a->exportIconFile));
    }

    void longNamesThatCutAlikeGetTheirOwnFiles() {
        Tavix* a = app();
        const QString stem = QString(31, 'L');
        listThemes({{"LA10A", stem + " first", 1}, {"LB10B", stem + " second", 2}});
        list()->setExpanded(0, true);
        select({0});
        const QString target = newFolder("long");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(filesIn(target), (QStringList{"Tavix - " + stem + "~", "Tavix - " + stem + "~~2"}));
        QCOMPARE(headOf(target + "/Tavix - " + stem + "~~2"), "Theme: " + stem + " second|ID: LB10B");
        QCOMPARE(seams.messages->shown.last(),
                 QStringLiteral("2 themes with 3 questions were successfully exported."));
    }

    void exportThatWritesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled") << "cancel";
        QTest::newRow("nothing selected") << "none";
        QTest::newRow("folder not writable") << "unwritable";
        QTest::newRow("theme gone") << "gone";
        QTest::newRow("questions unreadable") << "unreadable";
    }
    void exportThatWritesNothing() {
        QFETCH(QString, how);
        Tavix* a = app();
        listThemes(listedThemes);
        select({0});
        const QString folder = newFolder("nothing");
        QString target = folder;
        // A file of the name the export would write stays as it was.
        const QString old = writeFile(folder + "/Tavix - Alpha", "good old file");
        if (how == "none")
            select({});
        if (how == "unwritable")
            target = writeFile(target + "/a file", "x"); // a file, not a folder: nothing can go in
        if (how == "gone")
            QVERIFY(a->db.exec("DELETE FROM Themes WHERE tid='AL10A'").ok);
        if (how == "unreadable")
            QVERIFY(a->db.exec("DROP TABLE Questions").ok);
        if (how != "cancel")
            seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(seams.fileDialogs->asked.size(), how == "none" ? 0 : 1);
        QCOMPARE(filesIn(folder), how == "unwritable" ? QStringList({"Tavix - Alpha", "a file"})
                                                      : QStringList({"Tavix - Alpha"}));
        QFile kept(old);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("good old file"));
        QCOMPARE(header("hlast"), QStringLiteral("old"));
        QVERIFY(seams.exiter->codes.isEmpty());
        const QString shown = seams.messages->shown.join('|');
        if (how == "cancel")
            QVERIFY(shown.isEmpty());
        if (how == "none")
            QCOMPARE(shown, files::nothingToExport());
        if (how == "unwritable")
            QCOMPARE(shown,
                     "The export file cannot be written: the disk is full or the folder is not writable.\n" +
                         target + "/Tavix - Alpha");
        if (how == "gone")
            QCOMPARE(shown, QStringLiteral("DB error finding export theme."));
        if (how == "unreadable")
            QCOMPARE(shown, QStringLiteral("DB error exporting question record."));
    }

    // The command writes whole files, every column of every question in its place: one theme,
    // one without questions, a folder, all at once.
    void exportWritesWholeFiles_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("one theme") << QList<int>{0} << QStringList{"Tavix - Capitals"};
        QTest::newRow("no questions") << QList<int>{2} << QStringList{"Tavix - Physics"};
        QTest::newRow("a folder") << QList<int>{1}
                                  << QStringList{"Tavix - Math algebra", "Tavix - Math geometry"};
        QTest::newRow("all") << QList<int>{0, 1, 2}
                             << QStringList{"Tavix - Capitals", "Tavix - Math algebra",
                                            "Tavix - Math geometry", "Tavix - Physics"};
    }
    void exportWritesWholeFiles() {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, written);
        Tavix* a = app();
        listThemes(recordedThemes);
        select(rows);
        a->trow = rows[0];
        // The walk reads into its own lists: the current question stays.
        a->qid = "CA517B";
        a->qquest = "Capital of France?";
        const QString target = newFolder("whole");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(filesIn(target), written);
        for (const QString& name : written) {
            QFile f(target + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), recordedFiles.value(name));
        }
        QCOMPARE(a->qid, QStringLiteral("CA517B"));
        QCOMPARE(a->qquest, QStringLiteral("Capital of France?"));
    }

    // Everything the format carries comes back after the export and import commands.
    void exportThenImportGivesTheRowsBack() {
        Tavix* a = app();
        listThemes({{"RT42K",
                     "Round <lf>trip",
                     0,
                     {{"RT100A", "10.12.2023", "Line<lf>break", "two<cr>lines", "*", 12, 7, 5, "3.3.2024"},
                      {"RT101B", "2.7.2022", "*nix", "Unix-like", " ", 0, 0, 0, ""},
                      {"RT102C", "2.7.2022", "with\ttab", "answer\ttab", " ", 150, 120, 30, "1.1.2024"}},
                     66}});
        select({0});
        const QString target = newFolder("roundtrip");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        const QStringList exported = filesIn(target);
        QCOMPARE(exported.size(), 1);

        listThemes({}); // a fresh database
        seams.fileDialogs->fileAnswers << QStringList{target + "/" + exported[0]};
        a->ThemeImport1();
        QCOMPARE(storedThemes(), QStringList{"RT42K/Round <lf>trip/3"});
        QCOMPARE(a->db.exec("SELECT tcre, tscore, tdate FROM Themes").rows,
                 (QList<QStringList>{{"1.1.2023", "66", "2.7.2023"}}));
        const DbResult q = a->db.exec("SELECT qtid, qid, qcre, qquest, qanswer, qmarked, qasked, qright, "
                                      "qwrong, qdate FROM Questions ORDER BY qid");
        // The dates come back as the block holds them, leading blanks included; a tab is written
        // as a blank; counts above 99 as 99.
        const QList<QStringList> expected{
            {"RT42K", "RT100A", "10.12.2023", Tavix::convert4SQL("Line<lf>break"),
             Tavix::convert4SQL("two<cr>lines"), "*", "12", "7", "5", "  3.3.2024"},
            {"RT42K", "RT101B", "  2.7.2022", Tavix::convert4SQL("*nix"), Tavix::convert4SQL("Unix-like"),
             " ", "0", "0", "0", "          "},
            {"RT42K", "RT102C", "  2.7.2022", Tavix::convert4SQL("with tab"),
             Tavix::convert4SQL("answer tab"), " ", "99", "99", "30", "  1.1.2024"},
        };
        QCOMPARE(q.rows, expected);
        QCOMPARE(seams.messages->shown, (QStringList{"The theme '" + isolatedName("Round <lf>trip") +
                                                         "' with 3 questions were successfully exported.",
                                                     "The new theme '" + isolatedName("Round <lf>trip") +
                                                         "' containing 3 questions have been successfully "
                                                         "imported."}));
    }

    // Whatever the question form takes (as far as the limit, a line break one character) is
    // stored, exported and imported back whole, without a notice about shortened texts.
    void formTextsSurviveExportAndImport_data() {
        const qsizetype n = texts::kTextLimit;
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::newRow("2,600 line breaks") << "START" + QString(2600, '\n') + "END"
                                           << "Yes";
        QTest::newRow("the limit, every third a line break")
            << QString("ab\n").repeated(n / 3) + "c" << QString("\nx").repeated(n / 2);
        QTest::newRow("the limit in characters the stored form lengthens")
            << QString("\n\u2022'%").repeated(n / 4) << QString("\n\u00e9(.):").repeated(n / 6);
        QTest::newRow("the limit in letters with accents")
            << QString("e\u0301").repeated(n / 2) << QString("\U0001F600").repeated(n / 2);
    }
    void formTextsSurviveExportAndImport() {
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QVERIFY(question.size() <= texts::kTextLimit && answer.size() <= texts::kTextLimit);
        Tavix* a = app();
        listThemes({{"RT42K", "Round trip", 0}});
        a->QuestionAdd1();
        QVERIFY(a->windowQnA);
        a->windowQnA->FieldQuestion->setPlainText(question);
        a->windowQnA->FieldAnswer->setPlainText(answer);
        const QString typedQuestion = a->windowQnA->FieldQuestion->toPlainText();
        const QString typedAnswer = a->windowQnA->FieldAnswer->toPlainText();
        a->windowQnA->PushOK->click();
        const QString texts = "SELECT qquest, qanswer FROM Questions";
        const QList<QStringList> stored = a->db.exec(texts).rows;
        QCOMPARE(stored.size(), 1);
        QCOMPARE(Tavix::convert4Text(stored[0][0]), typedQuestion);
        QCOMPARE(Tavix::convert4Text(stored[0][1]), typedAnswer);

        if (a->windowQnA)
            a->windowQnA->close();
        select({0});
        a->trow = 0;
        const QString target = newFolder("form");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(filesIn(target), QStringList{"Tavix - Round trip"});
        listThemes({}); // a fresh database
        seams.fileDialogs->fileAnswers << QStringList{target + "/Tavix - Round trip"};
        a->ThemeImport1();
        QCOMPARE(a->db.exec(texts).rows, stored);
        for (const QString& shown : std::as_const(seams.messages->shown))
            QVERIFY2(!shown.contains("shortened"), qPrintable(shown));
    }

    // A question ID from a fourth field is kept only in a form the info block carries, so that
    // the theme survives its next export and import whole.
    void fourthFieldIdsSurviveExport() {
        Tavix* a = app();
        seams.fileDialogs->fileAnswers << QStringList{writeFile(
            newFolder("fourth") + "/notes.txt",
            "Tavix 2023/1 - notice\rTheme: Notes\rID: NO10A\rCreated: 1.1.2023\rExported: 2.2.2024\r"
            "Score: 50\r\rq1\ta1\t3.4.2021\tAB1\rq2\ta2\t3.4.2021\tNO123XYZ\r")};
        a->ThemeImport1();
        const QString ids = "SELECT qid, qcre FROM Questions ORDER BY qquest";
        const DbResult before = a->db.exec(ids);
        QCOMPARE(before.count(), 2);
        QCOMPARE(before.text(0, "qid").size(), 6);
        QCOMPARE(before.text(1, "qid"), QString("NO123X"));

        select({0});
        a->trow = 0;
        const QString target = newFolder("notes");
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        QCOMPARE(filesIn(target), QStringList{"Tavix - Notes"});
        listThemes({}); // a fresh database
        seams.fileDialogs->fileAnswers << QStringList{target + "/Tavix - Notes"};
        a->ThemeImport1();
        // The dates come back as the info block holds them, right-aligned in ten places.
        QList<QStringList> expected = before.rows;
        for (QStringList& row : expected)
            row[1] = row[1].rightJustified(10);
        QCOMPARE(a->db.exec(ids).rows, expected);
    }

    // Themes exported together give the very files each gives alone; equal question texts keep
    // the order in which they were stored.
    void severalThemesGiveTheFilesOfSingleExports() {
        Tavix* a = app();
        listThemes(listedThemes);
        for (const char* qid : {"ZO900Q", "ZO050Q", "ZO500Q"})
            QVERIFY(a->db
                        .exec("INSERT INTO Questions VALUES ('ZO10E', ?, '1.1.2023', 'Question 1', ?, ' ', "
                              "1, 0, 1, '3.3.2023')",
                              {qid, QStringLiteral("Answer of ") + qid})
                        .ok);
        QVERIFY(a->db.exec("UPDATE Themes SET tquestions=10 WHERE tid='ZO10E'").ok);
        const QList<int> rows{0, 2, 3}; // Alpha, Physics (no questions), Zoology
        select(rows);
        const QString together = newFolder("together");
        seams.fileDialogs->folderAnswers << together;
        a->ThemeExport1();
        const QStringList names{"Tavix - Alpha", "Tavix - Physics", "Tavix - Zoology"};
        QCOMPARE(filesIn(together), names);
        for (int i = 0; i < rows.size(); ++i) {
            select({rows[i]});
            a->trow = rows[i];
            const QString alone = newFolder("alone");
            seams.fileDialogs->folderAnswers << alone;
            a->ThemeExport1();
            QCOMPARE(filesIn(alone), QStringList{names[i]});
            QFile one(alone + "/" + names[i]), all(together + "/" + names[i]);
            QVERIFY(one.open(QIODevice::ReadOnly) && all.open(QIODevice::ReadOnly));
            QCOMPARE(all.readAll(), one.readAll());
        }
        QFile zoology(together + "/Tavix - Zoology");
        QVERIFY(zoology.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(zoology.readAll());
        QStringList equalTexts;
        for (const QString& line : text.split('\r'))
            if (line.startsWith("Question 1\t"))
                equalTexts << line.section('(', 1).left(6);
        QCOMPARE(equalTexts, (QStringList{"ZO101Q", "ZO900Q", "ZO050Q", "ZO500Q"}));
    }

    // An export that stops part-way names the last theme really written, with its own count,
    // in its message and in the header; with nothing written there is neither.
    void exportThatStopsPartWay_data() {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("blocked"); // the theme whose file cannot be written
        QTest::addColumn<QString>("gone");    // a theme deleted before the export
        QTest::addColumn<QString>("message"); // the final message; empty: no success told
        QTest::addColumn<QString>("hlast");
        const QString alpha =
            "The theme '" + isolatedName("Alpha") + "' with 4 questions were successfully exported.";
        QTest::newRow("second of three") << QList<int>{0, 2, 3} << "Physics"
                                         << "" << alpha << "AL10A";
        QTest::newRow("third of three") << QList<int>{0, 2, 3} << "Zoology"
                                        << ""
                                        << "2 themes with 4 questions were successfully exported."
                                        << "PH10D";
        QTest::newRow("first of a collapsed folder") << QList<int>{0, 1} << "Math algebra"
                                                     << "" << alpha << "AL10A";
        QTest::newRow("the first") << QList<int>{0, 3} << "Alpha"
                                   << ""
                                   << ""
                                   << "old";
        QTest::newRow("last theme gone") << QList<int>{0, 3} << ""
                                         << "ZO10E" << alpha << "AL10A";
        // Handed over while the read still hands out the rows of the themes after it.
        QTest::newRow("middle theme gone") << QList<int>{0, 2, 3} << ""
                                           << "PH10D"
                                           << "2 themes with 11 questions were successfully exported."
                                           << "ZO10E";
    }
    void exportThatStopsPartWay() {
        QFETCH(QList<int>, rows);
        QFETCH(QString, blocked);
        QFETCH(QString, gone);
        QFETCH(QString, message);
        QFETCH(QString, hlast);
        Tavix* a = app();
        listThemes(listedThemes);
        select(rows);
        const QString target = newFolder("partway");
        if (!blocked.isEmpty()) // a folder in the file's place: the file cannot replace it
            QVERIFY(QDir().mkpath(target + "/Tavix - " + blocked));
        if (!gone.isEmpty())
            QVERIFY(a->db.exec("DELETE FROM Themes WHERE tid=?", {gone}).ok);
        seams.fileDialogs->folderAnswers << target;
        a->ThemeExport1();
        const QStringList shown = seams.messages->shown;
        QVERIFY(!shown.isEmpty());
        if (!blocked.isEmpty()) // what is there is named, not the disk or the folder
            QCOMPARE(shown[0],
                     "The export file cannot be written: it is a folder.\n" + target + "/Tavix - " + blocked);
        if (!gone.isEmpty())
            QCOMPARE(shown[0], QStringLiteral("DB error finding export theme."));
        QCOMPARE(shown.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty()) {
            QCOMPARE(shown.last(), message);
            QCOMPARE(a->tid, hlast);
        }
        QCOMPARE(header("hlast"), hlast);
    }

    // An export walks its themes in values of its own: a quiz running beside it (Ctrl+S in the
    // quiz window) goes on from its question, and the current theme stays, whether the folder
    // dialog is cancelled or the quiz's theme written.
    void exportLeavesARunningQuizAlone_data() {
        QTest::addColumn<bool>("written");
        QTest::newRow("cancelled") << false;
        QTest::newRow("written") << true;
    }
    void exportLeavesARunningQuizAlone() {
        QFETCH(bool, written);
        Tavix* a = app();
        listThemes(listedThemes);
        select({3});
        a->trow = 3;
        a->loadCurrentTheme(*store::readTheme(a->db, "ZO10E"));
        QVERIFY(a->Quiz1All());
        WindowQuiz* quiz = a->windowQuiz;
        QVERIFY(quiz);
        QTest::keyClick(quiz->FieldQuestion, Qt::Key_K); // I know it!
        QTest::keyClick(quiz->FieldAnswer, Qt::Key_K);   // OK, next!
        QCOMPARE(quiz->GroupQuestion->title(), QStringLiteral("  Question 2 of 7"));
        const QString target = newFolder("quiz");
        if (written)
            seams.fileDialogs->folderAnswers << target;
        const QString current = a->tid + "/" + a->tname + "/" + QString::number(a->tquestions);
        a->ThemeExport1();
        QCOMPARE(filesIn(target), written ? QStringList{"Tavix - Zoology"} : QStringList{});
        QCOMPARE(a->tid + "/" + a->tname + "/" + QString::number(a->tquestions), current);
        QCOMPARE(quiz->GroupQuestion->title(), QStringLiteral("  Question 2 of 7"));
        QTest::keyClick(quiz->FieldQuestion, Qt::Key_K);
        QTest::keyClick(quiz->FieldAnswer, Qt::Key_K);
        QCOMPARE(quiz->GroupQuestion->title(), QStringLiteral("  Question 3 of 7"));
        a->closeWindowQuiz();
    }

    void exportingTheCreatedThemeEndsTheOffer() {
        Tavix* a = app();
        listThemes(listedThemes);
        select({0});
        a->fNew = true;
        a->tidcre = "al10a"; // compared without regard to case
        seams.fileDialogs->folderAnswers << newFolder("created");
        a->ThemeExport1();
        QVERIFY(!a->fNew);
    }

    // ---- A quit during long work -------------------------------------------------------------

    // Ctrl+Q typed where the keys go, or the window system's close of the main window, asked for
    // while a single import, a batch, an export or a print job runs: the work ends, tells
    // nothing, the shut-down begins with no read or transaction of the work open, and the program
    // leaves its loop with 0.
    void quitDuringWork_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("way");
        for (const char* work : {"import", "batch", "export", "print"})
            for (const char* way : {"Ctrl+Q", "close", "signal"})
                QTest::newRow(qPrintable(QString(work) + ", " + way)) << QString(work) << QString(way);
    }
    void quitDuringWork() {
        QFETCH(QString, work);
        QFETCH(QString, way);
        Tavix* a = app();
        listThemes(listedThemes);
        a->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        select({0, 1, 3});
        const QString folder = newFolder("work");
        QStringList paths;
        for (const QString name : {"Lime", "Mango", "Nut"})
            paths << writeFile(folder + "/" + name + ".txt",
                               themeFile(name, name.left(2).toUpper() + "20B", 2));
        bool openAtClose = true; // a read or transaction open as the shut-down closes the main window
        a->windowMain->installEventFilter(this);
        std::optional<platform::QuitSignals> quitSignals;
        if (way == "signal") {
            quitSignals.emplace();
            connect(&*quitSignals, &platform::QuitSignals::quitRequested, a, [a] { a->signalQuit(); });
        }
        watchHide = [&] { openAtClose = a->db.reading() || a->db.transactionDepth() > 0; };
        // The user asks as the work reads its first rows; the program hears it when it next takes
        // its events (and never after the test, should it take none).
        bool asked = false;
        QObject user;
        a->db.beforeStatement = [&] {
            if (std::exchange(asked, true))
                return;
            if (way == "signal") {
                ::raise(SIGTERM); // heard as the program next takes its events
                return;
            }
            QTimer::singleShot(0, &user, [&] {
                if (way == "close") {
                    closeFromWindowSystem(a->windowMain);
                    return;
                }
                QWidget* keys =
                    QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
                QTest::keyClick(keys ? keys : a->windowMain.data(), Qt::Key_Q, Qt::ControlModifier);
            });
        };
        bool quitAtEnd = false;
        QStringList told;
        // In the program's own loop, which the quit ends.
        QTimer::singleShot(0, a, [&] {
            if (work == "import") {
                seams.fileDialogs->fileAnswers << QStringList{paths[0]};
                a->ThemeImport1();
            } else if (work == "batch") {
                a->ThemeImport9(paths);
            } else if (work == "export") {
                seams.fileDialogs->folderAnswers << newFolder("exported");
                a->ThemeExport1();
            } else {
                printIntoPdf(folder + "/printed.pdf");
                a->cancelRequest = std::make_unique<platform::ProgressCancelRequest>();
                a->Print1Dialog();
            }
            a->db.beforeStatement = nullptr;
            quitAtEnd = a->quitGranted;
            told = seams.messages->shown;
            if (!quitAtEnd)
                QCoreApplication::exit(1);
        });
        const int status = QCoreApplication::exec();
        watchHide = nullptr;
        delete a->quitDeadline; // a signal's, which would end the next test
        a->quitDeadline = nullptr;
        QVERIFY(asked);
        QVERIFY(quitAtEnd);
        QCOMPARE(told, QStringList{});
        QVERIFY(!openAtClose);
        QCOMPARE(status, 0);
        QVERIFY(seams.exiter->codes.isEmpty());
        QVERIFY(!a->db.reading());
        QCOMPARE(a->db.transactionDepth(), 0);
        a->quitGranted = a->endDone = false;
    }

    // ---- A job's gate --------------------------------------------------------------------------

    // Every menu shortcut but Quit's, typed during an export or a print in the main window (and
    // in the Printing window), runs no command: the job ends as it would without it. The commands
    // are offered as far as the main window alone can offer them (the Edit menu's field commands,
    // the previous question and Show Window need a field, a quiz or a minimised window).
    void jobHoldsEveryMenuKeyBack_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("folder"); // the folder current: Expand is offered
        for (const char* job : {"export", "print"})
            for (const menus::ItemDef& item : menus::menuItems())
                if (item.name != QLatin1String("MenuAppQuit"))
                    for (const QKeySequence& key : menus::keySequences(item.shortcut))
                        QTest::addRow("%s, %s %s", job, qPrintable(item.name), qPrintable(key.toString()))
                            << QString(job) << key << (item.name == QLatin1String("MenuWindowFolder"));
    }
    void jobHoldsEveryMenuKeyBack() {
        QFETCH(QString, job);
        QFETCH(QKeySequence, key);
        QFETCH(bool, folder);
        Tavix* a = app();
        listThemes(listedThemes);
        a->fAdmin = true; // Debug is offered
        // Alpha has a marked and a difficult question: their quizzes are offered.
        QVERIFY(a->db.exec("UPDATE Questions SET qmarked='*', qwrong=1 WHERE qid='AL100Q'").ok);
        a->readQuestionSets();
        if (folder) {
            select({1});
            a->trow = 1;
            a->SelectTheme();
        }
        a->App5MenuItems();
        QVERIFY(QTest::qWaitForWindowActive(a->windowMain));
        const QWidgetList windows = visibleWindows();
        QSignalSpy chosen(a->menuTavix(), &MenuTavix::chosen);
        QVERIFY(runJob(job, [&] {
            QTest::keySequence(a->windowMain, key);
            if (QWidget* printing = a->cancelRequest->window())
                QTest::keySequence(printing, key);
        }));
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(visibleWindows(), windows);
        QCOMPARE(opened, QList<QUrl>{});
        QCOMPARE(seams.messages->shown.size(), 1); // the job's own message
        QCOMPARE(seams.fileDialogs->asked.size(), job == "export" ? 1 : 0);
    }

    // Input for a window that was open before the job began waits for the job's end, as all but
    // the job's own: the erase question's OK erases nothing (it would erase with the job's read
    // open), and an input method's text reaches no field.
    void jobHoldsWindowsOpenBeforeBack_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("erase"); // else an input method's text for the theme form's name
        for (const char* job : {"export", "print"}) {
            QTest::addRow("%s, the erase question's OK", job) << QString(job) << true;
            QTest::addRow("%s, an input method's text", job) << QString(job) << false;
        }
    }
    void jobHoldsWindowsOpenBeforeBack() {
        QFETCH(QString, job);
        QFETCH(bool, erase);
        Tavix* a = app();
        listThemes(listedThemes);
        a->App5MenuItems();
        QVERIFY(erase ? a->ThemeErase1() : a->ThemeCreate1());
        QLineEdit* name = a->themeWindow()->FieldName;
        if (erase)
            a->ThemeErase2(); // the erase form's OK: the question
        QPointer<WindowSheet> sheet = openSheet();
        QCOMPARE(bool(sheet), erase);
        const QStringList stored = storedThemes();
        const auto act = [&] {
            if (erase) {
                QTest::mouseClick(sheet->pushOK(), Qt::LeftButton);
            } else {
                QInputMethodEvent typed;
                typed.setCommitString("Birds");
                QApplication::sendEvent(name, &typed);
            }
        };
        QVERIFY(runJob(job, act));
        QCOMPARE(storedThemes(), stored);
        if (erase)
            QVERIFY(sheet && sheet->isVisible());
        else
            QCOMPARE(name->text(), QString());
        // Once the job has ended the same input is taken.
        act();
        if (erase)
            QVERIFY(!storedThemes().contains("AL10A/Alpha/4"));
        else
            QCOMPARE(name->text(), QStringLiteral("Birds"));
    }

    // The version check that comes due while a job runs tells nothing meanwhile (a print lets
    // events through with its read open): its notice or question comes once the job has ended,
    // unless a quit asked meanwhile is under way by then (here the backup offer waits).
    void versionCheckWaitsForTheJob_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<bool>("notice"); // the check is on: a newer version is announced
        QTest::addColumn<bool>("quit");
        for (const char* job : {"export", "print"}) {
            QTest::addRow("%s, the new version's notice", job) << QString(job) << true << false;
            QTest::addRow("%s, the question to check", job) << QString(job) << false << false;
        }
        QTest::newRow("print, a quit asked meanwhile") << "print" << true << true;
    }
    void versionCheckWaitsForTheJob() {
        QFETCH(QString, job);
        QFETCH(bool, notice);
        QFETCH(bool, quit);
        Tavix* a = app();
        listThemes(listedThemes);
        a->App5MenuItems();
        a->fNew = quit; // the theme created in the run is offered for a backup at the quit
        a->tidcre = "AL10A";
        a->tnamecre = "Alpha";
        auto boxes = std::make_unique<JobMessages>();
        JobMessages* messages = boxes.get();
        a->messages = std::move(boxes);
        a->pUpgrade = notice;
        a->pLast.clear(); // the question is due
        a->logProgVers = "2099.1";
        a->logOK = Tavix::LogStatus::OK;
        a->LogVersion();
        a->logTimer->start(0); // due as the job begins
        QVERIFY(runJob(job, [&] {
            if (quit)
                QTest::keyClick(a->windowMain, Qt::Key_Q, Qt::ControlModifier);
        }));
        const QStringList& told = notice ? messages->shown : messages->asked;
        const auto versionCheck = [&] {
            return told.filter(notice ? "2099.1" : "Would you like to check this right now?");
        };
        if (quit) {
            QCoreApplication::processEvents(); // where the version check would come
            QVERIFY(openSheet() && openSheet()->action() == Tavix::SheetAction::BackupAtQuit);
            QCOMPARE(versionCheck(), QStringList{});
            QCOMPARE(messages->duringJob, QStringList{});
            return;
        }
        QTRY_COMPARE(versionCheck().size(), 1);
        QCOMPARE(messages->duringJob.size(), 1); // the job's own message
        QVERIFY(!messages->duringJob.contains(versionCheck().first()));
    }

    // An export lets the windows paint while its read hands out the rows (a long one reads for
    // seconds), and nothing else runs there: a timer that comes due meanwhile fires once the read
    // has ended.
    void exportPaintsWhileItReads() {
        Tavix* a = app();
        listThemes(listedThemes);
        QVERIFY(QTest::qWaitForWindowExposed(a->windowMain));
        bool paintedReading = false, timerFired = false, timerReading = false;
        watchPaint = [&] { paintedReading = paintedReading || a->db.reading(); };
        const auto unwatch = qScopeGuard([this] { watchPaint = nullptr; });
        a->windowMain->installEventFilter(this);
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [&] {
            timerFired = true;
            timerReading = a->db.reading();
        });
        a->windowMain->update(); // as where a closed dialog leaves its image
        timer.start(0);
        seams.fileDialogs->folderAnswers << newFolder("painted");
        a->ThemeExport1();
        QVERIFY(paintedReading);
        QVERIFY(timerFired);
        QVERIFY(!timerReading);
        QCOMPARE(seams.messages->shown.size(), 1);
    }

    // ---- The backup offer at quit -----------------------------------------------------------

    void offerTexts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "Zoology" << 1
                             << "You have created a new theme '" + isolatedName("Zoology") +
                                    "' with 1 question before. Do you want to "
                                    "make a backup of it?";
        QTest::newRow("two") << "Zoology" << 2
                             << "You have created a new theme '" + isolatedName("Zoology") +
                                    "' with 2 questions before. Do you want to "
                                    "make a backup of it?";
        QTest::newRow("51 characters")
            << QString(51, 'z') << 3
            << "You have created a new theme '" + isolatedName(QString(50, 'z') + "...") +
                   "' with 3 questions before. Do you want to make a backup of it?";
    }
    void offerTexts() {
        QFETCH(QString, name);
        QFETCH(int, questions);
        QFETCH(QString, expected);
        QCOMPARE(files::backupOfferText(name, questions), expected);
    }

    void noOfferWithoutQuestionsOrTheme_data() {
        QTest::addColumn<QString>("tidcre");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no questions") << "PH10D" << false;
        QTest::newRow("theme gone (its ID changed)") << "XX99X" << false;
        QTest::newRow("with questions") << "ZO10E" << true;
    }
    void noOfferWithoutQuestionsOrTheme() {
        QFETCH(QString, tidcre);
        QFETCH(bool, offered);
        Tavix* a = app();
        listThemes(listedThemes);
        a->fNew = true;
        a->tidcre = tidcre;
        a->tnamecre = "Zoology";
        QCOMPARE(a->MainCancelClose(), offered);
        WindowSheet* sheet = openSheet();
        QCOMPARE(sheet != nullptr, offered);
        if (offered) {
            QCOMPARE(sheet->findChild<QLabel*>("LabelMessage")->text(),
                     QString("You have created a new theme '" + isolatedName("Zoology") +
                             "' with 7 questions before. Do you want "
                             "to make a backup of it?"));
            QCOMPARE(sheet->findChild<QPushButton*>("PushCancel")->text(), QStringLiteral("Quit"));
            QVERIFY(sheet->findChild<QPushButton*>("PushOK")->isDefault());
            sheet->close();
            a->windowSheet = nullptr;
        }
        QVERIFY(seams.messages->shown.isEmpty());
    }

    void offerAnswers_data() {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("chooseFolder");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("Quit") << false << false << QStringList{};
        QTest::newRow("OK, folder cancelled") << true << false << QStringList{};
        QTest::newRow("OK, folder chosen") << true << true << QStringList{"Tavix - Zoology"};
    }
    void offerAnswers() {
        QFETCH(bool, ok);
        QFETCH(bool, chooseFolder);
        QFETCH(QStringList, written);
        Tavix* a = app();
        listThemes(listedThemes);
        select({0, 1}); // the list's selection plays no part
        a->fNew = true;
        a->tidcre = "ZO10E";
        a->tnamecre = "Zoology";
        const QString target = newFolder("backup");
        if (chooseFolder)
            seams.fileDialogs->folderAnswers << target;
        a->requestQuit();
        QVERIFY(!a->quitGranted); // the offer waits
        WindowSheet* sheet = openSheet();
        QVERIFY(sheet);
        sheet->findChild<QPushButton*>(ok ? "PushOK" : "PushCancel")->click();
        QVERIFY(a->quitGranted);
        QVERIFY(!a->fNew);
        QCOMPARE(seams.fileDialogs->asked.size(), ok ? 1 : 0);
        if (ok) { // the dialog names the theme being backed up
            QCOMPARE(seams.fileDialogs->asked[0].title, QStringLiteral("Tavix - Export Theme"));
            QCOMPARE(seams.fileDialogs->asked[0].prompt,
                     QString("Where to do you want to export the theme '" + isolatedName("Zoology") + "'?"));
        }
        QCOMPARE(filesIn(target), written);
        QCOMPARE(seams.messages->shown, chooseFolder
                                            ? QStringList{"The theme '" + isolatedName("Zoology") +
                                                          "' with 7 questions were successfully exported."}
                                            : QStringList{});
        QVERIFY(QFile::exists(a->prefsfile)); // the shut-down ran
        // A second close request goes through at once.
        QVERIFY(!a->MainCancelClose());
    }
};

TAVIX_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
