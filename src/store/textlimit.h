#pragma once
// How long a question or answer text may be. A file or the question form gives at most
// kTextLimit characters of each; the windows and printing show at most that much of a stored
// text (one stored before the limit may be longer), so that a text area, a list row and the
// page layout each take it in a moment.

#include <QString>

namespace texts {

// Far beyond any study question: about four printed pages of one column.
constexpr qsizetype kTextLimit = 10000;

// A text as far as `limit` characters; a character outside the basic plane is never split.
inline QString cutText(const QString& text, qsizetype limit = kTextLimit) {
    if (text.size() <= limit)
        return text;
    return text.left(text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit);
}

} // namespace texts
