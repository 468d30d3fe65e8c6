#include "store/textlimit.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace texts {

namespace {

// The last boundary between characters as the user sees them at or before `limit`, in a text
// longer than the limit. Whether a place is a boundary depends on the text before it and on the
// code point at it, so the text is looked at only as far as that code point, however long it is.
qsizetype lastBoundary(QStringView text, qsizetype limit) {
    if (limit <= 0)
        return 0;
    const qsizetype window = std::min(text.size(), limit + 2);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), window);
    finder.setPosition(limit);
    const qsizetype at = finder.isAtBoundary() ? limit : finder.toPreviousBoundary();
    if (at > 0)
        return at;
    // The first character alone is longer than the limit: it is cut between its code points
    // rather than dropped, so that the text keeps something.
    return text.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
}

// The line break a marker at `at` stands for, or 0 where none begins there.
char16_t markerAt(QStringView text, qsizetype at) {
    if (text.at(at) != u'<' || text.size() - at < kMarkerLength)
        return 0;
    const QStringView marker = text.sliced(at, kMarkerLength);
    if (marker == u"<lf>")
        return u'\n';
    if (marker == u"<cr>")
        return u'\r';
    return 0;
}

} // namespace

qsizetype cutLength(QStringView text, qsizetype limit) {
    return text.size() <= limit ? text.size() : lastBoundary(text, limit);
}

QString cutText(const QString& text, qsizetype limit) {
    return text.left(cutLength(text, limit));
}

qsizetype lineCutLength(QStringView text, qsizetype limit) {
    if (text.size() <= limit)
        return text.size(); // no marker makes a text longer than it is written
    // The text as the user sees it, as far as the character after the limit (and the second
    // half of a pair there), with where each of its characters begins in the one-line form.
    QString seen;
    seen.reserve(limit + 2);
    std::vector<qsizetype> begins;
    begins.reserve(size_t(limit) + 3);
    qsizetype at = 0;
    while (at < text.size() && seen.size() < limit + 2) {
        begins.push_back(at);
        if (const char16_t lineBreak = markerAt(text, at)) {
            seen += QChar(lineBreak);
            at += kMarkerLength;
        } else {
            seen += text.at(at);
            ++at;
        }
    }
    if (at == text.size() && seen.size() <= limit)
        return text.size();
    return begins[size_t(lastBoundary(seen, limit))];
}

QString cutLineText(const QString& text, qsizetype limit) {
    return text.left(lineCutLength(text, limit));
}

} // namespace texts
