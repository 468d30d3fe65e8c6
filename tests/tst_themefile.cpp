// The theme text file format: writing byte for byte, and reading heads and question lines.
#include "files/textencoding.h"
#include "files/themefile.h"
#include "platform/encoding.h"
#include "store/textlimit.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

using files::QuestionLine;

// Qt Test cases for the theme text format. Each _data slot feeds the slot of the same name without
// the suffix. The writers are headLines, questionLine, infoBlock and fileBytes, and their bytes
// are compared in full. The readers are LineReader, readHead and readQuestionLine, and they are
// checked on files written to a temporary directory.
class TestThemeFile : public QObject {
    Q_OBJECT

    // A file in dir holding the bytes; its path.
    static QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
        // Every call with the same dir writes to the same name "f", so a second call in one test
        // replaces the first file's bytes.
        const QString path = dir.path() + "/f";
        QFile f(path);
        // write returns the count written or -1, so comparing it with the size catches a short
        // write as well as a failed one. On either, the empty path goes back to the callers, which
        // pass it straight to open inside QVERIFY.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return {};
        return path;
    }

private slots:
    // The expected bytes show the whole layout. Each line ends with a lone CR, with no LF, the
    // last line included. The head closes with an empty line, the "\r\r" after Score. A question
    // line is question, tab, answer, tab and the info block.
    void writtenFileIsByteExact() {
        // headLines takes the program line first, then the name, ID, creation date, export date
        // and score. The expected bytes show the head lines in that order.
        QStringList lines =
            files::headLines(files::programLine("2023/1", "Copyright 2023 the Tavix developers"), "Capitals",
                             "CA42K", "2.7.2023", "14.3.2024", 75);
        // The block "(CA517B  2.7.2023*030201 14.3.2024)" is built from these values. It holds the
        // six-character ID, then the creation date right-justified to ten places. Then come the
        // mark "*", the counts 3, 2 and 1 as two digits each, the last date in ten places and the
        // closing parenthesis.
        lines << files::questionLine("Capital of France?", "Paris",
                                     files::infoBlock("CA517B", "2.7.2023", "*", 3, 2, 1, "14.3.2024"));
        // A question never asked has a blank mark and zero counts. Its empty last date is written
        // as ten blanks, which keeps the block at the same width as a filled one.
        lines << files::questionLine("Capital of Peru?", "Lima",
                                     files::infoBlock("CA233Q", "2.7.2023", " ", 0, 0, 0, ""));
        const QByteArray expected = "Tavix 2023/1 - Copyright 2023 the Tavix developers\r"
                                    "Theme: Capitals\rID: CA42K\rCreated: 2.7.2023\rExported: 14.3.2024\r"
                                    "Score: 75\r\r"
                                    "Capital of France?\tParis\t(CA517B  2.7.2023*030201 14.3.2024)\r"
                                    "Capital of Peru?\tLima\t(CA233Q  2.7.2023 000000          )\r";
        // fileBytes puts a CR after every line, the last one included, and adds no byte-order
        // mark.
        QCOMPARE(files::fileBytes(lines), expected);
    }

    void programLineWritesCopyrightSign() {
        QCOMPARE(files::programLine("2023/1", QString::fromUtf8("\u00a9 2023 A \u00a9 B")),
                 QString::fromUtf8("Tavix 2023/1 - (c) 2023 A \u00a9 B"));
    }

    // The é is written as its two UTF-8 bytes C3 A9. The file starts straight with the text, with
    // no byte-order mark.
    void nonAsciiIsUtf8WithoutBom() {
        const QByteArray bytes = files::fileBytes({QString::fromUtf8("Theme: Caf\u00e9")});
        QCOMPARE(bytes, QByteArray("Theme: Caf\xC3\xA9\r"));
    }

    // Each row gives one set of block values and the exact 35-character block written from them.
    void infoBlock_data() {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("block");
        // Each count is capped at 99 on its own, so 123, 100 and 23 are written as 99, 99 and 23,
        // giving "999923".
        QTest::newRow("counts above 99 are 99") << "2.7.2023"
                                                << "*" << 123 << 100 << 23 << "14.3.2024"
                                                << "(CA517B  2.7.2023*999923 14.3.2024)";
        // Counts below ten get a leading zero, and the eight-character date "1.1.2024" gets two
        // leading blanks.
        QTest::newRow("one digit padded") << "2.7.2023"
                                          << " " << 7 << 0 << 7 << "1.1.2024"
                                          << "(CA517B  2.7.2023 070007  1.1.2024)";
        // Dates of ten characters fill their places, so no blank separates the ID, the dates and
        // the counts.
        QTest::newRow("ten-character date") << "10.12.2023"
                                            << "*" << 0 << 0 << 0 << "10.12.2023"
                                            << "(CA517B10.12.2023*00000010.12.2023)";
        // An empty mark is written as a blank, and an empty last date as ten blanks.
        QTest::newRow("empty mark and date") << "2.7.2023"
                                             << "" << 0 << 0 << 0 << ""
                                             << "(CA517B  2.7.2023 000000          )";
    }
    void infoBlock() {
        QFETCH(QString, created);
        QFETCH(QString, mark);
        QFETCH(int, asked);
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(QString, last);
        QFETCH(QString, block);
        const QString written = files::infoBlock("CA517B", created, mark, asked, right, wrong, last);
        QCOMPARE(written, block);
        // The width is the same for every row: 1 + 6 + 10 + 1 + 6 + 10 + 1 = 35. That covers the
        // parenthesis, the ID, the date, the mark, the three counts, the date and the parenthesis.
        QCOMPARE(written.size(), 35);
    }

    // A tab inside a text would add a field, and CR or LF would end the line. So questionLine
    // turns the tab into a blank and writes CR and LF as the markers <cr> and <lf>. The line keeps
    // exactly three fields.
    void textsStayOnOneLineOfThreeFields() {
        const QString line =
            files::questionLine("a\tb", "c\nd\re", files::infoBlock("CA100A", "1.1.2024", "", 0, 0, 0, ""));
        QCOMPARE(line.count('\t'), 2);
        QCOMPARE(line.section('\t', 0, 0), QString("a b"));
        QCOMPARE(line.section('\t', 1, 1), QString("c<lf>d<cr>e"));
        // The block is still found after the escaping, so the reader gets the ID from the third
        // field. The date passed in is the default creation date for lines that carry none.
        const QuestionLine q = files::readQuestionLine(line, "5.5.2025");
        QCOMPARE(q.kind, QuestionLine::Question);
        QCOMPARE(q.qid, QString("CA100A"));
    }

    // The reader gives a file's lines, decoded, again after a rewind: a line ends at CR, LF or
    // CR LF, a last line without an end counts, and nothing follows a final line end.
    void lineReader_data() {
        // Each row gives the bytes of a file and the lines the reader must return from it.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // The empty third line shows that two line ends in a row make an empty line rather than
        // being merged.
        const QStringList four{"one", "two", "", "three"};
        QTest::newRow("CR") << QByteArray("one\rtwo\r\rthree\r") << four;
        QTest::newRow("LF") << QByteArray("one\ntwo\n\nthree\n") << four;
        QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n\r\nthree\r\n") << four;
        // "two" ends at an LF and the empty line at CR LF, while "three" has no end at all. Every
        // row still yields the same four lines.
        QTest::newRow("mixed ends, no final end") << QByteArray("one\rtwo\n\r\nthree") << four;
        // An empty file yields no line at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // CR LF is a single line end, so no empty line follows "one".
        QTest::newRow("final CR LF") << QByteArray("one\r\n") << QStringList{"one"};
        QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9") << QStringList{QString::fromUtf8("Caf\u00e9")};
        // The lone byte 8E is not valid UTF-8, so the whole file is read as Mac Roman. The row
        // expects é for 8E and a bullet for A5.
        QTest::newRow("invalid utf-8 is Mac Roman")
            << QByteArray("Caf\x8E \xA5") << QStringList{QString::fromUtf8("Caf\u00e9 \u2022")};
        // In a file that is valid UTF-8, the byte-order mark is dropped and does not show up in
        // the first line.
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBFTavix\rnext") << QStringList{"Tavix", "next"};
        // One byte that is no UTF-8 makes the whole file Mac Roman, a byte-order mark included
        // (the last byte, the maker's logo, is what the system's table makes of it).
        QTest::newRow("Mac Roman") << QByteArray("Caf\x8E\r\xEF\xBB\xBF \xA5\xF0")
                                   << QStringList{QString::fromUtf8("Caf\u00e9"),
                                                  QString::fromUtf8("\u00d4\u00aa\u00f8 \u2022") +
                                                      platform::decodeMacRoman("\xF0")};
        // The length 11 is given because the literal holds NUL bytes, which would end it early.
        // This is the only row with a NUL, so it is the only one the test expects to be reported
        // binary.
        QTest::newRow("NUL bytes") << QByteArray("PK\x03\x04\0\0bin\nx", 11)
                                   << QStringList{QString::fromLatin1("PK\x03\x04\0\0bin", 9), "x"};
        // Long lines, their ends at and beside the reader's buffer boundaries.
        for (const int n : {262143, 262144, 262145, 600000})
            QTest::newRow(qPrintable(QString("line of %1 then CR LF").arg(n)))
                << QByteArray(n, 'x') + "\r\n" + QByteArray(n, 'y') + "\r"
                << QStringList{QString(n, 'x'), QString(n, 'y')};
        // The first look reads the file in pieces of 256 KiB.
        QTest::newRow("UTF-8 character across a piece's end")
            << QByteArray(262143, 'a') + "\xC3\xA9\r" + QByteArray(300000, 'b') + "\xE2\x80\xA2"
            << QStringList{QString(262143, 'a') + QString::fromUtf8("\u00e9"),
                           QString(300000, 'b') + QString::fromUtf8("\u2022")};
        // C3 starts a two-byte sequence, but the next byte is 'b', so the file is not valid UTF-8.
        // The row expects C3 as one Mac Roman character between the runs of a and b.
        QTest::newRow("a sequence cut at a piece's end")
            << QByteArray(262143, 'a') + "\xC3" + QByteArray(300000, 'b')
            << QStringList{QString(262143, 'a') + platform::decodeMacRoman("\xC3") + QString(300000, 'b')};
        // The only bad byte is the final lone C3, far past the first 256 KiB. It still turns the
        // whole file into Mac Roman, so the earlier valid C3 A9 reads as two characters.
        QTest::newRow("invalid UTF-8 only at the end")
            << QByteArray(300000, 'a') + QByteArray("\n\xC3\xA9\n\xC3")
            << QStringList{QString(300000, 'a'), QString::fromUtf8("\u221a\u00a9"),
                           QString::fromUtf8("\u221a")};
    }
    // Each row is read twice, with a rewind between the passes, and both passes must give the same
    // lines. This shows that rewind restores the start, and it also restores the decoding.
    void lineReader() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        files::LineReader reader;
        QVERIFY(reader.open(writeFile(dir, bytes)));
        // isBinary is expected exactly when the bytes hold a NUL, which only the "NUL bytes" row
        // does.
        QCOMPARE(reader.isBinary(), bytes.contains('\0'));
        for (int pass = 0; pass < 2; ++pass) {
            QStringList read;
            QString line;
            // readLine returning false marks the end. failed() then tells a clean end from a read
            // error.
            while (reader.readLine(line))
                read << line;
            QVERIFY(!reader.failed());
            QCOMPARE(read, lines);
            // rewind is also called after the second pass, so it must work again on a reader
            // already read to its end.
            QVERIFY(reader.rewind());
        }
        // A directory cannot be opened as a line file. The failed open must leave the reader
        // closed, even though it had a file open just before.
        QVERIFY(!reader.open(dir.path()));
        QVERIFY(!reader.isOpen());
    }

    // With a field limit each field of a line keeps its first characters, whole, and the reader
    // tells which lines lost some; the tabs, line ends and other fields stay as they are.
    void lineReaderFieldLimit_data() {
        // Each row gives the bytes, the field limit, the lines expected, and for each line whether
        // the reader reports it as cut.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<bool>>("cut");
        // Fields exactly as long as the limit are not cut, and no line is flagged.
        QTest::newRow("fields at the limit")
            << QByteArray("abc\tdef\tghi\rxyz") << 3 << QStringList{"abc\tdef\tghi", "xyz"}
            << QList<bool>{false, false};
        // With a limit of 4, each field is cut on its own. "abcdef" becomes "abcd", "gh" stays,
        // and "ijklmn(ID)" becomes "ijkl". The next line, "short", becomes "shor".
        QTest::newRow("each field on its own")
            << QByteArray("abcdef\tgh\tijklmn(ID)\rshort\n") << 4 << QStringList{"abcd\tgh\tijkl", "shor"}
            << QList<bool>{true, true};
        // A line with no tab is one field, so "abcdefgh" keeps five characters. "x" is not
        // flagged.
        QTest::newRow("a line without tabs")
            << QByteArray("abcdefgh\r\nx") << 5 << QStringList{"abcde", "x"} << QList<bool>{true, false};
        // A long question keeps its answer and its info block, past the reader's pieces.
        QTest::newRow("megabyte question, then answer and block")
            << QByteArray(1 << 20, 'q') + "\tParis\t(CA517B  2.7.2023*030201 14.3.2024)\r" << 40
            << QStringList{QString(40, 'q') + "\tParis\t(CA517B  2.7.2023*030201 14.3.2024)"}
            << QList<bool>{true};
        // The limit counts characters, not bytes. With a limit of 2, "a" and the first é are kept,
        // even though é takes two bytes, and the second é is dropped.
        QTest::newRow("UTF-8 character at the limit is kept whole")
            << QByteArray("a\xC3\xA9\xC3\xA9\tb") << 2 << QStringList{QString::fromUtf8("a\u00e9\tb")}
            << QList<bool>{true};
        // The emoji takes two UTF-16 units. In "ab" plus emoji, the limit of 3 falls between those
        // units, so the emoji is dropped whole. "c" plus emoji is exactly three units and stays.
        QTest::newRow("character beyond the basic plane is never split")
            << QByteArray("ab\xF0\x9F\x98\x80\tc\xF0\x9F\x98\x80") << 3
            << QStringList{"ab\tc" + QString::fromUtf8("\xF0\x9F\x98\x80")} << QList<bool>{true};
        // In a Mac Roman file, each byte is one character, so the limit of 4 keeps "Caf" and one
        // é.
        QTest::newRow("Mac Roman counts bytes")
            << QByteArray("Caf\x8E\x8E\x8E") << 4 << QStringList{QString::fromUtf8("Caf\u00e9")}
            << QList<bool>{true};
        // A line-break marker is the one character it stands for, as in the question form.
        const int limit = int(texts::kTextLimit);
        // The repeated "a<lf>" counts two characters per pair, so 2500 pairs plus "END" make 5,003
        // characters. That is below the limit, so nothing is cut although the field is longer in
        // bytes.
        QTest::newRow("2,500 line breaks are 5,003 characters")
            << QByteArray("a<lf>").repeated(2500) + "END\tanswer" << limit
            << QStringList{QString("a<lf>").repeated(2500) + "END\tanswer"} << QList<bool>{false};
        // The 9998 x's count as 9,998 characters, the marker as one and the T as one, making
        // 10,000 counted characters. The marker and T are kept, and "AIL" is dropped.
        QTest::newRow("a marker at the limit is kept whole")
            << QByteArray(9998, 'x') + "<lf>TAIL" << limit << QStringList{QString(9998, 'x') + "<lf>T"}
            << QList<bool>{true};
        // 9996 y's, two markers and Z make 9,999 counted characters, so the line comes back
        // unchanged and is not flagged.
        QTest::newRow("a CR LF pair below the limit, nothing cut")
            << QByteArray(9996, 'y') + "<cr><lf>Z" << limit << QStringList{QString(9996, 'y') + "<cr><lf>Z"}
            << QList<bool>{false};
        // With a limit of 3, "ab<cr>" fills the first field and "cd" is dropped. The second
        // field's three markers count three characters and are all kept.
        QTest::newRow("each field counts its markers")
            << QByteArray("ab<cr>cd\t<lf><lf><lf>") << 3 << QStringList{"ab<cr>\t<lf><lf><lf>"}
            << QList<bool>{true};
        // The <cr> alone would be the third character, but it is dropped with its <lf>. A CR LF
        // pair is not split across the limit.
        QTest::newRow("a CR LF pair straddling the limit goes whole")
            << QByteArray("ab<cr><lf>") << 3 << QStringList{"ab"} << QList<bool>{true};
        // Only lower-case markers count as one character. "<LF>" is four plain characters, so the
        // limit of 3 keeps "a<L".
        QTest::newRow("markers in capitals are text")
            << QByteArray("a<LF>b") << 3 << QStringList{"a<L"} << QList<bool>{true};
        // The e would be the 10,000th character, but its combining accent lies past the limit. The
        // letter goes with its accent, and only the x's remain.
        QTest::newRow("an accent straddling the limit goes with its letter")
            << QByteArray(9999, 'x') + "e\xCC\x81z" << limit << QStringList{QString(9999, 'x')}
            << QList<bool>{true};
        // a counts one and e with two marks needs three more, which goes past the limit of 3. The
        // letter is dropped with all its marks and "a" stays.
        QTest::newRow("a letter keeps all its marks")
            << QByteArray("ae\xCC\x81\xCC\xA3\tb") << 3 << QStringList{"a\tb"} << QList<bool>{true};
        // A letter whose marks alone pass the limit cannot be kept whole. Here it is cut by
        // characters: e plus two of the five marks fill the limit of 3.
        QTest::newRow("one letter with more marks than the limit is cut between them")
            << QByteArray("e") + QByteArray("\xCC\x81").repeated(5) << 3
            << QStringList{"e" + QString(2, QChar(0x301))} << QList<bool>{true};
        // The character after the limit decides, also where a megabyte field follows it.
        QTest::newRow("an accent at the limit of a megabyte field")
            << QByteArray(39, 'q') + "e\xCC\x81" + QByteArray(1 << 20, 'q') + "\tParis" << 40
            << QStringList{QString(39, 'q') + "\tParis"} << QList<bool>{true};
        // 2^18 markers of four bytes make one megabyte. The limit of 40 keeps 40 markers, and the
        // answer field stays.
        QTest::newRow("megabyte of markers")
            << QByteArray("<lf>").repeated(1 << 18) + "\tParis" << 40
            << QStringList{QString("<lf>").repeated(40) + "\tParis"} << QList<bool>{true};
    }
    // The limit is set before open, and lineCut is read right after each readLine. So each flag
    // belongs to the line just returned.
    void lineReaderFieldLimit() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, limit);
        QFETCH(QStringList, lines);
        QFETCH(QList<bool>, cut);
        QTemporaryDir dir;
        const QString path = writeFile(dir, bytes);
        files::LineReader reader;
        reader.setFieldLimit(limit);
        QVERIFY(reader.open(path));
        QStringList read;
        QList<bool> readCut;
        QString line;
        while (reader.readLine(line)) {
            read << line;
            readCut << reader.lineCut();
        }
        QVERIFY(!reader.failed());
        QCOMPARE(read, lines);
        QCOMPARE(readCut, cut);
    }

    // Each row gives the lines of a file and the head read from it. bodyStart is the index of the
    // line that readLine must give next after readHead. When it equals the line count, nothing is
    // left.
    void readHead_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("bodyStart"); // the first question line
        const QString t = "Tavix 2023/1 - notice";
        // bodyStart is 6, so the head stops right after the Score line. The empty line that ends a
        // written head is the next one read.
        QTest::newRow("written head") << QStringList{t,
                                                     "Theme: Capitals",
                                                     "ID: CA42K",
                                                     "Created: 2.7.2023",
                                                     "Exported: 14.3.2024",
                                                     "Score: 75",
                                                     "",
                                                     "q\ta"}
                                      << true << "Capitals"
                                      << "CA42K"
                                      << "2.7.2023"
                                      << "14.3.2024" << 75 << 6;
        // Keys and the program line are matched in any letter case. With no Created line, the date
        // passed to readHead stands. With no Exported line, lastDate stays a blank.
        QTest::newRow("upper case, keys in any case")
            << QStringList{"TAVIX", "theme: Rivers", "id: RI10A", "SCORE: 0", "q\ta"} << true << "Rivers"
            << "RI10A"
            << "5.5.2025"
            << " " << 0 << 4;
        // The name here comes from the program line itself. bodyStart equals the line count, so
        // the empty second line is taken with the head and nothing is left.
        QTest::newRow("old program line")
            << QStringList{"Tavix - Exported Theme: Capitals", ""} << true << "Capitals"
            << ""
            << "5.5.2025"
            << " " << 0 << 2;
        // The "Tavix - " prefix is taken off the name, and the ID is cut to seven characters. The
        // creation date ends at the tab.
        QTest::newRow("name without Tavix prefix, long ID, created to tab")
            << QStringList{t, "Theme: Tavix - Capitals", "ID: CA42KXYZ", "Created: 2.7.2023\tx", "Score: 10"}
            << true << "Capitals"
            << "CA42KXY"
            << "2.7.2023"
            << " " << 10 << 5;
        // With no Score line, the head runs on until the empty line and takes it as well. The
        // first two question lines are lost, and q3 is read next.
        QTest::newRow("head without score ends at a short line, swallowing questions")
            << QStringList{t, "Theme: A", "q1\ta1", "q2\ta2", "", "q3\ta3"} << true << "A"
            << ""
            << "5.5.2025"
            << " " << 0 << 5;
        // Without a head, reading still moved past lines, so readHead itself does not leave the
        // file at its start. The test rewinds before checking the first line.
        QTest::newRow("no head") << QStringList{"q\ta", "r\tb"} << false << ""
                                 << ""
                                 << "5.5.2025"
                                 << " " << 0 << 0;
        // A head may end at the end of the file. Then the next readLine reports the end.
        QTest::newRow("head at end of file") << QStringList{t, "Theme: B"} << true << "B"
                                             << ""
                                             << "5.5.2025"
                                             << " " << 0 << 2;
        // Texts of the head are cut at 255 characters, a character beyond the basic plane whole.
        const QString clef = QStringLiteral("\U0001D11E");
        // "Tavix - " is taken off the name before the cut, so 255 n's remain out of 300. The dates
        // are cut to 255 characters as well.
        QTest::newRow("long texts are cut")
            << QStringList{t, "Theme: Tavix - " + QString(300, 'n'), "Created: " + QString(300, 'c'),
                           "Exported: " + QString(300, 'e'), "Score: 1"}
            << true << QString(255, 'n') << "" << QString(255, 'c') << QString(255, 'e') << 1 << 5;
        // The clef takes two UTF-16 units, and the 255th unit would be its first half. So the name
        // keeps only the 254 n's.
        QTest::newRow("a long name is not cut inside a character")
            << QStringList{t, "Theme: " + QString(254, 'n') + clef + "x"} << true << QString(254, 'n') << ""
            << "5.5.2025"
            << " " << 0 << 2;
        // -40 is raised to 0. With that score, the Exported date is not kept and lastDate stays a
        // blank, as the row name says.
        QTest::newRow("score below 0 is 0, never completed")
            << QStringList{t, "Theme: C", "Exported: 1.2.2024", "Score: -40"} << true << "C"
            << ""
            << "5.5.2025"
            << " " << 0 << 4;
        // A number far past the range of a 64-bit integer still comes out as 100, and the Exported
        // date is kept.
        QTest::newRow("score above 100 is 100")
            << QStringList{t, "Theme: C", "Exported: 1.2.2024", "Score: 99999999999999999999999"} << true
            << "C"
            << ""
            << "5.5.2025"
            << "1.2.2024" << 100 << 4;
    }
    // The rows are written as the exporter would write them: joined by CR, with a final CR, in
    // UTF-8.
    void readHead() {
        QFETCH(QStringList, lines);
        QFETCH(bool, present);
        QFETCH(QString, name);
        QFETCH(QString, id);
        QFETCH(QString, created);
        QFETCH(QString, lastDate);
        QFETCH(int, score);
        QFETCH(int, bodyStart);
        // Read from a file as the import reads it.
        QTemporaryDir dir;
        files::LineReader reader;
        QVERIFY(reader.open(writeFile(dir, (lines.join('\r') + '\r').toUtf8())));
        // readHead pulls lines through this callback, so it reads from the same reader the rest of
        // the test uses. "5.5.2025" is the creation date used when the head has none.
        const files::ThemeHead head =
            files::readHead([&reader](QString& line) { return reader.readLine(line); }, "5.5.2025");
        QCOMPARE(head.present, present);
        QCOMPARE(head.name, name);
        QCOMPARE(head.id, id);
        QCOMPARE(head.created, created);
        QCOMPARE(head.lastDate, lastDate);
        QCOMPARE(head.score, qint64(score));
        // A head leaves the file at its first question line; without one, the import reads the
        // file again from its start.
        if (!head.present)
            QVERIFY(reader.rewind());
        QString next;
        // readLine must succeed exactly when bodyStart points at an existing line. The compare
        // below then checks which line it was, or an empty string past the end.
        QCOMPARE(reader.readLine(next), bodyStart < lines.size());
        QCOMPARE(next, lines.value(bodyStart));
    }

    // Each row gives one line, the kind it must be read as and, for questions, every field. counts
    // joins asked, right and wrong with slashes.
    void readQuestionLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("qid");
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("counts"); // asked/right/wrong
        QTest::addColumn<QString>("last");
        const int Q = QuestionLine::Question;
        // Two characters with no tab are skipped, not read as a question.
        QTest::newRow("short") << "ab" << int(QuestionLine::Skipped) << ""
                               << ""
                               << ""
                               << ""
                               << " "
                               << "0/0/0"
                               << "";
        // Five fields are more than a question line may have, so the line is rejected.
        QTest::newRow("five fields") << "a\tb\tc\td\te" << int(QuestionLine::Rejected) << ""
                                     << ""
                                     << ""
                                     << ""
                                     << " "
                                     << "0/0/0"
                                     << "";
        // Blanks at the end of the question and the answer are trimmed. With no third field, the
        // ID is empty and the default date is used.
        QTest::newRow("two fields") << "Capital of Peru? \tLima " << Q << "Capital of Peru?"
                                    << "Lima"
                                    << ""
                                    << "5.5.2025"
                                    << " "
                                    << "0/0/0"
                                    << "";
        // A line with no tab is taken as both the question and the answer.
        QTest::newRow("no tab") << "just text" << Q << "just text"
                                << "just text"
                                << ""
                                << "5.5.2025"
                                << " "
                                << "0/0/0"
                                << "";
        // On a line without a block, a leading star is taken off the question and becomes the
        // mark.
        QTest::newRow("star marks a plain line") << "*Marked\tyes" << Q << "Marked"
                                                 << "yes"
                                                 << ""
                                                 << "5.5.2025"
                                                 << "*"
                                                 << "0/0/0"
                                                 << "";
        // The dates come back as the block holds them, right-justified in ten places. "03", "02"
        // and "01" become 3, 2 and 1.
        QTest::newRow("block") << "Capital of France?\tParis\t(CA517B  2.7.2023*030201 14.3.2024)" << Q
                               << "Capital of France?"
                               << "Paris"
                               << "CA517B"
                               << "  2.7.2023"
                               << "*"
                               << "3/2/1"
                               << " 14.3.2024";
        QTest::newRow("never asked") << "Peru?\tLima\t(CA233Q  2.7.2023 000000          )" << Q << "Peru?"
                                     << "Lima"
                                     << "CA233Q"
                                     << "  2.7.2023"
                                     << " "
                                     << "0/0/0"
                                     << "          ";
        // When a block is present, the mark comes from the block. The leading star stays part of
        // the question.
        QTest::newRow("block decides the mark, star stays")
            << "*nix\tUnix-like\t(CA100A  2.7.2023 000000          )" << Q << "*nix"
            << "Unix-like"
            << "CA100A"
            << "  2.7.2023"
            << " "
            << "0/0/0"
            << "          ";
        // A block without parentheses, written as the star, the ID and the rest, reads to the same
        // values as the row "block".
        QTest::newRow("old block") << "q\ta\t*CA517B  2.7.2023*030201 14.3.2024" << Q << "q"
                                   << "a"
                                   << "CA517B"
                                   << "  2.7.2023"
                                   << "*"
                                   << "3/2/1"
                                   << " 14.3.2024";
        // Each two-character count field, "-1", "-2" and "-3", is raised to 0.
        QTest::newRow("counts below 0 are 0") << "q\ta\t(CA517B10.12.2023*-1-2-310.12.2023)" << Q << "q"
                                              << "a"
                                              << "CA517B"
                                              << "10.12.2023"
                                              << "*"
                                              << "0/0/0"
                                              << "10.12.2023";
        // 100,000 tabs make far more than five fields, so the line is rejected rather than split.
        QTest::newRow("many tabs") << QString(100000, '\t') << int(QuestionLine::Rejected) << ""
                                   << ""
                                   << ""
                                   << ""
                                   << " "
                                   << "0/0/0"
                                   << "";
        // A field in block form whose ID does not fit makes the whole line rejected, not a
        // question with plain text.
        QTest::newRow("malformed block ID")
            << "q\ta\t(CAX12B  2.7.2023 000000          )" << int(QuestionLine::Rejected) << ""
            << ""
            << ""
            << ""
            << " "
            << "0/0/0"
            << "";
        // A third field that opens a parenthesis but never closes it is not a block. It is taken
        // as the creation date exactly as written.
        QTest::newRow("open paren without close") << "q\ta\t(1.1.2020" << Q << "q"
                                                  << "a"
                                                  << ""
                                                  << "(1.1.2020"
                                                  << " "
                                                  << "0/0/0"
                                                  << "";
        QTest::newRow("creation date") << "q\ta\t3.4.2021" << Q << "q"
                                       << "a"
                                       << ""
                                       << "3.4.2021"
                                       << " "
                                       << "0/0/0"
                                       << "";
        // The creation date is cut to kHeadTextLimit characters, the same limit the head uses.
        QTest::newRow("creation date kept as short as a head's")
            << "q\ta\t" + QString(1000, '3') << Q << "q"
            << "a"
            << "" << QString(files::kHeadTextLimit, '3') << " "
            << "0/0/0"
            << "";
        // A fourth field is read as an ID and cut to six characters, so "CA123XYZ" gives "CA123X".
        QTest::newRow("creation date and ID") << "q\ta\t3.4.2021\tCA123XYZ" << Q << "q"
                                              << "a"
                                              << "CA123X"
                                              << "3.4.2021"
                                              << " "
                                              << "0/0/0"
                                              << "";
        // IDs an info block cannot carry are not taken: the line gets a new ID.
        QTest::newRow("short ID in the fourth field") << "q\ta\t3.4.2021\tAB1" << Q << "q"
                                                      << "a"
                                                      << ""
                                                      << "3.4.2021"
                                                      << " "
                                                      << "0/0/0"
                                                      << "";
        // The tab inside the parentheses splits the block into a third and a fourth field. Neither
        // field gives an ID or a date, so the default date is used.
        QTest::newRow("block cut short by a tab") << "q\ta\t(AB123\tx)" << Q << "q"
                                                  << "a"
                                                  << ""
                                                  << "5.5.2025"
                                                  << " "
                                                  << "0/0/0"
                                                  << "";
        // "ABCDEFG" is not taken as an ID, so the question gets none. The creation date from the
        // third field still stands.
        QTest::newRow("fourth field without a number") << "q\ta\t3.4.2021\tABCDEFG" << Q << "q"
                                                       << "a"
                                                       << ""
                                                       << "3.4.2021"
                                                       << " "
                                                       << "0/0/0"
                                                       << "";
    }
    // The whole line is read with "5.5.2025" as the date for lines that carry none.
    void readQuestionLine() {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, question);
        QFETCH(QString, answer);
        QFETCH(QString, qid);
        QFETCH(QString, created);
        QFETCH(QString, mark);
        QFETCH(QString, counts);
        QFETCH(QString, last);
        const QuestionLine q = files::readQuestionLine(line, "5.5.2025");
        QCOMPARE(int(q.kind), kind);
        // Only Question lines carry fields. For skipped and rejected rows, the other columns are
        // not compared.
        if (q.kind != QuestionLine::Question)
            return;
        QCOMPARE(q.question, question);
        QCOMPARE(q.answer, answer);
        QCOMPARE(q.qid, qid);
        QCOMPARE(q.created, created);
        QCOMPARE(q.marked, mark);
        QCOMPARE(QString("%1/%2/%3").arg(q.asked).arg(q.right).arg(q.wrong), counts);
        QCOMPARE(q.lastAsked, last);
    }

    // Whatever the writer makes of a question, the reader gives back.
    void blockRoundTrip_data() {
        QTest::addColumn<QString>("created");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("last");
        QTest::newRow("marked, 8-char dates") << "2.7.2023"
                                              << "*" << 5 << "1.1.2024";
        QTest::newRow("10-char dates") << "10.12.2023"
                                       << " " << 99 << "31.12.2024";
        QTest::newRow("never asked") << "9.9.2023"
                                     << " " << 0 << "";
    }
    // right is asked / 2, so 5 gives 2, 99 gives 49 and 0 gives 0. wrong is always 1 and is not
    // compared here.
    void blockRoundTrip() {
        QFETCH(QString, created);
        QFETCH(QString, mark);
        QFETCH(int, asked);
        QFETCH(QString, last);
        const QString line = files::questionLine(
            "*Q", "A", files::infoBlock("AB123C", created, mark, asked, asked / 2, 1, last));
        const QuestionLine q = files::readQuestionLine(line, "5.5.2025");
        // The block decides the mark, so the leading star stays part of the question in both
        // directions.
        QCOMPARE(q.question, QString("*Q"));
        QCOMPARE(q.qid, QString("AB123C"));
        // The dates come back as the block holds them: ten places, leading blanks included.
        QCOMPARE(q.created, created.rightJustified(10));
        QCOMPARE(q.marked, mark);
        QCOMPARE(q.asked, qint64(asked));
        QCOMPARE(q.right, qint64(asked / 2));
        QCOMPARE(q.lastAsked, last.rightJustified(10));
    }
};

TAVIX_TEST_MAIN(TestThemeFile)
#include "tst_themefile.moc"
