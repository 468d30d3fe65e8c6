/*
 * Caches the database's theme and question IDs for a batch: each load reads once and then answers
 * from memory until forget, and stored and removeQuestions keep the caches in step as files
 * commit.
 */
#include "files/importids.h"

#include "store/records.h"

namespace files {

bool StoredIds::loadThemes(Database& db) {
    if (themesLoaded_)
        return true;
    bool ok = false;
    QList<ThemeRecord> themes = store::readThemes(db, &ok);
    // A failed read leaves the sets as they were and the flag unset, so the next call reads again.
    if (!ok)
        return false;
    themes_.clear();
    themes_.reserve(themes.size());
    for (const ThemeRecord& theme : std::as_const(themes))
        themes_.insert(theme.tid);
    known_ = std::move(themes);
    themesLoaded_ = true;
    return true;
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

void StoredIds::stored(const ThemeRecord& theme, const QStringList& replaced) {
    themes_.insert(theme.tid);
    // Before a successful theme load there is no list to update; only the ID set learns of the
    // theme.
    if (!known_)
        return;
    const QSet<QString> gone(replaced.cbegin(), replaced.cend());
    known_->removeIf([&gone](const ThemeRecord& t) { return gone.contains(t.tid); });
    known_->append(theme);
}

std::optional<QList<ThemeRecord>> StoredIds::knownThemes() const {
    return known_;
}

void StoredIds::removeQuestions(const QStringList& qids) {
    for (const QString& qid : qids) {
        const auto it = questions_.find(qid);
        // IDs are counted: with two questions on one ID, the first removal leaves 1 and the second
        // erases the entry.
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
