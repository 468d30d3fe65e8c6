/*
 * Implements the question rules that need no window: normalising typed question IDs, trimming and
 * comparing edited texts, the add checks and their notices, English ordinals, the delete
 * confirmation, the listing's one-line text, its height and row colours, and the state of the
 * question form in each mode. The form functions take a QnAView, change the fields for one step
 * and return it. In delete mode loadedView leaves the enabled states as idFormView set them.
 */
#include "questions/questionrules.h"

#include "app/isolated.h"
#include "app/tavix.h"
#include "platform/services.h"
#include "store/idrules.h"
#include "store/textlimit.h"

#include <algorithm>

namespace questions {

IdEntry normaliseQuestionId(const QString& typed, const QString& tid) {
    IdEntry e;
    // Upper-cased but not trimmed, so a blank counts toward the length.
    e.qid = typed.toUpper();
    // Only exactly four characters get the prefix: "ab12" becomes the theme's prefix plus "AB12";
    // five characters stay as typed and are invalid, and six typed ones are taken whole.
    if (e.qid.size() == 4) {
        e.qid = ids::questionIdPrefix(tid) + e.qid;
        e.completed = true;
    }
    // A completed entry is valid only when the prefix adds exactly two characters.
    e.valid = e.qid.size() == 6;
    return e;
}

bool isThemeId(const QString& tid, const QString& folderMarker) {
    // An empty marker would make startsWith true for every ID, so the marker is tested only when
    // present; with no marker any non-empty ID counts.
    return !tid.isEmpty() && !(folderMarker.size() > 0 && tid.startsWith(folderMarker));
}

namespace {
bool endsWithBreak(const QString& text) {
    return text.endsWith(u'\r') || text.endsWith(u'\n');
}
} // namespace

QString trimOneBreak(const QString& text) {
    // Only one character goes: "a\r\n" becomes "a\r".
    return endsWithBreak(text) ? text.chopped(1) : text;
}

QString trimEdited(const QString& text) {
    const QString once = trimOneBreak(text);
    // A second pass removes one more break or a single blank: "a\r\n" gives "a", "a \n" gives "a",
    // and "a  " gives "a ".
    return endsWithBreak(once) || once.endsWith(u' ') ? once.chopped(1) : once;
}

AddCheck checkNewQuestion(const QString& question, const QString& answer) {
    // The checks run in this order, so an empty question is reported even when the answer is empty
    // too; nothing is trimmed, so a lone blank passes.
    if (question.isEmpty())
        return AddCheck::NoQuestion;
    if (answer.isEmpty())
        return AddCheck::NoAnswer;
    // Letter case is ignored: "Paris" against "paris" is SameAsAnswer.
    if (question.compare(answer, Qt::CaseInsensitive) == 0)
        return AddCheck::SameAsAnswer;
    return AddCheck::Ok;
}

QString addNotice(AddCheck check) {
    switch (check) {
    case AddCheck::NoQuestion:
        return QStringLiteral("Please enter some kind of question.");
    case AddCheck::NoAnswer:
        return QStringLiteral("Please enter something as an answer.");
    case AddCheck::SameAsAnswer:
        return QStringLiteral("Your question is the same as your answer - can't be...");
    case AddCheck::Ok:
        break;
    }
    // Ok gives an empty notice.
    return {};
}

bool editUnchanged(const QString& question, const QString& answer, bool marked, const QuestionRecord& plain) {
    using platform::displayText; // line breaks as a text area gives them back
    // Both sides go through displayText, so the line breaks a text area gives back match the
    // stored ones.
    if (displayText(question) != displayText(plain.qquest) ||
        displayText(answer) != displayText(plain.qanswer))
        return false;
    // With the box checked only "*" counts as unchanged, with it clear only " "; any other stored
    // mark gives false both ways.
    return marked ? plain.qmarked == QStringLiteral("*") : plain.qmarked == QStringLiteral(" ");
}

QString editedText(const QString& field, const QString& loaded) {
    using platform::displayText;
    // A stored text over the limit shows cut in the form; while the field still equals that cut
    // form the whole stored text is returned, so saving an untouched field does not shorten it.
    // Otherwise the typed text is cut to the limit.
    if (loaded.size() > texts::kTextLimit && displayText(field) == displayText(texts::cutText(loaded)))
        return loaded;
    return texts::cutText(field);
}

QString ordinal(qint64 n) {
    // 11, 12 and 13 in the last two digits take "th" whatever the last digit: 112 gives "112th",
    // 122 gives "122nd".
    const qint64 lastTwo = n % 100;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString deleteQuestionText(const QString& question, const QString& qid) {
    // Only texts over 50 characters are cut; one of exactly 50 shows whole, without "...".
    const QString shown = question.size() > 50 ? question.left(50) + QStringLiteral("...") : question;
    return QStringLiteral("Do you really want to delete question\n'") + texts::isolated(shown) +
           QStringLiteral("' (") + qid + QStringLiteral(")?");
}

QString listDisplayForm(const QString& stored) {
    // Without "%", "+" or "¬" the plain form differs only by its line breaks, which the
    // listing writes back as "<cr>" and "<lf>": the text shows as it is stored, cut where the
    // plain form is.
    const bool onlyBreaks = !stored.contains(u'%') && !stored.contains(u'+') && !stored.contains(u'¬');
    QString shown = onlyBreaks ? texts::cutLineText(stored) : Tavix::convert4Shown(stored);
    // The breaks are replaced after either conversion, so each CR or LF left in the result shows
    // as a visible tag and the line stays single.
    shown.replace(u'\r', QStringLiteral("<cr>"));
    shown.replace(u'\n', QStringLiteral("<lf>"));
    return shown;
}

ListSizing listSizing(int rows, double textSize, int frame, int cap) {
    // The list is sized for at least 20 rows even when fewer exist.
    const int n = std::max(rows, 20);
    const int h = int(textSize + 4);
    // With textSize 12 and 5 rows: n = 20, h = 16 and full = int(22 + 320) = 342.
    const int full = int(textSize + 10 + double(h) * n);
    ListSizing s;
    s.listHeight = full;
    s.windowHeight = frame + s.listHeight;
    // Over the cap the list gets the room left less full's remainder by h: with frame 105 and cap
    // 400 it is 400 - 105 - (342 % 16 = 6) = 289, in a window of 394.
    if (s.windowHeight > cap) {
        s.windowHeight = cap;
        s.listHeight = (s.windowHeight - frame) - (full % h);
        s.windowHeight = frame + s.listHeight;
    }
    // Close sits 40 pixels above the window's bottom in either case: a window of 394 gives 354.
    s.closeTop = s.windowHeight - 40;
    return s;
}

QColor listRowBackground(int row, int rowCount, bool marked, bool selected, const QColor& highlight,
                         const QColor& grey) {
    // Even rows deepen in tint as the row number grows: row 0 is (255, 255, 223), row 10 is (255,
    // 235, 203), and from row 112 on d stays 0, giving (255, 32, 0); odd rows are white.
    const int d = std::max(0, 223 - 2 * row);
    QColor colour = row % 2 == 0 ? QColor(255, d + 32, d) : QColor(255, 255, 255);
    // Mark and selection apply only to real rows, and the selection wins over the mark.
    if (row < rowCount) {
        if (marked)
            colour = grey;
        if (selected)
            colour = highlight;
    }
    return colour;
}

namespace {
// Empties and disables a field but leaves its colours.
void clear(FieldState& f) {
    f.text.clear();
    f.enabled = false;
}
void showCounts(QnAView& v, const QuestionRecord& q) {
    v.asked.text = QString::number(q.qasked);
    v.right.text = QString::number(q.qright);
    v.wrong.text = QString::number(q.qwrong);
    v.date.text = q.qdate;
    v.creation.text = q.qcre;
}
} // namespace

QnAView addFormView(QnAView v, const QString& header, const QString& newId, const QString& today,
                    const FormColours& c) {
    v.title = QStringLiteral("Tavix: Add a Question");
    v.header = header;
    // Both text areas start empty, peach and editable.
    for (FieldState* area : {&v.question, &v.answer}) {
        area->text.clear();
        area->background = c.peach;
        area->textColour = c.text();
        area->enabled = true;
    }
    // The ID stays on its light background in both appearances, so its text stays dark.
    v.id.text = newId;
    v.id.textColour = c.text();
    // Locked, since the ID of a new question is given.
    v.id.enabled = false;
    for (FieldState* count : {&v.asked, &v.right, &v.wrong}) {
        // A new question starts with zero counts and no last date.
        count->text = QStringLiteral("0");
        count->enabled = false;
    }
    clear(v.date);
    v.creation.text = today;
    v.creation.enabled = false;
    v.labelQuestion = v.labelAnswer = true;
    v.labelMarkedText = QStringLiteral("Mark:");
    v.labelMarked = true;
    v.markChecked = false;
    v.markEnabled = true;
    v.resetEnabled = false;
    v.focus = FormFocus::Question;
    return v;
}

QnAView idFormView(QnAView v, FormMode mode, const QString& header, const QString& presetId,
                   const FormColours& c) {
    v.title = mode == FormMode::Edit ? QStringLiteral("Tavix: Edit a Question")
                                     : QStringLiteral("Tavix: Delete a Question");
    v.header = header;
    for (FieldState* area : {&v.question, &v.answer}) {
        // Question and answer stay empty, locked and white until an ID is found.
        clear(*area);
        area->background = c.white;
    }
    v.id.text = presetId;
    v.id.background = c.peach;
    v.id.textColour = c.text();
    v.id.enabled = true;
    for (FieldState* f : {&v.asked, &v.right, &v.wrong, &v.date, &v.creation})
        clear(*f);
    v.markChecked = v.markEnabled = false;
    v.resetChecked = v.resetEnabled = false;
    v.labelId = true;
    // In Edit mode the labels of question, answer, mark and reset are hidden; Delete leaves them
    // as the incoming view had them.
    if (mode == FormMode::Edit)
        v.labelQuestion = v.labelAnswer = v.labelMarked = v.labelReset = false;
    v.focus = FormFocus::Id;
    return v;
}

QnAView loadedView(QnAView v, FormMode mode, const QuestionRecord& plain, const FormColours& c) {
    // Cut texts show in both modes; editedText later restores a stored text whose cut form was
    // left untouched.
    v.question.text = texts::cutText(plain.qquest);
    v.answer.text = texts::cutText(plain.qanswer);
    v.question.background = v.answer.background = c.peach;
    v.question.textColour = v.answer.textColour = c.text();
    v.id.background = c.white;
    v.id.textColour = c.text(); // dark text on the white field, so the ID stays readable
    showCounts(v, plain);
    v.resetChecked = false;
    const bool marked = plain.qmarked == QStringLiteral("*");
    if (mode == FormMode::Delete) {
        v.markChecked = marked;
        return v; // read-only: the enabled states stay as the empty delete form set them
    }
    v.labelQuestion = v.question.enabled = true;
    v.labelAnswer = v.answer.enabled = true;
    v.labelId = v.id.enabled = false;
    // The ID field takes the stored ID, replacing whatever was typed, so a four-character entry
    // shows completed.
    v.id.text = plain.qid;
    v.labelMarked = v.markEnabled = true;
    v.labelMarkedText = marked ? QStringLiteral("Marked:") : QStringLiteral("Mark:");
    v.markChecked = marked;
    v.labelReset = v.resetEnabled = true;
    v.focus = FormFocus::Question;
    return v;
}

OkStep okStep(bool fAdd, bool fEdit, bool fQid, bool fDelete, bool fList) {
    // The first match wins: fAdd beats every other flag, fQid is read only together with fEdit,
    // and with no flag set the result is Nothing.
    if (fAdd)
        return OkStep::Add;
    if (fEdit)
        return fQid ? OkStep::SaveEdit : OkStep::CheckId;
    if (fDelete)
        return OkStep::DeleteLookup;
    return fList ? OkStep::List : OkStep::Nothing;
}

} // namespace questions
