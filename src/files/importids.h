#pragma once
// The theme and question IDs in the database, read once for a batch of imports and kept up to
// date as its files are stored, so that no file reads them again; and the themes, so that the
// list shows what the batch stored also when another program's lock keeps them from being
// read again at its end.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "store/records.h"

namespace files {

class StoredIds {
public:
    // Read the IDs (the themes with theirs) unless they are read already; false when the
    // database could not be read.
    bool loadThemes(Database& db);
    bool loadQuestions(Database& db);
    // Read the IDs again next time, after a file was rolled back. The themes known stay: they
    // change only with a file stored.
    void forget();

    bool themeTaken(const QString& tid) const { return themes_.contains(tid); }
    bool questionTaken(const QString& qid) const { return questions_.contains(qid); }
    void removeTheme(const QString& tid) { themes_.remove(tid); }
    // A file's theme stored (committed) in place of the themes it replaced.
    void stored(const ThemeRecord& theme, const QStringList& replaced);
    // The themes the database holds as far as the batch knows: those read, with what it stored
    // since; nullopt before any were read.
    std::optional<QList<ThemeRecord>> knownThemes() const;
    void addQuestion(const QString& qid) { ++questions_[qid]; }
    // Questions deleted: an ID stays taken while another question holds it.
    void removeQuestions(const QStringList& qids);

    // A batch says once that a prefix has no ID left: true the first time for a text.
    bool firstToSay(const QString& text);
    // A new batch: nothing read, nothing said yet.
    void begin() { clear(); }
    // Nothing kept: at the end of a batch.
    void clear() {
        forget();
        known_.reset();
        said_.clear();
    }

private:
    bool themesLoaded_ = false;
    bool questionsLoaded_ = false;
    QSet<QString> themes_;
    std::optional<QList<ThemeRecord>> known_;
    QHash<QString, int> questions_; // an older database may give two questions one ID
    QSet<QString> said_;
};

// The length of a batch of files: `running` is set (the menus offer only Quit meanwhile) and
// the IDs are read once for all its files.
class ImportBatchScope {
public:
    ImportBatchScope(bool& running, StoredIds& ids) : running_(running), ids_(ids) {
        running_ = true;
        ids_.begin();
    }
    ~ImportBatchScope() {
        running_ = false;
        ids_.clear();
    }
    ImportBatchScope(const ImportBatchScope&) = delete;
    ImportBatchScope& operator=(const ImportBatchScope&) = delete;

private:
    bool& running_;
    StoredIds& ids_;
};

} // namespace files
