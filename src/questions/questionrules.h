#pragma once
// The rules of question management that need no window: question IDs typed by the user, the
// trimming of saved texts, the notices of the checks, the report's ordinal, the confirmation
// text, the listing's display form, size and row colours, and what the form shows per mode.

#include <QColor>
#include <QString>

#include "store/records.h"

namespace questions {

// ---- IDs -------------------------------------------------------------------------------------
// A typed question ID: upper-cased, nothing trimmed; exactly four characters get the theme's
// question ID prefix in front (ids::questionIdPrefix, the two characters drawn IDs begin with).
// Valid when the result has exactly six characters.
struct IdEntry {
    QString qid;
    bool completed = false; // a four-character entry got the theme's prefix
    bool valid = false;
};
IdEntry normaliseQuestionId(const QString& typed, const QString& tid);

// A theme questions can belong to: not empty and not a folder's pseudo-ID.
bool isThemeId(const QString& tid, const QString& folderMarker);

// ---- Texts -----------------------------------------------------------------------------------
// The text less one final carriage return or line feed.
QString trimOneBreak(const QString& text);
// An edited text: one final line break, then one more final line break or blank.
QString trimEdited(const QString& text);

enum class AddCheck { Ok, NoQuestion, NoAnswer, SameAsAnswer };
// The first failing check of a new question's texts as typed.
AddCheck checkNewQuestion(const QString& question, const QString& answer);
QString addNotice(AddCheck check);

// True when the form holds what the loaded row holds: both texts exactly (line breaks as a
// text area gives them back) and the mark, where a stored mark other than "*" or " " always
// counts as a change.
bool editUnchanged(const QString& question, const QString& answer, bool marked, const QuestionRecord& plain);
// What an edit form's text area stands for: the loaded text where the form shows it cut at the
// limit and it is still as shown (a text stored before the limit stays whole), otherwise the
// typed text as far as the limit.
QString editedText(const QString& field, const QString& loaded);

// English ordinals: 1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 21st, 22nd, 101st, 111th.
QString ordinal(qint64 n);

// The confirmation asked before a delete: the question cut to 50 characters and "...".
QString deleteQuestionText(const QString& question, const QString& qid);

// ---- Listing ---------------------------------------------------------------------------------
// One-line form of a stored text: plain text with every CR shown as "<cr>", every LF as "<lf>";
// of a text longer than the limit, what convert4Shown shows.
QString listDisplayForm(const QString& stored);

struct ListSizing {
    int listHeight = 0;
    int windowHeight = 0;
    int closeTop = 0;
};
// The list sized for at least 20 rows of (text size + 4) pixels, the window around it (frame =
// window height minus list height), capped with whole rows at cap, the highest window allowed
// (the screen's room less any menu bar).
ListSizing listSizing(int rows, double textSize, int frame, int cap);

// Background of a listing row; rows at or past rowCount are the striped area below the list.
QColor listRowBackground(int row, int rowCount, bool marked, bool selected, const QColor& highlight,
                         const QColor& grey);

// ---- The question form -----------------------------------------------------------------------
struct FieldState {
    QString text;
    bool enabled = false;
    QColor background{255, 255, 255};
    QColor textColour{0, 0, 0};
};

enum class FormFocus { None, Question, Answer, Id };

// Everything the steps set on the question form.
struct QnAView {
    QString title = QStringLiteral("(xxx): update a question");
    QString header = QStringLiteral("(xxx)");
    FieldState question, answer, id, asked, right, wrong, date, creation;
    bool labelQuestion = false;
    bool labelAnswer = false;
    bool labelId = false;
    bool labelMarked = false;
    bool labelReset = false;
    QString labelMarkedText = QStringLiteral("Marked:");
    bool markChecked = false;
    bool markEnabled = false;
    bool resetChecked = false;
    bool resetEnabled = false;
    FormFocus focus = FormFocus::None;
};

struct FormColours {
    QColor white, black, coal, peach;
    bool dark = false;
    // Text on the light field backgrounds: near-black in the dark appearance, else black.
    QColor text() const { return dark ? coal : black; }
};

enum class FormMode { Edit, Delete };

// The empty add form with a new ID and today's creation date.
QnAView addFormView(QnAView v, const QString& header, const QString& newId, const QString& today,
                    const FormColours& c);
// The empty edit or delete form waiting for an ID (presetId may be empty).
QnAView idFormView(QnAView v, FormMode mode, const QString& header, const QString& presetId,
                   const FormColours& c);
// A found question (plain texts) in the edit form, unlocked, or in the delete form, read-only;
// a text longer than the limit shows cut.
QnAView loadedView(QnAView v, FormMode mode, const QuestionRecord& plain, const FormColours& c);

// What OK runs, first match: add, save the loaded edit, the ID check, delete lookup, the listing.
enum class OkStep { Add, SaveEdit, CheckId, DeleteLookup, List, Nothing };
OkStep okStep(bool fAdd, bool fEdit, bool fQid, bool fDelete, bool fList);

} // namespace questions
