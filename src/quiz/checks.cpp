// Whether the current theme has difficult or marked questions.
#include <algorithm>
#include <functional>

#include "app/tavix.h"
#include "quiz/quizlogic.h"
#include "store/records.h"

namespace {

// Whether a question of the current theme passes the test; the questions are read into a
// local list, so the current question and `dbrs` stay as they are.
bool anyQuestion(Tavix& app, const std::function<bool(const QuestionRecord&)>& test, const QString& failure) {
    bool ok = false;
    const QList<QuestionRecord> questions = store::readQuestions(app.db, app.tid, {}, &ok);
    // A failing database is told once, not at every opening of a menu.
    if (!ok && !app.checkFailuresShown.contains(failure)) {
        app.checkFailuresShown << failure;
        app.errorMsg(failure);
    }
    return std::any_of(questions.cbegin(), questions.cend(), test);
}

} // namespace

bool Tavix::checkQdiff() {
    return anyQuestion(
        *this, [](const QuestionRecord& q) { return quiz::isDifficult(q.qright, q.qwrong); },
        QStringLiteral("DB error selecting difficult questions."));
}

bool Tavix::checkQmarked() {
    return anyQuestion(
        *this, [](const QuestionRecord& q) { return quiz::isMarked(q.qmarked); },
        QStringLiteral("DB error selecting marked questions."));
}
