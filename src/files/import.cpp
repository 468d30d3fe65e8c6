// Reading a theme file into the quiz database, and the sample themes of a first start.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/batchprogress.h"
#include "files/textencoding.h"
#include "files/themefile.h"
#include "store/idrules.h"
#include "store/records.h"
#include "store/textlimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool beginsWithTavix(const QString& name) {
    return name.left(5).compare(QLatin1String("tavix"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool Tavix::openStreamin(const QString& path) {
    closeStreamin();
    // Question and answer texts longer than the limit are cut as they are read.
    streamin.setFieldLimit(texts::kTextLimit);
    if (!streamin.open(path))
        return false;
    streaminBinary = streamin.isBinary();
    streaminOpen = true;
    return true;
}

void Tavix::closeStreamin() {
    streamin.close();
    streaminOpen = false;
    streaminBinary = false;
}

// Puts the current theme back as it was before ThemeImport3, and drops the waiting file.
static void restoreCurrentTheme(Tavix* app) {
    app->tid = app->tidsave;
    app->tname = app->tnamesave;
    app->tcre = app->tcresave;
    app->tscore = app->tscoresave;
    app->tdate = app->tdatesave;
    app->tquestions = app->tquestionssave;
    app->tidsave.clear();
    app->importReplaceIds.clear();
    app->importFileId.clear();
    app->closeStreamin();
}

bool Tavix::ThemeImport3() {
    tidsave = tid;
    tnamesave = tname;
    tcresave = tcre;
    tscoresave = tscore;
    tdatesave = tdate;
    tquestionssave = tquestions;
    importReplaceIds.clear();
    importFileId.clear();
    fImportreplace = false;
    importStored = false;

    const QString today = dmy(dt.date());
    tid.clear();
    tname.clear();
    tcre = today;
    tscore = 0;
    tdate = QStringLiteral(" ");

    if (!streaminOpen || streaminBinary) {
        errorMsg(QStringLiteral("The file '") + oname + QStringLiteral("' is not a readable text file.") +
                 lf + QStringLiteral("File is ignored."));
        restoreCurrentTheme(this);
        return false;
    }
    bool anyText = false;
    QString line;
    while (!anyText && streamin.readLine(line))
        anyText = !line.trimmed().isEmpty();
    if (!anyText) {
        errorMsg(QStringLiteral("The file '") + oname + QStringLiteral("' is empty.") + lf +
                 QStringLiteral("File is ignored."));
        restoreCurrentTheme(this);
        return false;
    }

    streamin.rewind();
    QString firstLine; // a rich-text file is told by its first line
    bool first = true;
    const files::ThemeHead head = files::readHead(
        [this, &first, &firstLine](QString& next) {
            if (!streamin.readLine(next))
                return false;
            if (first)
                firstLine = next;
            first = false;
            return true;
        },
        today);
    if (head.present) {
        // The file stays where the head ends.
        tname = head.name;
        tid = head.id;
        tcre = head.created;
        tdate = head.lastDate;
        tscore = head.score;
    } else {
        errorMsg(QStringLiteral("The file '") + oname +
                 QStringLiteral("' does not contain the standard Tavix data format.") + lf +
                 QStringLiteral("Will try to import a theme from that file anyhow."));
        tname = files::cutHeadText(oname.startsWith(QLatin1String("  ")) ? oname.mid(2) : oname);
        streamin.rewind(); // every line is a question line, the first included
    }
    importFileId = tid;

    if (firstLine.startsWith(QLatin1Char('{'))) {
        errorMsg(
            QStringLiteral("Sorry, this file seems to be a .rtf file which cannot be decoded easily. Please "
                           "import data from a text (.txt) file."));
        restoreCurrentTheme(this);
        return false;
    }
    if (tname.isEmpty()) {
        if (fObject)
            errorMsg(QStringLiteral("The file ") + oname +
                     QStringLiteral(" does not contain valid theme name.") + lf +
                     QStringLiteral("File is ignored."));
        else
            errorMsg(QStringLiteral("No valid theme name found in this text file!") + lf +
                     QStringLiteral("Import is aborted."));
        restoreCurrentTheme(this);
        return false;
    }
    if (hthemes < 1)
        return true;

    // A theme of the same name or ID is replaced: in a batch at once, otherwise after a question.
    // The replaced theme is erased only when the new one is stored, in the same transaction.
    QString question;
    QString replaceId;
    bool nameOk = false;
    const std::optional<ThemeRecord> byName = store::readThemeByName(db, convert4SQL(tname), &nameOk);
    // A theme that could not be looked up is not imported: it might duplicate a stored one.
    const auto checkFailed = [this](const QString& text) {
        importFailed = true;
        databaseFailed(DbStep::Change, text);
        restoreCurrentTheme(this);
        return false;
    };
    if (!nameOk)
        return checkFailed(QStringLiteral("DB check importing a theme name."));
    if (byName) {
        fImportreplace = true;
        replaceId = byName->tid;
        if (fObject)
            importReplaceIds << replaceId;
        else
            question = QStringLiteral("May an existing theme with the same name '") + tname +
                       QStringLiteral("' be replaced?");
    }
    if (question.isEmpty() && !tid.isEmpty()) {
        bool idOk = false;
        const std::optional<ThemeRecord> byId = store::readTheme(db, tid, &idOk);
        if (!idOk)
            return checkFailed(QStringLiteral("DB check importing a theme ID."));
        if (byId) {
            fImportreplace = true;
            replaceId = tid;
            if (fObject)
                importReplaceIds << tid;
            else
                question = QStringLiteral("May an existing theme with the same ID '") + tid +
                           QStringLiteral("' be replaced?");
        }
    }
    if (question.isEmpty())
        return true;

    // Asking mode: tid names the theme that the answer OK replaces; the file waits, open.
    importReplaceIds = {replaceId};
    tid = replaceId;
    if (fDBfill) {
        // The sample fill goes on with its next file at once, so it asks here and now.
        if (messages->askYesNo(question, platform::MessageSink::Preset::Yes))
            return true;
        fImportreplace = false;
        restoreCurrentTheme(this);
        return false;
    }
    sheetShow(question, SheetAction::ImportReplace);
    return false;
}

void Tavix::ThemeImportAnswer(bool ok) {
    if (ok && streaminOpen && !importReplaceIds.isEmpty()) {
        ThemeImport4();
    } else {
        restoreCurrentTheme(this);
    }
    fImportreplace = false;
    closeStreamin();
}

void Tavix::ThemeImport4() {
    const QString today = dmy(dt.date());
    const QString previousTid = tidsave;
    tidsave.clear();
    importStored = false;
    importFailed = false;
    importQuestions = 0;
    importRejected = 0;
    const QStringList replaced = importReplaceIds;
    QString newTid = importFileId.isEmpty() && replaced.isEmpty() ? tid : importFileId;
    importReplaceIds.clear();
    importFileId.clear();
    // A batch reads the stored IDs once for all its files; a single file reads them for itself.
    if (!importBatch)
        storedIds.begin();

    // Nothing of the file is stored: one message (none where createID has given it). A fault of
    // the database stops a batch; a file the IDs cannot take is refused alone.
    auto fail = [&](const QString& message, bool databaseFault = true) {
        importFailed = databaseFault;
        storedIds.forget(); // the rollback undoes what they were told
        if (databaseFault && !message.isEmpty())
            databaseFailed(DbStep::Change, message);
        else if (!message.isEmpty())
            errorMsg(message);
        tidsave = previousTid;
        restoreCurrentTheme(this);
        importQuestions = 0;
        if (!fObject)
            fImportreplace = false;
    };

    Transaction transaction(db);
    if (!transaction.started()) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }
    if (!storedIds.loadThemes(db)) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }
    if (!storedIds.loadQuestions(db)) {
        fail(QStringLiteral("DB error importing new question."));
        return;
    }
    for (const QString& id : replaced) {
        QStringList deleted;
        if (!store::deleteThemeQuestions(db, id, deleted)) {
            fail(QStringLiteral("DB error deleting all questions."));
            return;
        }
        storedIds.removeQuestions(deleted);
        if (!store::deleteThemeRow(db, id)) {
            fail(QStringLiteral("DB error deleting a theme."));
            return;
        }
        storedIds.removeTheme(id);
    }

    // Every ID of the prefix taken: the file is refused, and a batch says so once for the letters
    // (a later file of them may still fit, after a refused one gave its IDs back).
    const auto noIdLeft = [&](bool theme, const QString& prefix) {
        const QString text = ids::noIdLeftText(theme, prefix);
        fail(storedIds.firstToSay(text) ? text : QString(), false);
    };

    // The theme keeps the file's ID unless another stored theme holds it or a character of it
    // does not show as itself: a new one is drawn from its name otherwise.
    if (newTid.isEmpty() || storedIds.themeTaken(newTid) || !ids::usableFileId(newTid)) {
        const IdDraw draw =
            drawThemeID(tname, [this](const QString& id) { return storedIds.themeTaken(id); });
        if (draw.result == IdDraw::Result::NoneLeft) {
            noIdLeft(true, ids::themeIdPrefix(tname));
            return;
        }
        newTid = draw.id;
    }
    tid = newTid;

    // The lines are read one by one into the insert. A question ID from the file is kept only
    // while no other question holds it and every character of it shows as itself (no folder
    // marker, no control or invisible characters, no blanks): a new one is drawn otherwise.
    const auto questionTaken = [this](const QString& id) { return storedIds.questionTaken(id); };
    store::QuestionInserter inserter(db);
    QString line;
    bool textsCut = false;
    while (streamin.readLine(line)) {
        const files::QuestionLine question = files::readQuestionLine(line, today);
        if (question.kind == files::QuestionLine::Rejected)
            ++importRejected;
        if (question.kind != files::QuestionLine::Question)
            continue;
        textsCut = textsCut || streamin.lineCut();
        QString id = question.qid;
        if (id.isEmpty() || storedIds.questionTaken(id) || !ids::usableFileId(id)) {
            const IdDraw draw = drawQuestionID(tid, questionTaken);
            if (draw.result == IdDraw::Result::NoneLeft) {
                noIdLeft(false, ids::questionIdPrefix(tid));
                return;
            }
            id = draw.id;
        }
        storedIds.addQuestion(id);
        QuestionRecord q;
        q.qtid = tid;
        q.qid = id;
        q.qcre = question.created;
        q.qquest = convert4SQL(question.question);
        q.qanswer = convert4SQL(question.answer);
        q.qmarked = question.marked;
        q.qasked = question.asked;
        q.qright = question.right;
        q.qwrong = question.wrong;
        q.qdate = question.lastAsked;
        if (!inserter.insert(q)) {
            fail(QStringLiteral("DB error importing new question."));
            return;
        }
        ++importQuestions;
    }
    if (streamin.failed()) {
        fail(QStringLiteral("The file '") + oname + QStringLiteral("' cannot be opened.") + lf +
                 QStringLiteral("File is ignored."),
             false);
        return;
    }
    closeStreamin();

    ThemeRecord theme;
    theme.tid = tid;
    theme.tname = convert4SQL(tname);
    theme.tcre = tcre;
    theme.tquestions = importQuestions;
    theme.tvisits = 0;
    theme.tscore = tscore;
    theme.tdate = tdate;
    if (!store::insertTheme(db, theme)) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }

    // The header counts what is really stored.
    const qint64 themes = store::recountThemes(db);
    if (themes < 0 || !store::stampHeader(db, tid, today)) {
        fail(QStringLiteral("DB error updating header with imported theme."));
        return;
    }
    if (!transaction.commit()) {
        fail(QStringLiteral("DB error updating header with imported theme."));
        return;
    }
    storedIds.stored(theme, replaced);

    // Stored: the new theme is the current one.
    for (const QString& id : replaced) {
        if (fNew && (id.compare(tidcre, Qt::CaseInsensitive) == 0 ||
                     tname.compare(tnamecre, Qt::CaseInsensitive) == 0))
            fNew = false;
    }
    hthemes = themes;
    hlast = tid;
    hdate = today;
    tquestions = importQuestions;
    tvisits = 0;
    importStored = true;
    if (!fObject)
        fImportreplace = false;
    if (iname.isEmpty() || tname.compare(iname, Qt::CaseInsensitive) < 0) {
        tidimp = tid;
        iname = tname;
    }
    if (textsCut)
        errorMsg(QStringLiteral("Some questions or answers in the file '") + oname +
                 QStringLiteral("' were longer than ") + QString::number(texts::kTextLimit) +
                 QStringLiteral(" characters and were shortened."));
    // A batch rebuilds the list once, at its end, and takes its events between files.
    if (importBatch)
        return;
    storedIds.clear();
    ListThemes1();
    processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Tavix::DatabaseFill() {
    // Sample files: "Tavix…" files in the folder, and "Tavix…" entries one folder level down,
    // in name order (the order a folder lists its entries in is not fixed).
    const QDir::Filters filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList top = QDir(trialfolder).entryInfoList(filter, QDir::Name);
    int collected = 0;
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
    // empty, and the next start offers the samples again.
    const QString tidBefore = tid, tnameBefore = tname, hlastBefore = hlast, hdateBefore = hdate;
    const qint64 themesBefore = hthemes;
    Transaction fill(db);
    if (!fill.started()) {
        databaseFailed(DbStep::Change, QStringLiteral("DB error importing the trial quizzes."));
        return;
    }
    importFailed = false;
    fDBfill = true;
    // The themes stored, should another program's lock keep the list from reading them back.
    std::optional<QList<ThemeRecord>> known;
    {
        const files::ImportBatchScope batch(importBatch, storedIds);
        files::BatchProgress progress(QStringLiteral("Importing themes..."), int(paths.size()),
                                      files::BatchProgress::Quit::BetweenFiles);
        for (int i = 0; i < paths.size(); ++i) {
            // A quit ends the fill between files.
            if (quitAsked())
                break;
            const QString& path = paths[i];
            // An entry that cannot be read (a folder, an unreadable file) is passed over.
            if (openStreamin(path)) {
                file = path;
                oname = convertEncodeUTF8(QFileInfo(path).fileName());
                if (ThemeImport3())
                    ThemeImport4();
                if (importStored)
                    ++collected;
                importStored = false;
                closeStreamin();
                if (importFailed)
                    break; // the database refused a write: the files left would only fail the same way
            }
            progress.step(i + 1);
        }
        known = storedIds.knownThemes();
    }
    fDBfill = false;
    const bool stored = !quitAsked() && !importFailed && fill.commit();
    if (!stored) {
        fill.rollback();
        if (!quitAsked() && !importFailed)
            databaseFailed(DbStep::Change, QStringLiteral("DB error importing the trial quizzes."));
        tid = tidBefore;
        tname = tnameBefore;
        hlast = hlastBefore;
        hdate = hdateBefore;
        hthemes = themesBefore;
        return;
    }
    listBatchThemes(known); // the batch left the list as it was: the message comes over the samples
    errorMsg(QString::number(collected) + QStringLiteral(" trial quizzes have been imported. Enjoy..."));
}
