#pragma once
// A running quiz as one value. A quiz step computes the next value from the one shown, stores
// it (with the read of the question that comes next) in one transaction, and only then makes it
// the program's: a step the database refuses leaves the program, the window and the database
// exactly as they were.

#include <QHash>
#include <QString>
#include <QStringList>

class Tavix;

namespace quiz {

struct QuizState {
    // The pool: question IDs at 1..nmax, the live range 1..nmax - qctr, and where each row is.
    QStringList ntab;
    qint64 nmax = 0;
    QHash<QString, qint64> ntabRowid;
    // The place in the pool: the question shown, its slot, the one before it.
    qint64 qctr = 0;
    qint64 nx = 0;
    QString qidlast;
    bool fLast = false; // the question shown is the previous one, shown again
    // The quiz's counts.
    qint64 qok = 0;
    qint64 qnot = 0;
    qint64 qper = 0;
    // The question shown (texts in the form the window shows) and its counters, with the
    // counters as last read or stored: a verdict stores only its own change.
    QString qid;
    qint64 qrowid = 0;
    QString qquest, qanswer, qcre, qmarked, qdate;
    qint64 qasked = 0, qright = 0, qwrong = 0;
    qint64 qaskedStored = 0, qrightStored = 0, qwrongStored = 0;
    // The verdict given to the question shown, and how its answer phase ended.
    bool fKnow = false, fDont = false, fLater = false;
    bool fNext = false, fRedo = false, fOops = false;

    bool operator==(const QuizState&) const = default;

    // The counters as they are now count as stored.
    void countersStored() {
        qaskedStored = qasked;
        qrightStored = qright;
        qwrongStored = qwrong;
    }
    void clearVerdict() { fKnow = fDont = fLater = fNext = fRedo = fOops = false; }
};

// The quiz as the program holds it now, and the one way to make a new value the program's.
QuizState quizState(const Tavix& app);
void assignQuiz(Tavix& app, const QuizState& state);

// A verdict of the question phase: "I know it!" and "Don't know" count the question asked and
// known (not known), in its counters and the quiz's; "Ask again" counts it asked and puts it
// back into the pool for a later draw (the draw of the next question is not made here).
enum class Verdict { Know, Dont, Later };
QuizState withVerdict(QuizState state, Verdict verdict);

// How the answer phase ends: "OK, next!", "Oops, wrong" or "Redo later". The counters are
// corrected ("Oops" turns a known answer into a wrong one, "Redo" takes the verdict back) and
// the question leaves the pool, or goes back into it ("Redo"); the draw of the next question is
// not made here. `today` is the date a finished question is stamped with.
enum class Finish { Next, Oops, Redo };
QuizState finished(QuizState state, Finish how, const QString& today);

// The previous question shown again (Quiz > "Show previous question again").
QuizState previousAgain(QuizState state);

} // namespace quiz
