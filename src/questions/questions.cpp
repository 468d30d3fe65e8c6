// The steps of question management: adding, editing, deleting and listing the questions of the
// current theme. The question form and the listing show what the steps hand them.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "app/dates.h"
#include "app/isolated.h"
#include "app/tavix.h"
#include "platform/windowstack.h"
#include "questions/questionlist.h"
#include "questions/questionrules.h"
#include "questions/questionstore.h"
#include "questions/windowqna.h"
#include "store/records.h"
#include "store/textlimit.h"
#include "ui/common/placement.h"

using namespace questions;

namespace {

FormColours colours(const Tavix& a) {
    return {a.colwhite, a.colblack, a.colcoal, a.colpeach, a.darkMode && a.darkMode->isDark()};
}

QString today(const Tavix& a) {
    return dmy(a.dt.date());
}

void notice(Tavix& a, const QString& text) {
    a.sheetShow(text, Tavix::SheetAction::Notice);
}

// Questions belong to a stored theme: never to no theme or to a folder.
bool themeReady(Tavix& a) {
    bool ok = true;
    if (isThemeId(a.tid, a.f0) && store::readTheme(a.db, a.tid, &ok))
        return true;
    if (!ok)
        a.databaseFailed(Tavix::DbStep::Read, a.db.lastError());
    else
        notice(a, QStringLiteral("Please select a theme first: questions belong to one theme."));
    return false;
}

// The open question form; with create, a new one is opened when none is.
WindowQnA* form(Tavix& a, bool create) {
    if (a.windowQnA || !create)
        return a.windowQnA;
    auto* w = new WindowQnA; // deletes itself when closed
    a.windowQnA = w;
    w->open();
    return w;
}

// One changing command: all its writes in one transaction. The first that fails is reported
// with its own text, once nothing of it is stored any more; a write that could not draw a
// question ID (`draw`) is reported as such.
struct Write {
    std::function<bool()> run;
    QString failure;
};
bool writeAll(Tavix& a, const QList<Write>& writes, const Tavix::IdDraw& draw = {}) {
    const QString* failure = nullptr;
    DbError failed;
    {
        Transaction transaction(a.db);
        if (!transaction.started())
            failure = &writes.first().failure;
        for (qsizetype i = 0; !failure && i < writes.size(); ++i)
            if (!writes[i].run())
                failure = &writes[i].failure;
        if (!failure && !transaction.commit())
            failure = &writes.last().failure;
        if (failure)
            failed = transaction.rollback();
    } // undone unless committed
    if (!failure)
        return true;
    if (!draw.drawn())
        a.tellDraw(draw);
    else
        a.databaseFailed(Tavix::DbStep::Change, failed, *failure);
    return false;
}

// After a command: the form closes, the theme list and the options window come back, and while
// the theme has questions the listing (listing mode) or the next empty form follows.
void ending(Tavix& a, bool (Tavix::*nextForm)()) {
    a.closeWindowQnA();
    a.ListThemes1();
    if (!a.Options1() || a.tquestions <= 0)
        return;
    if (a.fList)
        a.QuestionsList();
    else
        (a.*nextForm)();
}

// Steps 1 of editing and deleting: the empty form waiting for an ID, in that mode only (the
// current theme has been read).
WindowQnA* showIdForm(Tavix& a, FormMode mode, bool withQid) {
    a.fEdit = mode == FormMode::Edit;
    a.fDelete = mode == FormMode::Delete;
    a.fAdd = a.fQid = false;
    a.deleteTid.clear();
    a.deleteQid.clear();
    WindowQnA* w = form(a, true);
    w->loaded.reset();
    w->addTid.clear();
    w->idTid = a.tid;
    w->themeGone = false;
    w->apply(idFormView(w->view(), mode, a.tname, withQid ? a.qid : QString(), colours(a)));
    return w;
}

bool openIdForm(Tavix& a, FormMode mode, bool withQid) {
    if (!themeReady(a))
        return false;
    showIdForm(a, mode, withQid);
    return true;
}

// The question of that ID among the theme's, as stored; nullopt after a notice or a failed read
// (told). The current question stays as it was until one is found.
std::optional<QuestionRecord> lookUpQuestion(Tavix& a, const QString& theme, const QString& id,
                                             FormMode mode) {
    bool ok = false;
    const std::optional<QuestionRecord> row = store::readQuestion(a.db, theme, id, &ok);
    if (!ok) {
        a.databaseFailed(Tavix::DbStep::Read, a.db.lastError(),
                         QStringLiteral("DB error searching question number."));
        return std::nullopt;
    }
    if (!row) {
        if (mode == FormMode::Edit) {
            notice(a, QStringLiteral("This question ID does not exist!"));
            a.beeper->beep();
        } else {
            notice(a,
                   QStringLiteral("This question ID does not exist!\nTry to list from the Options window all "
                                  "available questions to find the correct one."));
        }
    }
    return row;
}

// Makes a question read for the form the current one (texts in plain form); its plain form.
QuestionRecord makeCurrent(Tavix& a, const QuestionRecord& row) {
    QuestionRecord plain = row;
    plain.qquest = Tavix::convert4Text(row.qquest);
    plain.qanswer = Tavix::convert4Text(row.qanswer);
    a.qid = plain.qid;
    a.qquest = plain.qquest;
    a.qanswer = plain.qanswer;
    a.qasked = plain.qasked;
    a.qright = plain.qright;
    a.qwrong = plain.qwrong;
    a.qmarked = plain.qmarked;
    a.qdate = plain.qdate;
    a.qcre = plain.qcre;
    return plain;
}

// The ID typed into the form, completed with the letters of the theme the form names; nullopt
// after a notice (the field cleared where `clearInvalid`).
std::optional<QString> typedQuestionId(Tavix& a, WindowQnA* w, bool clearInvalid) {
    if (!isThemeId(w->idTid, a.f0)) {
        notice(a, QStringLiteral("Please select a theme first: questions belong to one theme."));
        return std::nullopt;
    }
    const IdEntry entry = normaliseQuestionId(w->FieldID->text(), w->idTid);
    if (entry.completed)
        w->FieldID->setText(entry.qid);
    if (!entry.valid) {
        if (clearInvalid)
            w->FieldID->clear();
        notice(a, QStringLiteral("Please enter a valid question number."));
        return std::nullopt;
    }
    return entry.qid;
}

// Looks up the ID typed into the form in the theme it names; nullopt after a notice or a failed
// read.
std::optional<QuestionRecord> findTypedQuestion(Tavix& a, WindowQnA* w, FormMode mode) {
    const std::optional<QString> id = typedQuestionId(a, w, false);
    if (!id)
        return std::nullopt;
    return lookUpQuestion(a, w->idTid, *id, mode);
}

// The form shows a question read for editing, or for the delete confirmation, which it asks.
void showForEdit(Tavix& a, WindowQnA* w, const QuestionRecord& row) {
    const QuestionRecord plain = makeCurrent(a, row);
    w->loaded = plain;
    w->apply(loadedView(w->view(), FormMode::Edit, plain, colours(a)));
    a.fQid = true;
}

void showForDelete(Tavix& a, WindowQnA* w, const QuestionRecord& row) {
    const QuestionRecord plain = makeCurrent(a, row);
    w->apply(loadedView(w->view(), FormMode::Delete, plain, colours(a)));
    platform::bringToFront(w, a.windows());
    a.deleteTid = plain.qtid;
    a.deleteQid = plain.qid;
    a.deleteGone = false;
    a.sheetShow(deleteQuestionText(plain.qquest, plain.qid), Tavix::SheetAction::DeleteQuestion);
}

// The listing's choice: the theme and the question are read first, and only then the form opens
// on the question (an empty choice: the form waits for an ID).
bool questionChosen(Tavix& a, FormMode mode) {
    if (!themeReady(a))
        return false;
    if (a.qid.isEmpty()) {
        showIdForm(a, mode, false);
        return true;
    }
    const std::optional<QuestionRecord> row = lookUpQuestion(a, a.tid, a.qid, mode);
    if (!row)
        return false;
    WindowQnA* w = showIdForm(a, mode, true);
    if (mode == FormMode::Edit)
        showForEdit(a, w, *row);
    else
        showForDelete(a, w, *row);
    return true;
}

// The form drew its ID when it opened; an import may have stored that ID since. A taken ID is
// replaced by a fresh one, inside the transaction that stores the question (a draw that fails
// is kept in `draw`, told once the transaction is undone).
bool keepIdFree(Tavix& a, QuestionRecord& row, Tavix::IdDraw& draw) {
    bool ok = false;
    if (!store::idInUse(a.db, store::IdKind::Question, row.qid, &ok))
        return ok;
    draw = a.drawQuestionID(row.qtid);
    if (!draw.drawn())
        return false;
    row.qid = draw.id;
    return true;
}

} // namespace

// ---- Adding ----------------------------------------------------------------------------------

bool Tavix::QuestionAdd1() {
    if (!themeReady(*this))
        return false;
    const QString newId = createID(QStringLiteral("Q"));
    if (newId.isEmpty())
        return false; // createID has said why
    fAdd = true;
    fEdit = fDelete = fQid = false;
    deleteTid.clear();
    deleteQid.clear();
    WindowQnA* w = form(*this, true);
    w->loaded.reset();
    w->addTid = tid;
    w->idTid.clear();
    w->themeGone = false;
    w->apply(addFormView(w->view(), tname, newId, today(*this), colours(*this)));
    return true;
}

void Tavix::QuestionAdd2() {
    WindowQnA* w = form(*this, false);
    if (!w)
        return;
    const QString question = texts::cutText(w->FieldQuestion->toPlainText());
    const QString answer = texts::cutText(w->FieldAnswer->toPlainText());
    const AddCheck check = checkNewQuestion(question, answer);
    if (check != AddCheck::Ok) {
        notice(*this, addNotice(check));
        w->focus(check == AddCheck::NoQuestion ? FormFocus::Question : FormFocus::Answer);
        return;
    }
    bool ok = true;
    const QString theme = w->addTid;
    // A theme replaced by an import since is another theme, even under the same ID.
    if (w->themeGone || !store::readTheme(db, theme, &ok)) {
        if (ok)
            notice(*this, QStringLiteral("The theme this question was to be added to no longer exists.") +
                              lf + QStringLiteral("The question has not been stored."));
        else
            databaseFailed(DbStep::Change, db.lastError(), QStringLiteral("DB error writing new question."));
        return;
    }

    QuestionRecord row;
    row.qtid = theme;
    row.qid = w->FieldID->text();
    row.qcre = today(*this);
    row.qquest = convert4SQL(trimOneBreak(question));
    row.qanswer = convert4SQL(trimOneBreak(answer));
    row.qmarked = w->CheckMark->isChecked() ? QStringLiteral("*") : QStringLiteral(" ");
    const QString day = today(*this);
    qint64 count = -1;
    IdDraw draw;
    const bool stored =
        writeAll(*this,
                 {{[&] { return keepIdFree(*this, row, draw) && store::insertQuestion(db, row); },
                   QStringLiteral("DB error writing new question.")},
                  {[&] {
                       count = store::recountThemeQuestions(db, row.qtid);
                       return count >= 0 && store::setThemeScore(db, row.qtid, 0);
                   },
                   QStringLiteral("DB error updating theme record.")},
                  {[&] { return store::stampHeader(db, row.qtid, day); },
                   QStringLiteral("DB error updating header with adding question.")}},
                 draw);
    if (!stored)
        return; // the form keeps what was typed

    qid = row.qid;
    qquest = trimOneBreak(question);
    qanswer = trimOneBreak(answer);
    qmarked = row.qmarked;
    qasked = qright = qwrong = 0;
    qdate.clear();
    qcre = row.qcre;
    if (tid == theme) {
        tquestions = count;
        tscore = 0;
    }
    hlast = row.qtid;
    hdate = day;
    errorMsg(QStringLiteral("The ") + ordinal(count) + QStringLiteral(" question with ID '") + qid +
             QStringLiteral("' has been successfully added."));
    ending(*this, &Tavix::QuestionAdd1);
}

// ---- Editing ---------------------------------------------------------------------------------

bool Tavix::QuestionEdit1() {
    return openIdForm(*this, FormMode::Edit, fList && !qid.isEmpty());
}

void Tavix::QuestionEdit2() {
    WindowQnA* w = form(*this, false);
    if (!w)
        return;
    if (const std::optional<QuestionRecord> found = findTypedQuestion(*this, w, FormMode::Edit))
        showForEdit(*this, w, *found);
}

void Tavix::QuestionEdit3() {
    WindowQnA* w = form(*this, false);
    if (!w || !w->loaded)
        return;
    const QuestionRecord loaded = *w->loaded;
    const QString question = editedText(w->FieldQuestion->toPlainText(), loaded.qquest);
    const QString answer = editedText(w->FieldAnswer->toPlainText(), loaded.qanswer);
    if (question.isEmpty()) {
        notice(*this, QStringLiteral("Please enter a valid question."));
        return;
    }
    if (answer.isEmpty()) {
        notice(*this, QStringLiteral("Please enter a valid answer."));
        return;
    }
    const bool marked = w->CheckMark->isChecked();
    const bool reset = w->CheckReset->isChecked();
    if (!reset && editUnchanged(question, answer, marked, loaded)) {
        beeper->beep();
        ending(*this, &Tavix::QuestionEdit1);
        return;
    }

    // The question the form shows: where it was taken away meanwhile (also with its theme
    // replaced by an import, whatever now bears its IDs), nothing is stored.
    bool ok = true;
    const bool there = !w->themeGone && store::readQuestion(db, loaded.qtid, loaded.qid, &ok).has_value();
    if (!ok) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error searching question number."));
        return;
    }
    if (!there) {
        notice(*this, QStringLiteral("The question this edit was made for no longer exists.") + lf +
                          QStringLiteral("Nothing has been changed."));
        return;
    }
    const QString newQuestion = trimEdited(question);
    const QString newAnswer = trimEdited(answer);
    const QString mark = marked ? QStringLiteral("*") : QStringLiteral(" ");
    const QString day = today(*this);
    QList<Write> writes = {{[&] {
                                return store::updateQuestionTexts(db, loaded.qtid, loaded.qid,
                                                                  convert4SQL(newQuestion),
                                                                  convert4SQL(newAnswer), mark);
                            },
                            QStringLiteral("DB error updating question.")}};
    if (reset)
        writes << Write{[&] { return store::resetQuestionScores(db, loaded.qtid, loaded.qid); },
                        QStringLiteral("DB error updating question scores.")};
    writes << Write{[&] { return store::stampHeader(db, loaded.qtid, day); },
                    QStringLiteral("DB error updating header with edited question.")};
    if (!writeAll(*this, writes))
        return; // the form keeps the loaded question and what was typed

    qid = loaded.qid;
    qquest = newQuestion;
    qanswer = newAnswer;
    qmarked = mark;
    if (reset)
        qdate.clear();
    hlast = loaded.qtid;
    hdate = day;
    quizQuestionStored(loaded.qtid, loaded.qid);
    errorMsg(QStringLiteral("The question '") + qid + QStringLiteral("' has been successfully edited."));
    ending(*this, &Tavix::QuestionEdit1);
}

// ---- Deleting --------------------------------------------------------------------------------

bool Tavix::QuestionDelete1() {
    return openIdForm(*this, FormMode::Delete, fList && !qid.isEmpty());
}

void Tavix::QuestionDelete2() {
    WindowQnA* w = form(*this, false);
    if (!w)
        return;
    deleteTid.clear();
    deleteQid.clear();
    if (const std::optional<QuestionRecord> found = findTypedQuestion(*this, w, FormMode::Delete))
        showForDelete(*this, w, *found);
}

void Tavix::QuestionDelete3() {
    // Only the question the confirmation named, and only once.
    const QString theme = deleteTid;
    const QString question = deleteQid;
    const bool themeGone = std::exchange(deleteGone, false);
    deleteTid.clear();
    deleteQid.clear();
    if (question.isEmpty())
        return;
    const QString gone = QStringLiteral("The question this delete was asked for no longer exists.") + lf +
                         QStringLiteral("Nothing has been changed.");
    // Its theme replaced by an import since is another theme, whatever bears its IDs.
    if (themeGone)
        return notice(*this, gone);
    const QString day = today(*this);
    qint64 count = -1;
    bool found = false; // the question asked about is still there
    const bool deleted =
        writeAll(*this, {{[&] { return store::deleteQuestion(db, theme, question, &found); },
                          QStringLiteral("DB error deleting a question")},
                         {[&] { return !found || (count = store::recountThemeQuestions(db, theme)) >= 0; },
                          QStringLiteral("DB error updating theme record.")},
                         {[&] { return !found || store::stampHeader(db, theme, day); },
                          QStringLiteral("DB error updating header with deleted question.")}});
    if (!deleted)
        return;
    if (!found)
        return notice(*this, gone);
    qid = question;
    if (tid == theme)
        tquestions = count;
    hlast = theme;
    hdate = day;
    errorMsg(QStringLiteral("The question '") + question + QStringLiteral("' has now been deleted."));
    ending(*this, &Tavix::QuestionDelete1);
}

// ---- The listing's choice and the form's OK ----------------------------------------------------

bool Tavix::questionEditChosen() {
    return questionChosen(*this, FormMode::Edit);
}

bool Tavix::questionDeleteChosen() {
    return questionChosen(*this, FormMode::Delete);
}

void Tavix::questionFormOK() {
    WindowQnA* w = form(*this, false);
    if (!w)
        return;
    switch (okStep(fAdd, fEdit, fQid, fDelete, fList)) {
    case OkStep::Add:
        QuestionAdd2();
        return;
    case OkStep::SaveEdit:
        QuestionEdit3();
        return;
    case OkStep::CheckId:
        if (typedQuestionId(*this, w, true))
            QuestionEdit2();
        return;
    case OkStep::DeleteLookup:
        QuestionDelete2();
        return;
    case OkStep::List:
        QuestionsList();
        return;
    case OkStep::Nothing:
        return;
    }
}

// ---- Closing ---------------------------------------------------------------------------------

void Tavix::closeWindowQnA() {
    if (windowQnA)
        windowQnA->close(); // its closing runs questionFormClosed
    else
        questionFormClosed();
}

void Tavix::questionFormClosed() {
    wQnA = false;
    fAdd = fEdit = fDelete = fQid = fFldQuestion = fFldanswer = false;
    deleteTid.clear();
    deleteQid.clear();
    if (fFast && !fList)
        closeWindowOptions();
}

void Tavix::closeWindowList() {
    if (windowList)
        windowList->close(); // its closing runs questionListClosed
    else
        questionListClosed();
}

void Tavix::questionListClosed() {
    wList = false;
    fAdd = fEdit = fDelete = fQid = fFldQuestion = fFldanswer = false;
    if (fFast)
        closeWindowOptions();
}

// ---- Listing ---------------------------------------------------------------------------------

namespace {

// The rows of the listing of a theme, made as the query gives them (a theme can hold many
// thousand questions); nullopt when the read failed, even part-way.
std::optional<QList<ListRow>> listedRows(Tavix& a, const QString& theme) {
    QList<ListRow> rows;
    const bool ok = store::forEachListedQuestion(
        a.db, theme, [&](QString&& id, QString&& quest, QString&& answer, QString&& mark) {
            rows.append(
                ListRow{std::move(id), listDisplayForm(quest), listDisplayForm(answer), std::move(mark)});
        });
    if (!ok)
        return std::nullopt;
    return rows;
}

// The listing shows the rows of the current theme, sorted as its header says.
void showListed(Tavix& a, WindowList* w, QList<ListRow>&& rows) {
    w->LabelHeader->setText(a.tname);
    w->shown = {a.tid, a.tname};
    w->rows->setRows(std::move(rows));
    const QHeaderView* header = w->ListBoxList->horizontalHeader();
    w->ListBoxList->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
}

} // namespace

bool Tavix::QuestionsList() {
    std::optional<QList<ListRow>> rows = listedRows(*this, tid);
    // A read that failed lists nothing: the window stays as it was.
    if (!rows) {
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB error getting all questions."));
        return false;
    }
    WindowList* w = windowList;
    if (!w) {
        w = new WindowList; // deletes itself when closed
        windowList = w;
        w->open();
    }
    const bool none = rows->isEmpty();
    showListed(*this, w, std::move(*rows)); // never another theme's rows under this name
    if (none) {
        notice(*this, QStringLiteral("No questions to list!"));
        return true;
    }

    qrow = 0;
    int chosen = -1;
    for (int r = 0; r < w->rows->rowCount(); ++r) {
        if (!qid.isEmpty() && w->rows->row(r).id == qid) {
            chosen = r;
            qrow = r;
        }
    }
    QItemSelectionModel* selection = w->ListBoxList->selectionModel();
    if (chosen >= 0)
        selection->setCurrentIndex(w->rows->index(chosen, ColId),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selection->clear();
    updateListBox();
    return true;
}

void Tavix::renewQuestionList() {
    WindowList* w = windowList;
    if (!w || w->isClosing() || w->shown == std::pair{tid, tname})
        return;
    // A folder, or no theme, lists nothing.
    std::optional<QList<ListRow>> rows =
        isThemeId(tid, f0) ? listedRows(*this, tid) : std::optional<QList<ListRow>>(QList<ListRow>());
    if (!rows) {
        // A renewal tells nothing in a box, but the rows of the theme listed before must not stay
        // under another current theme: a row chosen there would be looked up in the wrong theme.
        // The listing shows none and says why; the next renewal, or the listing's own command,
        // reads again.
        const DbError failed = db.lastError();
        w->rows->setRows({});
        w->LabelHeader->setText(QStringLiteral("The questions of '") + texts::isolated(tname) +
                                QStringLiteral("' could not be listed: ") +
                                (failed.busy() ? QStringLiteral("the database is busy.")
                                               : QStringLiteral("the database cannot be read.")));
        w->shown = {QString(), tname};
    } else {
        showListed(*this, w, std::move(*rows));
    }
    w->ListBoxList->selectionModel()->clear();
    qrow = 0;
    fitListBox();
}

void Tavix::updateListBox() {
    WindowList* w = windowList;
    if (!w)
        return;
    fitListBox();
    platform::bringToFront(w, windows());
    w->ListBoxList->setFocus(); // the arrow keys move through the rows at once
}

void Tavix::fitListBox() {
    WindowList* w = windowList;
    if (!w)
        return;
    const QFont font = w->ListBoxList->font();
    const double textSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    const int cap = screenArea().room() - w->menuHeight();
    const ListSizing size = listSizing(w->rows->rowCount(), textSize, w->frame(), cap);
    w->ListBoxList->resize(w->ListBoxList->width(), size.listHeight);
    w->setContentHeight(size.windowHeight);
    // A window fitted to a low screen moves up so that its bottom and Close stay on the screen.
    keepOnScreen(w);
    w->PushClose->move(w->PushClose->x(), size.closeTop);
    if (w->rows->hasRow(int(qrow)))
        w->ListBoxList->scrollTo(w->rows->index(int(qrow), ColId), QAbstractItemView::PositionAtTop);
}

void Tavix::renewQuestionIdForm() {
    WindowQnA* w = windowQnA;
    // Only a form that waits for an ID: an add form keeps its theme, a loaded question or a
    // delete confirmation its question.
    if (!w || w->isClosing() || !(fEdit || fDelete) || fQid || w->loaded || !deleteQid.isEmpty())
        return;
    if (w->idTid == tid && w->LabelHeader->text() == tname)
        return;
    w->idTid = tid;
    QnAView v = w->view();
    v.header = tname;
    v.focus = FormFocus::None; // the keyboard stays where the user works
    w->apply(v);
}

void Tavix::questionFormThemesGone(const std::function<bool(const QString&)>& gone) {
    if (WindowQnA* w = windowQnA) {
        if ((!w->addTid.isEmpty() && gone(w->addTid)) || (w->loaded && gone(w->loaded->qtid)))
            w->themeGone = true;
    }
    if (!deleteTid.isEmpty() && gone(deleteTid))
        deleteGone = true;
    if (windowList && gone(windowList->shown.first))
        windowList->shown.first.clear(); // its rows are another theme's now: listed anew
}
