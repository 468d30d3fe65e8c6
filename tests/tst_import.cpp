// Theme files into the quiz database: the two import steps, the sample fill.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "files/filecommands.h"
#include "quizfixture.h"
#include "store/idrules.h"
#include "store/textlimit.h"

namespace {

// A theme file in the standard form, with lines ended by CR: a head, an empty line, then question,
// tab, answer, tab and a block. The block holds the question ID, the creation date, a mark,
// two-digit counts for asked, right and wrong, and the last date. Its name Capitals and ID CA42K
// let this one file match one stored theme by name and another by ID.
const QByteArray capitalsFile = "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
                                "Theme: Capitals\rID: CA42K\rCreated: 2.7.2023\rExported: 14.3.2024\r"
                                "Score: 75\r\r"
                                "Capital of France?\tParis\t(CA517B  2.7.2023*030201 14.3.2024)\r"
                                "Capital of Peru?\tLima\t(CA233Q  2.7.2023 000000          )\r";

// Builds a standard file with the given name and ID, a fixed score of 50 and fixed dates. Each
// given line is appended unchecked, so rows can pass malformed question lines.
QByteArray themeFile(const QString& name, const QString& id, const QStringList& questionLines) {
    QByteArray out = "Tavix 2023/1 - notice\rTheme: " + name.toUtf8() + "\rID: " + id.toUtf8() +
                     "\rCreated: 1.1.2023\rExported: 2.2.2024\rScore: 50\r\r";
    for (const QString& line : questionLines)
        out += line.toUtf8() + "\r";
    return out;
}

} // namespace

// Every test works on a database file of its own, all in the one temporary folder kept for the
// class. The helpers below seed the database directly and read it back, while importFile or
// DatabaseFill drives the code under test.
class TestImport : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    TestSeams seams;
    // This counter only grows, so successive freshDatabase calls open quiz1.db, quiz2.db and so
    // on, and no test sees the tables of an earlier one.
    int dbCounter = 0;

    Tavix* app() { return App(); }

    // A fresh quiz database with the three tables and the header row.
    void freshDatabase() {
        Tavix* a = app();
        const QString path = dir.path() + QStringLiteral("/quiz%1.db").arg(++dbCounter);
        QVERIFY(openFixtureDatabase(path));
        // The header row holds the stored theme count; a->hthemes is set to match, since tests
        // compare the two after an import.
        QVERIFY(a->db
                    .insert(a->htab,
                            {{"hid", "HDR"}, {"hthemes", 0}, {"hlast", ""}, {"hvisits", 1}, {"hdate", ""}})
                    .ok);
        a->hthemes = 0;
    }

    // Stores a theme the way an import would leave it: the theme row, its questions, and a rise of
    // one in both the header count and a->hthemes. Question IDs are the ID's first two letters,
    // then 100 + i, then Z, so ZZ11A with 3 questions holds ZZ100Z, ZZ101Z and ZZ102Z; 0 questions
    // gives a theme with none.
    void addTheme(const QString& id, const QString& name, int questions = 1) {
        Tavix* a = app();
        QVERIFY(a->db
                    .insert(a->ttab, {{"tid", id},
                                      {"tname", Tavix::convert4SQL(name)},
                                      {"tcre", "1.1.2020"},
                                      {"tquestions", questions},
                                      {"tvisits", 0},
                                      {"tscore", 0},
                                      {"tdate", " "}})
                    .ok);
        for (int i = 0; i < questions; ++i)
            addQuestion(id, id.left(2) + QString::number(100 + i) + "Z",
                        name + " question " + QString::number(i), "answer");
        a->hthemes += 1;
        QVERIFY(a->db.exec("UPDATE " + a->htab + " SET hthemes=?", {a->hthemes}).ok);
    }

    void addQuestion(const QString& tid, const QString& qid, const QString& quest, const QString& answer) {
        Tavix* a = app();
        QVERIFY(a->db
                    .insert(a->qtab, {{"qtid", tid},
                                      {"qid", qid},
                                      {"qcre", "2.7.2023"},
                                      {"qquest", Tavix::convert4SQL(quest)},
                                      {"qanswer", Tavix::convert4SQL(answer)},
                                      {"qmarked", " "},
                                      {"qasked", 0},
                                      {"qright", 0},
                                      {"qwrong", 0},
                                      {"qdate", ""}})
                    .ok);
    }

    // Writes under dir/files, making folders as needed, so a name may hold any characters, as the
    // direction tests need. If the file cannot be opened, the path returned is empty.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.path() + "/files/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return path;
    }

    // One file brought in by the import command, as Ctrl+M with that file chosen does.
    void importFile(const QString& path) {
        // Queues one answer for the file dialog seam; ThemeImport1 then takes that answer as the
        // chosen file.
        seams.fileDialogs->fileAnswers << QStringList{path};
        app()->ThemeImport1();
    }
    // The command's summary of one theme stored.
    static QString summary(const QString& name, qint64 questions, bool replaced = false) {
        // Built by the same function the command uses, with batch kind Dialog and a count of one
        // theme, so the tests check when the summary appears and with what numbers, not its
        // wording.
        return files::importSummary(files::ImportBatch::Dialog, 1, questions, replaced, name);
    }

    QStringList themes() {
        Tavix* a = app();
        // One entry per theme, in ID order, as tid/name/tquestions, for example CA42K/Capitals/2.
        // tquestions is the stored count, which questionCount checks against the rows actually
        // present.
        const DbResult r = a->db.exec("SELECT tid, tname, tquestions FROM " + a->ttab + " ORDER BY tid");
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "tid") + "/" + Tavix::convert4Data(r.text(i, "tname")) + "/" +
                       r.text(i, "tquestions");
        return out;
    }
    qint64 questionCount(const QString& tid) {
        Tavix* a = app();
        return a->db.exec("SELECT COUNT(*) AS n FROM " + a->qtab + " WHERE qtid=?", {tid}).number(0, "n");
    }
    qint64 storedThemeCount() {
        Tavix* a = app();
        return a->db.exec("SELECT hthemes FROM " + a->htab).number(0, "hthemes");
    }
private slots:
    void init() {
        seams = installTestSeams(dir.path());
        Tavix* a = app();
        // Each test has its own application folder for the sample themes.
        seams.paths->appFolder = dir.path() + QStringLiteral("/app%1").arg(dbCounter + 1);
        // The appFolder set just above uses dbCounter + 1, the number that freshDatabase takes
        // next, so a test's folder and its database file share a number.
        a->App2Definitions();
        freshDatabase();
    }

    // Replacing the theme created during this run ends the backup offer for it.
    void replacingTheCreatedThemeClearsNew_data() {
        // The file Capitals/CA42K matches ZZ11A by name and CA42K by ID, so both are replaced by
        // the file's theme and three themes become two. fNew stays set only when neither tidcre
        // nor tnamecre names a replaced theme, as in the third row.
        QTest::addColumn<QString>("tidcre");
        QTest::addColumn<QString>("tnamecre");
        QTest::addColumn<bool>("stillNew");
        // The theme's ID was changed since it was created; its name still tells it.
        QTest::newRow("replaced by name") << "AB12C"
                                          << "Capitals" << false;
        QTest::newRow("replaced by ID") << "CA42K"
                                        << "Rivers" << false;
        QTest::newRow("another theme replaced") << "NW10A"
                                                << "New" << true;
    }
    void replacingTheCreatedThemeClearsNew() {
        QFETCH(QString, tidcre);
        QFETCH(QString, tnamecre);
        QFETCH(bool, stillNew);
        Tavix* a = app();
        addTheme("ZZ11A", "Capitals", 1);
        addTheme("CA42K", "Rivers", 1);
        addTheme("NW10A", "New", 1);
        a->fNew = true;
        a->tidcre = tidcre;
        a->tnamecre = tnamecre;
        importFile(writeFile("Tavix - Capitals", capitalsFile));
        QCOMPARE(themes().size(), 2);
        QCOMPARE(a->fNew, stillNew);
        // Cleared before the test ends, so that the flag set here does not carry over to whatever
        // reads it next.
        a->fNew = false;
    }

    // ---- Reading files ------------------------------------------------------------------------

    void plainTabFile() {
        Tavix* a = app();
        // No head and LF line ends. The four lines with text give three questions, the theme takes
        // the file's own name and a five-character ID, and a format notice comes before the
        // summary. The header count, a->hthemes and hlast all follow the new theme.
        const QString path = writeFile("Capitals.txt", "France?\tParis\nPeru?\tLima\n\nx\nChile?\tSantiago");
        importFile(path);
        QCOMPARE(seams.messages->shown,
                 (QStringList{"The file '" + isolatedName("Capitals.txt") +
                                  "' does not contain the standard Tavix data format.\nWill try to "
                                  "import a theme from that file anyhow.",
                              summary("Capitals.txt", 3)}));
        QCOMPARE(a->tname, QString("Capitals.txt"));
        QCOMPARE(a->tid.size(), 5);
        QCOMPARE(a->tquestions, 3);
        QCOMPARE(themes(), QStringList{a->tid + "/Capitals.txt/3"});
        QCOMPARE(storedThemeCount(), 1);
        QCOMPARE(a->hthemes, 1);
        QCOMPARE(a->db.exec("SELECT hlast FROM " + a->htab).text(0, "hlast"), a->tid);
        QCOMPARE(listedCell(a->tid, 2), QString("3"));
    }

    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("told"); // before the command says that nothing was imported
        // Without a head, the file is first told to be of another format, as every such file is.
        QTest::newRow("rtf") << QByteArray("{\\rtf1\\ansi Capitals}\n")
                             << QStringList{
                                    "The file '" + isolatedName("bad.txt") +
                                        "' does not contain the standard Tavix data "
                                        "format.\nWill try to import a theme from that file anyhow.",
                                    "Sorry, this file seems to be a .rtf file which cannot be decoded "
                                    "easily. Please import data from a text (.txt) file."};
        // Because this head starts with Tavix, no format notice comes first; the missing Theme
        // line alone is enough to refuse it.
        QTest::newRow("no name") << QByteArray("Tavix\rID: CA42K\rScore: 5\rq\ta\r")
                                 << QStringList{"The file " + isolatedName("bad.txt") +
                                                " does not contain valid theme name.\nFile is ignored."};
        // A file of nothing but line ends and blanks counts as empty.
        QTest::newRow("empty") << QByteArray("\r\n  \n")
                               << QStringList{"The file '" + isolatedName("bad.txt") +
                                              "' is empty.\nFile is ignored."};
        // The NUL and control bytes get this file refused as unreadable text, with no format
        // notice before it.
        QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0binary\tdata\n", 20)
                                << QStringList{"The file '" + isolatedName("bad.txt") +
                                               "' is not a readable text file.\nFile is ignored."};
    }
    // A refused file leaves the current theme as it was, every field of it.
    void refusedFiles() {
        // Both the current theme and a stored theme carry the file's name, so a refusal that still
        // replaced by name or wrote the current fields would show. Every case ends with the
        // nothing-imported notice and no exit.
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, told);
        Tavix* a = app();
        addTheme("CA42K", "bad.txt", 2);
        a->tid = "CA42K";
        a->tname = "bad.txt";
        a->tcre = "1.1.2020";
        a->tscore = 40;
        a->tquestions = 2;
        importFile(writeFile("bad.txt", bytes));
        QCOMPARE(seams.messages->shown, told + QStringList{files::nothingImported()});
        QVERIFY(seams.exiter->codes.isEmpty());
        QCOMPARE(a->tid + "/" + a->tname + "/" + a->tcre + "/" + QString::number(a->tscore) + "/" +
                     QString::number(a->tquestions),
                 QString("CA42K/bad.txt/1.1.2020/40/2"));
        QCOMPARE(themes(), QStringList{"CA42K/bad.txt/2"});
        QCOMPARE(questionCount("CA42K"), 2);
        // windowMain stays null, so a refused file opens no main window.
        QVERIFY(a->windowMain.isNull());
    }

    // A byte-order mark does not hide the head; older files in Mac Roman read with their accents.
    void encodings() {
        Tavix* a = app();
        // Three byte-order-mark bytes lead a standard file. The only message is the summary, so
        // the head was found after them.
        importFile(writeFile("bom", "\xEF\xBB\xBF" + themeFile("Bom", "BO10A", {"q\ta"})));
        QCOMPARE(seams.messages->shown, QStringList{summary("Bom", 1)}); // no notice of a missing head
        QCOMPARE(a->tname, QString("Bom"));
        // This head has no ID and no empty line. The lookup below expects the name and the
        // question to arrive with their accents, as Café and Crème?.
        importFile(writeFile("roman", "Tavix\rTheme: Caf\x8E\rScore: 1\rCr\x90"
                                      "me?\tyes\r"));
        // The rebuilt list selects the batch's alphabetically first theme, so look the new one up.
        const DbResult cafe = a->db.exec("SELECT tid FROM " + a->ttab + " WHERE tname=?",
                                         {Tavix::convert4SQL(QString::fromUtf8("Caf\u00e9"))});
        QCOMPARE(cafe.count(), 1);
        QCOMPARE(a->db.exec("SELECT qquest FROM " + a->qtab + " WHERE qtid=?", {cafe.text(0, "tid")})
                     .text(0, "qquest"),
                 Tavix::convert4SQL(QString::fromUtf8("Cr\u00eame?")));
    }

    void longLinesAndRejectedLines() {
        Tavix* a = app();
        const QString longText(100000, 'x');
        // Of six question lines, three are stored; the 100,000-character answer of q3 is one of
        // them and is cut to kTextLimit.
        const QString path =
            writeFile("t", themeFile("Mixed", "MI10A",
                                     {"q1\ta1", "q2\ta2\tc\td\te", "q3\t" + longText, "ab",
                                      "q4\ta4\t(MIX12B  2.7.2023 000000          )", "q5\ta5"}));
        importFile(path);
        QCOMPARE(themes(), QStringList{"MI10A/Mixed/3"});
        QCOMPARE(questionCount("MI10A"), 3);
        // The stored answer of plain x characters has the same length as its plain text, so this
        // checks that the cut fell exactly at the limit.
        QCOMPARE(
            a->db.exec("SELECT qanswer FROM " + a->qtab + " WHERE qquest='q3'").text(0, "qanswer").size(),
            texts::kTextLimit);
    }

    // Question and answer texts are kept to the limit, the plain text cut (never the stored form
    // mid-code), the rest of the line read as ever; one notice names the file.
    void longTextsAreCut_data() {
        const QString limit(texts::kTextLimit, 'q');
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("question"); // of the first line
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("block"); // "qid mark asked/right/wrong" where the line has a block
        QTest::addColumn<bool>("notice");
        // The block survives the cut: its counts 030201 read as 3/2/1, and the mark as *.
        QTest::newRow("long question keeps its answer and block")
            << QStringList{limit + QString(50000, 'q') + "\tParis\t(LO517B  2.7.2023*030201 14.3.2024)"}
            << limit << "Paris"
            << "LO517B * 3/2/1" << true;
        // Three times the limit of a's is cut to the limit, and the notice is shown.
        QTest::newRow("long answer") << QStringList{"Capital?\t" + QString(3 * texts::kTextLimit, 'a')}
                                     << "Capital?" << QString(texts::kTextLimit, 'a') << "" << true;
        // Without a tab, the whole line serves as both question and answer, and each is cut to the
        // limit.
        QTest::newRow("line without a tab") << QStringList{limit + "qq"} << limit << limit << "" << true;
        QTest::newRow("texts at the limit")
            << QStringList{limit + "\t" + limit} << limit << limit << "" << false;
        // The cut counts the plain text, so kTextLimit apostrophes are kept even though their
        // stored form is longer.
        QTest::newRow("a text the stored form lengthens")
            << QStringList{QString(texts::kTextLimit + 7, '\'') + "\tb"} << QString(texts::kTextLimit, '\'')
            << "b"
            << "" << true;
        // Two lines are cut and the third is not, yet only one notice is expected.
        QTest::newRow("two long lines, one notice")
            << QStringList{limit + "q\ta", "b\t" + limit + "a", "c\td"} << limit << "a"
            << "" << true;
        // A line break counts one character, as in the question form, and is never cut apart.
        const QString breaks = QString("a<lf>").repeated(2500) + "END";
        // Counted this way, each text is 2 × 2,500 + 3 = 5,003 characters, so it stays whole and
        // draws no notice.
        QTest::newRow("2,500 line breaks come whole")
            << QStringList{breaks + "\t" + breaks} << breaks << breaks << "" << false;
        // 9,998 x's, then the <lf> marker and TAIL: the cut falls after the T, with the marker
        // counted as one character and kept whole.
        QTest::newRow("a marker at the limit")
            << QStringList{QString(9998, 'x') + "<lf>TAIL\tb"} << QString(9998, 'x') + "<lf>T"
            << "b"
            << "" << true;
        // The <cr><lf> pair stays whole below the limit and draws no notice.
        QTest::newRow("a CR LF pair below the limit")
            << QStringList{QString(9996, 'y') + "<cr><lf>Z\tb"} << QString(9996, 'y') + "<cr><lf>Z"
            << "b"
            << "" << false;
        // 9,999 x's, then e with a combining accent, then z. The expected question ends at the
        // x's, so the e is never kept apart from its accent.
        QTest::newRow("an accent straddling the limit")
            << QStringList{QString(9999, 'x') + "e\u0301z\tb"} << QString(9999, 'x') << "b"
            << "" << true;
    }
    void longTextsAreCut() {
        QFETCH(QStringList, lines);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, block);
        QFETCH(bool, notice);
        Tavix* a = app();
        importFile(writeFile("long.txt", themeFile("Long", "LO10A", lines)));
        QCOMPARE(themes(), QStringList{"LO10A/Long/" + QString::number(lines.size())});
        // Ordered by rowid so that row 0 is the file's first line.
        const DbResult r = a->db.exec("SELECT * FROM " + a->qtab + " ORDER BY rowid");
        for (int i = 0; i < r.count(); ++i) {
            // Every stored text, decoded with convert4Text, must be within the limit, not only the
            // first.
            QVERIFY(Tavix::convert4Text(r.text(i, "qquest")).size() <= texts::kTextLimit);
            QVERIFY(Tavix::convert4Text(r.text(i, "qanswer")).size() <= texts::kTextLimit);
        }
        QCOMPARE(Tavix::convert4Data(r.text(0, "qquest")), question);
        QCOMPARE(Tavix::convert4Data(r.text(0, "qanswer")), answer);
        if (!block.isEmpty())
            QCOMPARE(r.text(0, "qid") + " " + r.text(0, "qmarked") + " " + r.text(0, "qasked") + "/" +
                         r.text(0, "qright") + "/" + r.text(0, "qwrong"),
                     block);
        const QString text = "Some questions or answers in the file '" + isolatedName("long.txt") +
                             "' were longer than " + QString::number(texts::kTextLimit) +
                             " characters and were shortened.";
        // The shortening notice, when expected, comes once before the summary, however many texts
        // were cut.
        QCOMPARE(seams.messages->shown,
                 (notice ? QStringList{text} : QStringList{}) + QStringList{summary("Long", lines.size())});
    }

    // A head with neither score nor empty line takes question lines as head lines.
    void headWithoutScoreSwallowsLines() {
        // Without a Score line, q1 and q2 before the empty line are read as head lines, which
        // leaves q3 and q4 as the theme's two questions.
        const QString path = writeFile("t", "Tavix\rTheme: Swallow\rq1\ta1\rq2\ta2\r\rq3\ta3\rq4\ta4\r");
        importFile(path);
        QCOMPARE(themes().size(), 1);
        QVERIFY2(themes().first().endsWith("/Swallow/2"), qPrintable(themes().first()));
    }

    // ---- Duplicates and replacement -----------------------------------------------------------

    void batchReplacesByNameAndId() {
        // ZZ11A matches the file by name and CA42K by ID. Both go, together with ZZ11A's
        // questions, and the file's theme CA42K takes their place with its 2 questions. The header
        // count drops from 3 to 2, and the summary reports a replacement.
        Tavix* a = app();
        addTheme("ZZ11A", "Capitals", 3);
        addTheme("CA42K", "Rivers", 2);
        addTheme("OT10A", "Other", 1);
        importFile(writeFile("Tavix - Capitals", capitalsFile));
        QCOMPARE(themes(), (QStringList{"CA42K/Capitals/2", "OT10A/Other/1"}));
        QCOMPARE(questionCount("ZZ11A"), 0);
        QCOMPARE(questionCount("CA42K"), 2);
        QCOMPARE(storedThemeCount(), 2);
        QCOMPARE(a->hthemes, 2);
        QCOMPARE(seams.messages->shown, QStringList{summary("Capitals", 2, true)});
    }

    void questionIdsStayUnique() {
        Tavix* a = app();
        addTheme("OT10A", "Other", 1); // holds OT100Z
        const QString path = writeFile("t", themeFile("New", "NE10A",
                                                      {"a1\tb\t(OT100Z  2.7.2023 000000          )",
                                                       "a2\tb\t(NE555K  2.7.2023 000000          )",
                                                       "a3\tb\t(NE555K  2.7.2023 000000          )"}));
        importFile(path);
        // Ordered by question text, the rows follow a1, a2, a3. OT100Z, held by another theme, is
        // replaced; NE555K is kept the first time and replaced when it repeats within the file.
        // Counting OT100Z, there are four distinct IDs overall.
        const DbResult r = a->db.exec("SELECT qid FROM " + a->qtab + " WHERE qtid='NE10A' ORDER BY qquest");
        QCOMPARE(r.count(), 3);
        QVERIFY(r.text(0, "qid") != "OT100Z");
        QCOMPARE(r.text(1, "qid"), QString("NE555K"));
        QVERIFY(r.text(2, "qid") != "NE555K");
        QCOMPARE(a->db.exec("SELECT COUNT(DISTINCT qid) AS n FROM " + a->qtab).number(0, "n"), 4);
    }

    // New IDs are drawn against what is stored (in any theme) and what the file gave before.
    void drawnQuestionIdsAvoidEveryTakenId_data() {
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected"); // the theme's IDs in line order
        const QString noId = "a2\tb";
        QTest::newRow("drawn ID held in another theme")
            << "NE100A" << QStringList{"a1\tb"} << QStringList{"NE200B"};
        QTest::newRow("drawn ID given earlier in the file")
            << "OT999Z" << QStringList{"a1\tb\t(NE100A  2.7.2023 000000          )", noId}
            << QStringList{"NE100A", "NE200B"};
        // The file's own XY100A is held elsewhere, so the line gets a drawn ID with the theme's
        // prefix NE.
        QTest::newRow("file ID of another prefix held in another theme")
            << "XY100A" << QStringList{"a1\tb\t(XY100A  2.7.2023 000000          )"} << QStringList{"NE100A"};
        // Its first two units are one character: the stored IDs cannot be told apart by two.
        QTest::newRow("file ID beyond the basic plane held")
            << QStringLiteral("\U0001D11E100A")
            << QStringList{QStringLiteral("a1\tb\t(\U0001D11E100A  2.7.2023 000000          )")}
            << QStringList{"NE100A"};
    }
    void drawnQuestionIdsAvoidEveryTakenId() {
        QFETCH(QString, storedId);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        Tavix* a = app();
        addTheme("OT10A", "Other", 0);
        addQuestion("OT10A", storedId, "stored", "answer");
        // Every draw that meets a taken ID is followed by one that does not.
        auto rng = std::make_unique<ScriptedRng>();
        // The script feeds the draws their numbers and letters in order: 100 and A, 100 and A
        // again, then 200 and B. The expected IDs show that an ID held in another theme, or given
        // earlier in the file, is passed over.
        rng->script = {100, 'A', 100, 'A', 200, 'B'};
        a->random = std::move(rng);
        importFile(writeFile("t", themeFile("New", "NE10A", lines)));
        const DbResult r = a->db.exec("SELECT qid FROM " + a->qtab + " WHERE qtid='NE10A' ORDER BY qquest");
        QStringList ids;
        for (const QStringList& row : r.rows)
            ids << row.value(0);
        QCOMPARE(ids, expected);
        // One stored question plus one per line, all distinct.
        QCOMPARE(a->db.exec("SELECT COUNT(DISTINCT qid) AS n FROM " + a->qtab).number(0, "n"),
                 1 + lines.size());
    }

    void hostileHeadLineTouchesNoOtherTheme() {
        addTheme("AA10A", "One", 2);
        addTheme("BB10B", "Two", 2);
        addTheme("CC10C", "Three", 2);
        // The quotes in the name and the ID must end up stored as text. The theme is added under
        // the ID 'OR''=' with one question, and the other three themes keep their two questions
        // each.
        const QString path = writeFile("t", "Tavix\rTheme: x' OR ''='\rID: 'OR''='\rScore: 1\rq\ta\r");
        importFile(path);
        QCOMPARE(themes().size(), 4);
        for (const char* id : {"AA10A", "BB10B", "CC10C"})
            QCOMPARE(questionCount(id), 2);
        QCOMPARE(storedThemeCount(), 4);
        QVERIFY2(themes().contains("'OR''='/x' OR ''='/1"), qPrintable(themes().join(',')));
    }

    // A name that turns the writing around (a right-to-left override), from the file's head or
    // from the file's own name, is shown isolated in the notices, so that the words after it keep
    // their order; the theme keeps the name byte for byte as it came.
    void directionTurningNamesAreShownIsolated_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("name");  // as the file or its name gives it (UTF-8)
        QTest::addColumn<QStringList>("told"); // before the summary
        // rlo is the override character, placed before the reversed words in each row.
        const QByteArray rlo = "\xE2\x80\xAE";
        QTest::newRow("head line") << "turned.txt"
                                   << themeFile(QString::fromUtf8(rlo + "emehT"), "RL10A", {"q\ta"})
                                   << rlo + "emehT" << QStringList{};
        // With no head, the file's own name becomes the theme name, and it is shown isolated in
        // the format notice too.
        QTest::newRow("file name, no head")
            << QString::fromUtf8(rlo + "emeht") << QByteArray("q\ta\r") << rlo + "emeht"
            << QStringList{"The file '" + isolatedName(QString::fromUtf8(rlo + "emeht")) +
                           "' does not contain the standard Tavix data format.\n"
                           "Will try to import a theme from that file anyhow."};
    }
    void directionTurningNamesAreShownIsolated() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, name);
        QFETCH(QStringList, told);
        importFile(writeFile(fileName, bytes));
        QCOMPARE(seams.messages->shown,
                 told + QStringList{"The new theme '" + isolatedName(QString::fromUtf8(name)) +
                                    "' containing 1 question has been successfully imported."});
        // hex() of the stored name must equal the UTF-8 bytes of the input, so isolation appears
        // only in the notices, never in what is stored.
        const DbResult stored = app()->db.exec("SELECT hex(tname) AS bytes FROM " + app()->ttab);
        QCOMPARE(stored.count(), 1);
        QCOMPARE(stored.text(0, "bytes"), QString::fromLatin1(name.toHex().toUpper()));
        QCOMPARE(app()->tname, QString::fromUtf8(name));
    }

    // A hostile head: a name of a megabyte is kept at 255 characters; an ID that would read as a
    // folder or holds control characters is replaced by a new one, and so is a question ID of
    // that kind; a score stays a percentage.
    void hostileHeads_data() {
        // The <new> theme IDs must start with HQ: Hostile is one word, giving HO, and the O comes
        // out as Q, as in the ID rules. A score of -7 is stored as 0 with a blank tdate. A score
        // too large for any integer is stored as 100 and keeps the Exported date.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("qid"); // the question ID in the file's block
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");        // "<new>": an ID made from the name
        QTest::addColumn<QString>("storedQid"); // "<new>": an ID drawn for the theme's ID
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("tdate");
        QTest::newRow("name of a megabyte") << "Theme: " + QByteArray(1 << 20, 'n') + "\rID: HO10A\rScore: 5"
                                            << QByteArray("HO100A") << QString(255, 'n') << "HO10A"
                                            << "HO100A"
                                            << "5"
                                            << "2.2.2024";
        QTest::newRow("folder marker in the ID")
            << QByteArray("Theme: Hostile\rID: \xC3\xB0Spa\rScore: 5") << QByteArray("HO100A") << "Hostile"
            << "<new>"
            << "HO100A"
            << "5"
            << "2.2.2024";
        QTest::newRow("folder marker in the theme's and the question's ID")
            << QByteArray("Theme: Hostile\rID: \xC3\xB0Spa\rScore: 5") << QByteArray("\xC3\xB0S100A")
            << "Hostile"
            << "<new>"
            << "<new>"
            << "5"
            << "2.2.2024";
        // The literals are split before 1A and the like so that a hex digit does not join the
        // escape in front of it.
        QTest::newRow("control character in the ID") << QByteArray("Theme: Hostile\rID: HO\x01\x1b"
                                                                   "1A\rScore: 5")
                                                     << QByteArray("HO100A") << "Hostile"
                                                     << "<new>"
                                                     << "HO100A"
                                                     << "5"
                                                     << "2.2.2024";
        QTest::newRow("control characters in the theme's and the question's ID")
            << QByteArray("Theme: Hostile\rID: \x01\x1b"
                          "11A\rScore: 5")
            << QByteArray("\x01\x1b"
                          "100A")
            << "Hostile"
            << "<new>"
            << "<new>"
            << "5"
            << "2.2.2024";
        // Characters that do not show make IDs that look like others, or shorter than they are.
        QTest::newRow("byte-order mark in the ID") << QByteArray("Theme: Hostile\rID: \xEF\xBB\xBF"
                                                                 "B605\rScore: 5")
                                                   << QByteArray("HO100A") << "Hostile"
                                                   << "<new>"
                                                   << "HO100A"
                                                   << "5"
                                                   << "2.2.2024";
        QTest::newRow("zero-width space in the theme's and the question's ID")
            << QByteArray("Theme: Hostile\rID: ZW\xE2\x80\x8B"
                          "1A\rScore: 5")
            << QByteArray("Z\xE2\x80\x8B"
                          "100A")
            << "Hostile"
            << "<new>"
            << "<new>"
            << "5"
            << "2.2.2024";
        QTest::newRow("writing direction mark in the ID") << QByteArray("Theme: Hostile\rID: \xE2\x80\xAE"
                                                                        "AB12C\rScore: 5")
                                                          << QByteArray("HO100A") << "Hostile"
                                                          << "<new>"
                                                          << "HO100A"
                                                          << "5"
                                                          << "2.2.2024";
        // A good theme ID keeps HO10A, while the question's ID with a control character is drawn
        // anew under HO.
        QTest::newRow("control character in a question ID of a good theme ID")
            << QByteArray("Theme: Hostile\rID: HO10A\rScore: 5")
            << QByteArray("H\x7f"
                          "100A")
            << "Hostile"
            << "HO10A"
            << "<new>"
            << "5"
            << "2.2.2024";
        QTest::newRow("score below 0")
            << QByteArray("Theme: Hostile\rID: HO10A\rScore: -7") << QByteArray("HO100A") << "Hostile"
            << "HO10A"
            << "HO100A"
            << "0"
            << " ";
        QTest::newRow("score beyond range")
            << QByteArray("Theme: Hostile\rID: HO10A\rScore: 123456789012345678901") << QByteArray("HO100A")
            << "Hostile"
            << "HO10A"
            << "HO100A"
            << "100"
            << "2.2.2024";
    }
    void hostileHeads() {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, qid);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, storedQid);
        QFETCH(QString, score);
        QFETCH(QString, tdate);
        Tavix* a = app();
        // The block counts -10203 split as -1, 02 and 03, which gives the 0/2/3 expected below.
        const QByteArray bytes =
            "Tavix\rExported: 2.2.2024\r" + head + "\rq\ta\t(" + qid + "  2.7.2023 -10203  1.1.2024)\r";
        importFile(writeFile("t", bytes));
        const DbResult t = a->db.exec("SELECT tid, tname, tscore, tdate FROM " + a->ttab);
        QCOMPARE(t.count(), 1);
        QCOMPARE(Tavix::convert4Data(t.text(0, "tname")), name);
        const QString tid = t.text(0, "tid");
        if (id == "<new>")
            QVERIFY2(QRegularExpression("^HQ[1-9][0-9][A-HJ-NP-Z]$").match(tid).hasMatch(), qPrintable(tid));
        else
            QCOMPARE(tid, id);
        QCOMPARE(t.text(0, "tscore"), score);
        QCOMPARE(t.text(0, "tdate"), tdate);
        // A counter below 0 in the block is stored as 0.
        const DbResult q =
            a->db.exec("SELECT qid, qasked || '/' || qright || '/' || qwrong AS c FROM " + a->qtab);
        QCOMPARE(q.text(0, "c"), QString("0/2/3"));
        // A drawn question ID must start with the first two characters of the stored theme ID,
        // whether that ID is new or kept.
        if (storedQid == "<new>")
            QVERIFY2(QRegularExpression("^" + tid.left(2) + "[1-9][0-9]{2}[A-HJ-NP-Z]$")
                         .match(q.text(0, "qid"))
                         .hasMatch(),
                     qPrintable(q.text(0, "qid")));
        else
            QCOMPARE(q.text(0, "qid"), storedQid);
        // The imported theme becomes the current one.
        QCOMPARE(a->tid, tid);
    }

    // A question ID from a file is kept only where each of its characters shows as itself: one
    // with a blank, another space, a separator or an invisible character looks like another ID
    // (or breaks the line it is shown on) and gets a new one, from the block and a fourth field.
    void questionIdsThatDoNotShowAsThemselves_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("qid");
        QTest::addColumn<bool>("kept");
        // Each ID yields two rows, one with the ID in a block and one with the same ID as a fourth
        // field after the date; both are expected to be treated alike.
        const QList<std::pair<const char*, QString>> kept = {
            {"letters and digits", "NE123A"},
            {"an accented letter", QStringLiteral("NE123\u00C9")},
            {"a sign beyond the basic plane", QStringLiteral("\U0001D11E123A")},
        };
        const QList<std::pair<const char*, QString>> fresh = {
            {"line separator", QStringLiteral("NE123\u2028")},
            {"paragraph separator", QStringLiteral("NE123\u2029")},
            {"zero-width space", QStringLiteral("NE123\u200B")},
            {"byte-order mark", QStringLiteral("NE123\uFEFF")},
            {"no-break space", QStringLiteral("NE123\u00A0")},
            {"ideographic space", QStringLiteral("NE123\u3000")},
            {"a blank at the end", "NE123 "},
            {"an inner blank", "N 123A"},
            {"a combining accent alone", QStringLiteral("NE123\u0301")},
            {"soft hyphen", QStringLiteral("N\u00AD123A")},
        };
        for (const bool keep : {true, false})
            for (const auto& [name, qid] : keep ? kept : fresh) {
                QTest::addRow("block: %s", name)
                    << "a1\tb\t(" + qid + "  2.7.2023 000000          )" << qid << keep;
                QTest::addRow("fourth field: %s", name) << "a1\tb\t2.7.2023\t" + qid << qid << keep;
            }
    }
    void questionIdsThatDoNotShowAsThemselves() {
        QFETCH(QString, line);
        QFETCH(QString, qid);
        QFETCH(bool, kept);
        Tavix* a = app();
        importFile(writeFile("t", themeFile("New", "NE10A", {line})));
        const DbResult r = a->db.exec("SELECT qid FROM " + a->qtab + " WHERE qtid='NE10A'");
        QCOMPARE(r.count(), 1);
        const QString stored = r.text(0, "qid");
        // A replaced ID must carry the theme's prefix NE, followed by a drawn number and letter.
        if (kept)
            QCOMPARE(stored, qid);
        else
            QVERIFY2(QRegularExpression("^NE[1-9][0-9]{2}[A-HJ-NP-Z]$").match(stored).hasMatch(),
                     qPrintable(stored));
    }

    // A file that fails to store leaves the theme it would replace as it was.
    void failedWriteKeepsOldTheme() {
        Tavix* a = app();
        addTheme("ZZ11A", "Capitals", 3);
        // The trigger refuses the answer Lima, the second question of capitalsFile, so the file
        // fails partway through its questions.
        QVERIFY(a->db
                    .exec("CREATE TRIGGER boom BEFORE INSERT ON " + a->qtab +
                          " WHEN NEW.qanswer='Lima' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .ok);
        a->tid = "ZZ11A";
        // The probe records, for each message, whether the database was free of a transaction when
        // the message was shown.
        const LockProbingMessages* messages = installLockProbe(seams);
        importFile(writeFile("Tavix - Capitals", capitalsFile));
        QCOMPARE(seams.messages->shown, QStringList{"DB error importing new question."});
        QCOMPARE(messages->lockFree, QList<bool>{true}); // told once the file's transaction is undone
        // Everything the file did is undone: the old Capitals with its 3 questions, the header
        // count of 1 and the current ID ZZ11A all remain.
        QCOMPARE(themes(), QStringList{"ZZ11A/Capitals/3"});
        QCOMPARE(questionCount("ZZ11A"), 3);
        QCOMPARE(storedThemeCount(), 1);
        QCOMPARE(a->hthemes, 1);
        QCOMPARE(a->tid, QString("ZZ11A"));
        QVERIFY(a->windowMain.isNull());
    }

    // A uniqueness check that fails ends the import with one message: never a retry per draw.
    void failedIdCheckGivesOneMessage() {
        Tavix* a = app();
        QVERIFY(a->db.exec("DROP TABLE " + a->ttab).ok); // a damaged database
        importFile(writeFile("Tavix - Birds", "Tavix 2023/1\rTheme: Birds\rScore: 0\r\rQ?\tA.\r"));
        QCOMPARE(seams.messages->shown, QStringList{"DB error importing new theme."});
    }

    // ---- Sample themes --------------------------------------------------------------------------

    void sampleFolder() {
        Tavix* a = app();
        // The layout: two samples at the top, one in Languages, one two levels down in
        // Languages/Old and one in a hidden folder. There is also a folder whose name looks like a
        // sample, plus two files with other names.
        const QString q = app()->trialfolder + "/";
        QDir().mkpath(q + "Languages/Old");
        QDir().mkpath(q + ".hidden");
        QDir().mkpath(q + "Languages/Tavix - Folder");
        auto put = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(q + "Tavix - Spanish", themeFile("Spanish", "SP10A", {"uno\tone", "dos\ttwo"}));
        put(q + "Tavix - French", themeFile("French", "FR10A", {"un\tone"}));
        put(q + ".DS_Store", "junk");
        put(q + "Readme.txt", "read me");
        put(q + "Languages/Tavix - German", themeFile("German", "GE10A", {"eins\tone"}));
        put(q + "Languages/Old/Tavix - Latin", themeFile("Latin", "LA10A", {"unus\tone"}));
        put(q + ".hidden/Tavix - Hidden", themeFile("Hidden", "HI10A", {"x\ty"}));
        a->DatabaseFill();
        // Only Spanish, French and German come in. The sample two levels down, the one in the
        // hidden folder and the files whose names do not start with Tavix are left out.
        QCOMPARE(seams.messages->shown, QStringList{"3 trial quizzes have been imported. Enjoy..."});
        QCOMPARE(themes(), (QStringList{"FR10A/French/1", "GE10A/German/1", "SP10A/Spanish/2"}));
        QCOMPARE(storedThemeCount(), 3);
        QCOMPARE(a->ztab.size(), 4); // the folder "Tavix - Folder" is collected, then passed over
    }

    void sampleFolderWithoutSamplesIsSilent() {
        Tavix* a = app();
        const QString q = app()->trialfolder + "/";
        // A sample folder holding only an empty Readme gives no notice at all, not a count of
        // zero.
        QDir().mkpath(q);
        QFile f(q + "Readme.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        a->DatabaseFill();
        QVERIFY(seams.messages->shown.isEmpty());
        QVERIFY(themes().isEmpty());
    }

    // Sample names are told by their first five letters in any case, at both levels.
    void sampleNamesIgnoreCase() {
        Tavix* a = app();
        const QString q = app()->trialfolder + "/";
        QDir().mkpath(q + "more");
        auto put = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put(q + "tavix - italian", themeFile("Italian", "IT10A", {"uno\tone"}));
        put(q + "TAVIX - DUTCH", themeFile("Dutch", "DU10A", {"een\tone"}));
        // Case does not matter, but the name must begin with those letters, so My Tavix - Other
        // and Old Tavix - Latin are left out.
        put(q + "My Tavix - Other", themeFile("Other", "OT10A", {"x\ty"}));
        put(q + "more/tAvIx - Greek", themeFile("Greek", "GR10A", {"ena\tone"}));
        put(q + "more/Old Tavix - Latin", themeFile("Latin", "LA10A", {"unus\tone"}));
        a->DatabaseFill();
        QCOMPARE(seams.messages->shown, QStringList{"3 trial quizzes have been imported. Enjoy..."});
        QCOMPARE(themes(), (QStringList{"DU10A/Dutch/1", "GR10A/Greek/1", "IT10A/Italian/1"}));
    }

    // Two sample files of the same theme never mix; a head without a name is not counted.
    void sampleDuplicates_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("keep the first") << false;
        QTest::newRow("replace by the second") << true;
    }
    void sampleDuplicates() {
        QFETCH(bool, replace);
        Tavix* a = app();
        const QString q = app()->trialfolder + "/";
        QDir().mkpath(q);
        auto put = [](const QString& path, const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // A1 and A2 both name Animals with ID AN10A, and B has no Theme line.
        put(q + "Tavix - A1", themeFile("Animals", "AN10A", {"cat\tmeow", "dog\twoof"}));
        put(q + "Tavix - A2", themeFile("Animals", "AN10A", {"cow\tmoo"}));
        put(q + "Tavix - B", "Tavix\rID: NO10A\rScore: 1\rq\ta\r");
        LockProbingMessages* messages = installLockProbe(seams);
        // The one question asked, whether A2 may replace A1, is answered with this row's value.
        messages->answers = {replace};
        a->DatabaseFill();
        QCOMPARE(seams.messages->asked, QStringList{"May an existing theme with the same name '" +
                                                    isolatedName("Animals") + "' be replaced?"});
        // The question and the notices come outside the fill's transaction.
        QCOMPARE(messages->lockFree, QList<bool>(messages->shown.size() + 1, true));
        QCOMPARE(themes(), QStringList{replace ? "AN10A/Animals/1" : "AN10A/Animals/2"});
        QCOMPARE(questionCount("AN10A"), replace ? 1 : 2);
        // The count is of files imported. Keeping the first counts 1, while replacing counts both
        // A1 and A2, giving 2, even though only one theme remains.
        QCOMPARE(seams.messages->shown.last(),
                 QString(replace ? "2 trial quizzes have been imported. Enjoy..."
                                 : "1 trial quizzes have been imported. Enjoy..."));
        QVERIFY(seams.messages->shown.contains(
            "No valid theme name found in this text file!\nImport is aborted."));
    }

    // The fill is all or nothing: a write the database refuses stops it at that file with one
    // message, and nothing of the fill stays.
    void sampleFillStopsAtTheFirstFailure() {
        Tavix* a = app();
        const QString q = app()->trialfolder + "/";
        QDir().mkpath(q);
        // Four samples, each with an ID made from its first two letters: AN10A, BI10A, CI10A and
        // DA10A.
        for (const QString name : {"Animals", "Birds", "Cities", "Dances"}) {
            QFile f(q + "Tavix - " + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(themeFile(name, name.left(2).toUpper() + "10A", {"q\ta"}));
        }
        // The trigger refuses only the Birds theme row.
        QVERIFY(
            a->db
                .exec("CREATE TRIGGER full BEFORE INSERT ON " + a->ttab +
                      " WHEN NEW.tname='Birds' BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
                .ok);
        const LockProbingMessages* messages = installLockProbe(seams);
        a->DatabaseFill();
        QCOMPARE(seams.messages->shown, QStringList{"DB error importing new theme."});
        QCOMPARE(messages->lockFree, QList<bool>{true}); // told once the fill is undone
        QVERIFY(themes().isEmpty());
        // Animals, which the trigger lets through, leaves no question either, so the whole fill is
        // undone.
        QCOMPARE(questionCount("AN10A"), 0);
        QCOMPARE(storedThemeCount(), 0);
        QCOMPARE(a->hthemes, 0);
        // No transaction is left open after the failure.
        QCOMPARE(a->db.transactionDepth(), 0);
    }

    // A sample file refused for its full ID space leaves nothing of itself, while the fill goes
    // on with the next file and keeps it: the questions the refused file stored before it met
    // the full space go with it, none is left behind without its theme.
    void refusedSampleLeavesNoQuestionBehind() {
        Tavix* a = app();
        addTheme("LM10A", "Lemons", 0);
        // Every question ID of the letters LM but one: the refused file takes it, then needs another.
        QStringList letters;
        for (const QChar c : ids::idLetters())
            letters << "('" + QString(c) + "')";
        // The recursive query pairs every number from 100 to 999 with every ID letter, 900 × 24 =
        // 21,600 IDs, and leaves out LM999Z, giving 21,599 rows.
        QVERIFY(a->db
                    .exec("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 999), "
                          "l(c) AS (VALUES " +
                          letters.join(',') +
                          ") INSERT INTO Questions SELECT 'LM10A', 'LM' || i || c, '1.1.2023', 'q', 'a', "
                          "' ', 0, 0, 0, '' FROM n, l WHERE 'LM' || i || c <> 'LM999Z'")
                    .ok);
        QCOMPARE(questionCount("LM10A"), 21599);
        const QString q = a->trialfolder + "/";
        QDir().mkpath(q);
        // Lime, theme LM20B, has two questions: the first can take LM999Z, and the second then
        // finds the prefix full.
        for (const auto& [name, bytes] :
             {std::pair{"Tavix - Lime", themeFile("Lime", "LM20B", {"first\tone", "second\ttwo"})},
              std::pair{"Tavix - Other", themeFile("Other", "OT10A", {"q\ta"})}}) {
            QFile f(q + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const LockProbingMessages* messages = installLockProbe(seams);
        a->DatabaseFill();
        QCOMPARE(messages->lockFree, (QList<bool>{true, true})); // told once the fill is stored
        QCOMPARE(seams.messages->shown, (QStringList{"There is no free question ID left for the letters LM.",
                                                     "1 trial quizzes have been imported. Enjoy..."}));
        // Lemons still shows the count of 0 it was given, OT10A is stored and Lime is absent.
        QCOMPARE(themes(), (QStringList{"LM10A/Lemons/0", "OT10A/Other/1"}));
        QCOMPARE(questionCount("LM20B"), 0);
        QCOMPARE(a->db
                     .exec("SELECT COUNT(*) AS n FROM " + a->qtab + " WHERE qtid NOT IN (SELECT tid FROM " +
                           a->ttab + ")")
                     .number(0, "n"),
                 0);
        // LM999Z is absent, so the first Lime question, which could have taken it, did not stay.
        QCOMPARE(a->db.exec("SELECT COUNT(*) AS n FROM " + a->qtab + " WHERE qid='LM999Z'").number(0, "n"),
                 0);
        QCOMPARE(storedThemeCount(), 2);
        QCOMPARE(a->db.transactionDepth(), 0);
    }

    // The project's own sample themes import cleanly and fold into at least one folder.
    void projectSamples() {
        Tavix* a = app();
        const QString source = qEnvironmentVariable("TAVIX_SOURCE_DIR");
        // Skipped unless the environment points at the source tree.
        if (source.isEmpty())
            QSKIP("TAVIX_SOURCE_DIR not set");
        seams.paths->appFolder = source;
        a->App2Definitions();
        a->DatabaseFill();
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->asked.isEmpty());
        // Every collected entry must be imported, at least four of them, with one notice counting
        // them and no question asked.
        const int files = int(a->ztab.size());
        QVERIFY(files >= 4);
        QCOMPARE(seams.messages->shown.first(),
                 QString::number(files) + " trial quizzes have been imported. Enjoy...");
        QCOMPARE(storedThemeCount(), files);
        QStringList firstWords;
        for (const QString& t : themes())
            firstWords << t.section('/', 1, 1).section(' ', 0, 0).toLower();
        firstWords.sort();
        // removeDuplicates reports how many repeats it dropped, so more than zero means at least
        // two themes share a first word.
        QVERIFY(firstWords.removeDuplicates() > 0);
        // No sample question comes in marked.
        QCOMPARE(a->db.exec("SELECT COUNT(*) AS n FROM " + a->qtab + " WHERE qmarked='*'").number(0, "n"), 0);
    }
};

TAVIX_TEST_MAIN(TestImport)
#include "tst_import.moc"
