#include "store/idrules.h"

namespace ids {

QString idLetters() {
    return QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ");
}

QChar idLetter(int code) {
    if (code == 'I')
        return QLatin1Char('J');
    if (code == 'O')
        return QLatin1Char('Q');
    return QChar(code);
}

QChar prefixLetter(const QString& character, QChar beforeA) {
    if (character.isEmpty())
        return beforeA;
    // QChar::toUpper maps one character to one (ß stays ß), so an ID keeps its length.
    QChar c = character.at(0).toUpper();
    if (c == QChar(0x00C4)) // Ä
        c = QLatin1Char('A');
    else if (c == QChar(0x00D6)) // Ö
        c = QLatin1Char('O');
    else if (c == QChar(0x00DC)) // Ü
        c = QLatin1Char('U');
    if (c.unicode() > 127)
        return QLatin1Char('X');
    if (c < QLatin1Char('A'))
        return beforeA;
    if (c > QLatin1Char('Z'))
        return QLatin1Char('Z');
    return idLetter(c.unicode());
}

QString themeIdPrefix(const QString& name) {
    const QString first = name.left(1);
    QString second;
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        second = name.mid(blank + 1, 1);
    else
        second = name.mid(1, 1);
    return QString(prefixLetter(first, QLatin1Char('T'))) + prefixLetter(second, QLatin1Char('X'));
}

QString noIdLeftText(bool theme, const QString& prefix) {
    return (theme ? QStringLiteral("There is no free theme ID left for the letters ")
                  : QStringLiteral("There is no free question ID left for the letters ")) +
           prefix + QStringLiteral(".");
}

namespace {

bool usableCharacter(char32_t c) {
    if (c == 0x00F0 || QChar::category(c) == QChar::Other_Control || !QChar::isPrint(c))
        return false;
    // Visible on its own: no space, separator or mark that only combines with the character
    // before it.
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return true;
    }
}

// Each character of an ID in turn, a pair of surrogates as one; an unpaired half gives
// kHalf, which no rule takes.
constexpr char32_t kHalf = 0xFFFFFFFF;
template <typename Visit> void forEachCharacter(const QString& id, Visit visit) {
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < id.size() && id[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, id[++i]);
        else if (c.isSurrogate())
            code = kHalf;
        if (!visit(code))
            return;
    }
}

} // namespace

bool usableFileId(const QString& id) {
    bool usable = true;
    forEachCharacter(id, [&usable](char32_t c) { return usable = c != kHalf && usableCharacter(c); });
    return usable;
}

QString questionIdPrefix(const QString& tid) {
    QString prefix;
    forEachCharacter(tid, [&prefix](char32_t c) {
        if (c != kHalf && usableCharacter(c))
            prefix += QChar::requiresSurrogates(c) ? QLatin1Char('X') : QChar(char16_t(c));
        return prefix.size() < 2;
    });
    while (prefix.size() < 2)
        prefix += QLatin1Char('X');
    return prefix;
}

} // namespace ids
