#pragma once
// How long a question or answer text may be. A file or the question form gives at most
// kTextLimit characters of each; the windows and printing show at most that much of a stored
// text (one stored before the limit may be longer), so that a text area, a list row and the
// page layout each take it in a moment.
//
// The limit counts a text as the user sees it in the question form: a line break is one
// character, in a file's one-line form too, where it is written "<lf>" or "<cr>". A character
// outside the basic plane counts as two, as QString counts it. A cut falls between two whole
// characters as the user sees them (grapheme clusters): a letter keeps its combining marks, a
// line-break marker and a CR LF pair stay whole.

#include <QString>
#include <QStringView>

namespace texts {

// Far beyond any study question: about four printed pages of one column.
constexpr qsizetype kTextLimit = 10000;

// The characters of a line-break marker of the one-line form, "<lf>" or "<cr>".
constexpr qsizetype kMarkerLength = 4;

// How many characters of a plain text (real line breaks) a cut at `limit` keeps: all of a text
// within the limit, otherwise the text up to the last boundary between characters as the user
// sees them at or before the limit. Only a first character longer than the limit itself (a
// letter with thousands of marks) is cut between its code points.
qsizetype cutLength(QStringView text, qsizetype limit = kTextLimit);

// A plain text as far as `limit` characters (cutLength).
QString cutText(const QString& text, qsizetype limit = kTextLimit);

// The same for a text in its one-line form, where each "<lf>" and "<cr>" (as spelled, in small
// letters) stands for one line break: how many characters of it a cut at `limit` characters as
// the user sees them keeps. A marker is never split.
qsizetype lineCutLength(QStringView text, qsizetype limit = kTextLimit);

// A one-line text as far as `limit` characters as the user sees them (lineCutLength).
QString cutLineText(const QString& text, qsizetype limit = kTextLimit);

} // namespace texts
