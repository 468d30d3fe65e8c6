// Whether the current theme has difficult or marked questions.
#include "app/tavix.h"
#include "store/records.h"

namespace {

// Whether the current theme has a question of the set; one row is enough to tell.
bool anyQuestion(Tavix& app, store::QuestionSet set, const QString& failure) {
    bool ok = false;
    const bool found = store::hasQuestionIn(app.db, app.tid, set, &ok);
    // A failing database is told once, not at every preparation; a busy one is told by the
    // caller, which stops what it was preparing.
    if (!ok && app.db.lastFailure() != DbFailure::Busy && !app.checkFailuresShown.contains(failure)) {
        app.checkFailuresShown << failure;
        app.databaseFailed(Tavix::DbStep::Read, failure);
    }
    return found;
}

} // namespace

bool Tavix::checkQdiff() {
    return anyQuestion(*this, store::QuestionSet::Difficult,
                       QStringLiteral("DB error selecting difficult questions."));
}

bool Tavix::checkQmarked() {
    return anyQuestion(*this, store::QuestionSet::Marked,
                       QStringLiteral("DB error selecting marked questions."));
}

Tavix::QuestionChecks Tavix::questionChecks() {
    auto busy = std::make_shared<bool>(false);
    // After one check has met a busy database, the other answers at once instead of waiting
    // as long again.
    const auto ask = [this, busy](bool (Tavix::*check)()) {
        return [this, busy, check] {
            if (*busy)
                return false;
            const bool found = (this->*check)();
            *busy = db.lastFailure() == DbFailure::Busy;
            return found;
        };
    };
    return {ask(&Tavix::checkQdiff), ask(&Tavix::checkQmarked), busy};
}

void Tavix::readQuestionSets() {
    if (tid.isEmpty() || (!f0.isEmpty() && tid.startsWith(f0))) {
        knowQuestionSets(tid, {}); // no theme, or a folder: no question has its ID
        return;
    }
    bool ok = false;
    const store::QuestionSetCounts counts = store::questionSetCounts(db, tid, &ok);
    // Nobody asked for it: a failure is not told, and the quiz command reads again when chosen.
    if (ok)
        knowQuestionSets(tid, counts);
}

void Tavix::knowQuestionSets(const QString& id, const store::QuestionSetCounts& counts) {
    quizSetsKnown = true;
    quizSetsTid = id;
    quizDifficultCount = counts.difficult;
    quizMarkedCount = counts.marked;
}
