// The forms of a user text: as typed, stored (database columns and export file names),
// one-line (line breaks as "<lf>"/"<cr>") and plain. Each step is a case-sensitive,
// left-to-right replace-all; the order of the steps matters.
//
// The forms are lossy on purpose, as existing databases were written this way: a typed "+-"
// comes back as "±", a typed "<lf>" or "<cr>" comes back as a real line break, and the
// Mac Roman reading of the degree sign ("¬∞") comes back as "°". IDs, dates and numbers are
// never passed through these routines.
#include "app/tavix.h"
#include "store/textlimit.h"

#include <array>
#include <utility>

namespace {

using Step = std::pair<const char16_t*, const char16_t*>;

// Characters that the stored form writes as "%" and their decimal code, after "%" itself and
// the three control characters.
constexpr std::array<Step, 18> codes{{
    {u"\"", u"%34"},
    {u"'", u"%39"},
    {u"(", u"%40"},
    {u")", u"%41"},
    {u".", u"%46"},
    {u"/", u"%47"},
    {u":", u"%58"},
    {u";", u"%59"},
    {u"°", u"%176"},
    {u"±", u"%177"},
    {u"´", u"%180"},
    {u"•", u"%8226"},
    {u"≤", u"%8804"},
    {u"≥", u"%8805"},
    {u"ç", u"%231"},
    {u"é", u"%233"},
    {u"è", u"%232"},
    {u"à", u"%224"},
}};

void replaceAll(QString& text, const char16_t* from, const char16_t* to) {
    // Most texts hold few of the codes: look before building the replacement.
    if (text.contains(QStringView(from)))
        text.replace(QString::fromUtf16(from), QString::fromUtf16(to), Qt::CaseSensitive);
}

// The steps both decoders share at their start and end.
void decodeFront(QString& text) {
    replaceAll(text, u"+-", u"±");
    replaceAll(text, u"¬∞", u"°");
    replaceAll(text, u"%09", u"\t");
}

void decodeCodes(QString& text) {
    for (const auto& [character, code] : codes)
        replaceAll(text, code, character);
    replaceAll(text, u"%37", u"%"); // last: a "%" given back here never starts a code
}

// Whether the text holds a character of `marks`: a text without one passes a conversion
// unchanged, so the replace steps are skipped after a single look at each character.
bool holdsAny(const QString& text, QStringView marks) {
    for (const QChar c : text) {
        if (marks.contains(c))
            return true;
    }
    return false;
}

// The first characters of every step: of the stored form's input, and of a stored text.
constexpr QStringView kTypedMarks = u"%\t\n\r\"'().:;/°±´•≤≥çéèà";
constexpr QStringView kStoredMarks = u"%+¬<";

} // namespace

QString Tavix::convert4SQL(const QString& text) {
    if (!holdsAny(text, kTypedMarks))
        return text;
    QString stored = text;
    replaceAll(stored, u"%", u"%37"); // first, so every "%" of the stored form starts a code
    replaceAll(stored, u"\t", u"%09");
    replaceAll(stored, u"\n", u"<lf>");
    replaceAll(stored, u"\r", u"<cr>");
    for (const auto& [character, code] : codes)
        replaceAll(stored, character, code);
    return stored;
}

QString Tavix::convert4Data(const QString& text) {
    if (!holdsAny(text, kStoredMarks))
        return text;
    QString line = text;
    decodeFront(line);
    replaceAll(line, u"%10", u"<lf>");
    replaceAll(line, u"%13", u"<cr>");
    decodeCodes(line);
    return line;
}

QString Tavix::convert4Text(const QString& text) {
    if (!holdsAny(text, kStoredMarks))
        return text;
    QString plain = text;
    decodeFront(plain);
    replaceAll(plain, u"%10", u"\n");
    replaceAll(plain, u"<lf>", u"\n");
    replaceAll(plain, u"%13", u"\r");
    replaceAll(plain, u"<cr>", u"\r");
    decodeCodes(plain);
    return plain;
}

QString Tavix::convert4Shown(const QString& text) {
    // A stored code is at most five characters for one plain one ("%8226"), so this much of the
    // stored form gives the shown characters whole, and the two after them that tell where the
    // cut falls, whatever code the end of this part may split.
    constexpr qsizetype kCodeLength = 5;
    return texts::cutText(convert4Text(text.left(kCodeLength * (texts::kTextLimit + 2))));
}

// Texts are QStrings inside the program, already decoded at the edge, so nothing changes here.
QString Tavix::convertEncodeUTF8(const QString& text) {
    return text;
}
