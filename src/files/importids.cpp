#include "files/importids.h"

#include "store/records.h"

namespace files {

bool StoredIds::loadThemes(Database& db) {
    if (themesLoaded_)
        return true;
    bool ok = false;
    themes_ = store::themeIds(db, &ok);
    themesLoaded_ = ok;
    return ok;
}

bool StoredIds::loadQuestions(Database& db) {
    if (questionsLoaded_)
        return true;
    bool ok = false;
    questions_ = store::questionIdUses(db, &ok);
    questionsLoaded_ = ok;
    return ok;
}

void StoredIds::forget() {
    themesLoaded_ = questionsLoaded_ = false;
    themes_.clear();
    questions_.clear();
}

void StoredIds::removeQuestions(const QStringList& qids) {
    for (const QString& qid : qids) {
        const auto it = questions_.find(qid);
        if (it != questions_.end() && --it.value() <= 0)
            questions_.erase(it);
    }
}

bool StoredIds::firstToSay(const QString& text) {
    if (said_.contains(text))
        return false;
    said_.insert(text);
    return true;
}

} // namespace files
