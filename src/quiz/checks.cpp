// Whether the current theme has difficult or marked questions.
#include "app/tavix.h"
#include "store/records.h"

namespace {

const QString difficultFailure = QStringLiteral("DB error selecting difficult questions.");
const QString markedFailure = QStringLiteral("DB error selecting marked questions.");

// Whether the current theme has a question of the set; one row is enough to tell. `met` gets
// the failure of the read (none when it succeeded).
bool anyQuestion(Tavix& app, store::QuestionSet set, const QString& failure, DbError* met = nullptr) {
    bool ok = false;
    const bool found = store::hasQuestionIn(app.db, app.tid, set, &ok);
    const DbError failed = ok ? DbError() : app.db.lastError();
    if (met)
        *met = failed;
    // A failing database is told once, not at every preparation; a busy one is told by the
    // caller, which stops what it was preparing.
    if (failed.failed() && !failed.busy() && !app.checkFailuresShown.contains(failure)) {
        app.checkFailuresShown << failure;
        app.databaseFailed(Tavix::DbStep::Read, failed, failure);
    }
    return found;
}

} // namespace

bool Tavix::checkQdiff() {
    return anyQuestion(*this, store::QuestionSet::Difficult, difficultFailure);
}

bool Tavix::checkQmarked() {
    return anyQuestion(*this, store::QuestionSet::Marked, markedFailure);
}

Tavix::QuestionChecks Tavix::questionChecks() {
    auto busy = std::make_shared<DbError>();
    // After one check has met a busy database, the other answers at once instead of waiting
    // as long again.
    const auto ask = [this, busy](store::QuestionSet set, const QString& failure) {
        return [this, busy, set, failure] {
            if (busy->busy())
                return false;
            DbError met;
            const bool found = anyQuestion(*this, set, failure, &met);
            if (met.busy())
                *busy = met;
            return found;
        };
    };
    return {ask(store::QuestionSet::Difficult, difficultFailure),
            ask(store::QuestionSet::Marked, markedFailure), busy};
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
    else
        renewCurrentThemeWindows(); // the theme's name and ID are known all the same
}

void Tavix::knowQuestionSets(const QString& id, const store::QuestionSetCounts& counts) {
    quizSetsKnown = true;
    quizSetsTid = id;
    quizDifficultCount = counts.difficult;
    quizMarkedCount = counts.marked;
    renewCurrentThemeWindows();
}
