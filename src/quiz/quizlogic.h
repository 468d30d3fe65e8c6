#pragma once
// The rules of a quiz that need no window: the pool and its draw, success rate, score bands,
// ratings, the clock text, the summary, the key tables of the quiz window and its placement.

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {
class Rng;
}

namespace quiz {

// The live range of the pool is 1..live. Draws a slot that does not hold the question shown just
// before (`isPrevious` tells, by its ID with letter case ignored); with a single slot left, or
// when every live slot holds that question, the first draw is taken. Returns 0 for an empty range.
qint64 drawSlot(platform::Rng& rng, qint64 live, const std::function<bool(qint64 slot)>& isPrevious);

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

// The least heights the quiz window's question and answer areas keep when the window gives up
// height to fit a low screen: about four and six lines of text.
constexpr int kQuestionAreaLeast = 66;
constexpr int kAnswerAreaLeast = 94;

struct AreaCuts {
    int question = 0;
    int answer = 0;
};
// How much the question area (of height `question`) and the answer area (`answer`) give up for
// the window to be `excess` lower: each in proportion to what it has above its least height, and
// never more than that (the rest of the window then scrolls).
AreaCuts areaCuts(int excess, int question, int answer);

// What a key typed into one of the quiz window's text areas does.
enum class KeyAction { Pass, Nothing, Cancel, Know, Dont, Later, Next, Oops, Redo };
// key is a Qt::Key; command is Ctrl held.
KeyAction questionKey(int key, bool command);
KeyAction answerKey(int key, bool command);

} // namespace quiz
