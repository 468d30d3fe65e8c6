#pragma once
// The rules of a quiz that need no window: the pool and its draw, success rate, score bands,
// ratings, the clock text, the summary, the key tables of the quiz window and its placement.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include "store/records.h"

namespace platform {
class Rng;
}

namespace quiz {

// The live range of the pool is 1..live. Draws a slot whose ID differs from the one shown
// just before (letter case ignored); with a single slot left, or when every live slot holds
// that ID, the first draw is taken. Returns 0 for an empty range.
qint64 drawSlot(platform::Rng& rng, const QStringList& pool, qint64 live, const QString& previous);

// A difficult question was answered wrong at least once, and more often wrong than right.
inline bool isDifficult(qint64 right, qint64 wrong) {
    return wrong > 0 && right < wrong;
}
// A marked question carries "*".
inline bool isMarked(const QString& mark) {
    return mark == QLatin1String("*");
}
// Whether a theme's questions (all of them, as a walk over the theme read them) hold a
// difficult and a marked one.
store::QuestionSetsFound questionSetsOf(const QList<QuestionRecord>& questions);

// Success rate in percent, the fraction dropped; 0 before any verdict.
qint64 successRate(qint64 known, qint64 notKnown);

// The score band (1..6) of a rate by the thresholds values[1..6]; a later test overrides.
int scoreBand(qint64 rate, const QList<qint64>& values);

// The rating text of a band.
QString ratingText(int band);

// "MM:SS" of a number of seconds, each part the last two digits.
QString clockText(qint64 seconds);

// The stored score of a quiz over the difficult questions: the score at its start raised by
// the quiz's share of what was missing.
qint64 difficultScore(qint64 startScore, qint64 rate);

// The last line of the summary.
QString highScoreLine(qint64 startScore, qint64 newScore);

// The six lines shown when a quiz is over.
QString summaryText(const QString& themeName, qint64 questions, qint64 seconds, qint64 score, qint64 rate,
                    const QList<qint64>& values, qint64 startScore);

// Line breaks that decide the scroll bar: carriage returns, or line feeds when there is none.
int lineBreaks(const QString& text);
inline bool needsScrollBar(const QString& text) {
    return lineBreaks(text) > 8;
}
// A run of more than `longest` characters without white space: such text wraps anywhere, since
// laying it out word by word takes minutes for a megabyte.
bool hasLongUnbrokenRun(const QString& text, int longest = 200);

// The answer without its leading line feeds (carriage returns stay).
QString withoutLeadingLineFeeds(const QString& text);

// What a key typed into one of the quiz window's text areas does.
enum class KeyAction { Pass, Nothing, Cancel, Know, Dont, Later, Next, Oops, Redo };
// key is a Qt::Key; command is Ctrl held.
KeyAction questionKey(int key, bool command);
KeyAction answerKey(int key, bool command);

} // namespace quiz
