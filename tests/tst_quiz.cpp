// Quizzing: the rules without a window, and scripted quizzes on a real database file.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "quiz/quizlogic.h"
#include "quizfixture.h"
#include "store/textlimit.h"

using W = WindowQuiz;

// Qt Test runs each private slot as a test, and for a slot with a matching _data slot it runs once
// per row. init runs before every test and cleanup after it. The first group calls the quiz rules
// directly, and the later groups drive a real quiz window against the fixture's database file.
class TestQuiz : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Rebuilt by init for every test inside the temporary directory, so each test starts from its
    // own database, seams and application state.
    QuizFixture fx;

    // The score thresholds handed to the rules, used as bands 1 to 5 at indexes 1 to 5. The table
    // in bandsAndRatings shows that 100 and 90, 80 and 70 still reach bands 1 to 4 when equal.
    // Band 5 needs more than 60: 61 falls in band 5 and exactly 60 in band 6.
    static QList<qint64> bands() { return {0, 100, 90, 80, 70, 60, 50, 0}; }

private slots:
    void init() { fx.setUp(dir.path()); }
    // Closes a quiz window a test left open, so the next test's init does not meet a quiz still
    // running.
    void cleanup() {
        if (App()->windowQuiz)
            App()->windowQuiz->close();
    }

    // ---- Rules ---------------------------------------------------------------------------
    void successRate_data() {
        // The rate is the known share in whole percent with the fraction dropped. For example, 2
        // of 3 gives 66, 1 of 3 gives 33 and 9 of 12 gives 75. With nothing answered yet the rate
        // is 0, not a division by zero.
        QTest::addColumn<int>("known");
        QTest::addColumn<int>("notKnown");
        QTest::addColumn<int>("rate");
        QTest::newRow("K,K,D") << 2 << 1 << 66;
        QTest::newRow("K,D,D") << 1 << 2 << 33;
        QTest::newRow("first known") << 1 << 0 << 100;
        QTest::newRow("first not known") << 0 << 1 << 0;
        QTest::newRow("none yet") << 0 << 0 << 0;
        QTest::newRow("9 of 12") << 9 << 3 << 75;
    }
    void successRate() {
        QFETCH(int, known);
        QFETCH(int, notKnown);
        QFETCH(int, rate);
        QCOMPARE(quiz::successRate(known, notKnown), rate);
    }

    void bandsAndRatings_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("rating");
        // Each row checks the band the rate falls in and then the rating text for that band, so
        // the two rules are tested as the quiz chains them.
        QTest::newRow("100") << 100 << 1 << "excellent! ";
        QTest::newRow("95") << 95 << 2 << "jolly good.";
        QTest::newRow("90") << 90 << 2 << "jolly good.";
        QTest::newRow("85") << 85 << 3 << "above avarage! ";
        QTest::newRow("80") << 80 << 3 << "above avarage! ";
        QTest::newRow("79") << 79 << 4 << "rather marginal! ";
        QTest::newRow("70") << 70 << 4 << "rather marginal! ";
        QTest::newRow("65") << 65 << 5 << "quite embarassing! ";
        QTest::newRow("61") << 61 << 5 << "quite embarassing! ";
        QTest::newRow("60 equals the fifth") << 60 << 6 << "just HORRIBLE! ";
        QTest::newRow("55") << 55 << 6 << "just HORRIBLE! ";
        QTest::newRow("0") << 0 << 6 << "just HORRIBLE! ";
    }
    void bandsAndRatings() {
        QFETCH(int, rate);
        QFETCH(int, band);
        QFETCH(QString, rating);
        QCOMPARE(quiz::scoreBand(rate, bands()), band);
        QCOMPARE(quiz::ratingText(band), rating);
    }

    void clockText_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // The clock shows minutes and seconds, both two digits. For example, 125 seconds is 2
        // minutes and 5 seconds, so "02:05". The limit row shows 3599 seconds still fits as
        // "59:59".
        QTest::newRow("start") << 0 << "00:00";
        QTest::newRow("one") << 1 << "00:01";
        QTest::newRow("minute") << 60 << "01:00";
        QTest::newRow("125") << 125 << "02:05";
        QTest::newRow("limit") << 3599 << "59:59";
    }
    void clockText() {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(quiz::clockText(seconds), text);
    }

    void difficultScore_data() {
        // The rows fit score = start + (100 − start) × rate / 100 with the fraction dropped. For
        // example, 80 and 50 gives 80 + 20 × 0.5 = 90; 50 and 50 gives 75; 0 and 66 gives 66; 33
        // and 33 gives 33 + 22.11, so 55.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("score");
        QTest::newRow("80 and 50") << 80 << 50 << 90;
        QTest::newRow("50 and 50") << 50 << 50 << 75;
        QTest::newRow("no score yet") << 0 << 66 << 66;
        QTest::newRow("fraction dropped") << 33 << 33 << 55;
    }
    void difficultScore() {
        QFETCH(int, start);
        QFETCH(int, rate);
        QFETCH(int, score);
        QCOMPARE(quiz::difficultScore(start, rate), score);
    }

    void capitalsSummary_data() {
        // Only the last summary line depends on the score the theme held before: none yet (0),
        // lower, higher, or equal, where equal counts as unchanged.
        QTest::addColumn<int>("startScore");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("first quiz") << 0 << "Your new high score: 75%.";
        QTest::newRow("better") << 60 << "This is also your new high score.";
        QTest::newRow("worse") << 80 << "Your high score remains as it was.";
        QTest::newRow("equal") << 75 << "Your high score remains as it was.";
    }
    void capitalsSummary() {
        QFETCH(int, startScore);
        QFETCH(QString, lastLine);
        // Twelve questions in 125 seconds at a rate of 75% give "02:05" and band 4 ("rather
        // marginal"), so only startScore changes the text from row to row.
        QCOMPARE(quiz::summaryText("Capitals", 12, 125, 75, 75, bands(), startScore),
                 "This was the last quiz question of the theme\n'" + isolatedName("Capitals") +
                     "'.\n \nYour time required for the 12 "
                     "questions: 02:05.\nA success rate of 75% is rather marginal! \n" +
                     lastLine);
    }

    void scrollBarRule_data() {
        // The rows show that carriage returns, when present, are what is counted. Nine carriage
        // returns need a bar, but two carriage returns beside twenty line feeds do not. With no
        // carriage return, nine line feeds need a bar and eight do not.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scroll");
        QTest::newRow("8 LF") << QString(8, '\n') << false;
        QTest::newRow("9 LF") << QString(9, '\n') << true;
        QTest::newRow("2 CR + 20 LF") << QString(2, '\r') + QString(20, '\n') << false;
        QTest::newRow("9 CR") << QString(9, '\r') << true;
    }
    void scrollBarRule() {
        QFETCH(QString, text);
        QFETCH(bool, scroll);
        QCOMPARE(quiz::needsScrollBar(text), scroll);
    }

    void leadingLineFeeds() {
        // Only leading line feeds are dropped: a leading carriage return stays, and a text of
        // nothing but a line feed becomes empty.
        QCOMPARE(quiz::withoutLeadingLineFeeds("\n\nX\nY"), QString("X\nY"));
        QCOMPARE(quiz::withoutLeadingLineFeeds("\rX"), QString("\rX"));
        QCOMPARE(quiz::withoutLeadingLineFeeds("\n"), QString());
    }

    void drawAvoidsThePreviousQuestion() {
        // A fixed seed keeps the draws the same on every run of the test.
        platform::SeededRng rng(3);
        // Slot 0 is left empty because the drawn slots count from 1. The entry "stale" lies beyond
        // the two slots drawn from, so it must never be picked.
        const QStringList pool = {"", "AB100A", "AB200B", "stale"};
        // Builds a test that reports whether a slot holds the given ID, ignoring letter case, as
        // drawSlot's judge of the previous question.
        const auto previous = [&pool](const QString& id) {
            return [&pool, id](qint64 slot) { return pool.at(slot).compare(id, Qt::CaseInsensitive) == 0; };
        };
        // Repeated 200 times so that a draw which only sometimes avoids the previous question
        // would fail here rather than pass by chance.
        for (int k = 0; k < 200; ++k) {
            QCOMPARE(quiz::drawSlot(rng, 2, previous("AB100A")), 2);
            QCOMPARE(quiz::drawSlot(rng, 2, previous("ab200b")), 1); // letter case ignored
        }
        // With a single slot the previous question is drawn all the same, and with no slots the
        // result is 0.
        QCOMPARE(quiz::drawSlot(rng, 1, previous("AB100A")), 1); // the only one left is taken
        QCOMPARE(quiz::drawSlot(rng, 0, previous("AB100A")), 0); // nothing to draw
        const QStringList twins = {"", "AB100A", "ab100a"};      // no other ID: no endless draw
        const auto twin = [&twins](qint64 slot) {
            return twins.at(slot).compare("AB100A", Qt::CaseInsensitive) == 0;
        };
        // Both slots match the previous ID, so any slot in range is accepted; the test only needs
        // drawSlot to return instead of redrawing forever.
        QVERIFY(quiz::drawSlot(rng, 2, twin) >= 1);
    }

    // A verdict taken back ("Redo later") or corrected ("Oops, wrong") after it was stored, with
    // or without a reset of the question's scores in between: the quiz's copy of the counters
    // follows the row, which never goes below 0, and the change it hands the store (the copy less
    // what was stored) is what the row can still give back.
    void takeBackNeverBelowZero_data() {
        // Each row takes a verdict back with "Redo later" or corrects it with "Oops, wrong", with
        // or without a reset in between. Without a reset the copy starts at asked 3 after the
        // verdict, and "Redo later" restores right or wrong but leaves asked at 3. After a reset
        // the copy is 0,0,0: the −1 for the taken-back right answer stops at 0, and "Oops, wrong"
        // still adds its wrong answer.
        QTest::addColumn<bool>("know");
        QTest::addColumn<int>("finish"); // quiz::Finish
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QString>("copy");   // asked, right, wrong afterwards
        QTest::addColumn<QString>("change"); // handed to the store: asked, right, wrong
        QTest::addColumn<QString>("counts"); // Did OK, Did not
        const int redo = int(quiz::Finish::Redo);
        const int oops = int(quiz::Finish::Oops);
        QTest::newRow("I know it, redo later, reset") << true << redo << true << "0,0,0"
                                                      << "0,0,0"
                                                      << "0,0";
        QTest::newRow("Don't know, redo later, reset") << false << redo << true << "0,0,0"
                                                       << "0,0,0"
                                                       << "0,0";
        QTest::newRow("I know it, oops, reset") << true << oops << true << "0,0,1"
                                                << "0,0,1"
                                                << "0,1";
        QTest::newRow("I know it, redo later") << true << redo << false << "3,1,1"
                                               << "0,-1,0"
                                               << "0,0";
        QTest::newRow("Don't know, redo later") << false << redo << false << "3,1,1"
                                                << "0,0,-1"
                                                << "0,0";
        QTest::newRow("I know it, oops") << true << oops << false << "3,1,2"
                                         << "0,-1,1"
                                         << "0,1";
    }
    void takeBackNeverBelowZero() {
        QFETCH(bool, know);
        QFETCH(int, finish);
        QFETCH(bool, reset);
        QFETCH(QString, copy);
        QFETCH(QString, change);
        QFETCH(QString, counts);
        // A quiz of two questions, row 11 holding AB100A and row 12 holding AB200B. Slots 1 and 2
        // are filled from them, which idAt and rowAt read back below.
        quiz::QuizState s =
            quiz::started("AB12C", "Birds", quiz::Kind::All, 0, {{11, "AB100A"}, {12, "AB200B"}}, {});
        // The first question drawn, as read: asked 2, right 1, wrong 1.
        s.nx = 1;
        s.qctr = 1;
        s.qid = s.idAt(1);
        s.qrowid = s.rowAt(1);
        s.qasked = 2;
        s.qright = 1;
        s.qwrong = 1;
        // Marks the counters as read from the row, so every later change is measured from asked 2,
        // right 1, wrong 1.
        s.countersStored();
        s = quiz::withVerdict(s, know ? quiz::Verdict::Know : quiz::Verdict::Dont);
        // A second baseline after the verdict, because the verdict was written to the row. The
        // change handed on by finished is then only the correction.
        s.countersStored(); // a verdict is stored at once
        if (reset) {
            // A default record with blank mark and zero counters, tied to this theme and question,
            // stands for the row after "Reset scores"; withShownAsStored then makes the quiz's
            // copy follow it.
            QuestionRecord stored; // as "Reset scores" leaves the row
            stored.qtid = s.tid;
            stored.qid = s.qid;
            stored.qmarked = " ";
            s = quiz::withShownAsStored(s, stored, "Q", "A");
        }
        // Checked afterwards are the quiz's copy of the counters, the copy less what was stored
        // (what finished hands the store), and the quiz's Did OK and Did not counts.
        const quiz::QuizState after = quiz::finished(s, quiz::Finish(finish), "2.7.2023");
        const auto three = [](qint64 a, qint64 b, qint64 c) {
            return QString("%1,%2,%3").arg(a).arg(b).arg(c);
        };
        QCOMPARE(three(after.qasked, after.qright, after.qwrong), copy);
        QCOMPARE(three(after.qasked - after.qaskedStored, after.qright - after.qrightStored,
                       after.qwrong - after.qwrongStored),
                 change);
        QCOMPARE(QString("%1,%2").arg(after.qok).arg(after.qnot), counts);
    }

    // ---- Start and pool ------------------------------------------------------------------
    void poolPerKind_data() {
        // The pool holds four questions of AB12C. Difficult ones have more wrong than right
        // answers (AB101A 1 to 2, AB104D 0 to 3); AB102B at 2 to 2 and the unasked AB103C are not
        // difficult. Marked ones carry "*". XY105E is difficult and marked but sits in another
        // theme, so it never enters.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("title");
        QTest::newRow("all") << int(Tavix::QuizKind::All)
                             << QStringList{"AB101A", "AB102B", "AB103C", "AB104D"} << "Tavix: All Questions";
        QTest::newRow("difficult") << int(Tavix::QuizKind::Difficult) << QStringList{"AB101A", "AB104D"}
                                   << "Tavix: Difficult Questions";
        QTest::newRow("marked") << int(Tavix::QuizKind::Marked) << QStringList{"AB102B", "AB103C"}
                                << "Tavix: Marked Questions";
    }
    void poolPerKind() {
        QFETCH(int, kind);
        QFETCH(QStringList, ids);
        QFETCH(QString, title);
        fx.addTheme("AB12C", "Birds", 40);
        fx.addQuestion("AB12C", "AB101A", 3, 1, 2, " ");
        fx.addQuestion("AB12C", "AB102B", 4, 2, 2, "*");
        fx.addQuestion("AB12C", "AB103C", 0, 0, 0, "*");
        fx.addQuestion("AB12C", "AB104D", 3, 0, 3, " ");
        fx.addQuestion("XY34Z", "XY105E", 3, 0, 3, "*"); // another theme
        fx.select("AB12C");
        App()->Quiz1(Tavix::QuizKind(kind));
        QVERIFY(fx.window());
        QCOMPARE(fx.window()->windowTitle(), title);
        // The pool order is not checked, only that the first nmax slots hold exactly the expected
        // IDs.
        QCOMPARE(App()->runningQuiz.nmax, ids.size());
        const QStringList pool = App()->runningQuiz.idsIn(1, ids.size());
        QCOMPARE(QSet<QString>(pool.begin(), pool.end()), QSet<QString>(ids.begin(), ids.end()));
        QCOMPARE(App()->runningQuiz.qctr, 1);
        // The running quiz takes the theme's stored score of 40 as its start score. The in-memory
        // visit count becomes 3, one more than emptySetNeverOpens shows when no quiz opens.
        QCOMPARE(App()->runningQuiz.cscore, 40);
        QCOMPARE(App()->tvisits, 3);
        QVERIFY(ids.contains(App()->qid));
    }

    void startRecordsTheRunAndCancelWritesNothing() {
        // The theme starts with 2 visits, a score of 40 and an old date. Cancel must leave that
        // row exactly so, while a question finished before the cancel keeps its write.
        fx.addTheme("AB12C", "Birds", 40, 2, "1.6.2023");
        fx.addTheme("XY34Z", "Trees");
        for (int k = 1; k <= 12; ++k)
            fx.addQuestion("AB12C", QString("AB%1X").arg(100 + k), 1, 0, 1);
        fx.addQuestion("XY34Z", "XY100A", 2, 0, 2);
        fx.select("AB12C");
        App()->Quiz1All();
        // The run log takes the theme ID with the kind's letter for each quiz started, appended in
        // order.
        QCOMPARE(App()->logtids, QString("AB12C(a)"));
        QCOMPARE(App()->runningQuiz.nmax, 12);
        QCOMPARE(fx.window()->GroupQuestion->title(), QString("  Question 1 of 12"));
        QCOMPARE(fx.window()->LabelHeader->text(), QString("Birds"));
        QVERIFY(App()->wQuiz);
        QVERIFY(fx.window()->TimerQuiz->isActive());
        const QString first = App()->qid;
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        fx.window()->PushCancel->click();
        QVERIFY(!App()->wQuiz);
        QVERIFY(!App()->windowQuiz);
        QCOMPARE(fx.themeRow("AB12C"), QString("2,40,1.6.2023"));
        QCOMPARE(fx.questionRow(first), QString("2,1,1,2.7.2023"));
        QVERIFY(App()->windowMain.isNull());

        fx.select("XY34Z");
        // A second quiz in the same run, on the other theme. Its only question has 0 right and 2
        // wrong answers, so it forms the whole difficult pool and is drawn.
        App()->Quiz1Difficult();
        QCOMPARE(App()->logtids, QString("AB12C(a),XY34Z(d)"));
        QCOMPARE(App()->qid, QString("XY100A"));
    }

    // The question the previous quiz of the run ended on does not open the next quiz, unless it
    // is that quiz's only question.
    void firstDrawAvoidsTheLastQuestionOfThePreviousQuiz_data() {
        // The rng's first scripted value lands on AB100A. That matches qidlast in letter case only
        // loosely, so with another question left the second value decides; with AB100A alone the
        // draw keeps it.
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("first");
        QTest::newRow("another one left") << QStringList{"AB100A", "AB200B"} << "AB200B";
        QTest::newRow("the only one") << QStringList{"AB100A"} << "AB100A";
    }
    void firstDrawAvoidsTheLastQuestionOfThePreviousQuiz() {
        QFETCH(QStringList, ids);
        QFETCH(QString, first);
        fx.addTheme("AB12C", "Birds");
        for (const QString& id : ids)
            fx.addQuestion("AB12C", id);
        fx.select("AB12C");
        // Set in lower case to show the comparison with the previous quiz's last question ignores
        // letter case.
        App()->runningQuiz.qidlast = "ab100a";
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {1, 2};
        App()->random = std::move(rng);
        App()->Quiz1All();
        QCOMPARE(App()->qid, first);
    }

    void emptySetNeverOpens_data() {
        // For the All kind the test selects the theme with no questions. The other kinds use
        // AB12C, whose only question has 2 right and 0 wrong answers and no mark, so it is in
        // neither special set.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("notice");
        QTest::newRow("all") << int(Tavix::QuizKind::All) << "This theme has no questions to quiz.";
        QTest::newRow("difficult") << int(Tavix::QuizKind::Difficult)
                                   << "This theme has no difficult questions.";
        QTest::newRow("marked") << int(Tavix::QuizKind::Marked) << "This theme has no marked questions.";
    }
    void emptySetNeverOpens() {
        QFETCH(int, kind);
        QFETCH(QString, notice);
        fx.addTheme("AB12C", "Birds");
        fx.addTheme("CD34E", "Empty");
        fx.addQuestion("AB12C", "AB100A", 2, 2, 0, " "); // known and unmarked: in no special set
        fx.select(kind == int(Tavix::QuizKind::All) ? "CD34E" : "AB12C");
        App()->Quiz1(Tavix::QuizKind(kind));
        QVERIFY(!fx.window());
        QVERIFY(!App()->wQuiz);
        // Nothing is recorded when no quiz opens: the visit count stays at 2, the run log stays
        // empty, and one notice is shown.
        QCOMPARE(App()->tvisits, 2);
        QCOMPARE(App()->logtids, QString());
        QCOMPARE(fx.seams.messages->shown, QStringList{notice});
    }

    void markShownTickedAndDisabled_data() {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("marked") << "*" << true;
        QTest::newRow("not marked") << " " << false;
    }
    void markShownTickedAndDisabled() {
        QFETCH(QString, marked);
        QFETCH(bool, ticked);
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A", 0, 0, 0, marked);
        fx.select("AB12C");
        App()->Quiz1All();
        WindowQuiz* w = fx.window();
        // The mark is shown as it is stored, but the box and its label stay disabled, so it cannot
        // be changed during the quiz.
        QCOMPARE(w->CheckMark->isChecked(), ticked);
        QVERIFY(!w->CheckMark->isEnabled());
        QCOMPARE(w->LabelMarked->text(), QString("Marked:"));
        QVERIFY(!w->LabelMarked->isEnabled());
    }

    void poolBeyondTenThousand() {
        fx.addTheme("AB12C", "Big");
        {
            // One transaction for all 10005 inserts keeps the test fast; the commit must succeed
            // before the quiz reads the table.
            Transaction t(App()->db);
            for (int k = 0; k < 10005; ++k)
                fx.addQuestion("AB12C", QString("AB%1").arg(k, 6, 10, QChar('0')));
            QVERIFY(t.commit());
        }
        fx.select("AB12C");
        App()->Quiz1All();
        // The pool is not capped at 10000. IDs are zero-padded to six digits, so the 10005th
        // insert (k = 10004) is AB010004, and it sits in the last slot.
        QCOMPARE(App()->runningQuiz.nmax, 10005);
        QCOMPARE(App()->runningQuiz.idAt(10005), QString("AB010004"));
    }

    // ---- Verdicts and corrections -----------------------------------------------------------
    void verdictsAndCorrections_data() {
        // Each question starts at 4,2,1 with an old date. A verdict writes asked, right and wrong
        // at once but keeps the date. "OK, next!" and "Oops, wrong" set today's date, and Oops
        // moves the right answer to wrong. "Redo later" restores right or wrong, leaves asked at 5
        // and keeps the old date. "Ask again" counts an asking by itself. A put-back keeps the
        // question number at 1; a finish moves it to 2.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("afterVerdict");
        QTest::addColumn<QString>("afterFinish");
        QTest::addColumn<QString>("stats"); // Did OK, Did not, rate shown
        QTest::addColumn<int>("qctrAfter");
        QTest::newRow("know, next") << "KN"
                                    << "5,3,1,5.5.2023"
                                    << "5,3,1,2.7.2023"
                                    << "1,0,100%" << 2;
        QTest::newRow("dont, next") << "DN"
                                    << "5,2,2,5.5.2023"
                                    << "5,2,2,2.7.2023"
                                    << "0,1,0%" << 2;
        QTest::newRow("know, oops") << "KO"
                                    << "5,3,1,5.5.2023"
                                    << "5,2,2,2.7.2023"
                                    << "0,1,0%" << 2;
        QTest::newRow("know, redo") << "KR"
                                    << "5,3,1,5.5.2023"
                                    << "5,2,1,5.5.2023"
                                    << "0,0,0%" << 1;
        QTest::newRow("dont, redo") << "DR"
                                    << "5,2,2,5.5.2023"
                                    << "5,2,1,5.5.2023"
                                    << "0,0,0%" << 1;
        QTest::newRow("ask again") << "L"
                                   << "5,2,1,5.5.2023"
                                   << "5,2,1,5.5.2023"
                                   << "0,0,0%" << 1;
    }
    void verdictsAndCorrections() {
        QFETCH(QString, steps);
        QFETCH(QString, afterVerdict);
        QFETCH(QString, afterFinish);
        QFETCH(QString, stats);
        QFETCH(int, qctrAfter);
        fx.addTheme("AB12C", "Birds", 50);
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1);
        fx.addQuestion("AB12C", "AB200B", 4, 2, 1);
        fx.addQuestion("AB12C", "AB300C", 4, 2, 1);
        fx.select("AB12C");
        App()->Quiz1All();
        const QString first = App()->qid;
        // Maps each step letter to the button member that fx.push clicks.
        const QMap<QChar, QPushButton* W::*> buttons = {{'K', &W::PushKnow},  {'D', &W::PushDont},
                                                        {'L', &W::PushLater}, {'N', &W::PushNext},
                                                        {'O', &W::PushOops},  {'R', &W::PushRedo}};
        fx.push(buttons[steps[0]]);
        QCOMPARE(fx.questionRow(first), afterVerdict);
        if (steps.size() > 1) {
            QVERIFY(fx.window()->GroupAnswer->isEnabled());
            QVERIFY(!fx.window()->GroupQuestion->isEnabled());
            QCOMPARE(fx.window()->PushOops->isEnabled(), steps[0] == 'K');
            fx.push(buttons[steps[1]]);
        }
        QCOMPARE(fx.questionRow(first), afterFinish);
        const QStringList s = stats.split(',');
        QCOMPARE(fx.window()->FieldDidOK->text(), s[0]);
        QCOMPARE(fx.window()->FieldDidnot->text(), s[1]);
        // The rate field is compared only after a finishing step, because a verdict alone leaves
        // it unchecked here.
        if (steps.size() > 1)
            QCOMPARE(fx.window()->FieldPercentage->text(), s[2]);
        // The next question phase: same number after a put-back, the next one otherwise.
        QCOMPARE(App()->runningQuiz.qctr, qctrAfter + 0);
        QCOMPARE(fx.window()->GroupQuestion->title(), QString("  Question %1 of 3").arg(qctrAfter));
        // The next question drawn differs from the one just shown, because two others remain in
        // every row.
        QVERIFY(App()->qid != first); // never the question just shown while others remain
        // Only the finishing steps write today's date, so the date tells whether the first
        // question left the pool.
        const bool finished = afterFinish.endsWith("2.7.2023");
        // The live pool is slots 1 to nmax − qctr + 1. For example, at question 2 of 3 those are
        // slots 1 and 2. It still holds the first question exactly when that question was put
        // back.
        QCOMPARE(App()->runningQuiz.idsIn(1, 3 - App()->runningQuiz.qctr + 1).contains(first), !finished);
        // Every button flag is cleared once a step is handled, so no click carries over into the
        // next question.
        QVERIFY(!App()->runningQuiz.fKnow && !App()->runningQuiz.fDont && !App()->runningQuiz.fLater &&
                !App()->runningQuiz.fNext && !App()->runningQuiz.fOops && !App()->runningQuiz.fRedo);
    }

    void rateShownInItsBandColour_data() {
        // There is always one question more than verdicts, so the quiz never reaches its summary
        // and the rate field can still be read. The colours go from band 1 to band 6 as green,
        // blue, cyan, magenta, yellow and red. For example, "KKO" gives 2 known and 1 not known,
        // which is 66% and yellow. "O" alone gives 0% and red.
        QTest::addColumn<QString>("verdicts"); // K known, D not known, O known and then "Oops, wrong"
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("100") << "K"
                             << "100%" << QColor(Qt::green);
        QTest::newRow("90") << "KKKKKKKKKD"
                            << "90%" << QColor(Qt::blue);
        QTest::newRow("80") << "KKKKD"
                            << "80%" << QColor(Qt::cyan);
        QTest::newRow("75") << "KKKD"
                            << "75%" << QColor(Qt::magenta);
        QTest::newRow("66") << "KKD"
                            << "66%" << QColor(Qt::yellow);
        QTest::newRow("66 through Oops") << "KKO"
                                         << "66%" << QColor(Qt::yellow);
        QTest::newRow("60") << "KKKDD"
                            << "60%" << QColor(Qt::red);
        QTest::newRow("0 through Oops") << "O"
                                        << "0%" << QColor(Qt::red);
    }
    void rateShownInItsBandColour() {
        QFETCH(QString, verdicts);
        QFETCH(QString, rate);
        QFETCH(QColor, colour);
        fx.addTheme("AB12C", "Birds");
        // Questions are added for k = 0 to verdicts.size(), which is one more than the verdicts;
        // AB100R to AB100R + size.
        for (int k = 0; k <= verdicts.size(); ++k)
            fx.addQuestion("AB12C", QString("AB%1R").arg(100 + k));
        fx.select("AB12C");
        App()->Quiz1All();
        for (QChar verdict : verdicts) {
            fx.push(verdict == 'D' ? &W::PushDont : &W::PushKnow);
            fx.push(verdict == 'O' ? &W::PushOops : &W::PushNext);
        }
        const QLineEdit* field = fx.window()->FieldPercentage;
        QCOMPARE(field->text(), rate);
        // The field is disabled, so its disabled text colour carries the band's colour on a white
        // base.
        QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Text), colour);
        QCOMPARE(field->palette().color(QPalette::Disabled, QPalette::Base), App()->colwhite);
    }

    void everyQuestionFinishedOnce_data() {
        // Each seed plays a different random sequence of verdicts, put-backs and corrections.
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void everyQuestionFinishedOnce() {
        QFETCH(quint32, seed);
        fx.addTheme("AB12C", "Birds");
        QStringList ids;
        for (int k = 1; k <= 6; ++k) {
            ids << QString("AB%1Q").arg(100 + k);
            fx.addQuestion("AB12C", ids.last());
        }
        fx.select("AB12C");
        // Chooses the moves and is separate from the quiz's own draw, so the seed fixes which
        // buttons are pressed.
        QRandomGenerator choice(seed);
        App()->Quiz1All();
        QStringList finished;
        QString shown;
        int guard = 0;
        // The guard stops the loop after 500 steps if the quiz never ends, so the test fails
        // instead of hanging.
        while (fx.window() && ++guard < 500) {
            const qint64 left = App()->runningQuiz.nmax - App()->runningQuiz.qctr + 1;
            // While more than one question is left, the question drawn never repeats the one shown
            // just before, ignoring letter case.
            if (!shown.isEmpty() && left > 1)
                QVERIFY(App()->qid.compare(shown, Qt::CaseInsensitive) != 0);
            shown = App()->qid;
            const int verdict = choice.bounded(3);
            // "Ask again" and "Redo later" are pressed only when enabled, since both are disabled
            // on a quiz's last question.
            if (verdict == 2 && fx.window()->PushLater->isEnabled()) {
                fx.push(&W::PushLater);
                continue;
            }
            fx.push(verdict == 0 ? &W::PushKnow : &W::PushDont);
            const int finish = choice.bounded(3);
            if (finish == 2 && fx.window()->PushRedo->isEnabled()) {
                fx.push(&W::PushRedo);
                continue;
            }
            // Taken before the click, because "OK, next!" or "Oops, wrong" replaces qid with the
            // next draw.
            finished << App()->qid;
            fx.push(finish == 1 && fx.window()->PushOops->isEnabled() ? &W::PushOops : &W::PushNext);
        }
        QVERIFY(!fx.window());
        finished.sort();
        // ids were built in ascending order, so the sorted list matches only if every question was
        // finished exactly once, however often it was put back.
        QCOMPARE(finished, ids);
        QCOMPARE(listedCell("AB12C", 3), QString("2.7.2023"));
    }

    // ---- The end of a quiz -----------------------------------------------------------------
    void oneQuestionQuiz() {
        // The theme starts with 2 visits, score 0 and an old date. The only question is marked and
        // stands at 4,2,1.
        fx.addTheme("AB12C", "Birds", 0, 2, "1.6.2023");
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1, "*");
        fx.select("AB12C");
        App()->Quiz1All();
        WindowQuiz* w = fx.window();
        // On the last question there is nothing to put back behind, so "Ask again" and, after the
        // verdict, "Redo later" are disabled, and "OK, next!" reads "Done!".
        QVERIFY(!w->PushLater->isEnabled());
        QCOMPARE(w->PushNext->text(), QString("Done!"));
        QVERIFY(w->CheckMark->isChecked());
        QVERIFY(!w->CheckMark->isEnabled());
        fx.push(&W::PushKnow);
        QVERIFY(!w->PushRedo->isEnabled());
        // Setting the elapsed seconds before the last click fixes the time shown in the summary,
        // here "00:07".
        App()->windowQuiz->qtime = 7;
        fx.push(&W::PushNext);
        QCOMPARE(fx.questionRow("AB100A"), QString("5,3,1,2.7.2023"));
        // Visits go 2 → 3. One known of one gives a rate of 100, written as the theme's score with
        // today's date. The Header row records this theme and date as the last quiz.
        QCOMPARE(fx.themeRow("AB12C"), QString("3,100,2.7.2023"));
        const DbResult h = App()->db.exec("SELECT hlast, hdate FROM Header WHERE hid='HDR'");
        QCOMPARE(h.rows.first(), (QStringList{"AB12C", "2.7.2023"}));
        // Exactly one message, the summary, and no exit code: the end of a quiz closes the window
        // but not the program.
        QCOMPARE(fx.seams.messages->shown.size(), 1);
        QCOMPARE(
            fx.seams.messages->shown.first(),
            QString("This was the last quiz question of the theme\n'" + isolatedName("Birds") +
                    "'.\n \nYour time required for the 1 "
                    "questions: 00:07.\nA success rate of 100% is excellent! \nYour new high score: 100%."));
        QVERIFY(!App()->wQuiz);
        QVERIFY(!fx.window());
        QCOMPARE(listedCell("AB12C", 4), QString("100%"));
        QCOMPARE(fx.seams.exiter->codes, QList<int>());
    }

    // Another writer's counts between the question's read and its verdict are kept: a verdict
    // and a finished quiz add their own change to the stored values.
    void verdictAddsToTheStoredCounts() {
        fx.addTheme("AB12C", "Birds", 0, 2, "1.6.2023");
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1);
        fx.select("AB12C");
        App()->Quiz1All();
        // Writes after the quiz read the row: 10 more askings and 10 more wrong answers on the
        // question, and 5 more visits on the theme.
        QVERIFY(App()->db.exec("UPDATE Questions SET qasked=qasked+10, qwrong=qwrong+10").ok);
        QVERIFY(App()->db.exec("UPDATE Themes SET tvisits=tvisits+5").ok);
        fx.push(&W::PushKnow);
        // 4 + 10 + 1 asked, right 2 + 1, wrong 1 + 10: the verdict adds its step to what the row
        // now holds instead of writing back the counts read at the start.
        QCOMPARE(fx.questionRow("AB100A"), QString("15,3,11,5.5.2023"));
        fx.push(&W::PushOops); // the correction moves the verdict, still on top of the others
        QCOMPARE(fx.questionRow("AB100A"), QString("15,2,12,2.7.2023"));
        // Visits 2 + 5 + 1 = 8. The score is 0 because the corrected verdict leaves a rate of 0
        // from a start of 0.
        QCOMPARE(fx.themeRow("AB12C"), QString("8,0,2.7.2023"));
    }

    void capitalsQuiz_data() {
        QTest::addColumn<int>("startScore");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("first") << 0 << "Your new high score: 75%.";
        QTest::newRow("better") << 60 << "This is also your new high score.";
        // Even when the old score of 80 is higher, the row gets the quiz's 75: an All quiz
        // overwrites the score, and only the message says the high score remains.
        QTest::newRow("worse, overwritten all the same") << 80 << "Your high score remains as it was.";
    }
    void capitalsQuiz() {
        QFETCH(int, startScore);
        QFETCH(QString, lastLine);
        fx.addTheme("CA10P", "Capitals", startScore);
        for (int k = 1; k <= 12; ++k)
            fx.addQuestion("CA10P", QString("CA%1X").arg(100 + k));
        fx.select("CA10P");
        App()->Quiz1All();
        for (int k = 1; k <= 12; ++k) {
            // Nine known and three not known give 9 × 100 / 12 = 75%.
            fx.push(k <= 9 ? &W::PushKnow : &W::PushDont);
            if (k == 12)
                App()->windowQuiz->qtime = 125;
            fx.push(&W::PushNext);
        }
        QCOMPARE(fx.seams.messages->shown.last(),
                 "This was the last quiz question of the theme\n'" + isolatedName("Capitals") +
                     "'.\n \nYour time required for the 12 "
                     "questions: 02:05.\nA success rate of 75% is rather marginal! \n" +
                     lastLine);
        QCOMPARE(fx.themeRow("CA10P"), QString("3,75,2.7.2023"));
        QCOMPARE(App()->tscore, 75);
    }

    void difficultQuizScoreStartsFromTheOldScore() {
        fx.addTheme("AB12C", "Birds", 80);
        fx.addQuestion("AB12C", "AB100A", 3, 0, 3);
        fx.addQuestion("AB12C", "AB200B", 3, 1, 2);
        fx.addQuestion("AB12C", "AB300C", 3, 3, 0);
        fx.select("AB12C");
        App()->Quiz1Difficult();
        // AB100A (0 to 3) and AB200B (1 to 2) form the difficult pool; AB300C with 3 right is left
        // out.
        QCOMPARE(App()->runningQuiz.nmax, 2);
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        fx.push(&W::PushDont);
        fx.push(&W::PushNext);
        // One known and one not known give a rate of 50. Combined with the old 80 that makes 80 +
        // 20 × 50 / 100 = 90, written with 3 visits. The summary gives 90% with the band-6 rating.
        QCOMPARE(fx.themeRow("AB12C"), QString("3,90,2.7.2023"));
        QVERIFY(fx.seams.messages->shown.last().contains("A success rate of 90% is just HORRIBLE! \n"
                                                         "This is also your new high score."));
    }

    // ---- Showing a previous question again -----------------------------------------------
    // Offered only while a question waits for its verdict, never while its answer is shown.
    void previousQuestionNotDuringTheAnswer() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.select("AB12C");
        App()->Quiz1All();
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        // Offered after the first question is finished, once a question waits for its verdict
        // again.
        QVERIFY(App()->canShowPrevious());
        // After each verdict the answer is shown and the offer is gone; "Redo later" then returns
        // to the question phase for the next verdict.
        for (QPushButton* W::*verdict : {&W::PushKnow, &W::PushDont}) {
            fx.push(verdict);
            QVERIFY(!App()->canShowPrevious());
            fx.push(&W::PushRedo);
        }
    }

    void previousQuestionShownAgain() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.select("AB12C");
        App()->Quiz1All();
        const QString first = App()->qid;
        // On the very first question there is no earlier one to show.
        QVERIFY(!App()->canShowPrevious());
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        QCOMPARE(App()->runningQuiz.qctr, 2);
        QVERIFY(App()->canShowPrevious());
        App()->QuizPrevious();
        QCOMPARE(App()->qid, first);
        // The earlier question is shown with its own number, and the last-question label goes back
        // to "OK, next!". It cannot step back further from there.
        QCOMPARE(fx.window()->GroupQuestion->title(), QString("  Question 1 of 3"));
        QCOMPARE(fx.window()->PushNext->text(), QString("OK, next!"));
        QVERIFY(!App()->canShowPrevious());
        // The live slots are kept to prove that "Ask again" on the earlier question changes
        // neither them nor the question counter.
        const QStringList live = App()->runningQuiz.idsIn(1, 2);
        // Ask again on it: it is not put back into the pool a second time.
        fx.push(&W::PushLater);
        QCOMPARE(App()->runningQuiz.qctr, 2);
        QVERIFY(App()->qid != first);
        QCOMPARE(App()->runningQuiz.idsIn(1, 2), live);
        // Two questions remain; then the quiz ends.
        for (int k = 0; k < 2; ++k) {
            fx.push(&W::PushKnow);
            fx.push(&W::PushNext);
        }
        QVERIFY(!fx.window());
        // The summary still counts three questions: showing one again adds none.
        QVERIFY(fx.seams.messages->shown.last().contains("for the 3 questions"));
    }

    void previousQuestionFromTheLastOne() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.select("AB12C");
        App()->Quiz1All();
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        const QString last = App()->qid;
        // Stepping back from the last question enables "Ask again" and "OK, next!" again, since
        // the shown question is no longer the last one.
        QCOMPARE(fx.window()->PushNext->text(), QString("Done!"));
        App()->QuizPrevious();
        QCOMPARE(fx.window()->PushNext->text(), QString("OK, next!"));
        QVERIFY(fx.window()->PushLater->isEnabled());
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        // Finishing the earlier question returns to the same last question, still labelled
        // "Done!".
        QCOMPARE(App()->qid, last);
        QCOMPARE(fx.window()->PushNext->text(), QString("Done!"));
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        QVERIFY(!fx.window());
        QVERIFY(fx.seams.messages->shown.last().contains("for the 2 questions"));
    }

    void previousQuestionFinishKeepsThePool() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.select("AB12C");
        App()->Quiz1All();
        const QString first = App()->qid;
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        const QStringList live = App()->runningQuiz.idsIn(1, 2);
        App()->QuizPrevious();
        fx.push(&W::PushDont);
        fx.push(&W::PushNext);
        // The first question, finished as known (1,1,0), is finished again as not known. That adds
        // an asking and a wrong answer, giving 2,1,1 with today's date.
        QCOMPARE(fx.questionRow(first), QString("2,1,1,2.7.2023"));
        // The previous question becomes the quiz's last one, the ID the next quiz's first draw
        // avoids. Pool and counter stay as they were before stepping back.
        QCOMPARE(App()->runningQuiz.qidlast, first);
        QCOMPARE(App()->runningQuiz.idsIn(1, 2), live);
        QCOMPARE(App()->runningQuiz.qctr, 2);
    }

    // ---- Faults that must not end the program ----------------------------------------------
    void questionDeletedWhileQuizRuns() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.select("AB12C");
        auto rng = std::make_unique<ScriptedRng>();
        // Every draw picks slot 1, so the first question is AB100A and the slot order decides what
        // comes next.
        rng->script = {1, 1, 1};
        App()->random = std::move(rng);
        App()->Quiz1All();
        QCOMPARE(App()->qid, QString("AB100A"));
        // The last slot moves into the finished one and is drawn next: it is gone by then.
        QVERIFY(App()->db.exec("DELETE FROM Questions WHERE qid='AB300C'").ok);
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        QCOMPARE(App()->qid, QString("AB200B"));
        // The missing question is left out: nmax and the title drop to 2, and the summary counts
        // 2.
        QCOMPARE(App()->runningQuiz.nmax, 2);
        QCOMPARE(fx.window()->GroupQuestion->title(), QString("  Question 2 of 2"));
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        QVERIFY(!fx.window());
        QVERIFY(fx.seams.messages->shown.last().contains("for the 2 questions"));
        QCOMPARE(fx.seams.exiter->codes, QList<int>());
    }

    // The quiz finds its questions by row and ID: a row that no longer holds the question
    // leaves it out, and a question that now sits in another row is still asked.
    void poolQuestionChangedWhileQuizRuns_data() {
        // Each row changes AB300C after the quiz started with AB100A. With every draw at slot 1,
        // AB300C moves into slot 1 and is drawn next, so each change is tested on the draw that
        // meets it.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("leftOut");
        QTest::newRow("deleted") << QStringList{"DELETE FROM Questions WHERE qid='AB300C'"} << true;
        QTest::newRow("moved to another theme")
            << QStringList{"UPDATE Questions SET qtid='XY12Z' WHERE qid='AB300C'"} << true;
        QTest::newRow("moved to another theme in a new row")
            << QStringList{"DELETE FROM Questions WHERE qid='AB300C'",
                           "INSERT INTO Questions VALUES ('XY12Z', 'AB300C', '1.1.2023', 'Q?', 'A.', ' ', 0, "
                           "0, "
                           "0, '5.5.2023')"}
            << true;
        // A new row for another question may take the freed row number, so a matching row number
        // alone is not enough to ask the question.
        QTest::newRow("its row taken by another question")
            << QStringList{"DELETE FROM Questions WHERE qid='AB300C'",
                           "INSERT INTO Questions VALUES ('AB12C', 'AB999Z', '1.1.2023', 'Q?', 'A.', ' ', 0, "
                           "0, "
                           "0, '5.5.2023')"}
            << true;
        // AB300C comes back in AB12C in a new row, with counts 4,1,0. The quiz still finds it by
        // theme and ID, so nmax stays 3 and the verdict raises it to 5,2,0.
        QTest::newRow("written again in a new row")
            << QStringList{"DELETE FROM Questions WHERE qid='AB300C'",
                           "INSERT INTO Questions VALUES ('XY12Z', 'XY100A', '1.1.2023', 'Q?', 'A.', ' ', 0, "
                           "0, "
                           "0, '5.5.2023')",
                           "INSERT INTO Questions VALUES ('AB12C', 'AB300C', '1.1.2023', 'Q?', 'A.', ' ', 4, "
                           "1, "
                           "0, '5.5.2023')"}
            << false;
    }
    void poolQuestionChangedWhileQuizRuns() {
        QFETCH(QStringList, changes);
        QFETCH(bool, leftOut);
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.addQuestion("AB12C", "AB300C");
        fx.select("AB12C");
        auto rng = std::make_unique<ScriptedRng>();
        rng->script = {1, 1, 1};
        App()->random = std::move(rng);
        App()->Quiz1All();
        QCOMPARE(App()->qid, QString("AB100A"));
        for (const QString& sql : changes)
            QVERIFY(App()->db.exec(sql).ok);
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        // The last slot moves into the finished one and is drawn next.
        QCOMPARE(App()->qid, QString(leftOut ? "AB200B" : "AB300C"));
        QCOMPARE(App()->runningQuiz.nmax, leftOut ? 2 : 3);
        fx.push(&W::PushKnow);
        // The question asked next gets the verdict: AB200B from 0,0,0 to 1,1,0, or the rewritten
        // AB300C to 5,2,0. The date stays until the question is finished.
        QCOMPARE(fx.questionRow(App()->qid), QString(leftOut ? "1,1,0,5.5.2023" : "5,2,0,5.5.2023"));
        // A question that left the theme keeps its counters.
        const DbResult moved = App()->db.exec("SELECT qasked FROM Questions WHERE qtid='XY12Z'");
        QVERIFY(moved.ok);
        for (const QStringList& row : moved.rows)
            QCOMPARE(row, QStringList{"0"});
    }

    // The question shown deleted after its verdict was stored: "OK, next!" takes the verdict
    // back from the quiz's counts and goes on without it, whether or not it has anything to
    // write (a question asked before today gets today's date; one asked today has nothing new).
    void shownQuestionGoneBeforeNext_data() {
        QTest::addColumn<QString>("date");
        QTest::newRow("asked before today") << "5.5.2023";
        QTest::newRow("asked today") << "2.7.2023";
    }
    void shownQuestionGoneBeforeNext() {
        QFETCH(QString, date);
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A", 0, 0, 0, " ", "Q?", "A.", date);
        fx.addQuestion("AB12C", "AB200B");
        fx.select("AB12C");
        auto rng = std::make_unique<ScriptedRng>();
        // Every draw picks slot 1: AB100A is shown first, then AB200B.
        rng->script = {1, 1};
        App()->random = std::move(rng);
        App()->Quiz1All();
        fx.push(&W::PushKnow);
        // The known verdict was counted once before the question is deleted underneath the quiz.
        QCOMPARE(fx.window()->FieldDidOK->text(), QString("1"));
        QVERIFY(App()->db.exec("DELETE FROM Questions WHERE qid='AB100A'").ok);
        fx.push(&W::PushNext);
        QCOMPARE(fx.window()->FieldID->text(), QString("AB200B"));
        QVERIFY(fx.window()->PushKnow->isEnabled());
        // Did OK goes back to 0 and the title now counts a quiz of one question. The deleted
        // question counts for nothing.
        QCOMPARE(fx.window()->FieldDidOK->text(), QString("0"));
        QCOMPARE(fx.window()->GroupQuestion->title(), QString("  Question 1 of 1"));
        fx.push(&W::PushKnow);
        fx.push(&W::PushNext);
        QVERIFY(fx.seams.messages->shown.last().contains("for the 1 questions"));
        // One known of one gives 100 and 2 → 3 visits. The summary also counts just the one
        // question.
        QCOMPARE(fx.themeRow("AB12C"), QString("3,100,2.7.2023"));
    }

    void themeErasedWhileQuizRuns() {
        fx.addTheme("AB12C", "Birds", 30);
        fx.addQuestion("AB12C", "AB100A");
        fx.addQuestion("AB12C", "AB200B");
        fx.select("AB12C");
        App()->Quiz1All();
        // Questions and themes are all deleted after the first question was drawn.
        QVERIFY(App()->db.exec("DELETE FROM Questions").ok);
        QVERIFY(App()->db.exec("DELETE FROM Themes").ok);
        // The verdict finds no question to take it; nothing is left to ask.
        fx.push(&W::PushKnow);
        QVERIFY(!fx.window());
        QVERIFY(!App()->wQuiz);
        // The quiz ends with this notice instead of a summary, and no exit code: the program goes
        // on.
        QCOMPARE(fx.seams.messages->shown.last(),
                 QString("The questions left in this quiz are no longer in the theme. The quiz ends here."));
        QCOMPARE(fx.seams.exiter->codes, QList<int>());
    }

    void failedWriteShowsOneMessage() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1, " ", "Q?", "\n\nThe answer");
        fx.addQuestion("AB12C", "AB200B", 4, 2, 1, " ", "Q?", "\n\nThe answer");
        fx.select("AB12C");
        // The trigger makes every UPDATE of Questions fail, so the quiz's writes fail while reads
        // still work.
        QVERIFY(App()
                    ->db
                    .exec("CREATE TRIGGER no_updates BEFORE UPDATE ON Questions "
                          "BEGIN SELECT RAISE(ABORT, 'read only'); END")
                    .ok);
        App()->Quiz1All();
        fx.push(&W::PushKnow);
        // The failed verdict write gives one message, yet the answer is shown. Its leading line
        // feeds are dropped, and the count is kept in memory.
        QCOMPARE(fx.seams.messages->shown, QStringList{"DB error updating Quiz3 question"});
        QVERIFY(fx.window()->GroupAnswer->isEnabled());
        QCOMPARE(fx.window()->FieldAnswer->toPlainText(), QString("The answer"));
        QCOMPARE(fx.window()->FieldDidOK->text(), QString("1"));
        fx.push(&W::PushNext);
        // The failed finish gives its own message, and the window stays open.
        QCOMPARE(fx.seams.messages->shown.last(), QString("DB error updating Quiz4 question."));
        QVERIFY(fx.window());
    }

    // A database that cannot be written: one notice in the run, not one at every verdict; the
    // quiz runs to its summary.
    void readOnlyDatabaseOneNotice() {
        fx.addTheme("AB12C", "Birds");
        for (const char* qid : {"AB100A", "AB200B", "AB300C"})
            fx.addQuestion("AB12C", qid);
        fx.select("AB12C");
        QVERIFY(App()->db.exec("PRAGMA query_only = 1").ok);
        App()->Quiz1All();
        for (int n = 0; n < 3; ++n) {
            fx.push(n == 1 ? &W::PushDont : &W::PushKnow);
            fx.push(&W::PushNext);
        }
        QVERIFY(!fx.window());
        const QStringList shown = fx.seams.messages->shown;
        // One read-only notice plus the summary: three verdicts and three finishes met the refused
        // writes without a message each.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), QString("The Tavix database cannot be written: the file is read-only.\n"
                                        "What you see is shown from it, but changes are not saved."));
        QVERIFY(shown.last().contains("Birds"));
        QCOMPARE(fx.seams.exiter->codes, QList<int>());
    }

    void verdictIsStoredAtOnce() {
        fx.addTheme("AB12C", "Birds");
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1);
        fx.addQuestion("AB12C", "AB200B", 4, 2, 1);
        fx.select("AB12C");
        App()->Quiz1All();
        const QString first = App()->qid;
        fx.push(&W::PushKnow);
        {
            // A second, named connection to the same file shows that the verdict was committed,
            // not just held by the quiz's connection.
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "second");
            other.setDatabaseName(App()->db.path());
            QVERIFY(other.open());
            QSqlQuery q(other);
            QVERIFY(q.exec("SELECT qasked, qright FROM Questions WHERE qid='" + first + "'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 5);
            QCOMPARE(q.value(1).toInt(), 3);
        }
        // Called after the block, when the QSqlDatabase object has gone out of scope; Qt warns
        // when a connection is removed while still in use.
        QSqlDatabase::removeDatabase("second");
    }

    // The verdict is in the database before the answer shows, also for a long answer (1 MB
    // without a blank), whose display must not hold the write back.
    void verdictIsStoredBeforeTheAnswerShows() {
        fx.addTheme("AB12C", "Birds");
        // One million characters with no blank or line feed, longer than the text limit, so the
        // shown answer is the cut text.
        const QString longAnswer(1 << 20, 'x');
        fx.addQuestion("AB12C", "AB100A", 4, 2, 1, " ", "Q?", longAnswer);
        fx.addQuestion("AB12C", "AB200B", 4, 2, 1, " ", "Q?", longAnswer);
        fx.select("AB12C");
        App()->Quiz1All();
        const QString shown = App()->qid;
        QStringList storedAtDisplay;
        // Reads the row at the moment the answer field's text changes, so it captures what was
        // stored when the answer showed.
        connect(fx.window()->FieldAnswer, &QPlainTextEdit::textChanged, this, [&] {
            const DbResult r =
                App()->db.exec("SELECT qasked, qright, qwrong FROM Questions WHERE qid=?", {shown});
            storedAtDisplay = r.rows.value(0);
        });
        fx.push(&W::PushDont);
        QCOMPARE(storedAtDisplay, (QStringList{"5", "2", "2"}));
        // A stored answer longer than the limit shows cut.
        QCOMPARE(fx.window()->FieldAnswer->toPlainText(), texts::cutText(longAnswer));
    }

    void longRunsWrapAnywhere_data() {
        // A run counts characters between blanks or line feeds. 200 in a row still wraps at words;
        // from 201 on, any point may break. Two runs of 150 split by a blank or line feed stay
        // below.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("anywhere");
        QTest::newRow("words") << QString("A short answer with words.") << false;
        QTest::newRow("200 in a run") << QString(200, 'x') << false;
        QTest::newRow("201 in a run") << QString(201, 'x') << true;
        QTest::newRow("blank splits") << QString(150, 'x') + " " + QString(150, 'x') << false;
        QTest::newRow("line feed splits") << QString(150, 'x') + "\n" + QString(150, 'x') << false;
        QTest::newRow("run after words") << "Answer: " + QString(500, '-') << true;
    }
    void longRunsWrapAnywhere() {
        QFETCH(QString, text);
        QFETCH(bool, anywhere);
        QCOMPARE(quiz::hasLongUnbrokenRun(text), anywhere);
    }

    void darkModeKeepsTextReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("text");
        // Text is coal in dark mode and black in light mode, always on the peach base, so it stays
        // readable whatever the system palette.
        QTest::newRow("dark") << true << App()->colcoal;
        QTest::newRow("light") << false << App()->colblack;
    }
    void darkModeKeepsTextReadable() {
        QFETCH(bool, dark);
        QFETCH(QColor, text);
        fx.seams.darkMode->dark = dark;
        fx.addTheme("AB12C", "Birds");
        // Nine leading line feeds in the question need a scroll bar, while the one-letter answer
        // does not.
        fx.addQuestion("AB12C", "AB100A", 0, 0, 0, " ", QString(9, '\n') + "Q", "A");
        fx.addQuestion("AB12C", "AB200B", 0, 0, 0, " ", QString(9, '\n') + "Q", "A");
        fx.select("AB12C");
        App()->Quiz1All();
        WindowQuiz* w = fx.window();
        QCOMPARE(w->FieldQuestion->palette().color(QPalette::Active, QPalette::Text), text);
        QCOMPARE(w->FieldQuestion->palette().color(QPalette::Base), App()->colpeach);
        QCOMPARE(w->FieldQuestion->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The answer area is a black block until the answer shows.
        QCOMPARE(w->FieldAnswer->palette().color(QPalette::Disabled, QPalette::Base), App()->colblack);
        QCOMPARE(w->FieldAnswer->toPlainText(), QString());
        fx.push(&W::PushKnow);
        const QPalette asked = w->FieldQuestion->palette();
        // Once the answer shows, the disabled question has a white base and keeps its text colour.
        // The rate field turns green for one known of one (100%).
        QCOMPARE(asked.color(QPalette::Disabled, QPalette::Base), App()->colwhite);
        QCOMPARE(asked.color(QPalette::Disabled, QPalette::Text), text);
        QCOMPARE(w->FieldAnswer->palette().color(QPalette::Active, QPalette::Text), text);
        QCOMPARE(w->FieldAnswer->palette().color(QPalette::Active, QPalette::Base), App()->colpeach);
        QCOMPARE(w->FieldAnswer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w->FieldPercentage->palette().color(QPalette::Disabled, QPalette::Text), QColor(Qt::green));
    }
};

TAVIX_TEST_MAIN(TestQuiz)
#include "tst_quiz.moc"
