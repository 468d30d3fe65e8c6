// Reading a theme file into the quiz database, and the sample themes of a first start.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/textencoding.h"
#include "files/themefile.h"
#include "platform/encoding.h"
#include "store/records.h"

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
    QFile in(path);
    if (!QFileInfo(path).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    streaminBinary = bytes.contains('\0');
    streamin = streaminBinary ? QStringList() : files::splitLines(platform::decodeText(bytes));
    streaminLine = 0;
    streaminOpen = true;
    return true;
}

void Tavix::closeStreamin() {
    streamin.clear();
    streaminLine = 0;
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
    for (const QString& line : std::as_const(streamin))
        anyText = anyText || !line.trimmed().isEmpty();
    if (!anyText) {
        errorMsg(QStringLiteral("The file '") + oname + QStringLiteral("' is empty.") + lf +
                 QStringLiteral("File is ignored."));
        restoreCurrentTheme(this);
        return false;
    }

    record = streamin.value(0);
    const files::ThemeHead head = files::readHead(streamin, today);
    if (head.present) {
        tname = head.name;
        tid = head.id;
        tcre = head.created;
        tdate = head.lastDate;
        tscore = head.score;
        streaminLine = head.bodyStart;
    } else {
        errorMsg(QStringLiteral("The file '") + oname +
                 QStringLiteral("' does not contain the standard Tavix data format.") + lf +
                 QStringLiteral("Will try to import a theme from that file anyhow."));
        tname = oname.startsWith(QLatin1String("  ")) ? oname.mid(2) : oname;
        streaminLine = 0;
    }
    importFileId = tid;

    if (record.startsWith(QLatin1Char('{'))) {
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
    if (!nameOk) {
        errorMsg(QStringLiteral("DB check importing a theme name."));
    } else if (byName) {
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
        if (!idOk) {
            errorMsg(QStringLiteral("DB check importing a theme ID."));
        } else if (byId) {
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

    // The whole file is read before anything is written.
    QList<files::QuestionLine> questions;
    questions.reserve(qMax<qint64>(0, streamin.size() - streaminLine));
    for (qint64 i = streaminLine; i < streamin.size(); ++i) {
        record = streamin.at(i);
        files::QuestionLine line = files::readQuestionLine(record, today);
        if (line.kind == files::QuestionLine::Rejected)
            ++importRejected;
        else if (line.kind == files::QuestionLine::Question)
            questions << std::move(line);
    }
    const QStringList replaced = importReplaceIds;
    QString newTid = importFileId.isEmpty() && replaced.isEmpty() ? tid : importFileId;
    closeStreamin();
    importReplaceIds.clear();
    importFileId.clear();

    // Every failure here is the database's: one message (none when createID has given it).
    auto fail = [&](const QString& message) {
        importFailed = true;
        if (!message.isEmpty())
            errorMsg(message);
        tidsave = previousTid;
        restoreCurrentTheme(this);
        importQuestions = 0; // nothing of the file is stored
        if (!fObject)
            fImportreplace = false;
    };

    Transaction transaction(db);
    if (!transaction.started()) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }
    for (const QString& id : replaced) {
        if (!store::deleteThemeQuestions(db, id)) {
            fail(QStringLiteral("DB error deleting all questions."));
            return;
        }
        if (!store::deleteThemeRow(db, id)) {
            fail(QStringLiteral("DB error deleting a theme."));
            return;
        }
    }

    // The theme keeps the file's ID unless another stored theme holds it.
    bool themeIdsOk = false;
    const QSet<QString> themeIds = store::themeIds(db, &themeIdsOk);
    if (!themeIdsOk) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }
    if (newTid.isEmpty() || themeIds.contains(newTid))
        newTid = createID(QStringLiteral("T"), themeIds);
    if (newTid.isEmpty()) {
        fail(QStringLiteral("DB error importing new theme."));
        return;
    }
    tid = newTid;

    // Question IDs from the file are kept only while no other question holds them.
    bool idsOk = false;
    QStringList fileIds;
    fileIds.reserve(questions.size());
    for (const files::QuestionLine& line : std::as_const(questions))
        fileIds << line.qid;
    QSet<QString> used = store::questionIdsMeeting(db, fileIds, tid, &idsOk);
    if (!idsOk) {
        fail(QStringLiteral("DB error importing new question."));
        return;
    }
    used.reserve(used.size() + questions.size());

    store::QuestionInserter inserter(db);
    for (const files::QuestionLine& line : std::as_const(questions)) {
        QString id = line.qid;
        if (id.isEmpty() || used.contains(id))
            id = createID(QStringLiteral("Q"), used);
        if (id.isEmpty()) {
            fail(QStringLiteral("DB error importing new question."));
            return;
        }
        used.insert(id);
        QuestionRecord q;
        q.qtid = tid;
        q.qid = id;
        q.qcre = line.created;
        q.qquest = convert4SQL(line.question);
        q.qanswer = convert4SQL(line.answer);
        q.qmarked = line.marked;
        q.qasked = line.asked;
        q.qright = line.right;
        q.qwrong = line.wrong;
        q.qdate = line.lastAsked;
        if (!inserter.insert(q)) {
            fail(QStringLiteral("DB error importing new question."));
            return;
        }
        ++importQuestions;
    }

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
        errorMsg(QStringLiteral("DB error importing the trial quizzes."));
        return;
    }
    importFailed = false;
    fDBfill = true;
    for (const QString& path : std::as_const(paths)) {
        // A quit asked for while a theme was listed ends the fill between files.
        if (quitGranted)
            break;
        // An entry that cannot be read (a folder, an unreadable file) is passed over.
        if (!openStreamin(path))
            continue;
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
    fDBfill = false;
    const bool stored = !quitGranted && !importFailed && fill.commit();
    if (!stored) {
        fill.rollback();
        if (!quitGranted && !importFailed)
            errorMsg(QStringLiteral("DB error importing the trial quizzes."));
        tid = tidBefore;
        tname = tnameBefore;
        hlast = hlastBefore;
        hdate = hdateBefore;
        hthemes = themesBefore;
        return;
    }
    errorMsg(QString::number(collected) + QStringLiteral(" trial quizzes have been imported. Enjoy..."));
}
