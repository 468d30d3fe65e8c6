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

bool usableId(const QString& id) {
    for (const QChar c : id)
        if (c == QChar(0x00F0) || c.category() == QChar::Other_Control)
            return false;
    return true;
}

namespace {

// A character that shows as itself: not a control, format, private or unassigned code, nor a
// space, a separator or a mark that only combines with the character before it.
bool visibleOnItsOwn(char32_t c) {
    if (!QChar::isPrint(c))
        return false;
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

} // namespace

bool usableQuestionId(const QString& id) {
    if (!usableId(id))
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id[i];
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < id.size() && id[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, id[++i]);
        else if (c.isSurrogate())
            return false; // half of a character
        if (!visibleOnItsOwn(code))
            return false;
    }
    return true;
}

} // namespace ids
