// Quizzing: the start and its pool, asking, the verdicts and the end of a quiz.
#include "app/dates.h"
#include "app/tavix.h"
#include "quiz/quizlogic.h"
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

// The counters with the success rate, which is worked out anew, in its band's colour.
QuizCounts countsWithRate(Tavix& app) {
    app.qper = quiz::successRate(app.qok, app.qnot);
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

namespace {

// Where the quiz stands in its pool: the question shown and what the next draw depends on. A
// step refused by a busy database puts it back, so that the question shown stays current.
struct PoolPlace {
    qint64 ctr, nx, rowid;
    bool last;
    QString qid, lastId;
};

PoolPlace poolPlace(const Tavix& a) {
    return {a.qctr, a.nx, a.qrowid, a.fLast, a.qid, a.qidlast};
}

void restorePlace(Tavix& a, const PoolPlace& p) {
    a.qctr = p.ctr;
    a.nx = p.nx;
    a.qrowid = p.rowid;
    a.fLast = p.last;
    a.qid = p.qid;
    a.qidlast = p.lastId;
}

// A write of a quiz step failed. A database locked by another program refuses the whole step:
// it is told once, and the counters, in the question's and in the quiz's counts, go back to
// what is stored; the caller leaves the window as it was, so the step can be taken again (or
// the quiz cancelled). A database that cannot be written is told once a run, and the quiz
// goes on from what it shows. True when the step is refused.
bool stepRefused(Tavix& a, const QString& stepText) {
    const bool busy = a.db.lastFailure() == DbFailure::Busy;
    a.databaseWriteFailed(stepText);
    if (!busy)
        return false;
    // A verdict moves a question's right (wrong) count and the quiz's OK (not) count together.
    a.qok -= a.qright - a.qrightStored;
    a.qnot -= a.qwrong - a.qwrongStored;
    a.qasked = a.qaskedStored;
    a.qright = a.qrightStored;
    a.qwrong = a.qwrongStored;
    return true;
}

// Stores a step at once, in one transaction: what changed of the shown question's counters
// since they were last read or written, added to the stored values, and its date; after the
// last question (`last`) also the theme's date, visit and score and the header. False when a
// busy database refused the step.
bool storeStep(Tavix& a, const QString& stepText, bool last = false) {
    const QString date = today();
    qint64 score = 0;
    if (last) {
        a.qper = quiz::successRate(a.qok, a.qnot);
        // The kind was fixed when the quiz started.
        score = a.quizKind == Tavix::QuizKind::Difficult ? quiz::difficultScore(a.cscore, a.qper) : a.qper;
    }
    Transaction transaction(a.db);
    const bool stored =
        transaction.started() &&
        store::addToQuestionCountersAt(a.db, a.qrowid, a.tid, a.qid, a.qasked - a.qaskedStored,
                                       a.qright - a.qrightStored, a.qwrong - a.qwrongStored, a.qdate) &&
        (!last || (store::updateThemeQuizResult(a.db, a.tid, date, 1, score) &&
                   store::stampHeader(a.db, a.tid, date))) &&
        transaction.commit();
    if (stored) {
        a.qaskedStored = a.qasked;
        a.qrightStored = a.qright;
        a.qwrongStored = a.qwrong;
    } else if (stepRefused(a, stepText)) {
        return false;
    }
    if (last) {
        a.tdate = date;
        a.tscore = score;
        if (stored) {
            a.hlast = a.tid;
            a.hdate = date;
        }
    }
    return true;
}

} // namespace

void Tavix::Quiz1All() {
    Quiz1(QuizKind::All);
}
void Tavix::Quiz1Difficult() {
    Quiz1(QuizKind::Difficult);
}
void Tavix::Quiz1Marked() {
    Quiz1(QuizKind::Marked);
}

void Tavix::Quiz1(QuizKind kind) {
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
        databaseFailed(QStringLiteral("DB error quiz question number."));
        return;
    }
    // An empty set has nothing to draw: no window, no visit, no entry in the usage record.
    if (pool.isEmpty()) {
        errorMsg(none);
        return;
    }

    if (!windowQuiz) {
        windowQuiz = new WindowQuiz();
        windowQuiz->setWindowTitle(title);
        windowQuiz->open();
    }
    windowQuiz->setHeading(title, tname);

    tvisits += 1;

    // The pool keeps index 0 unused and grows for a larger set; slots above the set stay as
    // they were and are never read.
    if (ntab.size() < pool.size() + 1)
        ntab.resize(pool.size() + 1);
    ntabRowid.clear();
    ntabRowid.reserve(pool.size());
    for (qsizetype n = 0; n < pool.size(); ++n) {
        ntab[n + 1] = pool.at(n).qid;
        ntabRowid.insert(pool.at(n).qid, pool.at(n).rowid);
    }
    nmax = pool.size();

    if (!logtids.isEmpty())
        logtids += QLatin1Char(',');
    logtids += tid + tag;

    quizKind = kind;
    qid.clear();
    qctr = 0;
    qok = 0;
    qnot = 0;
    qtime = 0;
    cscore = tscore;
    fLast = false;

    windowQuiz->startClock();
    if (!Quiz2() && wQuiz) { // its first question could not be read
        windowQuiz->stopClock();
        closeWindowQuiz();
    }
}

bool Tavix::Quiz2() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return false;
    // A read refused by a busy database leaves the question shown: the draw is undone.
    const PoolPlace shown = poolPlace(*this);
    for (;;) {
        if (!fLast) {
            const qint64 live = nmax - qctr;
            if (live <= 0) {
                // Every question still to be asked has gone from the theme meanwhile.
                w->stopClock();
                errorMsg(QStringLiteral("The questions left in this quiz are no longer in the theme. "
                                        "The quiz ends here."));
                closeWindowQuiz();
                return false;
            }
            nx = quiz::drawSlot(*random, ntab, live, qidlast);
            qid = ntab.at(nx);
            qctr += 1;
        }

        bool ok = false;
        qrowid = ntabRowid.value(qid);
        const std::optional<QuestionRecord> question = store::readQuestionAt(db, qrowid, tid, qid, &ok);
        if (!ok && databaseBusy()) {
            restorePlace(*this, shown);
            return false;
        }
        if (!ok) {
            errorMsg(QStringLiteral("DB error quiz question number."));
            w->stopClock();
            closeWindowQuiz();
            return false;
        }
        if (question) {
            ntabRowid.insert(qid, qrowid);
            // The quiz shows its texts and never writes them back: a stored text longer than
            // the limit is shown cut.
            qquest = convert4Shown(question->qquest);
            qanswer = convert4Shown(question->qanswer);
            qcre = question->qcre;
            qmarked = question->qmarked;
            qdate = question->qdate;
            qasked = question->qasked;
            qright = question->qright;
            qwrong = question->qwrong;
            qaskedStored = qasked;
            qrightStored = qright;
            qwrongStored = qwrong;
            break;
        }
        // The question was deleted, or moved to another theme, while the quiz ran: it leaves
        // the pool and another one is drawn.
        if (fLast) {
            fLast = false;
            continue;
        }
        qctr -= 1;
        ntab[nx] = ntab.at(nmax - qctr);
        nmax -= 1;
    }

    w->apply(currentView(*this, false));
    w->bringToFront();
    fDont = fKnow = fLater = fOops = fNext = fRedo = false;
    refreshMenus(false, false); // "Show previous question again" follows the question count
    return true;
}

void Tavix::Quiz3() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    qasked += 1;

    if (fLater) {
        // Stored at once (autocommit): nothing given so far is lost if the program ends.
        if (!storeStep(*this, QStringLiteral("DB error updating Quiz3 later question"))) {
            fLater = false;
            return;
        }
        // A previous question shown again has already left the pool: it is not put back.
        const PoolPlace shown = poolPlace(*this);
        if (!fLast)
            qctr -= 1;
        qidlast = qid;
        fLast = false;
        if (!Quiz2() && wQuiz) { // the next question could not be read: this one stays
            restorePlace(*this, shown);
            fLater = false;
        }
        return;
    }

    qanswer = quiz::withoutLeadingLineFeeds(qanswer);
    if (fDont) {
        qwrong += 1;
        qnot += 1;
    }
    if (fKnow) {
        qright += 1;
        qok += 1;
    }
    if (!storeStep(*this, QStringLiteral("DB error updating Quiz3 question"))) {
        fKnow = fDont = false; // the question waits for its verdict again
        return;
    }

    QuizView view = currentView(*this, true);
    view.counts = countsWithRate(*this);
    w->apply(view);
}

void Tavix::Quiz4() {
    WindowQuiz* w = windowQuiz;
    if (!w)
        return;
    if (fOops && fKnow) {
        qright -= 1;
        qwrong += 1;
        qok -= 1;
        qnot += 1;
    }
    if (fRedo) {
        // The verdict was stored at once: the row gives its count back too (the asking stays
        // counted, as for "Ask again").
        if (fDont) {
            qwrong -= 1;
            qnot -= 1;
        }
        if (fKnow) {
            qright -= 1;
            qok -= 1;
        }
    }
    // A refused step leaves the question, its answer and the pool as they were shown.
    const QString dateShown = qdate;
    const PoolPlace shown = poolPlace(*this);
    if (!fRedo)
        qdate = today();
    const bool last = !fRedo && nmax - qctr == 0;
    if (!storeStep(*this,
                   last ? QStringLiteral("DB error updating theme record.")
                        : QStringLiteral("DB error updating Quiz4 question."),
                   last)) {
        qdate = dateShown;
        fNext = fOops = fRedo = false;
        return;
    }
    if (fRedo) {
        // A previous question shown again has already left the pool: it is not put back.
        if (!fLast)
            qctr -= 1;
        qidlast = qid;
    }
    w->applyCounts(countsWithRate(*this));
    w->update();

    if (!fRedo) {
        if (!fLast) {
            qidlast = qid;
            ntab[nx] = ntab.at(nmax - qctr + 1);
        }
    }
    fLast = false;

    if (nmax - qctr > 0) {
        if (!Quiz2() && wQuiz) {
            // The next question could not be read: this one stays, its step stored, so the
            // step taken again changes no count a second time.
            restorePlace(*this, shown);
            fDont = fKnow = fOops = fNext = fRedo = false;
        }
        return;
    }

    w->stopClock();
    errorMsg(quiz::summaryText(tname, qctr, qtime, tscore, qper, pValue, cscore));
    closeWindowQuiz();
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
    const PoolPlace shown = poolPlace(*this);
    fLast = true;
    qctr -= 1;
    qid = qidlast;
    if (!Quiz2() && wQuiz) // refused: the question shown still waits for its verdict
        restorePlace(*this, shown);
}

void Tavix::closeWindowQuiz() {
    if (windowQuiz)
        windowQuiz->close();
    wQuiz = false;
}
