// Quizzing: the start and its pool, asking, the verdicts and the end of a quiz.
#include "app/dates.h"
#include "app/tavix.h"
#include "quiz/quizlogic.h"
#include "quiz/quizstate.h"
#include "quiz/windowquiz.h"
#include "store/records.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

QString today() {
    return dmy(App()->dt.date());
}

QString counter(qint64 n) {
    return QString::number(n);
}

store::QuestionSet questionSet(quiz::Kind kind) {
    switch (kind) {
    case quiz::Kind::Difficult:
        return store::QuestionSet::Difficult;
    case quiz::Kind::Marked:
        return store::QuestionSet::Marked;
    case quiz::Kind::All:
        break;
    }
    return store::QuestionSet::All;
}

// The counters of the question shown and of the quiz.
QuizCounts currentCounts(const quiz::QuizState& s) {
    QuizCounts c;
    c.asked = s.qasked;
    c.right = s.qright;
    c.wrong = s.qwrong;
    c.didOK = s.qok;
    c.didNot = s.qnot;
    return c;
}

// The counters with the success rate (worked out by the step) in its band's colour.
QuizCounts countsWithRate(const Tavix& app, const quiz::QuizState& s) {
    QuizCounts c = currentCounts(s);
    c.rate = s.qper;
    c.rateColour = app.pColor.value(quiz::scoreBand(s.qper, app.pValue));
    return c;
}

// The question shown in one of the two phases, with the buttons that phase offers.
QuizView currentView(const Tavix& app, const quiz::QuizState& s, bool answerShown) {
    QuizView v;
    const bool last = s.qctr == s.nmax;
    // Text on the areas' light backgrounds stays dark in both appearances.
    const QColor text = app.darkMode->isDark() ? app.colcoal : app.colblack;
    v.answerShown = answerShown;
    v.caption = QStringLiteral("  Question ") + counter(s.qctr) + QStringLiteral(" of ") + counter(s.nmax);
    v.question = s.qquest;
    v.id = s.qid;
    v.date = s.qdate;
    v.created = s.qcre;
    v.marked = s.qmarked == QLatin1String("*");
    v.nextText = last ? QStringLiteral("Done!") : QStringLiteral("OK, next!");
    if (!answerShown) {
        v.questionBackground = app.colpeach;
        v.questionText = text;
        v.answerBackground = app.colblack; // the answer is blacked out until it is asked for
        v.answerText = app.colblack;
        v.dont = v.know = true;
        v.later = !last;
    } else {
        v.answer = s.qanswer;
        v.questionBackground = app.colwhite;
        v.questionText = text;
        v.answerBackground = app.colpeach;
        v.answerText = text;
        v.oops = !s.fDont;
        v.next = true;
        v.redo = s.nmax - s.qctr != 0;
    }
    v.counts = currentCounts(s);
    return v;
}

} // namespace

// ---- The quiz as one value ---------------------------------------------------------------

namespace quiz {

QuizState started(const QString& tid, const QString& tname, Kind kind, qint64 score, PoolQuestions questions,
                  const QString& previousLast) {
    QuizState s;
    s.tid = tid;
    s.tname = tname;
    s.kind = kind;
    s.cscore = score;
    s.nmax = questions.size();
    // Slot 0 is not used: the pool's slots count from 1.
    s.ntab.resize(s.nmax + 1);
    for (qint64 n = 1; n <= s.nmax; ++n)
        s.ntab[n] = qint32(n - 1);
    s.questions = std::make_shared<const PoolQuestions>(std::move(questions));
    s.qidlast = previousLast;
    return s;
}

QuizState withVerdict(QuizState s, Verdict verdict) {
    s.qasked += 1;
    switch (verdict) {
    case Verdict::Know:
        s.fKnow = true;
        s.qright += 1;
        s.qok += 1;
        break;
    case Verdict::Dont:
        s.fDont = true;
        s.qwrong += 1;
        s.qnot += 1;
        break;
    case Verdict::Later:
        s.fLater = true;
        // A previous question shown again has already left the pool: it is not put back.
        if (!s.fLast)
            s.qctr -= 1;
        s.qidlast = s.qid;
        s.qrowidlast = s.qrowid;
        s.fLast = false;
        return s;
    }
    s.qanswer = withoutLeadingLineFeeds(s.qanswer);
    s.qper = successRate(s.qok, s.qnot);
    return s;
}

// One taken back from a counter of the question shown. The stored counter never goes below 0 (the
// store writes MAX(0, column + change)), and the scores may have been reset since the verdict was
// stored: the quiz's copy follows the row's rule, so that it shows what the row holds and hands
// the store only what the row can still give back.
static qint64 takenBack(qint64 counter) {
    return qMax<qint64>(0, counter - 1);
}

QuizState finished(QuizState s, Finish how, const QString& today) {
    s.fNext = how == Finish::Next;
    s.fOops = how == Finish::Oops;
    s.fRedo = how == Finish::Redo;
    if (s.fOops && s.fKnow) {
        s.qright = takenBack(s.qright);
        s.qwrong += 1;
        s.qok -= 1;
        s.qnot += 1;
    }
    if (s.fRedo) {
        // The verdict was stored at once: the row gives its count back too (the asking stays
        // counted, as for "Ask again"), and the question goes back into the pool.
        if (s.fDont) {
            s.qwrong = takenBack(s.qwrong);
            s.qnot -= 1;
        }
        if (s.fKnow) {
            s.qright = takenBack(s.qright);
            s.qok -= 1;
        }
        // A previous question shown again has already left the pool: it is not put back.
        if (!s.fLast)
            s.qctr -= 1;
        s.qidlast = s.qid;
        s.qrowidlast = s.qrowid;
    } else {
        s.qdate = today;
        // Out of the pool, unless a previous question shown again (it left when first finished).
        if (!s.fLast) {
            s.qidlast = s.qid;
            s.qrowidlast = s.qrowid;
            s.ntab[s.nx] = s.ntab.at(s.nmax - s.qctr + 1);
        }
    }
    s.fLast = false;
    s.qper = successRate(s.qok, s.qnot);
    return s;
}

QuizState previousAgain(QuizState s) {
    s.fLast = true;
    s.qctr -= 1;
    s.qid = s.qidlast;
    s.qrowid = s.qrowidlast;
    return s;
}

QuizState withoutShown(QuizState s) {
    if (s.fKnow)
        s.qok -= 1;
    if (s.fDont)
        s.qnot -= 1;
    if (s.fLast) {
        s.fLast = false;
    } else {
        // As a draw that finds its question gone: the last live slot takes its place.
        s.qctr -= 1;
        s.ntab[s.nx] = s.ntab.at(s.nmax - s.qctr);
        s.nmax -= 1;
    }
    s.clearVerdict();
    s.qper = successRate(s.qok, s.qnot);
    return s;
}

QuizState rekeyed(QuizState s, const QString& newTid, const QString& newName,
                  const QHash<qint64, QString>& qidByRow) {
    s.tid = newTid;
    s.tname = newName;
    if (s.questions) {
        PoolQuestions questions = *s.questions;
        for (qsizetype i = 0; i < questions.size(); ++i) {
            const qint64 row = s.movedRows.value(qint32(i), questions[i].rowid);
            questions[i].qid = qidByRow.value(row, questions[i].qid);
        }
        s.questions = std::make_shared<const PoolQuestions>(std::move(questions));
    }
    s.qid = qidByRow.value(s.qrowid, s.qid);
    s.qidlast = qidByRow.value(s.qrowidlast, s.qidlast);
    return s;
}

QuizState withShownAsStored(QuizState s, const QuestionRecord& stored, const QString& question,
                            const QString& answer) {
    s.qquest = question;
    // The answer phase shows the answer as a verdict left it.
    s.qanswer = s.fKnow || s.fDont ? withoutLeadingLineFeeds(answer) : answer;
    s.qmarked = stored.qmarked;
    s.qcre = stored.qcre;
    // What the quiz has not stored yet stays its own.
    s.qasked = stored.qasked + s.qasked - s.qaskedStored;
    s.qright = stored.qright + s.qright - s.qrightStored;
    s.qwrong = stored.qwrong + s.qwrong - s.qwrongStored;
    if (s.qdate == s.qdateStored)
        s.qdate = stored.qdate;
    s.qaskedStored = stored.qasked;
    s.qrightStored = stored.qright;
    s.qwrongStored = stored.qwrong;
    s.qdateStored = stored.qdate;
    return s;
}

} // namespace quiz

namespace {

using quiz::QuizState;

using Ask = Tavix::QuizAsk;

// How a quiz step came out. Refused: a busy database refused it, told; nothing changed.
// Otherwise it is taken over, stored or not (a database that cannot be written has been told,
// and the quiz goes on from what it shows).
struct StepRun {
    bool taken = false;
    bool stored = false;
    // The question shown is no longer in its theme: nothing of the step was stored.
    bool gone = false;
    Ask ask = Ask::Shown;
    // What the quiz's theme holds after the stored step (difficult, marked), when known.
    std::optional<store::QuestionSetCounts> sets;
};

StepRun goneStep() {
    StepRun run;
    run.taken = true;
    run.gone = true;
    return run;
}

// What a step's write met: the question shown took it, is no longer in its theme, or the
// database failed.
enum class Written { Stored, Gone, Failed };

// The question shown's counters, as changed since they were last stored, and its date. A theme
// that is gone has no row to take them, whatever now carries its IDs.
Written writeCounters(Tavix& a, const QuizState& s) {
    if (s.themeGone)
        return Written::Gone;
    bool found = false;
    if (!store::addToQuestionCountersAt(a.db, s.qrowid, s.tid, s.qid, s.qasked - s.qaskedStored,
                                        s.qright - s.qrightStored, s.qwrong - s.qwrongStored, s.qdate,
                                        &found))
        return Written::Failed;
    return found ? Written::Stored : Written::Gone;
}

// Whether the question shown is still in its theme, for a step that has nothing to write.
Written stillThere(Tavix& a, const QuizState& s) {
    if (s.themeGone)
        return Written::Gone;
    bool ok = false;
    qint64 rowid = s.qrowid;
    const bool there = store::readQuestionAt(a.db, rowid, s.tid, s.qid, &ok).has_value();
    return !ok ? Written::Failed : there ? Written::Stored : Written::Gone;
}

// Writes the question's change (and, after the last question, the quiz's end), inside the step's
// transaction. `sets` receives what the Quiz menu offers for the quiz's theme afterwards, where
// it is known: at the end of a quiz counted whole; during it, what was last known changed by
// what this write did to the question (its sets read before and after: one row each, where a
// count of the whole table at every step would cost a step ten times its time).
Written writeStep(Tavix& a, const QuizState& s, bool last, const std::function<bool()>& writeEnd,
                  std::optional<store::QuestionSetCounts>& sets) {
    const bool follow = a.quizSetsKnown && a.quizSetsTid == s.tid && !s.themeGone;
    bool read = true;
    store::QuestionSetCounts before;
    if (follow && !last)
        before = store::questionSetsAt(a.db, s.qrowid, s.tid, s.qid, &read);
    if (const Written counters = writeCounters(a, s); counters != Written::Stored)
        return counters;
    if (last && writeEnd && !writeEnd())
        return Written::Failed;
    // A read that fails here is no lock (the write lock is held): the step is kept, and the
    // menu keeps what it knew.
    if (last && (follow || s.tid == a.tid)) {
        const store::QuestionSetCounts whole = store::questionSetCounts(a.db, s.tid, &read);
        if (read)
            sets = whole;
    } else if (follow && !last && read) {
        const store::QuestionSetCounts after = store::questionSetsAt(a.db, s.qrowid, s.tid, s.qid, &read);
        if (read)
            sets = store::QuestionSetCounts{
                qMax<qint64>(0, a.quizDifficultCount + after.difficult - before.difficult),
                qMax<qint64>(0, a.quizMarkedCount + after.marked - before.marked)};
    }
    return Written::Stored;
}

// Stores a step's writes and makes the read of what comes next, in one transaction; a step with
// nothing to store only reads, without taking the write lock. A write refused by a busy database
// refuses the step; a write that fails for another cause is told and the step goes on unstored,
// its next question read outside the transaction. A question shown that is no longer in its
// theme takes nothing: the step is undone and says so (gone), for the caller to go on without it.
using Asking = std::function<Ask(QuizState&, DbError&)>;

StepRun runStep(Tavix& a, QuizState& next, const QString& failText, bool last,
                const std::function<bool()>& writeEnd, const Asking& ask) {
    if (last || next.hasChange()) {
        std::optional<store::QuestionSetCounts> sets;
        DbError failed;
        {
            Transaction transaction(a.db);
            const Written written =
                transaction.started() ? writeStep(a, next, last, writeEnd, sets) : Written::Failed;
            if (written == Written::Stored) {
                QuizState drawn = next;
                drawn.countersStored();
                DbError unread; // a read that fails here is no lock: the write lock is held
                const Ask asked = ask(drawn, unread);
                if (transaction.commit()) {
                    next = std::move(drawn);
                    return {true, true, false, asked, sets};
                }
            }
            failed = transaction.rollback(); // before anything is told
            if (written == Written::Gone)
                return goneStep();
        }
        if (a.databaseFailed(Tavix::DbStep::Record, failed, failText) == DbFailure::Busy)
            return {};
    } else if (const Written there = stillThere(a, next); there != Written::Stored) {
        if (there == Written::Gone)
            return goneStep();
        const DbError unread = a.db.lastError();
        if (unread.busy()) {
            a.databaseFailed(Tavix::DbStep::Read, unread);
            return {};
        }
    }
    QuizState drawn = next;
    DbError unread;
    const Ask asked = ask(drawn, unread);
    if (asked == Ask::Failed && unread.busy()) {
        a.databaseFailed(Tavix::DbStep::Read, unread);
        return {};
    }
    const bool stored = !next.hasChange() && !last;
    next = std::move(drawn);
    return {true, stored, false, asked, {}};
}

Ask nothingToAsk(QuizState&, DbError&) {
    return Ask::Shown;
}

} // namespace

// ---- The steps ----------------------------------------------------------------------------

bool Tavix::Quiz1All() {
    return Quiz1(QuizKind::All);
}
bool Tavix::Quiz1Difficult() {
    return Quiz1(QuizKind::Difficult);
}
bool Tavix::Quiz1Marked() {
    return Quiz1(QuizKind::Marked);
}

bool Tavix::Quiz1(QuizKind kind) {
    QString title, tag, none;
    switch (kind) {
    case QuizKind::All:
        title = QStringLiteral("Tavix: All Questions");
        tag = QStringLiteral("(a)");
        none = QStringLiteral("This theme has no questions to quiz.");
        break;
    case QuizKind::Difficult:
        title = QStringLiteral("Tavix: Difficult Questions");
        tag = QStringLiteral("(d)");
        none = QStringLiteral("This theme has no difficult questions.");
        break;
    case QuizKind::Marked:
        title = QStringLiteral("Tavix: Marked Questions");
        tag = QStringLiteral("(m)");
        none = QStringLiteral("This theme has no marked questions.");
        break;
    }

    bool ok = false;
    QList<store::PoolEntry> pool = store::readQuestionPool(db, tid, questionSet(kind), &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error quiz question number."));
        return false;
    }
    // An empty set has nothing to draw: no window, no visit, no entry in the usage record.
    if (pool.isEmpty()) {
        errorMsg(none);
        return false;
    }

    QuizState next = quiz::started(tid, tname, kind, tscore, std::move(pool), runningQuiz.qidlast);
    // The quiz starts only with its first question read: nothing of it is counted before.
    DbError unread;
    const Ask first = Quiz2(next, &unread);
    if (first == Ask::Failed) {
        databaseFailed(DbStep::Read, unread, QStringLiteral("DB error quiz question number."));
        return false;
    }
    if (first == Ask::NoneLeft) {
        errorMsg(none);
        return false;
    }

    assignQuiz(std::move(next));
    tvisits += 1;
    if (!logtids.isEmpty())
        logtids += QLatin1Char(',');
    logtids += tid + tag;
    if (!windowQuiz) {
        windowQuiz = new WindowQuiz();
        windowQuiz->setWindowTitle(title);
        windowQuiz->open();
    }
    windowQuiz->setHeading(title, tname);
    windowQuiz->startClock();
    showQuestion();
    return true;
}

Tavix::QuizAsk Tavix::Quiz2(quiz::QuizState& state, DbError* failure) {
    // Drawn on a copy: a read that fails leaves the state as it was.
    QuizState s = state;
    for (;;) {
        qint64 rowid = s.qrowid;
        if (!s.fLast) {
            const qint64 live = s.nmax - s.qctr;
            if (live <= 0) {
                state = s;
                return Ask::NoneLeft;
            }
            s.nx = quiz::drawSlot(*random, live, [&s](qint64 slot) {
                return s.idAt(slot).compare(s.qidlast, Qt::CaseInsensitive) == 0;
            });
            s.qid = s.idAt(s.nx);
            rowid = s.rowAt(s.nx);
            s.qctr += 1;
        }
        // A theme that is gone has no questions left, whatever now carries its IDs.
        bool ok = true;
        const std::optional<QuestionRecord> question =
            s.themeGone ? std::nullopt : store::readQuestionAt(db, rowid, s.tid, s.qid, &ok);
        if (!ok) {
            if (failure)
                *failure = db.lastError();
            return Ask::Failed;
        }
        if (question) {
            if (!s.fLast && rowid != s.rowAt(s.nx))
                s.movedRows.insert(s.ntab.at(s.nx), rowid);
            s.qrowid = rowid;
            // The quiz shows its texts and never writes them back: a stored text longer than
            // the limit is shown cut.
            s.qquest = convert4Shown(question->qquest);
            s.qanswer = convert4Shown(question->qanswer);
            s.qcre = question->qcre;
            s.qmarked = question->qmarked;
            s.qdate = question->qdate;
            s.qasked = question->qasked;
            s.qright = question->qright;
            s.qwrong = question->qwrong;
            s.countersStored();
            s.clearVerdict();
            state = std::move(s);
            return Ask::Shown;
        }
        // The question was deleted, or moved to another theme, while the quiz ran: it leaves
        // the pool and another one is drawn.
        if (s.fLast) {
            s.fLast = false;
            continue;
        }
        s.qctr -= 1;
        s.ntab[s.nx] = s.ntab.at(s.nmax - s.qctr);
        s.nmax -= 1;
    }
}

void Tavix::assignQuiz(quiz::QuizState state) {
    runningQuiz = std::move(state);
    // The question shown is the current question, as the question commands know it (in listing
    // mode, Edit opens it). The quiz never reads these back.
    const QuizState& s = runningQuiz;
    qid = s.qid;
    qquest = s.qquest;
    qanswer = s.qanswer;
    qcre = s.qcre;
    qmarked = s.qmarked;
    qdate = s.qdate;
    qasked = s.qasked;
    qright = s.qright;
    qwrong = s.qwrong;
}

void Tavix::showQuestion() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    w->apply(currentView(*this, runningQuiz, false));
    w->bringToFront();
    Event_EnableMenuItems(); // "Show previous question again" follows the question count
}

bool Tavix::quizAskEnded(QuizAsk ask) {
    if (ask == Ask::Shown)
        return false;
    if (windowQuiz)
        windowQuiz->stopClock();
    errorMsg(ask == Ask::Failed
                 ? QStringLiteral("DB error quiz question number.")
                 : QStringLiteral("The questions left in this quiz are no longer in the theme. "
                                  "The quiz ends here."));
    closeWindowQuiz();
    return true;
}

void Tavix::Quiz3(quiz::Verdict verdict) {
    QPointer<WindowQuiz> w = windowQuiz;
    if (!w)
        return;
    QuizState next = quiz::withVerdict(runningQuiz, verdict);
    const bool later = verdict == quiz::Verdict::Later;
    // Stored at once: nothing given so far is lost if the program ends.
    const StepRun run = runStep(
        *this, next,
        later ? QStringLiteral("DB error updating Quiz3 later question")
              : QStringLiteral("DB error updating Quiz3 question"),
        false, {},
        later ? Asking([this](QuizState& s, DbError& unread) { return Quiz2(s, &unread); }) : nothingToAsk);
    if (!run.taken || !w)
        return; // the question still waits for its verdict, as stored
    if (run.gone)
        return quizShownGone();
    assignQuiz(std::move(next));
    if (run.sets)
        knowQuestionSets(runningQuiz.tid, *run.sets);
    if (later) {
        if (!quizAskEnded(run.ask))
            showQuestion();
        return;
    }
    QuizView view = currentView(*this, runningQuiz, true);
    view.counts = countsWithRate(*this, runningQuiz);
    w->apply(view);
}

void Tavix::Quiz4(quiz::Finish how) {
    QPointer<WindowQuiz> w = windowQuiz;
    if (!w)
        return;
    const QString date = today();
    const bool last = how != quiz::Finish::Redo && runningQuiz.nmax - runningQuiz.qctr == 0;
    QuizState next = quiz::finished(runningQuiz, how, date);
    // The kind was fixed when the quiz started.
    const qint64 score = !last                                ? 0
                         : next.kind == quiz::Kind::Difficult ? quiz::difficultScore(next.cscore, next.qper)
                                                              : next.qper;
    const QString quizTid = next.tid;
    std::optional<QList<ThemeRecord>> themesAfter;
    const StepRun run = runStep(
        *this, next,
        last ? QStringLiteral("DB error updating theme record.")
             : QStringLiteral("DB error updating Quiz4 question."),
        last,
        [&] {
            return store::updateThemeQuizResult(db, quizTid, date, 1, score) &&
                   store::stampHeader(db, quizTid, date);
        },
        [&](QuizState& s, DbError& unread) {
            if (!last)
                return Quiz2(s, &unread);
            // After the last question the theme list is read with the step, to show its result.
            bool ok = false;
            QList<ThemeRecord> themes = store::readThemes(db, &ok);
            if (ok)
                themesAfter = std::move(themes);
            return Ask::Shown;
        });
    if (!run.taken || !w)
        return; // the answer is still shown, waiting for the same choice
    if (run.gone)
        return quizShownGone();
    assignQuiz(std::move(next));
    if (run.sets)
        knowQuestionSets(runningQuiz.tid, *run.sets);
    w->applyCounts(countsWithRate(*this, runningQuiz));
    w->update();
    if (!last) {
        if (!quizAskEnded(run.ask))
            showQuestion();
        return;
    }
    // The current theme shows the result when it is the quiz's (another command may have made
    // another theme current meanwhile).
    const bool current = tid == quizTid;
    if (current) {
        tdate = date;
        tscore = score;
    }
    if (run.stored) {
        hlast = quizTid;
        hdate = date;
    }
    w->stopClock();
    const QuizState& s = runningQuiz;
    errorMsg(quiz::summaryText(current ? tname : s.tname, s.qctr, w ? w->qtime : 0, score, s.qper, pValue,
                               s.cscore));
    closeWindowQuiz();
    if (themesAfter)
        ListThemes1(*themesAfter);
    else
        ListThemes1();
}

void Tavix::quizShownGone() {
    QuizState next = quiz::withoutShown(runningQuiz);
    DbError unread;
    const Ask ask = Quiz2(next, &unread);
    if (ask == Ask::Failed && unread.busy()) {
        databaseFailed(DbStep::Read, unread);
        return; // the question shown stays, to be answered again once the lock has passed
    }
    assignQuiz(std::move(next));
    if (!quizAskEnded(ask))
        showQuestion();
}

void Tavix::quizFollowsTheme(const QString& oldTid, const QString& newTid, const QString& newName,
                             const QHash<qint64, QString>& qidByRow) {
    if (!quizIsOn(oldTid))
        return;
    assignQuiz(quiz::rekeyed(runningQuiz, newTid, newName, qidByRow));
    showQuizAsIs();
}

void Tavix::quizThemesGone(const QStringList& tids) {
    if (!quizIsOn(runningQuiz.tid) || !tids.contains(runningQuiz.tid))
        return;
    QuizState next = runningQuiz;
    next.themeGone = true;
    // Not assignQuiz: a question of a theme that is gone does not become the current question.
    runningQuiz = std::move(next);
}

void Tavix::quizQuestionStored(const QString& qtid, const QString& qid) {
    const QuizState& s = runningQuiz;
    if (!windowQuiz || !quizIsOn(qtid) || s.qid != qid)
        return;
    qint64 rowid = s.qrowid;
    const std::optional<QuestionRecord> stored = store::readQuestionAt(db, rowid, s.tid, s.qid);
    if (!stored)
        return; // a read refused now leaves the texts the quiz had
    QuizState next =
        quiz::withShownAsStored(s, *stored, convert4Shown(stored->qquest), convert4Shown(stored->qanswer));
    next.qrowid = rowid;
    assignQuiz(std::move(next));
    showQuizAsIs();
}

bool Tavix::quizIsOn(const QString& themeId) const {
    return !themeId.isEmpty() && !runningQuiz.themeGone && runningQuiz.tid == themeId;
}

void Tavix::showQuizAsIs() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    const QuizState& s = runningQuiz;
    const bool answered = s.fKnow || s.fDont;
    QuizView view = currentView(*this, s, answered);
    if (answered)
        view.counts = countsWithRate(*this, s);
    w->apply(view);
    w->setHeading(w->windowTitle(), s.tname);
}

bool Tavix::canShowPrevious() const {
    // Only while a question waits for its verdict, and not again while a previous question is
    // shown: either would count the same question twice.
    const QuizState& s = runningQuiz;
    return wQuiz && windowQuiz && s.qctr > 1 && !s.qidlast.isEmpty() && !s.fLast && !s.fKnow && !s.fDont;
}

void Tavix::QuizPrevious() {
    if (!canShowPrevious())
        return;
    QuizState next = quiz::previousAgain(runningQuiz);
    DbError unread;
    const Ask ask = Quiz2(next, &unread);
    if (ask == Ask::Failed) {
        if (databaseFailed(DbStep::Read, unread, QStringLiteral("DB error quiz question number.")) ==
            DbFailure::Busy)
            return; // the question shown still waits for its verdict
        if (windowQuiz)
            windowQuiz->stopClock();
        closeWindowQuiz();
        return;
    }
    assignQuiz(std::move(next));
    if (!quizAskEnded(ask))
        showQuestion();
}

void Tavix::closeWindowQuiz() {
    if (windowQuiz)
        windowQuiz->close();
    wQuiz = false;
}
