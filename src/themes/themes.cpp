// Theme management: creating a theme, changing a theme or a folder, erasing themes.
#include "app/dates.h"
#include "app/isolated.h"
#include "app/tavix.h"
#include "store/records.h"
#include "themes/themerules.h"
#include "themes/themestore.h"
#include "themes/windowtheme.h"
#include "ui/main/themelistmodel.h"
#include "ui/main/themelistview.h"
#include "ui/main/windowmain.h"
#include "ui/options/windowoptions.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QSet>

namespace {

QString today() {
    return dmy(App()->dt.date());
}

void notice(const QString& text) {
    App()->sheetShow(text, Tavix::SheetAction::Notice);
}

// Selects the theme command under way in the options window, which the theme window's OK reads.
void selectInOptions(OptionsRadio radio) {
    if (WindowOptions* options = App()->optionsWindow())
        options->check(radio);
}

// After a create or a folder rename: the options window comes up on Add a question.
void offerAddQuestion() {
    Tavix* app = App();
    WindowOptions* options = app->optionsWindow(true);
    options->check(OptionsRadio::Add);
    options->setTab(1);
    app->Options1();
}

// The rows of the theme list with their selection.
QList<themes::ListedRow> listedRows() {
    QList<themes::ListedRow> rows;
    const WindowMain* main = App()->windowMain;
    if (!main)
        return rows;
    const ThemeListModel* list = main->themes;
    rows.reserve(list->rowCount());
    for (int r = 0; r < list->rowCount(); ++r)
        rows << themes::ListedRow{list->row(r), list->isSelected(r)};
    return rows;
}

ThemeErasePlan selectedForErase() {
    Tavix* app = App();
    return themes::planErase(listedRows(), app->ftab, app->fSelectall);
}

// An erase whose themes were erased or replaced (an import) since the window named them.
QString erasedMeanwhileNotice(const ThemeErasePlan& plan) {
    return (plan.count == 1 ? QStringLiteral("The theme this erase was asked for no longer exists.")
                            : QStringLiteral("The themes this erase was asked for have changed meanwhile.")) +
           App()->lf + QStringLiteral("Nothing has been erased.");
}

QString percent(qint64 score) {
    return QString::number(score) + QLatin1Char('%');
}

// Inside a re-key's transaction, before the re-key: a question whose re-keyed ID would meet
// another question of its theme gets a fresh ID first, one that begins as the re-key leaves
// it. Theme k of `oldTids` becomes `newTids`[k], its question IDs taking the new ID's first
// `replaced` characters. False when a read, a draw or a write failed; a draw that found no ID
// left is kept in `draw`, to be told once the transaction is undone.
bool freshIdsBeforeRekey(Tavix& app, const QStringList& oldTids, const QStringList& newTids, int replaced,
                         Tavix::IdDraw& draw) {
    bool ok = false;
    const QList<store::QuestionKey> keys = store::questionKeysOf(app.db, oldTids, &ok);
    if (!ok)
        return false;
    QHash<QString, QList<store::QuestionKey>> byTheme;
    for (const store::QuestionKey& key : keys)
        byTheme[key.qtid] << key;
    for (qsizetype t = 0; t < oldTids.size(); ++t) {
        const QList<store::QuestionKey> questions = byTheme.value(oldTids[t]);
        QStringList qids;
        for (const store::QuestionKey& q : questions)
            qids << q.qid;
        themes::QuestionRekey plan = themes::planQuestionRekey(qids, newTids[t].left(replaced));
        for (int i : std::as_const(plan.fresh)) {
            draw = app.drawQuestionID(newTids[t],
                                      [&plan](const QString& id) { return plan.taken.contains(id); });
            if (!draw.drawn() || !store::setQuestionIdAt(app.db, questions[i].rowid, draw.id))
                return false;
            plan.taken.insert(draw.id);
        }
    }
    return true;
}

// Inside a re-key's transaction: where a running quiz is over the theme `oldTid`, the theme's
// question IDs after the re-key by row (`newTid`'s), for the quiz to follow once it is stored.
bool followedIds(Tavix& app, const QString& oldTid, const QString& newTid,
                 std::optional<QHash<qint64, QString>>& ids) {
    if (!app.quizIsOn(oldTid))
        return true;
    bool ok = false;
    const QList<store::QuestionKey> keys = store::questionKeysOf(app.db, {newTid}, &ok);
    if (!ok)
        return false;
    QHash<qint64, QString> byRow;
    for (const store::QuestionKey& key : keys)
        byRow.insert(key.rowid, key.qid);
    ids = std::move(byRow);
    return true;
}

// A re-key's questions failed: told once the transaction is undone, a draw that found no ID
// left as such.
void rekeyFailed(Tavix& app, Transaction& transaction, const Tavix::IdDraw& draw) {
    const DbError failed = transaction.rollback();
    if (!draw.drawn())
        app.tellDraw(draw);
    else
        app.databaseFailed(Tavix::DbStep::Change, failed,
                           QStringLiteral("DB error updating questions with new ID."));
}

} // namespace

WindowTheme* Tavix::themeWindow(bool create) {
    if (windowTheme && !windowTheme->isClosing())
        return windowTheme;
    if (!create)
        return nullptr;
    windowTheme = new WindowTheme; // deletes itself when closed
    return windowTheme;
}

void Tavix::closeWindowTheme() {
    if (WindowTheme* w = themeWindow()) {
        w->close();
        return;
    }
    if (windowTheme)
        return; // closing already
    wTheme = false;
    fCreate = fChange = fErase = fFldtheme = false;
    if (fFast)
        closeWindowOptions();
}

void Tavix::ListThemes2() {
    if (hthemes == 0) {
        optionsFor({&fCreate, &fFast}, [this] { return Options2(); });
    } else {
        Options1();
    }
}

// ---- Creating a theme ---------------------------------------------------------------------

bool Tavix::ThemeCreate1() {
    fCreate = true;
    WindowTheme* w = themeWindow(true);
    dt = clock->now();
    ThemeView view;
    view.title = QStringLiteral("Tavix: Create a Theme");
    view.header = QStringLiteral("You are using Tavix - enjoy learning new things!");
    view.headerItalic = true;
    view.name = QString();
    view.id = QString();
    view.questions = QStringLiteral("0");
    view.date = QString();
    view.created = today();
    view.score = QStringLiteral("0%");
    view.nameOn = true;
    view.focusName = true;
    w->command = ThemeCommand::Create;
    w->changing.reset();
    w->erasing.reset();
    w->apply(view);
    selectInOptions(OptionsRadio::Create);
    return true;
}

void Tavix::ThemeCreate2() {
    WindowTheme* w = themeWindow();
    if (!w)
        return;
    // The name becomes the current theme's once the theme is stored.
    const QString name = w->FieldName->text();
    auto refuse = [w](const QString& text) {
        notice(text);
        w->FieldName->setFocus();
    };
    if (const QString text = themes::createNameNotice(name); !text.isEmpty())
        return refuse(text);
    bool ok = false;
    const bool taken = store::readThemeByName(db, convert4SQL(name), &ok).has_value();
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error checking new theme name."));
        return;
    }
    if (taken)
        return refuse(QStringLiteral("A theme with the same name already exists. Take another one."));

    ThemeRecord theme;
    const IdDraw draw = drawThemeID(name);
    if (!draw.drawn())
        return tellDraw(draw);
    theme.tid = draw.id;
    theme.tname = convert4SQL(name);
    theme.tcre = today();
    theme.tdate = QStringLiteral(" ");

    Transaction transaction(db);
    if (!transaction.started() || !store::insertTheme(db, theme)) {
        databaseFailed(DbStep::Change, transaction.rollback(), QStringLiteral("DB error writing new theme."));
        return;
    }
    const qint64 count = store::recountThemes(db);
    if (count < 0 || !store::stampHeader(db, theme.tid, theme.tcre) || !transaction.commit()) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error updating header with new theme."));
        return;
    }

    tid = theme.tid;
    tname = name;
    tquestions = tvisits = tscore = 0;
    tcre = theme.tcre;
    tdate = theme.tdate;
    hthemes = count;
    hlast = tid;
    hdate = theme.tcre;
    const QString report = QStringLiteral("The theme '") + texts::isolated(themes::reportedName(tname)) +
                           QStringLiteral("' (") + tid + QStringLiteral(") has been successfully created.");
    fNew = true;
    tidcre = tid;
    tnamecre = tname;
    w->finish();
    ListThemes1();
    offerAddQuestion();
    errorMsg(report);
}

// ---- Changing a theme or a folder ----------------------------------------------------------

bool Tavix::ThemeChange1() {
    fChange = true;
    // Only the first selected row stays selected.
    int selected = 0;
    if (windowMain) {
        ThemeListModel* list = windowMain->themes;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (!list->isSelected(r))
                continue;
            if (++selected > 1)
                list->setSelected(r, false);
        }
        windowMain->ListBoxTheme->viewport()->update();
    }
    if (selected > 1)
        errorMsg(QStringLiteral("Just one selected item can be changed at a time.."));

    WindowTheme* w = themeWindow(true);
    ThemeView view;
    view.title = QStringLiteral("Tavix: Change a Theme");
    view.header = QStringLiteral("Make your updates now...");
    view.name = tname;
    view.id = tid;
    const bool folderRow =
        windowMain && windowMain->themes->hasRow(trow) && windowMain->themes->row(int(trow)).isFolder();
    // A folder shows its ID prefix, the letter its themes' IDs begin with, never its marker.
    if (tid.startsWith(f0))
        view.id = folderRow
                      ? themes::folderMemberIds(windowMain->themes->row(int(trow)), ftab).value(0).left(1)
                      : QString();
    // OK changes what the window shows now: the folder of the current row (its word as the row's
    // tag holds it, whatever name the window is given), or the current theme.
    w->changing = folderRow
                      ? ThemeChangeTarget{true, QString(), windowMain->themes->tag(int(trow)).mid(1), false}
                      : ThemeChangeTarget{false, tid, tname, false};
    w->command = ThemeCommand::Change;
    w->erasing.reset();
    view.questions = QString::number(tquestions);
    view.date = tdate;
    view.created = tcre;
    view.score = percent(tscore);
    view.nameOn = true;
    view.idOn = true;
    view.resetOn = true;
    view.focusName = true;
    w->apply(view);
    selectInOptions(OptionsRadio::Change);
    return true;
}

void Tavix::ThemeChange2() {
    WindowTheme* w = themeWindow();
    if (!w || !w->changing || w->changing->folder)
        return;
    // The theme the window was opened on, whichever theme is current by now.
    const QString oldId = w->changing->tid;
    const QString oldName = w->changing->name;
    const QString newName = w->FieldName->text();
    const QString newId = w->FieldID->text().toUpper();
    const bool reset = w->CheckReset->isChecked();
    auto refuse = [](const QString& text, QLineEdit* focus) {
        notice(text);
        focus->setFocus();
    };

    // A theme replaced by an import since is another theme, even under the same ID.
    bool ok = true;
    const bool there = !w->changing->gone && store::readTheme(db, oldId, &ok).has_value();
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(),
                       QStringLiteral("DB error doublechecking changed theme."));
        return;
    }
    if (!there)
        return notice(QStringLiteral("The theme this change was made for no longer exists.") + lf +
                      QStringLiteral("Nothing has been changed."));
    if (!reset && newName == oldName && newId == oldId)
        return refuse(QStringLiteral("You have made no changes...") + lf +
                          QStringLiteral("Please try again."),
                      w->FieldName);
    if (newName.isEmpty())
        return refuse(QStringLiteral("No theme name entered!"), w->FieldName);
    const bool nameTaken = store::readThemeByName(db, convert4SQL(newName), &ok).has_value();
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(),
                       QStringLiteral("DB error doublechecking changed theme."));
        return;
    }
    if (nameTaken && newId == oldId && !reset)
        return refuse(QStringLiteral("This theme name exists already!") + lf +
                          QStringLiteral("Please make a different change."),
                      w->FieldName);
    // The digits rule binds a new ID; an ID kept as it came (an import) is not refused by it.
    if (const QString text = themes::themeIdNotice(newId, newId != oldId); !text.isEmpty())
        return refuse(text, w->FieldID);
    if (newId != oldId) {
        // Two themes never share an ID: their questions would merge.
        const bool idTaken = store::readTheme(db, newId, &ok).has_value();
        if (!ok) {
            databaseFailed(DbStep::Read, db.lastError(),
                           QStringLiteral("DB error doublechecking changed theme."));
            return;
        }
        if (idTaken)
            return refuse(themes::idTakenNotice(newId), w->FieldID);
    }

    const QString date = today();
    Transaction transaction(db);
    if (!transaction.started() || !store::changeTheme(db, oldId, newId, convert4SQL(newName), reset)) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error updating theme and ID."));
        return;
    }
    IdDraw draw;
    std::optional<QHash<qint64, QString>> quizIds;
    if (!freshIdsBeforeRekey(*this, {oldId}, {newId}, 2, draw) ||
        !store::rekeyThemeQuestions(db, oldId, newId, reset) || !followedIds(*this, oldId, newId, quizIds))
        return rekeyFailed(*this, transaction, draw);
    const std::optional<ThemeRecord> changed = store::readTheme(db, newId, &ok);
    if (!changed || !store::stampHeader(db, newId, date) || !transaction.commit()) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error updating header with changed theme."));
        return;
    }

    // The theme created in this run is known by its ID, which follows the change.
    if (tidcre == oldId) {
        tidcre = newId;
        tnamecre = newName;
    }
    // The changed theme is the current one, whichever was current before.
    loadCurrentTheme(*changed);
    hlast = tid;
    hdate = date;
    if (quizIds)
        quizFollowsTheme(oldId, newId, newName, *quizIds);
    const QString report = QStringLiteral("The theme '") + texts::isolated(tname) + QStringLiteral("' (") +
                           tid + QStringLiteral(") has been successfully updated.");
    w->finish();
    ListThemes1();
    errorMsg(report);
}

void Tavix::ThemeChange3() {
    WindowTheme* w = themeWindow();
    if (!w || !w->changing || !w->changing->folder)
        return;
    // The folder the window was opened on, whatever name the window was given since.
    const QString oldWord = w->changing->name;
    const QString newWord = w->FieldName->text();
    const QString prefix = themes::folderPrefix(w->FieldID->text());
    const bool reset = w->CheckReset->isChecked();
    if (newWord.isEmpty())
        return notice(QStringLiteral("No new theme group name entered!"));
    if (!themes::isFolderPrefix(prefix))
        return notice(QStringLiteral("Please use a letter for the them group prefix only."));

    bool ok = false;
    const QList<ThemeRecord> all = store::readThemes(db, &ok);
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error getting theme group change."));
        return;
    }
    QStringList members, newIds;
    QSet<QString> others;
    for (const ThemeRecord& theme : all) {
        if (themes::inFolder(convert4Text(theme.tname), oldWord)) {
            members << theme.tid;
            newIds << themes::prefixedId(theme.tid, prefix);
        } else {
            others.insert(theme.tid);
        }
    }
    if (members.isEmpty())
        return notice(QStringLiteral("The theme folder this change was made for no longer exists.") + lf +
                      QStringLiteral("Nothing has been changed."));
    QSet<QString> seen;
    for (const QString& id : std::as_const(newIds)) {
        if (others.contains(id) || seen.contains(id))
            return notice(themes::idTakenNotice(id));
        seen.insert(id);
    }

    const QString first = newIds.value(0);
    const QString date = today();
    Transaction transaction(db);
    if (!transaction.started() ||
        !store::renameFolderThemes(db, members, convert4SQL(newWord), prefix, reset)) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error updating theme group."));
        return;
    }
    IdDraw draw;
    // A quiz over a theme of the folder follows it.
    const qsizetype quizAt = quizIsOn(runningQuiz.tid) ? members.indexOf(runningQuiz.tid) : -1;
    std::optional<QHash<qint64, QString>> quizIds;
    if (!freshIdsBeforeRekey(*this, members, newIds, 1, draw) ||
        !store::rekeyFolderQuestions(db, members, prefix, reset) ||
        (quizAt >= 0 && !followedIds(*this, members[quizAt], newIds[quizAt], quizIds)))
        return rekeyFailed(*this, transaction, draw);
    const std::optional<ThemeRecord> firstTheme = store::readTheme(db, first, &ok);
    if (!firstTheme || !store::stampHeader(db, first, date) || !transaction.commit()) {
        databaseFailed(DbStep::Change, transaction.rollback(),
                       QStringLiteral("DB error updating header with changed theme."));
        return;
    }

    if (const qsizetype at = members.indexOf(tidcre); at >= 0 && !tidcre.isEmpty()) {
        tidcre = newIds[at];
        tnamecre = themes::renamedInFolder(tnamecre, newWord);
    }
    // The first theme of the folder is the current one, whichever was current before.
    loadCurrentTheme(*firstTheme);
    hlast = tid;
    hdate = date;
    if (quizIds)
        quizFollowsTheme(members[quizAt], newIds[quizAt], themes::renamedInFolder(runningQuiz.tname, newWord),
                         *quizIds);
    const QString report = QStringLiteral("The theme group '") + texts::isolated(newWord) +
                           QStringLiteral("' with prefix '") + prefix +
                           QStringLiteral("' has been successfully updated.");
    w->finish();
    ListThemes1();
    // The window was opened on a folder: adding a question to its first theme comes next.
    offerAddQuestion();
    errorMsg(report);
}

// ---- Erasing themes --------------------------------------------------------------------------

bool Tavix::ThemeErase1() {
    // The window names what is selected now, and its OK erases that.
    const ThemeErasePlan plan = selectedForErase();
    if (!plan.all && plan.ids.isEmpty()) {
        notice(QStringLiteral("No theme is selected.") + lf +
               QStringLiteral("Please select the themes to erase in the list."));
        return false; // no window names nothing to erase
    }
    ThemeView view;
    view.idOn = true;
    if (plan.all) {
        view.title = QStringLiteral("Tavix: Erase all Themes");
        view.header = QStringLiteral("A L L  of your themes and questions will be wiped out !!!");
        view.name = QStringLiteral("-");
        // No one ID stands for all themes: nothing to show or to type.
        view.id = QString();
        view.idReadOnly = true;
    } else if (plan.count == 1 && !plan.items.isEmpty()) {
        // The theme of the selected row, which need not be the row last clicked.
        const ThemeErasePlan::Item& item = plan.items.first();
        view.title = QStringLiteral("Tavix: Erase a Theme");
        view.header = QStringLiteral("This theme will be wiped out:");
        view.name = item.name;
        view.id = item.id;
        bool ok = false;
        if (const std::optional<ThemeRecord> theme = store::readTheme(db, item.id, &ok)) {
            view.questions = QString::number(theme->tquestions);
            view.date = theme->tdate;
            view.created = theme->tcre;
            view.score = percent(theme->tscore);
        }
        if (!ok) {
            databaseFailed(DbStep::Read, db.lastError());
            return false; // no window shows a theme it could not read
        }
    } else {
        view.title = QStringLiteral("Tavix: Erase several Themes");
        view.header = QStringLiteral("Several themes will be wiped out!");
        view.name = QStringLiteral("(") + QString::number(plan.count) + QStringLiteral(" themes...)");
        // No one ID stands for several themes: nothing to show or to type.
        view.id = QString();
        view.idReadOnly = true;
    }
    fErase = true;
    WindowTheme* w = themeWindow(true);
    w->command = ThemeCommand::Erase;
    w->changing.reset();
    w->erasing = plan;
    w->apply(view);
    selectInOptions(OptionsRadio::Erase);
    return true;
}

void Tavix::ThemeErase2() {
    WindowTheme* w = themeWindow();
    if (!w || !w->erasing)
        return;
    // The question, and the erase after it, are about what the window names: the rows selected
    // when it opened, not those selected since (an arrow key or a Ctrl-click in the list).
    if (w->erasing->changed)
        return notice(erasedMeanwhileNotice(*w->erasing));
    eraseAsked = *w->erasing;
    // The list's last row as it is now, which the rebuild after the erase makes current.
    eraseAsked.lastKey = selectedForErase().lastKey;
    const ThemeErasePlan& plan = eraseAsked;
    if (plan.all) {
        sheetShow(QStringLiteral("Are you sure to erase  A L L  themes") + lf +
                      QStringLiteral("with  A L L  questions?") + lf +
                      QStringLiteral("(You DO have a back-up)?"),
                  SheetAction::EraseThemes);
        return;
    }
    if (plan.count == 1 && !plan.items.first().folder) {
        const ThemeErasePlan::Item& item = plan.items.first();
        sheetShow(QStringLiteral("Do you really want to erase theme") + lf + QLatin1Char('\'') +
                      texts::isolated(item.name) + QStringLiteral("' (") + item.id + QStringLiteral(")?"),
                  SheetAction::EraseThemes);
        return;
    }
    sheetShow(QStringLiteral("Do you really want to erase ") + QString::number(plan.count) +
                  QStringLiteral(" themes?"),
              SheetAction::EraseThemes);
}

namespace {

// Erases the themes and their questions in one transaction and writes the header; false (with
// the failure reported, nothing erased) when a statement fails.
bool eraseThemeIds(const QStringList& ids) {
    Tavix* app = App();
    const QString date = today();
    Transaction transaction(app->db);
    if (!transaction.started() || !store::deleteQuestionsOf(app->db, ids)) {
        app->databaseFailed(Tavix::DbStep::Change, transaction.rollback(),
                            QStringLiteral("DB error deleting all questions."));
        return false;
    }
    if (!store::deleteThemeRows(app->db, ids)) {
        app->databaseFailed(Tavix::DbStep::Change, transaction.rollback(),
                            QStringLiteral("DB error deleting a theme."));
        return false;
    }
    const qint64 count = store::stampHeaderAfterErase(app->db, date);
    if (count < 0 || !transaction.commit()) {
        app->databaseFailed(Tavix::DbStep::Change, transaction.rollback(),
                            QStringLiteral("DB error updating header with erased theme."));
        return false;
    }
    app->hthemes = count;
    app->hlast.clear();
    app->hdate = date;
    app->themesGone(ids);
    // The theme created in this run is known by its ID.
    if (app->fNew && ids.contains(app->tidcre))
        app->fNew = false;
    return true;
}

// The current theme after an erase: the fields of the theme the list selected again. A folder
// row is made current as a click makes it (the list rebuild has given it its name).
void reloadCurrentTheme() {
    Tavix* app = App();
    if (app->tid.startsWith(app->f0)) {
        app->tquestions = 0;
        return;
    }
    if (app->tid.isEmpty())
        return;
    if (const std::optional<ThemeRecord> theme = store::readTheme(app->db, app->tid))
        app->loadCurrentTheme(*theme);
}

} // namespace

void Tavix::ThemeErase3() {
    const ThemeErasePlan plan = eraseAsked;
    eraseAsked = {};
    if (plan.changed) {
        // Erasing now would erase what an import put in the place of the themes asked about.
        notice(erasedMeanwhileNotice(plan));
        return;
    }
    QString report;
    if (plan.all) {
        if (!DatabaseDelete())
            return; // told; nothing is erased and the windows stay as they are
        themesGone({}, true);
        fNew = false;
        fSelectall = false; // an empty list is not rebuilt, so the rebuild does not clear it
        report = QStringLiteral("All themes are permanently erased.") + lf +
                 QStringLiteral("Starting again with an empty database...");
    } else {
        if (plan.ids.isEmpty() || !eraseThemeIds(plan.ids))
            return;
        tid.clear();
        if (plan.count == 1) {
            const ThemeErasePlan::Item& last = plan.items.last();
            report = last.folder ? QStringLiteral("The theme folder '") + texts::isolated(last.name) +
                                       QStringLiteral("' has been permanently erased.")
                                 : QStringLiteral("The theme '") + texts::isolated(last.name) +
                                       QStringLiteral("' (") + last.id +
                                       QStringLiteral(") has been permanently erased.");
            if (!plan.lastKey.isEmpty())
                tid = plan.lastKey;
        } else {
            report = QString::number(plan.count) + QStringLiteral(" themes have been permanently erased.");
        }
        tname = plan.items.isEmpty() ? tname : plan.items.last().name;
    }
    if (WindowTheme* w = themeWindow())
        w->finish();
    else
        closeWindowTheme();
    ListThemes1();
    reloadCurrentTheme();
    renewCurrentThemeWindows(); // with the fields of the theme made current
    errorMsg(report);
}

void Tavix::themesGone(const QStringList& tids, bool all) {
    const auto gone = [&tids, all](const QString& id) { return all || tids.contains(id); };
    quizThemesGone(all ? QStringList{runningQuiz.tid} : tids);
    if (WindowTheme* w = themeWindow(); w && w->changing && !w->changing->folder && gone(w->changing->tid))
        w->changing->gone = true;
    // The erase window and its question name themes by their IDs: another theme that takes
    // one of those IDs later is not what they asked about.
    const auto markChanged = [&gone](ThemeErasePlan& plan) {
        if (std::any_of(plan.ids.cbegin(), plan.ids.cend(), gone))
            plan.changed = true;
    };
    if (WindowTheme* w = themeWindow(); w && w->erasing)
        markChanged(*w->erasing);
    markChanged(eraseAsked);
    questionFormThemesGone(gone);
}
