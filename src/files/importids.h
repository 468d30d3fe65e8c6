#pragma once
// The theme and question IDs in the database, read once for a batch of imports and kept up to
// date as its files are stored, so that no file reads them again.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

namespace files {

class StoredIds {
public:
    // Read the IDs unless they are read already; false when the database could not be read.
    bool loadThemes(Database& db);
    bool loadQuestions(Database& db);
    // Read them again next time: outside a batch, and after a file was rolled back.
    void forget();

    bool themeTaken(const QString& tid) const { return themes_.contains(tid); }
    bool questionTaken(const QString& qid) const { return questions_.contains(qid); }
    void addTheme(const QString& tid) { themes_.insert(tid); }
    void removeTheme(const QString& tid) { themes_.remove(tid); }
    void addQuestion(const QString& qid) { ++questions_[qid]; }
    // Questions deleted: an ID stays taken while another question holds it.
    void removeQuestions(const QStringList& qids);

    // A batch says once that a prefix has no ID left: true the first time for a text.
    bool firstToSay(const QString& text);
    // A new batch (or a single file): nothing read, nothing said yet.
    void begin() {
        forget();
        said_.clear();
    }

private:
    bool themesLoaded_ = false;
    bool questionsLoaded_ = false;
    QSet<QString> themes_;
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
        ids_.forget();
    }
    ImportBatchScope(const ImportBatchScope&) = delete;
    ImportBatchScope& operator=(const ImportBatchScope&) = delete;

private:
    bool& running_;
    StoredIds& ids_;
};

} // namespace files
