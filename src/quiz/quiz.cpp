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

store::QuestionSet questionSet(Tavix::QuizKind kind) {
    switch (kind) {
    case Tavix::QuizKind::Difficult:
        return store::QuestionSet::Difficult;
    case Tavix::QuizKind::Marked:
        return store::QuestionSet::Marked;
    case Tavix::QuizKind::All:
        break;
    }
    return store::QuestionSet::All;
}

// The counters of the question shown and of the running quiz.
QuizCounts currentCounts(const Tavix& app) {
    QuizCounts c;
    c.asked = app.qasked;
    c.right = app.qright;
    c.wrong = app.qwrong;
    c.didOK = app.qok;
    c.didNot = app.qnot;
    return c;
}

// The counters with the success rate (worked out by the step) in its band's colour.
QuizCounts countsWithRate(const Tavix& app) {
    QuizCounts c = currentCounts(app);
    c.rate = app.qper;
    c.rateColour = app.pColor.value(quiz::scoreBand(app.qper, app.pValue));
    return c;
}

// The current question in one of the two phases, with the buttons that phase offers.
QuizView currentView(const Tavix& app, bool answerShown) {
    QuizView v;
    const bool last = app.qctr == app.nmax;
    // Text on the areas' light backgrounds stays dark in both appearances.
    const QColor text = app.darkMode->isDark() ? app.colcoal : app.colblack;
    v.answerShown = answerShown;
    v.caption =
        QStringLiteral("  Question ") + counter(app.qctr) + QStringLiteral(" of ") + counter(app.nmax);
    v.question = app.qquest;
    v.id = app.qid;
    v.date = app.qdate;
    v.created = app.qcre;
    v.marked = app.qmarked == QLatin1String("*");
    v.nextText = last ? QStringLiteral("Done!") : QStringLiteral("OK, next!");
    if (!answerShown) {
        v.questionBackground = app.colpeach;
        v.questionText = text;
        v.answerBackground = app.colblack; // the answer is blacked out until it is asked for
        v.answerText = app.colblack;
        v.dont = v.know = true;
        v.later = !last;
    } else {
        v.answer = app.qanswer;
        v.questionBackground = app.colwhite;
        v.questionText = text;
        v.answerBackground = app.colpeach;
        v.answerText = text;
        v.oops = !app.fDont;
        v.next = true;
        v.redo = app.nmax - app.qctr != 0;
    }
    v.counts = currentCounts(app);
    return v;
}

} // namespace

// ---- The quiz as one value ---------------------------------------------------------------

namespace quiz {

namespace {

// Every property of a running quiz paired with its field in the value, in one list, so that
// taking the value and assigning it back can never miss one.
template <typename App, typename State, typename Pair> void eachField(App& a, State& s, Pair pair) {
    pair(a.ntab, s.ntab);
    pair(a.nmax, s.nmax);
    pair(a.ntabRowid, s.ntabRowid);
    pair(a.qctr, s.qctr);
    pair(a.nx, s.nx);
    pair(a.qidlast, s.qidlast);
    pair(a.fLast, s.fLast);
    pair(a.qok, s.qok);
    pair(a.qnot, s.qnot);
    pair(a.qper, s.qper);
    pair(a.qid, s.qid);
    pair(a.qrowid, s.qrowid);
    pair(a.qquest, s.qquest);
    pair(a.qanswer, s.qanswer);
    pair(a.qcre, s.qcre);
    pair(a.qmarked, s.qmarked);
    pair(a.qdate, s.qdate);
    pair(a.qasked, s.qasked);
    pair(a.qright, s.qright);
    pair(a.qwrong, s.qwrong);
    pair(a.qaskedStored, s.qaskedStored);
    pair(a.qrightStored, s.qrightStored);
    pair(a.qwrongStored, s.qwrongStored);
    pair(a.fKnow, s.fKnow);
    pair(a.fDont, s.fDont);
    pair(a.fLater, s.fLater);
    pair(a.fNext, s.fNext);
    pair(a.fRedo, s.fRedo);
    pair(a.fOops, s.fOops);
}

} // namespace

QuizState quizState(const Tavix& a) {
    QuizState s;
    eachField(a, s, [](const auto& property, auto& field) { field = property; });
    return s;
}

void assignQuiz(Tavix& a, const QuizState& s) {
    eachField(a, s, [](auto& property, const auto& field) { property = field; });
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
        s.fLast = false;
        return s;
    }
    s.qanswer = withoutLeadingLineFeeds(s.qanswer);
    s.qper = successRate(s.qok, s.qnot);
    return s;
}

QuizState finished(QuizState s, Finish how, const QString& today) {
    s.fNext = how == Finish::Next;
    s.fOops = how == Finish::Oops;
    s.fRedo = how == Finish::Redo;
    if (s.fOops && s.fKnow) {
        s.qright -= 1;
        s.qwrong += 1;
        s.qok -= 1;
        s.qnot += 1;
    }
    if (s.fRedo) {
        // The verdict was stored at once: the row gives its count back too (the asking stays
        // counted, as for "Ask again"), and the question goes back into the pool.
        if (s.fDont) {
            s.qwrong -= 1;
            s.qnot -= 1;
        }
        if (s.fKnow) {
            s.qright -= 1;
            s.qok -= 1;
        }
        // A previous question shown again has already left the pool: it is not put back.
        if (!s.fLast)
            s.qctr -= 1;
        s.qidlast = s.qid;
    } else {
        s.qdate = today;
        // Out of the pool, unless a previous question shown again (it left when first finished).
        if (!s.fLast) {
            s.qidlast = s.qid;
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
    Ask ask = Ask::Shown;
    // What the theme's questions hold after the stored step (difficult, marked), when read.
    std::optional<store::QuestionSetsFound> sets;
};

// Stores a step's writes and makes the read of what comes next, in one transaction. A write
// refused by a busy database refuses the step; a write that fails for another cause is told
// and the step goes on unstored, its next question read outside the transaction.
// What the Quiz menu offers after a stored step, read inside its transaction: at the end of a
// quiz, read whole; during it, only the question just answered is read (a read of the whole
// table at every step would cost a quiz step ten times its time on a large database): once it
// is difficult, so is the theme, and otherwise the theme keeps what was last known of it.
std::optional<store::QuestionSetsFound> setsAfterStep(Tavix& a, const QuizState& answered, bool last) {
    bool ok = false;
    if (last) {
        const store::QuestionSetsFound found = store::questionSetsIn(a.db, a.tid, &ok);
        return ok ? std::optional(found) : std::nullopt;
    }
    if (!a.quizSetsKnown || a.quizSetsTid != a.tid)
        return std::nullopt;
    const bool difficult =
        store::questionAtIsIn(a.db, answered.qrowid, a.tid, answered.qid, store::QuestionSet::Difficult, &ok);
    if (!ok)
        return std::nullopt;
    return store::QuestionSetsFound{a.quizHasDifficult || difficult, a.quizHasMarked};
}

StepRun runStep(Tavix& a, QuizState& next, const QString& failText,
                const std::function<bool(const QuizState&)>& write, const std::function<Ask(QuizState&)>& ask,
                bool last = false) {
    {
        Transaction transaction(a.db);
        if (transaction.started() && write(next)) {
            QuizState drawn = next;
            drawn.countersStored();
            // A read that fails here is no lock (the write lock is held): the step is kept.
            const std::optional<store::QuestionSetsFound> sets = setsAfterStep(a, next, last);
            const Ask asked = ask(drawn);
            if (transaction.commit()) {
                next = drawn;
                return {true, true, asked, sets};
            }
        }
    }
    if (a.databaseFailed(Tavix::DbStep::Record, failText) == DbFailure::Busy)
        return {};
    QuizState drawn = next;
    const Ask asked = ask(drawn);
    if (asked == Ask::Failed && a.db.lastFailure() == DbFailure::Busy) {
        a.databaseFailed(Tavix::DbStep::Read);
        return {};
    }
    next = drawn;
    return {true, false, asked, {}};
}

// The question shown's counters, as changed since they were last stored, and its date.
bool writeCounters(Tavix& a, const QuizState& s) {
    return store::addToQuestionCountersAt(a.db, s.qrowid, a.tid, s.qid, s.qasked - s.qaskedStored,
                                          s.qright - s.qrightStored, s.qwrong - s.qwrongStored, s.qdate);
}

Ask nothingToAsk(QuizState&) {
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
    const QList<store::PoolEntry> pool = store::readQuestionPool(db, tid, questionSet(kind), &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, QStringLiteral("DB error quiz question number."));
        return false;
    }
    // An empty set has nothing to draw: no window, no visit, no entry in the usage record.
    if (pool.isEmpty()) {
        errorMsg(none);
        return false;
    }

    // The pool keeps index 0 unused and grows for a larger set; slots above the set stay as
    // they were and are never read.
    QuizState next = quiz::quizState(*this);
    if (next.ntab.size() < pool.size() + 1)
        next.ntab.resize(pool.size() + 1);
    next.ntabRowid.clear();
    next.ntabRowid.reserve(pool.size());
    for (qsizetype n = 0; n < pool.size(); ++n) {
        next.ntab[n + 1] = pool.at(n).qid;
        next.ntabRowid.insert(pool.at(n).qid, pool.at(n).rowid);
    }
    next.nmax = pool.size();
    next.qid.clear();
    next.qctr = 0;
    next.qok = 0;
    next.qnot = 0;
    next.fLast = false;
    // The quiz starts only with its first question read: nothing of it is counted before.
    const Ask first = Quiz2(next);
    if (first == Ask::Failed) {
        databaseFailed(DbStep::Read, QStringLiteral("DB error quiz question number."));
        return false;
    }
    if (first == Ask::NoneLeft) {
        errorMsg(none);
        return false;
    }

    quiz::assignQuiz(*this, next);
    quizKind = kind;
    qtime = 0;
    cscore = tscore;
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

Tavix::QuizAsk Tavix::Quiz2(quiz::QuizState& state) {
    // Drawn on a copy: a read that fails leaves the state as it was.
    QuizState s = state;
    for (;;) {
        if (!s.fLast) {
            const qint64 live = s.nmax - s.qctr;
            if (live <= 0) {
                state = s;
                return Ask::NoneLeft;
            }
            s.nx = quiz::drawSlot(*random, s.ntab, live, s.qidlast);
            s.qid = s.ntab.at(s.nx);
            s.qctr += 1;
        }
        bool ok = false;
        qint64 rowid = s.ntabRowid.value(s.qid);
        const std::optional<QuestionRecord> question = store::readQuestionAt(db, rowid, tid, s.qid, &ok);
        if (!ok)
            return Ask::Failed;
        if (question) {
            s.ntabRowid.insert(s.qid, rowid);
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
            state = s;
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

void Tavix::showQuestion() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    w->apply(currentView(*this, false));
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
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    QuizState next = quiz::withVerdict(quiz::quizState(*this), verdict);
    const bool later = verdict == quiz::Verdict::Later;
    // Stored at once: nothing given so far is lost if the program ends.
    const StepRun run = runStep(
        *this, next,
        later ? QStringLiteral("DB error updating Quiz3 later question")
              : QStringLiteral("DB error updating Quiz3 question"),
        [this](const QuizState& s) { return writeCounters(*this, s); },
        later ? std::function<Ask(QuizState&)>([this](QuizState& s) { return Quiz2(s); }) : nothingToAsk);
    if (!run.taken)
        return; // the question still waits for its verdict, as stored
    quiz::assignQuiz(*this, next);
    if (run.sets)
        knowQuestionSets(tid, *run.sets);
    if (later) {
        if (!quizAskEnded(run.ask))
            showQuestion();
        return;
    }
    QuizView view = currentView(*this, true);
    view.counts = countsWithRate(*this);
    w->apply(view);
}

void Tavix::Quiz4(quiz::Finish how) {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    const QString date = today();
    const QuizState shown = quiz::quizState(*this);
    QuizState next = quiz::finished(shown, how, date);
    const bool last = how != quiz::Finish::Redo && shown.nmax - shown.qctr == 0;
    // The kind was fixed when the quiz started.
    const qint64 score = !last                             ? 0
                         : quizKind == QuizKind::Difficult ? quiz::difficultScore(cscore, next.qper)
                                                           : next.qper;
    std::optional<QList<ThemeRecord>> themesAfter;
    const StepRun run = runStep(
        *this, next,
        last ? QStringLiteral("DB error updating theme record.")
             : QStringLiteral("DB error updating Quiz4 question."),
        [&](const QuizState& s) {
            return writeCounters(*this, s) &&
                   (!last || (store::updateThemeQuizResult(db, tid, date, 1, score) &&
                              store::stampHeader(db, tid, date)));
        },
        [&](QuizState& s) {
            if (!last)
                return Quiz2(s);
            // After the last question the theme list is read with the step, to show its result.
            bool ok = false;
            QList<ThemeRecord> themes = store::readThemes(db, &ok);
            if (ok)
                themesAfter = std::move(themes);
            return Ask::Shown;
        },
        last);
    if (!run.taken)
        return; // the answer is still shown, waiting for the same choice
    quiz::assignQuiz(*this, next);
    if (run.sets)
        knowQuestionSets(tid, *run.sets);
    w->applyCounts(countsWithRate(*this));
    w->update();
    if (!last) {
        if (!quizAskEnded(run.ask))
            showQuestion();
        return;
    }
    tdate = date;
    tscore = score;
    if (run.stored) {
        hlast = tid;
        hdate = date;
    }
    w->stopClock();
    errorMsg(quiz::summaryText(tname, qctr, qtime, tscore, qper, pValue, cscore));
    closeWindowQuiz();
    if (themesAfter)
        ListThemes1(*themesAfter);
    else
        ListThemes1();
}

bool Tavix::canShowPrevious() const {
    // Only while a question waits for its verdict, and not again while a previous question is
    // shown: either would count the same question twice.
    return wQuiz && windowQuiz && qctr > 1 && !qidlast.isEmpty() && !fLast && !fKnow && !fDont;
}

void Tavix::QuizPrevious() {
    if (!canShowPrevious())
        return;
    QuizState next = quiz::previousAgain(quiz::quizState(*this));
    const Ask ask = Quiz2(next);
    if (ask == Ask::Failed) {
        if (databaseFailed(DbStep::Read, QStringLiteral("DB error quiz question number.")) == DbFailure::Busy)
            return; // the question shown still waits for its verdict
        if (windowQuiz)
            windowQuiz->stopClock();
        closeWindowQuiz();
        return;
    }
    quiz::assignQuiz(*this, next);
    if (!quizAskEnded(ask))
        showQuestion();
}

void Tavix::closeWindowQuiz() {
    if (windowQuiz)
        windowQuiz->close();
    wQuiz = false;
}
