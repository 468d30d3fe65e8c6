/*
 * Checks how question text moves between four forms: typed, stored with percent codes and line
 * markers, one-line, and plain. It also checks how texts are cut at a character limit and how
 * outside files are decoded. The table-driven slots pair a _data method that fills QTest rows with
 * a test method that fetches each column by name. The randomized slots use fixed seeds, so every
 * run sees the same texts. escaped() is shared by the round-trip tests, which use it both to build
 * inputs and to inspect stored output.
 */
#include "files/textencoding.h"
#include "platform/encoding.h"
#include "store/textlimit.h"
#include "testsupport.h"

#include <QFile>
#include <QRandomGenerator>

class TestTextForms : public QObject {
    Q_OBJECT

    // The characters the stored form writes as codes, with their codes.
    static QList<QPair<QString, QString>> escaped() {
        return {{"%", "%37"},  {"\t", "%09"}, {"\n", "<lf>"}, {"\r", "<cr>"}, {"\"", "%34"},  {"'", "%39"},
                {"(", "%40"},  {")", "%41"},  {".", "%46"},   {"/", "%47"},   {":", "%58"},   {";", "%59"},
                {"°", "%176"}, {"±", "%177"}, {"´", "%180"},  {"•", "%8226"}, {"≤", "%8804"}, {"≥", "%8805"},
                {"ç", "%231"}, {"é", "%233"}, {"è", "%232"},  {"à", "%224"}};
    }

private slots:
    void storedForms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("oneLine");
        QTest::addColumn<QString>("plain");
        // Traced: é gives %233, "(" gives %40, "/" gives %47, ")" gives %41, ":" gives %58, "%"
        // gives %37 and the line feed gives <lf>, while letters and spaces pass through; the
        // one-line form shows the line feed as <lf>.
        QTest::newRow("example") << "Café (1/2): 50%\n"
                                 << "Caf%233 %401%472%41%58 50%37<lf>"
                                 << "Café (1/2): 50%<lf>"
                                 << "Café (1/2): 50%\n";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
        QTest::newRow("carriage return and tab") << "a\r\tb"
                                                 << "a<cr>%09b"
                                                 << "a<cr>\tb"
                                                 << "a\r\tb";
        // The typed "%" is coded first, so the digits after it stay literal text; decoding must
        // stop after "%37" and leave "37".
        QTest::newRow("typed code 37") << "%37"
                                       << "%3737"
                                       << "%37"
                                       << "%37";
        QTest::newRow("typed code 34 is no quote") << "%34"
                                                   << "%3734"
                                                   << "%34"
                                                   << "%34";
        // "%1767" must decode as the code 176 followed by a 7, so the decoder does not read every
        // following digit into one number.
        QTest::newRow("code followed by digits") << "°7 ±6"
                                                 << "%1767 %1776"
                                                 << "°7 ±6"
                                                 << "°7 ±6";
        // The combining accent U+0301 is not in the table, so only the precomposed é is coded.
        QTest::newRow("decomposed e stays")
            << QString("e\u0301") << QString("e\u0301") << QString("e\u0301") << QString("e\u0301");
        QTest::newRow("folder marker stays")
            << QString(QChar(0xF0)) + "Math" << QString(QChar(0xF0)) + "Math" << QString(QChar(0xF0)) + "Math"
            << QString(QChar(0xF0)) + "Math";
        // Lossy on purpose: these come back in another form.
        QTest::newRow("plus minus") << "+-3"
                                    << "+-3"
                                    << "±3"
                                    << "±3";
        // A typed "<lf>" is stored unchanged, so the plain decoder turns it into a real line
        // break; for this reason the random tests skip texts that contain markers.
        QTest::newRow("typed marker") << "a<lf>b"
                                      << "a<lf>b"
                                      << "a<lf>b"
                                      << "a\nb";
        QTest::newRow("typed cr marker") << "a<cr>b"
                                         << "a<cr>b"
                                         << "a<cr>b"
                                         << "a\rb";
        // Markers are matched in lower case only; capitals stay as text in every form.
        QTest::newRow("marker in capitals") << "a<LF>b<CR>"
                                            << "a<LF>b<CR>"
                                            << "a<LF>b<CR>"
                                            << "a<LF>b<CR>";
        // Per macRomanMapsEveryByte, "¬" and "∞" are what the UTF-8 bytes of "°" become when read
        // as Mac Roman; both decoders restore "°".
        QTest::newRow("degree read as Mac Roman") << "¬∞C"
                                                  << "¬∞C"
                                                  << "°C"
                                                  << "°C";
    }
    void storedForms() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, oneLine);
        QFETCH(QString, plain);
        // Both decoders take the expected stored value rather than the encoder's result, so a
        // failing encode does not hide the decoder checks.
        QCOMPARE(Tavix::convert4SQL(typed), stored);
        QCOMPARE(Tavix::convert4Data(stored), oneLine);
        QCOMPARE(Tavix::convert4Text(stored), plain);
    }

    // A stored text is shown as its plain form, cut at the limit however many codes it holds and
    // wherever the cut of the stored form that the conversion reads falls.
    void shownForm_data() {
        // The rows are placed around the limit: exactly at it, well over it, and so that the
        // stored form runs far longer than the plain one.
        const qsizetype n = texts::kTextLimit;
        QTest::addColumn<QString>("typed");
        QTest::newRow("short") << QString("Capital of France?\nParis.");
        QTest::newRow("at the limit") << QString(n, 'x');
        QTest::newRow("plain, long") << QString(3 * n, 'x');
        // Each bullet is stored as the five-character "%8226", so the stored form is about five
        // times the limit while the plain form is n + 3.
        QTest::newRow("five-character codes only") << QString(n + 3, QChar(0x2022));
        // Stored codes of lengths 1, 5, 3 and 4: "a", "%8226", "%39" and "<lf>".
        QTest::newRow("codes of every length") << QString("a•'\n").repeated(n);
        // A four-byte UTF-8 character becomes a surrogate pair in QString, filling units n-1 and
        // n, so it straddles the limit.
        QTest::newRow("pair beyond the basic plane at the limit")
            << QString(n - 1, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + "y";
        QTest::newRow("accent straddling the limit") << QString(n - 1, '.') + "e\u0301z";
    }
    void shownForm() {
        QFETCH(QString, typed);
        // The expected value is the full round trip to plain text, cut by texts::cutText;
        // convert4Shown must agree with it.
        const QString plain = Tavix::convert4Text(Tavix::convert4SQL(typed));
        QCOMPARE(Tavix::convert4Shown(Tavix::convert4SQL(typed)), texts::cutText(plain));
        QVERIFY(texts::cutText(plain).size() <= texts::kTextLimit);
        // A cut never leaves a letter without the marks that follow it.
        const QString shown = texts::cutText(plain);
        // The size check comes first, because plain.at() would be out of range when nothing was
        // cut.
        QVERIFY(shown.size() == plain.size() || !plain.at(shown.size()).isMark());
    }

    // The limit counts characters as the question form does, and cuts between characters as the
    // user sees them; in the one-line form a line-break marker is one character.
    void cuts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("plain");   // cutText
        QTest::addColumn<QString>("oneLine"); // cutLineText
        // Limits count QChar units; a character plus its marks is kept whole or dropped whole.
        QTest::newRow("within the limit") << "abc" << 3 << "abc"
                                          << "abc";
        QTest::newRow("nothing left") << "abc" << 0 << ""
                                      << "";
        QTest::newRow("an accent within the limit") << "ae\u0301z" << 3 << "ae\u0301"
                                                    << "ae\u0301";
        // e and its accent fill units 2 and 3, which ends past a limit of 3, so the pair is
        // dropped and "ab" is left.
        QTest::newRow("an accent straddling the limit") << "abe\u0301z" << 3 << "ab"
                                                        << "ab";
        QTest::newRow("a letter keeps all its marks") << "ae\u0301\u0323z" << 3 << "a"
                                                      << "a";
        // When a single letter with its marks is longer than the whole limit, it is cut between
        // marks instead of returning nothing.
        QTest::newRow("one letter with more marks than the limit")
            << "e" + QString(5, QChar(0x301)) << 3 << "e" + QString(2, QChar(0x301))
            << "e" + QString(2, QChar(0x301));
        QTest::newRow("a pair beyond the basic plane") << "ab\U0001F600" << 3 << "ab"
                                                       << "ab";
        // Two surrogate pairs form one flag of four units; it does not fit in the two units left
        // after "a".
        QTest::newRow("a flag of two pairs") << "a\U0001F1EB\U0001F1F7" << 3 << "a"
                                             << "a";
        QTest::newRow("a CR LF pair straddling the limit") << "ab\r\nc" << 3 << "ab"
                                                           << "ab";
        // cutText counts "<lf>" as four units, leaving "ab<"; cutLineText counts the marker as
        // one, so 3 characters keep all of "ab<lf>".
        QTest::newRow("a marker is one character") << "ab<lf>cd" << 3 << "ab<"
                                                   << "ab<lf>";
        // In the one-line form the marked CR LF pair stays together; it counts as 2, and 2 + 2 >
        // 3, so the whole pair is dropped.
        QTest::newRow("a marked CR LF pair straddling the limit") << "ab<cr><lf>" << 3 << "ab<"
                                                                  << "ab";
        QTest::newRow("markers in capitals are text") << "a<LF>b" << 3 << "a<L"
                                                      << "a<L";
        // The first "<" is plain text and the second begins a marker, giving 2 characters.
        QTest::newRow("a stray < before a marker") << "<<lf>x" << 2 << "<<"
                                                   << "<<lf>";
        // Without its closing ">", "<lf" is three ordinary characters.
        QTest::newRow("a cut marker is text") << "ab<lf" << 3 << "ab<"
                                              << "ab<";
    }
    void cuts() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, plain);
        QFETCH(QString, oneLine);
        QCOMPARE(texts::cutText(text, limit), plain);
        QCOMPARE(texts::cutLineText(text, limit), oneLine);
    }

    // Random texts of letters, marks, pairs, line breaks and markers: the one-line form of a text
    // is cut where its plain form is.
    void oneLineFormIsCutWhereThePlainFormIs() {
        // "<" and "lf>" can join into a typed marker; such texts are skipped at the check below.
        const QStringList pieces{"a",          "<",          "lf>", "\u0301", "\u0323",
                                 "\U0001F600", "\U0001F1EB", "\r",  "\n",     "%"};
        // A fixed seed keeps the 5000 texts the same on every run.
        QRandomGenerator gen(20240314);
        for (int n = 0; n < 5000; ++n) {
            QString plain;
            const int length = int(gen.bounded(1, 12));
            for (int i = 0; i < length; ++i)
                plain += pieces.at(int(gen.bounded(int(pieces.size()))));
            if (plain.contains("<lf>") || plain.contains("<cr>"))
                continue; // a typed marker comes back as a line break
            QString oneLine = plain;
            oneLine.replace("\n", "<lf>").replace("\r", "<cr>");
            const int limit = int(gen.bounded(0, 14));
            QString cut = texts::cutLineText(oneLine, limit);
            // Turning markers back into line breaks lets the cut one-line text be compared with
            // cutText on the plain text.
            cut.replace("<lf>", "\n").replace("<cr>", "\r");
            QCOMPARE(cut, texts::cutText(plain, limit));
            // After the markers are turned back, the size counts plain units, so it must respect
            // the limit.
            QVERIFY(cut.size() <= limit);
        }
    }

    void everyEscapedCharacterRoundTrips() {
        QString all;
        for (const auto& [character, code] : escaped()) {
            QCOMPARE(Tavix::convert4SQL(character), code);
            QCOMPARE(Tavix::convert4Text(code), character);
            // Each character is joined with an "x", so every code is followed by a plain letter
            // once all are encoded together.
            all += character + "x";
        }
        QCOMPARE(Tavix::convert4Text(Tavix::convert4SQL(all)), all);
        QString oneLine = all;
        oneLine.replace("\n", "<lf>").replace("\r", "<cr>");
        QCOMPARE(Tavix::convert4Data(Tavix::convert4SQL(all)), oneLine);
    }

    void decodersAcceptNumericLineBreaks() {
        // The decoders also read %10 and %13 as line breaks, although the encoder writes markers.
        QCOMPARE(Tavix::convert4Text("a%10b%13c"), QString("a\nb\rc"));
        QCOMPARE(Tavix::convert4Data("a%10b%13c"), QString("a<lf>b<cr>c"));
        // "%0909" gives a tab followed by "09", so the code is read from only two digits here.
        QCOMPARE(Tavix::convert4Text("%0909"), QString("\t09"));
    }

    void notIdempotent() {
        // The second pass codes the "%" of "%46" again: "a.b" gives "a%46b", which gives
        // "a%3746b".
        QCOMPARE(Tavix::convert4SQL(Tavix::convert4SQL("a.b")), QString("a%3746b"));
        QCOMPARE(Tavix::convert4Text(Tavix::convert4Text("%3746")), QString("."));
    }

    // Random texts over the escaped characters, digits, "%" and marker letters: the plain form
    // comes back exactly, and the stored form holds none of the escaped characters.
    void randomTextsRoundTrip() {
        // Digits, "%" and the marker letters can combine into strings that look like codes or
        // markers; "É" is not in the table and must pass through unchanged.
        QString alphabet = "09137426<>lfcrLF+- ¬∞xÉ";
        for (const auto& pair : escaped())
            alphabet += pair.first;
        QRandomGenerator gen(20230702);
        int checked = 0;
        for (int n = 0; n < 5000; ++n) {
            QString typed;
            const int length = int(gen.bounded(1, 16));
            for (int i = 0; i < length; ++i)
                typed += alphabet.at(int(gen.bounded(alphabet.size())));
            // These inputs are lossy by design, as the storedForms rows show, so they are left
            // out.
            if (typed.contains("+-") || typed.contains("¬∞") || typed.contains("<lf>") ||
                typed.contains("<cr>"))
                continue;
            ++checked;
            const QString stored = Tavix::convert4SQL(typed);
            QCOMPARE(Tavix::convert4Text(stored), typed);
            QString oneLine = typed;
            oneLine.replace("\n", "<lf>").replace("\r", "<cr>");
            QCOMPARE(Tavix::convert4Data(stored), oneLine);
            // "%" is exempt, because every code contains it.
            for (const auto& pair : escaped()) {
                if (pair.first != "%")
                    QVERIFY2(!stored.contains(pair.first), qPrintable(stored));
            }
        }
        // This makes sure the skipped inputs did not remove most of the cases.
        QVERIFY(checked > 3000);
    }

    void encodeUtf8ChangesNothing() {
        const QString text = QString("Café ") + QChar(0xF0) + "\r\n";
        // The QString comes back equal, including QChar 0xF0 and the CR LF.
        QCOMPARE(Tavix::convertEncodeUTF8(text), text);
    }

    // A file's text is decoded as the import reads it, line by line.
    void decodingOutsideText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("utf8");
        // A trailing CR ends the line and is not part of it.
        QTest::newRow("ascii") << QByteArray("Theme:\tMath\r") << QStringList{"Theme:\tMath"} << true;
        QTest::newRow("utf-8") << QByteArray("Caf\xC3\xA9 \xC2\xB0") << QStringList{"Café °"} << true;
        // The leading byte-order mark is not returned as part of the line.
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFZ\xC3\xBC") << QStringList{"Zü"} << true;
        QTest::newRow("mac roman") << QByteArray("Caf\x8E \xA1 \x8A") << QStringList{"Café ° ä"} << false;
        // One stray byte makes the whole text Mac Roman, UTF-8 pairs included.
        QTest::newRow("mixed") << QByteArray("\xC2\xB0 \xA1") << QStringList{"¬∞ °"} << false;
        // An empty file gives no lines and counts as UTF-8.
        QTest::newRow("empty") << QByteArray() << QStringList{} << true;
    }
    void decodingOutsideText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, utf8);
        // The temporary directory and the file are removed when dir goes out of scope.
        QTemporaryDir dir;
        QFile file(dir.path() + "/f");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        files::LineReader reader;
        QVERIFY(reader.open(file.fileName()));
        QStringList read;
        QString line;
        // readLine returns false at the end of the file.
        while (reader.readLine(line))
            read << line;
        QCOMPARE(read, lines);
        QCOMPARE(reader.encoding() == platform::TextEncoding::Utf8, utf8);
    }

    void macRomanMapsEveryByte() {
        QByteArray all;
        for (int b = 0x80; b < 0x100; ++b)
            all += char(b);
        const QString text = platform::decodeMacRoman(all);
        // Each high byte gives exactly one QChar, and none of them is a replacement character.
        QCOMPARE(text.size(), 128);
        QVERIFY(!text.contains(QChar(QChar::ReplacementCharacter)));
        QCOMPARE(text.at(0xA1 - 0x80), QChar(0xB0));   // the degree sign
        QCOMPARE(text.at(0xC2 - 0x80), QChar(0xAC));   // "¬"
        QCOMPARE(text.at(0xB0 - 0x80), QChar(0x221E)); // "∞"
    }
};

// The moc output included after this line compiles the Q_OBJECT class declared in this .cpp file.
TAVIX_TEST_MAIN(TestTextForms)
#include "tst_textforms.moc"
