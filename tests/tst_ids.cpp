/*
 * Tests the ID rules and the draws built on them: how a theme's name becomes a two-letter prefix,
 * how the first characters of a theme ID that show become a question prefix, which IDs from a file
 * count as usable, and how createID and drawQuestionID pick free IDs. init gives each test a new
 * temporary folder, recording seams and an open database. It also sets the current theme name to
 * Greek Roots and its ID to AB12C. reseed makes draws repeatable, so two calls after the same seed
 * meet the same candidates.
 */
#include "store/idrules.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <memory>

class TestIds : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Recorders that the tests read afterwards: messages->shown holds what the user was told, and
    // exiter->codes holds any exit that was asked for.
    TestSeams seams;
    Tavix* app = nullptr;

    // A seeded generator gives the same draw sequence for the same seed; takenIdIsDrawnAgain
    // relies on this to meet its first candidate twice.
    void reseed(quint32 seed) { app->random = std::make_unique<platform::SeededRng>(seed); }

    // Stores IDs as themes ("T") or as questions of some other theme ("Q"), in one transaction.
    void store(const QString& kind, const QStringList& list) {
        Transaction transaction(app->db);
        for (const QString& id : list) {
            // Questions go under theme ZZ10Z, not the current AB12C, so a Q ID stored here belongs
            // to another theme and createID must still count it as taken.
            const DbResult r = kind == "T" ? app->db.insert(app->ttab, {{"tid", id}, {"tname", "x"}})
                                           : app->db.insert(app->qtab, {{"qtid", "ZZ10Z"}, {"qid", id}});
            // Inside this helper a failed check returns from store only; the failure is recorded,
            // but the calling test goes on.
            QVERIFY2(r.ok, qPrintable(r.message));
        }
        QVERIFY(transaction.commit());
    }

    // Every ID one prefix can give.
    static QStringList allIds(const QString& kind, const QString& prefix) {
        QStringList list;
        // Themes use two digits, 10 to 99, and questions three, 100 to 999, as in the patterns
        // below. With the 24 ID letters that is 2,160 theme IDs or 21,600 question IDs per prefix.
        const int low = kind == "T" ? 10 : 100;
        const int high = kind == "T" ? 99 : 999;
        for (int n = low; n <= high; ++n)
            for (const QChar letter : ids::idLetters())
                list << prefix + QString::number(n) + letter;
        return list;
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        seams = installTestSeams(dir->path());
        app = App();
        app->DatabaseOpen();
        QVERIFY(app->db.isOpen());
        // GR, from this name, and AB, from this ID, are the prefixes that
        // fullPrefixEndsWithAMessage fills and that the messages in uncheckedIdIsNeverGiven name.
        app->tname = "Greek Roots";
        app->tid = "AB12C";
    }
    void cleanup() { app->db.close(); }

    void themePrefix_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("two words") << "Greek Roots"
                                   << "GR";
        QTest::newRow("one word") << "Geography"
                                  << "GE";
        QTest::newRow("umlaut") << QString::fromUtf8("Über Alles") << "UA";
        QTest::newRow("lower-case umlaut") << QString::fromUtf8("über alles") << "UA";
        QTest::newRow("digit first") << "1984 Novel"
                                     << "TN";
        QTest::newRow("ends in its blank") << "Alpha "
                                           << "AX";
        QTest::newRow("one character") << "A"
                                       << "AX";
        QTest::newRow("empty") << ""
                               << "TX";
        QTest::newRow("Cyrillic") << QString::fromUtf8("Кириллица") << "XX";
        QTest::newRow("O umlaut then O to Q") << QString::fromUtf8("Ölfarben") << "QL";
        QTest::newRow("I to J") << "Italian"
                                << "JT";
        QTest::newRow("second O umlaut") << QString::fromUtf8("Big Öl") << "BQ";
        QTest::newRow("sharp s stays one letter") << QString::fromUtf8("ßuper Test") << "XT";
        QTest::newRow("punctuation after Z") << "[Notes] x"
                                             << "ZX";
        QTest::newRow("second character before A") << "A-level"
                                                   << "AX";
        QTest::newRow("surrogate pair") << QString::fromUtf8("😀 Fun") << "XF";
    }
    void themePrefix() {
        QFETCH(QString, name);
        QFETCH(QString, prefix);
        QCOMPARE(ids::themeIdPrefix(name), prefix);
    }

    void generatedIdsHaveTheirForm_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("theme") << "T"
                               << "^GR[1-9][0-9][A-HJ-NP-Z]$";
        QTest::newRow("theme, lower-case kind") << "t"
                                                << "^GR[1-9][0-9][A-HJ-NP-Z]$";
        QTest::newRow("question") << "Q"
                                  << "^AB[1-9][0-9]{2}[A-HJ-NP-Z]$";
        QTest::newRow("question, lower-case kind") << "q"
                                                   << "^AB[1-9][0-9]{2}[A-HJ-NP-Z]$";
    }
    void generatedIdsHaveTheirForm() {
        QFETCH(QString, kind);
        QFETCH(QString, pattern);
        const QRegularExpression form(pattern);
        QSet<QString> seen;
        // Two hundred seeds, each draw checked against the form. More than 100 distinct IDs show
        // that the result follows the generator, and no message may appear.
        for (quint32 seed = 1; seed <= 200; ++seed) {
            reseed(seed);
            const QString id = app->createID(kind);
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        QVERIFY(seen.size() > 100); // the draws really vary
        QCOMPARE(seams.messages->shown, QStringList());
    }

    // A question ID begins with two characters of its theme's ID that show as themselves, each
    // one unit: whatever the theme's ID (an older database or file may hold any), every drawn ID
    // has six characters as shown and as stored.
    void questionIdsOfAnyThemeId_data() {
        QTest::addColumn<QString>("tid");
        QTest::addColumn<QString>("prefix");
        // Characters that do not show are passed over when the two prefix characters are taken, so
        // a leading byte-order mark makes B605T give B6. A character beyond the basic plane, two
        // UTF-16 units long, gives X in its place, and so does a missing second character.
        QTest::newRow("letters") << "AB12C"
                                 << "AB";
        QTest::newRow("an accented letter") << QStringLiteral("\u00C9T12C") << QStringLiteral("\u00C9T");
        QTest::newRow("byte-order mark first") << QStringLiteral("\uFEFFB605T") << "B6";
        QTest::newRow("zero-width space second") << QStringLiteral("Z\u200BW1A") << "ZW";
        QTest::newRow("writing direction mark") << QStringLiteral("\u202EAB12C") << "AB";
        QTest::newRow("combining accent second") << QStringLiteral("E\u0301X12C") << "EX";
        QTest::newRow("a blank first") << " AB12"
                                       << "AB";
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001D11EA12C") << "XA";
        QTest::newRow("unpaired half") << QString(QChar(0xD834)) + "AB12"
                                       << "AB";
        QTest::newRow("one character") << "A"
                                       << "AX";
        QTest::newRow("nothing that shows") << QStringLiteral("\u200B\uFEFF") << "XX";
    }
    void questionIdsOfAnyThemeId() {
        QFETCH(QString, tid);
        QFETCH(QString, prefix);
        QCOMPARE(ids::questionIdPrefix(tid), prefix);
        const QRegularExpression form("^" + QRegularExpression::escape(prefix) + "[1-9][0-9]{2}[A-HJ-NP-Z]$");
        for (quint32 seed = 1; seed <= 20; ++seed) {
            reseed(seed);
            const QString drawn = app->drawQuestionID(tid).id;
            QVERIFY2(form.match(drawn).hasMatch(), qPrintable(drawn));
            // size() counts UTF-16 units, so a size of six confirms that each prefix character is
            // one unit and that no surrogate pair slipped into the ID.
            QCOMPARE(drawn.size(), 6);
            QVERIFY(ids::usableFileId(drawn));
            // The same form is required from the overload that takes a predicate, here one that
            // answers false for every candidate.
            const QString fromSet = app->drawQuestionID(tid, [](const QString&) { return false; }).id;
            QVERIFY2(form.match(fromSet).hasMatch(), qPrintable(fromSet));
        }
        QCOMPARE(seams.messages->shown, QStringList());
    }

    // An ID from a file serves only where every character shows as itself.
    void fileIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("usable");
        QTest::newRow("letters and digits") << "AB12C" << true;
        QTest::newRow("an accented letter") << QStringLiteral("AB12\u00C9") << true;
        QTest::newRow("beyond the basic plane") << QStringLiteral("\U0001D11E12C") << true;
        QTest::newRow("folder marker") << QStringLiteral("\u00F0Spa") << false;
        // The literal is split so that the 2 is not read as part of the \x01 escape, which would
        // take in every hex digit after it.
        QTest::newRow("control character") << "AB\x01"
                                              "2C"
                                           << false;
        QTest::newRow("byte-order mark") << QStringLiteral("\uFEFFAB12C") << false;
        QTest::newRow("zero-width space") << QStringLiteral("ZW\u200B1A") << false;
        QTest::newRow("writing direction override") << QStringLiteral("AB\u202E12C") << false;
        QTest::newRow("a blank") << "AB 2C" << false;
        QTest::newRow("combining accent alone") << QStringLiteral("AB12\u0301") << false;
        QTest::newRow("unpaired half") << QString("AB12") + QChar(0xDC00) << false;
    }
    void fileIds() {
        QFETCH(QString, id);
        QFETCH(bool, usable);
        QCOMPARE(ids::usableFileId(id), usable);
    }

    void takenIdIsDrawnAgain_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("theme") << "T";
        QTest::newRow("question of another theme") << "Q";
    }
    void takenIdIsDrawnAgain() {
        QFETCH(QString, kind);
        reseed(7);
        const QString first = app->createID(kind);
        store(kind, {first});
        reseed(7); // the same draws again: the first candidate is now taken
        const QString second = app->createID(kind);
        QVERIFY(!second.isEmpty());
        // The retry keeps the same two leading letters; only the number or the letter differs from
        // the taken ID.
        QVERIFY(second != first);
        QCOMPARE(second.left(2), first.left(2));
    }

    void fullPrefixEndsWithAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("leaveOne");
        QTest::addColumn<QString>("message");
        const QString theme = "There is no free theme ID left for the letters GR.";
        const QString question = "There is no free question ID left for the letters AB.";
        QTest::newRow("theme, all taken") << "T" << false << theme;
        QTest::newRow("theme, one left") << "T" << true << "";
        QTest::newRow("question, all taken") << "Q" << false << question;
        QTest::newRow("question, one left") << "Q" << true << "";
    }
    void fullPrefixEndsWithAMessage() {
        QFETCH(QString, kind);
        QFETCH(bool, leaveOne);
        QFETCH(QString, message);
        QStringList list = allIds(kind, kind == "T" ? "GR" : "AB");
        // One free ID taken from the middle must still be found, whatever the generator draws.
        // When none is left, left is empty and so is the expected result, and only then is a
        // message expected. Neither case may ask for an exit.
        const QString left = leaveOne ? list.takeAt(list.size() / 2) : QString();
        store(kind, list);

        const QString id = app->createID(kind);

        QCOMPARE(id, left);
        QCOMPARE(seams.messages->shown, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(seams.exiter->codes, QList<int>());
    }

    // Unlike a full prefix, an unknown kind asks for exit code -1 after one message, and the ID
    // comes back empty.
    void wrongKindIsFatal() {
        QCOMPARE(app->createID("X"), QString());
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->shown[0].startsWith("Wrong create-id value provxed: X!"));
        QCOMPARE(seams.exiter->codes, QList<int>{-1});
    }

    // A closed database makes the uniqueness check fail, so createID gives no ID at all and shows
    // one message per call naming the kind and prefix. value(1) yields an empty string rather than
    // failing if the second message is missing.
    void uncheckedIdIsNeverGiven() {
        app->db.close();
        QCOMPARE(app->createID("T"), QString());
        QCOMPARE(seams.messages->shown.size(), 1);
        QVERIFY(seams.messages->shown[0].startsWith("DB error checking new theme GR"));
        QCOMPARE(app->createID("Q"), QString());
        QVERIFY(seams.messages->shown.value(1).startsWith("DB error checking new question AB"));
    }
};

TAVIX_TEST_MAIN(TestIds)
#include "tst_ids.moc"
