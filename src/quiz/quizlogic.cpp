/*
 * Pure rules behind the quiz window: drawing the next pool slot, turning counts into a percent, a
 * band and a rating, building the end-of-quiz summary, measuring text for scrolling and wrapping,
 * sharing a height cut between the two text areas, and mapping keys typed in those areas to
 * actions. No function keeps state. summaryText composes clockText, scoreBand, ratingText and
 * highScoreLine. Both key tables go through one matcher, so Escape, the period and Ctrl behave the
 * same in either area.
 */
#include "quiz/quizlogic.h"

#include "app/isolated.h"
#include "platform/services.h"

#include <Qt>
#include <algorithm>

namespace quiz {

qint64 drawSlot(platform::Rng& rng, qint64 live, const std::function<bool(qint64 slot)>& isPrevious) {
    if (live <= 0)
        return 0;
    // The first pass asks whether any live slot holds a question other than the previous one. If
    // none does, the retry loop below could never end, so the first draw is then taken as it is.
    bool another = false;
    for (qint64 k = 1; k <= live && !another; ++k)
        another = !isPrevious(k);
    for (;;) {
        const qint64 slot = rng.between(1, int(live));
        // Example: live 3 with slot 2 holding the previous question, so a draw of 2 is repeated
        // until 1 or 3 comes.
        if (!another || live == 1 || !isPrevious(slot))
            return slot;
    }
}

qint64 successRate(qint64 known, qint64 notKnown) {
    if (known + notKnown == 0)
        return 0;
    // The fraction is truncated, not rounded: 2 known of 3 gives 200/3 = 66.67, stored as 66.
    return qint64(double(known) * 100.0 / double(known + notKnown));
}

// A missing index reads as 0. With values {_, 90, 75, 60, 45, 30}, rate 80 matches k = 1 (80 < 90,
// 80 >= 75) and gives band 2. Rate 30 first matches k = 4 (band 5), then the last test makes it 6.
// No match, as for rate 95, leaves band 1.
int scoreBand(qint64 rate, const QList<qint64>& values) {
    auto value = [&](int k) { return k < values.size() ? values.at(k) : 0; };
    int band = 1;
    for (int k = 1; k <= 4; ++k)
        if (rate < value(k) && rate >= value(k + 1))
            band = k + 1;
    if (rate <= value(5))
        band = 6;
    return band;
}

QString ratingText(int band) {
    switch (band) {
    case 1:
        return QStringLiteral("excellent! ");
    case 2:
        return QStringLiteral("jolly good.");
    case 3:
        return QStringLiteral("above avarage! ");
    case 4:
        return QStringLiteral("rather marginal! ");
    case 5:
        return QStringLiteral("quite embarassing! ");
    default:
        return QStringLiteral("just HORRIBLE! ");
    }
}

static QString twoDigits(qint64 n) {
    // A "0" is put in front and the last two characters are kept: 5 gives "05", 123 gives "23".
    return (QStringLiteral("0") + QString::number(n)).right(2);
}

QString clockText(qint64 seconds) {
    const qint64 minutes = seconds / 60;
    // Example: 125 seconds gives 2 minutes and 5 left over, so "02:05".
    return twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds - 60 * minutes);
}

qint64 difficultScore(qint64 startScore, qint64 rate) {
    // Example: start 60 and rate 50 give 60 + 40 * 50 / 100 = 80, so a quiz can raise the stored
    // score but never lower it below its start, for a rate of 0..100.
    return qint64(double(startScore) + double(100 - startScore) * double(rate) / 100.0);
}

QString highScoreLine(qint64 startScore, qint64 newScore) {
    // A start score of 0 prints the new score itself instead of comparing.
    if (startScore == 0)
        return QStringLiteral("Your new high score: ") + QString::number(newScore) + QStringLiteral("%.");
    if (startScore < newScore)
        return QStringLiteral("This is also your new high score.");
    return QStringLiteral("Your high score remains as it was.");
}

QString summaryText(const QString& themeName, qint64 questions, qint64 seconds, qint64 score, qint64 rate,
                    const QList<qint64>& values, qint64 startScore) {
    const QStringList lines = {
        QStringLiteral("This was the last quiz question of the theme"),
        QStringLiteral("'") + texts::isolated(themeName) + QStringLiteral("'."),
        QStringLiteral(" "),
        QStringLiteral("Your time required for the ") + QString::number(questions) +
            QStringLiteral(" questions: ") + clockText(seconds) + QStringLiteral("."),
        QStringLiteral("A success rate of ") + QString::number(score) + QStringLiteral("% is ") +
            ratingText(scoreBand(rate, values)),
        highScoreLine(startScore, score),
    };
    return lines.join(QLatin1Char('\n'));
}

int lineBreaks(const QString& text) {
    const int returns = int(text.count(QLatin1Char('\r')));
    // Text holding carriage returns counts only those, so "\r\n" pairs count once.
    return returns > 0 ? returns : int(text.count(QLatin1Char('\n')));
}

QString withoutLeadingLineFeeds(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char('\n'))
        ++start;
    return text.mid(start);
}

AreaCuts areaCuts(int excess, int question, int answer) {
    const int questionSpare = std::max(0, question - kQuestionAreaLeast);
    const int answerSpare = std::max(0, answer - kAnswerAreaLeast);
    const int spare = questionSpare + answerSpare;
    // Example: question 106 (40 spare over 66) and answer 154 (60 spare over 94) with excess 50:
    // the question area gives up 50 * 40 / 100 = 20 and the answer area 30. An excess of 200 takes
    // the whole 40 and 60.
    if (excess <= 0 || spare == 0)
        return {};
    if (excess >= spare)
        return {questionSpare, answerSpare};
    // The product is taken in 64 bits before the division, and the answer area takes the
    // remainder, so the two cuts always add up to the excess.
    const int questionCut = int(qint64(excess) * questionSpare / spare);
    return {questionCut, excess - questionCut};
}

namespace {

bool isOneOf(int key, std::initializer_list<int> keys) {
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

// Escape always cancels, with or without Ctrl. A period alone is swallowed (Nothing). A table key
// with Ctrl held is also swallowed, and any other key passes to the area.
KeyAction areaKey(int key, bool command, std::initializer_list<int> first, KeyAction firstAction,
                  std::initializer_list<int> second, KeyAction secondAction, std::initializer_list<int> third,
                  KeyAction thirdAction) {
    if (key == Qt::Key_Escape)
        return KeyAction::Cancel;
    if (key == Qt::Key_Period)
        return command ? KeyAction::Cancel : KeyAction::Nothing;
    const KeyAction found = isOneOf(key, first)    ? firstAction
                            : isOneOf(key, second) ? secondAction
                            : isOneOf(key, third)  ? thirdAction
                                                   : KeyAction::Pass;
    if (found == KeyAction::Pass)
        return KeyAction::Pass;
    return command ? KeyAction::Nothing : found;
}

} // namespace

KeyAction questionKey(int key, bool command) {
    return areaKey(key, command,
                   {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_K, Qt::Key_I, Qt::Key_Space},
                   KeyAction::Know, {Qt::Key_Left, Qt::Key_D}, KeyAction::Dont,
                   {Qt::Key_Right, Qt::Key_A, Qt::Key_L, Qt::Key_Up}, KeyAction::Later);
}

KeyAction answerKey(int key, bool command) {
    return areaKey(key, command,
                   {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Down, Qt::Key_N, Qt::Key_K, Qt::Key_Space},
                   KeyAction::Next, {Qt::Key_Left, Qt::Key_O, Qt::Key_W}, KeyAction::Oops,
                   {Qt::Key_Right, Qt::Key_R, Qt::Key_L, Qt::Key_Up}, KeyAction::Redo);
}

} // namespace quiz

// Any white space resets the count. With the default 200, the 201st non-space character in a row
// returns true at once, without reading the rest.
bool quiz::hasLongUnbrokenRun(const QString& text, int longest) {
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longest)
            return true;
    }
    return false;
}
