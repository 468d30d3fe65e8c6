#pragma once
// A running quiz as one value, the quiz's own: only the quiz's steps change it. A step computes
// the next value from the one shown, stores it (with the read of the question that comes next)
// in one transaction, and only then makes it the quiz's: a step the database refuses leaves the
// program, the window and the database exactly as they were. Other commands may run while a
// quiz runs (and make another theme or question current); none of them touches this value.

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

#include "store/records.h"

namespace quiz {

// Which questions of its theme a quiz asks.
enum class Kind { All, Difficult, Marked };

// The questions a quiz was started with, as its start read them: never changed while it runs,
// so that every value of the quiz shares them.
using PoolQuestions = QList<store::PoolEntry>;

struct QuizState {
    // The quiz's theme and kind, and the theme's score at the start. Its ID and name follow a
    // change of the theme (rekeyed); once the theme is erased or replaced it is gone, and no
    // row is read or written for it any more.
    QString tid;
    QString tname;
    Kind kind = Kind::All;
    qint64 cscore = 0;
    bool themeGone = false;
    // The pool: slots 1..nmax of ntab hold indexes into `questions`, the live range being
    // 1..nmax - qctr (slot 0 is not used). A step that moves a slot copies only these indexes.
    std::shared_ptr<const PoolQuestions> questions;
    QList<qint32> ntab;
    qint64 nmax = 0;
    // Rows where pool questions were found since the start, when not where the start read them.
    QHash<qint32, qint64> movedRows;
    // The place in the pool: the question shown, its slot, the one before it.
    qint64 qctr = 0;
    qint64 nx = 0;
    QString qidlast;
    qint64 qrowidlast = 0;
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
    QString qdateStored;
    // The verdict given to the question shown, and how its answer phase ended.
    bool fKnow = false, fDont = false, fLater = false;
    bool fNext = false, fRedo = false, fOops = false;

    bool operator==(const QuizState&) const = default;

    // The question ID and row in a slot of the pool.
    QString idAt(qint64 slot) const { return questions->at(ntab.at(slot)).qid; }
    qint64 rowAt(qint64 slot) const {
        const qint32 index = ntab.at(slot);
        return movedRows.value(index, questions->at(index).rowid);
    }
    // The IDs of slots from..to, for a look at the pool.
    QStringList idsIn(qint64 from, qint64 to) const {
        QStringList ids;
        for (qint64 slot = from; slot <= to && slot < ntab.size(); ++slot)
            ids << idAt(slot);
        return ids;
    }

    // The counters and date as they are now count as stored.
    void countersStored() {
        qaskedStored = qasked;
        qrightStored = qright;
        qwrongStored = qwrong;
        qdateStored = qdate;
    }
    // Whether the question shown has a change the database does not hold yet.
    bool hasChange() const {
        return qasked != qaskedStored || qright != qrightStored || qwrong != qwrongStored ||
               qdate != qdateStored;
    }
    void clearVerdict() { fKnow = fDont = fLater = fNext = fRedo = fOops = false; }
};

// A new quiz over `questions` of the theme: the pool filled, the counts at zero, nothing shown
// yet. The question the previous quiz of the run ended on stays the one to avoid first.
QuizState started(const QString& tid, const QString& tname, Kind kind, qint64 score, PoolQuestions questions,
                  const QString& previousLast);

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

// The question shown is no longer in its theme: what was given to it is taken back from the
// quiz's counts, and it leaves the pool (a previous question shown again has left it already),
// so that the next draw goes on without it.
QuizState withoutShown(QuizState state);

// The quiz's theme was given a new ID or name (a change of the theme, a folder rename): the
// quiz follows it. `qidByRow` holds the theme's question IDs after the change by row; a question
// of the pool not found there keeps its ID (it has left the theme, which the next read finds).
QuizState rekeyed(QuizState state, const QString& newTid, const QString& newName,
                  const QHash<qint64, QString>& qidByRow);

// The question shown as stored now (after an edit): its texts and mark, and its counters with
// what the quiz has not stored yet; the quiz's counts and place stay.
QuizState withShownAsStored(QuizState state, const QuestionRecord& stored, const QString& question,
                            const QString& answer);

} // namespace quiz
