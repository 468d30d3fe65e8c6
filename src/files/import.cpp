// Reading a theme file into the quiz database, and the sample themes of a first start.
#include "app/dates.h"
#include "app/isolated.h"
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/importfile.h"
#include "files/textencoding.h"
#include "files/themefile.h"
#include "store/idrules.h"
#include "store/records.h"
#include "store/textlimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using files::ImportFile;
using files::ImportMode;
using files::ImportOutcome;
using Result = files::ImportOutcome::Result;

namespace {

bool beginsWithTavix(const QString& name) {
    return name.left(5).compare(QLatin1String("tavix"), Qt::CaseInsensitive) == 0;
}

ImportOutcome refusal(const QString& notice) {
    ImportOutcome out;
    out.result = Result::Refused;
    if (!notice.isEmpty())
        out.notices << notice;
    return out;
}

} // namespace

ImportOutcome Tavix::ThemeImport3(ImportFile& file, ImportMode mode) {
    ImportOutcome out;
    const QString today = dmy(dt.date());
    file.replaces.clear();
    files::LineReader& lines = file.lines;
    if (!lines.isOpen() || lines.isBinary())
        return refusal(QStringLiteral("The file '") + texts::isolated(file.name) +
                       QStringLiteral("' is not a readable text file.") + lf +
                       QStringLiteral("File is ignored."));
    bool anyText = false;
    QString line;
    while (!anyText && lines.readLine(line))
        anyText = !line.trimmed().isEmpty();
    if (!anyText)
        return refusal(QStringLiteral("The file '") + texts::isolated(file.name) +
                       QStringLiteral("' is empty.") + lf + QStringLiteral("File is ignored."));

    lines.rewind();
    QString firstLine; // a rich-text file is told by its first line
    bool first = true;
    file.head = files::readHead(
        [&lines, &first, &firstLine](QString& next) {
            if (!lines.readLine(next))
                return false;
            if (first)
                firstLine = next;
            first = false;
            return true;
        },
        today);
    files::ThemeHead& head = file.head;
    if (!head.present) {
        // The file stays where the head ends; without one, every line is a question line.
        out.notices << QStringLiteral("The file '") + texts::isolated(file.name) +
                           QStringLiteral("' does not contain the standard Tavix data format.") + lf +
                           QStringLiteral("Will try to import a theme from that file anyhow.");
        head.name =
            files::cutHeadText(file.name.startsWith(QLatin1String("  ")) ? file.name.mid(2) : file.name);
        lines.rewind();
    }

    const auto refuse = [&out](const QString& notice) {
        out.result = Result::Refused;
        out.notices << notice;
        return out;
    };
    if (firstLine.startsWith(QLatin1Char('{')))
        return refuse(
            QStringLiteral("Sorry, this file seems to be a .rtf file which cannot be decoded easily. "
                           "Please import data from a text (.txt) file."));
    if (head.name.isEmpty())
        return refuse(mode == ImportMode::Batch
                          ? QStringLiteral("The file ") + texts::isolated(file.name) +
                                QStringLiteral(" does not contain valid theme name.") + lf +
                                QStringLiteral("File is ignored.")
                          : QStringLiteral("No valid theme name found in this text file!") + lf +
                                QStringLiteral("Import is aborted."));
    if (mode == ImportMode::Fill || hthemes < 1)
        return out;

    // A theme of the same name or ID is replaced (the sample fill has asked about its own before
    // its transaction began). The replaced theme is erased only when the new one is stored, in
    // the same transaction. A theme that could not be looked up is not imported: it might
    // duplicate a stored one.
    const auto checkFailed = [this, &out](const QString& text) {
        out.result = Result::Failed;
        out.failure = text;
        out.error = db.lastError();
        return out;
    };
    bool ok = false;
    const std::optional<ThemeRecord> byName = store::readThemeByName(db, convert4SQL(head.name), &ok);
    if (!ok)
        return checkFailed(QStringLiteral("DB check importing a theme name."));
    if (byName)
        file.replaces << byName->tid;
    if (!head.id.isEmpty()) {
        const std::optional<ThemeRecord> byId = store::readTheme(db, head.id, &ok);
        if (!ok)
            return checkFailed(QStringLiteral("DB check importing a theme ID."));
        if (byId && !file.replaces.contains(head.id))
            file.replaces << head.id;
    }
    return out;
}

ImportOutcome Tavix::ThemeImport4(ImportFile& file) {
    const QString today = dmy(dt.date());
    const files::ThemeHead& head = file.head;

    // Nothing of the file is stored: the transaction is undone as the step returns, before
    // anything is told. A fault of the database stops a batch; a file the IDs cannot take is
    // refused alone.
    ImportOutcome out;
    const auto failed = [this, &out](const QString& text) {
        out.error = db.lastError();
        storedIds.forget(); // the rollback undoes what they were told
        out.result = Result::Failed;
        out.failure = text;
        return out;
    };
    const auto refused = [this, &out](const QString& notice) {
        storedIds.forget();
        out.result = Result::Refused;
        if (!notice.isEmpty())
            out.notices << notice;
        return out;
    };
    // Every ID of the prefix taken: a batch says so once for the letters (a later file of them
    // may still fit, after a refused one gave its IDs back).
    const auto notDrawn = [&](const IdDraw& draw) {
        if (draw.result != IdDraw::Result::NoneLeft) {
            ImportOutcome unasked = failed(draw.text);
            unasked.error = draw.error; // the check that failed, not what came after it
            return unasked;
        }
        return refused(storedIds.firstToSay(draw.text) ? draw.text : QString());
    };

    Transaction transaction(db);
    if (!transaction.started() || !storedIds.loadThemes(db))
        return failed(QStringLiteral("DB error importing new theme."));
    if (!storedIds.loadQuestions(db))
        return failed(QStringLiteral("DB error importing new question."));
    for (const QString& id : std::as_const(file.replaces)) {
        QStringList deleted;
        if (!store::deleteThemeQuestions(db, id, deleted))
            return failed(QStringLiteral("DB error deleting all questions."));
        storedIds.removeQuestions(deleted);
        if (!store::deleteThemeRow(db, id))
            return failed(QStringLiteral("DB error deleting a theme."));
        storedIds.removeTheme(id);
    }

    // The theme keeps the file's ID unless another stored theme holds it or a character of it
    // does not show as itself: a new one is drawn from its name otherwise.
    QString tidNew = head.id;
    if (tidNew.isEmpty() || storedIds.themeTaken(tidNew) || !ids::usableFileId(tidNew)) {
        const IdDraw draw =
            drawThemeID(head.name, [this](const QString& id) { return storedIds.themeTaken(id); });
        if (!draw.drawn())
            return notDrawn(draw);
        tidNew = draw.id;
    }

    // The lines are read one by one into the insert. A question ID from the file is kept only
    // while no other question holds it and every character of it shows as itself (no folder
    // marker, no control or invisible characters, no blanks): a new one is drawn otherwise.
    const auto questionTaken = [this](const QString& id) { return storedIds.questionTaken(id); };
    store::QuestionInserter inserter(db);
    QString line;
    bool textsCut = false;
    qint64 questions = 0;
    while (file.lines.readLine(line)) {
        const files::QuestionLine question = files::readQuestionLine(line, today);
        if (question.kind != files::QuestionLine::Question)
            continue;
        textsCut = textsCut || file.lines.lineCut();
        QString id = question.qid;
        if (id.isEmpty() || storedIds.questionTaken(id) || !ids::usableFileId(id)) {
            const IdDraw draw = drawQuestionID(tidNew, questionTaken);
            if (!draw.drawn())
                return notDrawn(draw);
            id = draw.id;
        }
        storedIds.addQuestion(id);
        QuestionRecord q;
        q.qtid = tidNew;
        q.qid = id;
        q.qcre = question.created;
        q.qquest = convert4SQL(question.question);
        q.qanswer = convert4SQL(question.answer);
        q.qmarked = question.marked;
        q.qasked = question.asked;
        q.qright = question.right;
        q.qwrong = question.wrong;
        q.qdate = question.lastAsked;
        if (!inserter.insert(q))
            return failed(QStringLiteral("DB error importing new question."));
        ++questions;
    }
    if (file.lines.failed())
        return refused(files::cannotBeOpened(file.name));
    file.lines.close();

    ThemeRecord theme;
    theme.tid = tidNew;
    theme.tname = convert4SQL(head.name);
    theme.tcre = head.created;
    theme.tquestions = questions;
    theme.tvisits = 0;
    theme.tscore = head.score;
    theme.tdate = head.lastDate;
    if (!store::insertTheme(db, theme))
        return failed(QStringLiteral("DB error importing new theme."));

    // The header counts what is really stored.
    const qint64 themes = store::recountThemes(db);
    if (themes < 0 || !store::stampHeader(db, tidNew, today) || !transaction.commit())
        return failed(QStringLiteral("DB error updating header with imported theme."));
    storedIds.stored(theme, file.replaces);

    out.result = Result::Stored;
    out.theme = theme;
    out.name = head.name;
    out.replaced = file.replaces;
    out.themes = themes;
    out.date = today;
    if (textsCut)
        out.notices << QStringLiteral("Some questions or answers in the file '") +
                           texts::isolated(file.name) + QStringLiteral("' were longer than ") +
                           QString::number(texts::kTextLimit) +
                           QStringLiteral(" characters and were shortened.");
    return out;
}

ImportOutcome Tavix::ThemeImportSteps(ImportFile& file, ImportMode mode) {
    const ImportOutcome head = ThemeImport3(file, mode);
    if (head.result != Result::Read)
        return head;
    ImportOutcome out = ThemeImport4(file);
    out.notices = head.notices + out.notices;
    return out;
}

void Tavix::tellImport(const ImportOutcome& outcome) {
    for (const QString& notice : outcome.notices)
        errorMsg(notice);
    if (outcome.result == Result::Failed)
        databaseFailed(DbStep::Change, outcome.error, outcome.failure);
}

void Tavix::takeImported(const ImportOutcome& stored) {
    // A replaced theme created in this run needs no backup any more.
    for (const QString& id : stored.replaced) {
        if (fNew && (id.compare(tidcre, Qt::CaseInsensitive) == 0 ||
                     stored.name.compare(tnamecre, Qt::CaseInsensitive) == 0))
            fNew = false;
    }
    hthemes = stored.themes;
    hlast = stored.theme.tid;
    hdate = stored.date;
    // A replaced theme is gone for a quiz over it and every window opened on it, even where the
    // new one bears its ID.
    themesGone(stored.replaced);
}

namespace {

// A sample the fill stores, as its head was read before the fill's transaction: the file, open
// where its questions begin, the theme it gives and the samples before it whose place it takes.
struct Sample {
    int index = 0; // among the files collected
    std::shared_ptr<ImportFile> file;
    QString storedName; // the theme's name in its stored form
    QString keptId;     // the file's theme ID, where the theme keeps it
    QList<int> replaces;
    bool replaced = false;
};

// Every sample's head is read before the fill's transaction begins, so that nothing waits for an
// answer inside it: the head's notices are told, a file that cannot be imported is left out, and
// a sample of the same theme (by name, else by ID) as a sample before it is asked about: may it
// replace that one? A file that cannot be read is passed over. The progress counts each file
// once here and once when it is stored, and a quit ends the reading between files.
QList<Sample> readSamples(Tavix& app, const QStringList& paths, files::BatchProgress& progress) {
    QList<Sample> samples;
    for (int i = 0; i < paths.size() && !app.quitAsked(); progress.step(++i)) {
        auto opened = std::make_shared<ImportFile>();
        ImportFile& file = *opened;
        if (!file.open(paths[i], Tavix::convertEncodeUTF8(QFileInfo(paths[i]).fileName())))
            continue;
        const ImportOutcome head = app.ThemeImport3(file, ImportMode::Fill);
        app.tellImport(head);
        if (head.result != Result::Read)
            continue;
        Sample sample{i, opened, Tavix::convert4SQL(file.head.name), {}, {}, false};
        int same = -1;
        bool byName = true;
        for (int k = 0; k < samples.size() && same < 0; ++k)
            if (!samples[k].replaced && samples[k].storedName == sample.storedName)
                same = k;
        for (int k = 0; k < samples.size() && same < 0 && !file.head.id.isEmpty(); ++k)
            if (!samples[k].replaced && samples[k].keptId == file.head.id) {
                same = k;
                byName = false;
            }
        if (same >= 0) {
            if (!app.askYesNo(files::replaceQuestion(byName, byName ? file.head.name : file.head.id),
                              platform::MessageSink::Preset::Yes))
                continue;
            sample.replaces << same;
            samples[same].replaced = true;
        }
        bool idTaken = false;
        for (const Sample& s : std::as_const(samples))
            idTaken = idTaken || (!s.replaced && s.keptId == file.head.id);
        if (!file.head.id.isEmpty() && !idTaken && ids::usableFileId(file.head.id))
            sample.keptId = file.head.id;
        samples << sample;
    }
    return samples;
}

} // namespace

void Tavix::DatabaseFill() {
    // Sample files: "Tavix…" files in the folder, and "Tavix…" entries one folder level down,
    // in name order (the order a folder lists its entries in is not fixed).
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList top = QDir(trialfolder).entryInfoList(filter, QDir::Name);
    QStringList paths;
    for (const QFileInfo& entry : top) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            const QFileInfoList inner = QDir(entry.absoluteFilePath()).entryInfoList(filter, QDir::Name);
            for (const QFileInfo& sub : inner) {
                if (!sub.fileName().startsWith(QLatin1Char('.')) && beginsWithTavix(sub.fileName()))
                    paths << QDir::toNativeSeparators(sub.absoluteFilePath());
            }
        } else if (beginsWithTavix(entry.fileName())) {
            paths << QDir::toNativeSeparators(entry.absoluteFilePath());
        }
    }
    if (paths.isEmpty())
        return;
    ztab << paths;

    // All samples or none: a fill cut short (a quit, a kill, a full disk) leaves the database
    // empty, and the next start offers the samples again. What the files tell is told once the
    // fill's transaction has ended.
    QList<ImportOutcome> stored, told;
    bool began = false, failed = false, committed = false;
    DbError fillError; // why the fill's transaction did not begin or commit
    // The themes stored, should another program's lock keep the list from reading them back.
    std::optional<QList<ThemeRecord>> known;
    {
        const files::ImportBatchScope batch(importBatch, storedIds);
        files::BatchProgress progress(QStringLiteral("Importing themes..."), 2 * int(paths.size()),
                                      files::BatchProgress::Quit::BetweenFiles);
        const QList<Sample> samples = readSamples(*this, paths, progress);
        std::optional<Transaction> fill;
        if (!quitAsked())
            fill.emplace(db);
        began = fill && fill->started();
        if (fill && !began)
            fillError = db.lastError();
        QHash<int, QString> storedAs; // the theme ID each sample was stored under
        for (int k = 0; began && k < samples.size(); ++k) {
            // A quit ends the fill between files.
            if (quitAsked())
                break;
            const Sample& sample = samples[k];
            ImportFile& file = *sample.file;
            for (int earlier : sample.replaces)
                if (storedAs.contains(earlier))
                    file.replaces << storedAs.value(earlier);
            const ImportOutcome out = ThemeImport4(file);
            if (out.stored()) {
                storedAs.insert(k, out.theme.tid);
                stored << out;
            }
            if (!out.notices.isEmpty() || out.result == Result::Failed)
                told << out;
            // The database refused a write: the files left would only fail the same way.
            failed = out.result == Result::Failed;
            if (failed)
                break;
            progress.step(int(paths.size()) + sample.index + 1);
        }
        known = storedIds.knownThemes();
        committed = began && !quitAsked() && !failed && fill->commit();
        if (began && !committed) {
            const DbError undone = fill->rollback();
            if (fillError.failure == DbFailure::None)
                fillError = undone;
        }
    }
    if (quitAsked()) {
        // Nothing of the fill is stored, and nobody waits for a word on it. A quit taken inside
        // the transaction left its shut-down until now.
        if (quitGranted && !endDone)
            App9End();
        return;
    }
    if (!committed) {
        for (const ImportOutcome& out : std::as_const(told))
            tellImport(out);
        if (!failed)
            databaseFailed(DbStep::Change, fillError,
                           QStringLiteral("DB error importing the trial quizzes."));
        return;
    }
    for (const ImportOutcome& out : std::as_const(stored))
        takeImported(out);
    if (!stored.isEmpty())
        loadCurrentTheme(stored.last().theme);
    listBatchThemes(known); // the fill left the list as it was: the messages come over the samples
    for (const ImportOutcome& out : std::as_const(told))
        tellImport(out);
    errorMsg(QString::number(stored.size()) + QStringLiteral(" trial quizzes have been imported. Enjoy..."));
}
