#include "files/themefile.h"

#include "store/database.h"
#include "store/textlimit.h"

namespace files {

namespace {

// The last n characters of a text, padded with leading blanks to n where it is shorter.
QString rightAligned(const QString& text, int n) {
    return text.size() >= n ? text.right(n) : text.rightJustified(n, QLatin1Char(' '));
}

bool isAllDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    }
    return true;
}

// Removes one trailing CR, LF or blank.
QString dropOneTrailing(const QString& text) {
    if (!text.isEmpty()) {
        const QChar last = text.back();
        if (last == QLatin1Char('\r') || last == QLatin1Char('\n') || last == QLatin1Char(' '))
            return text.left(text.size() - 1);
    }
    return text;
}

} // namespace

QString programLine(const QString& shortVersion, const QString& notice) {
    QString n = notice;
    const qsizetype at = n.indexOf(QChar(0x00A9));
    if (at >= 0)
        n.replace(at, 1, QStringLiteral("(c)"));
    return QStringLiteral("Tavix ") + shortVersion + QStringLiteral(" - ") + n;
}

QStringList headLines(const QString& programLine, const QString& name, const QString& id,
                      const QString& created, const QString& exported, qint64 score) {
    return {programLine,
            QStringLiteral("Theme: ") + fieldText(name),
            QStringLiteral("ID: ") + id,
            QStringLiteral("Created: ") + created,
            QStringLiteral("Exported: ") + exported,
            QStringLiteral("Score: ") + QString::number(score),
            QString()};
}

QString twoDigits(qint64 count) {
    if (count > 99)
        return QStringLiteral("99");
    if (count < 0)
        return QStringLiteral("00");
    return (QStringLiteral("0") + QString::number(count)).right(2);
}

QString infoBlock(const QString& qid, const QString& created, const QString& marked, qint64 asked,
                  qint64 right, qint64 wrong, const QString& lastAsked) {
    const QString mark = marked.isEmpty() ? QStringLiteral(" ") : marked.left(1);
    const QString last = lastAsked.isEmpty() ? QString(10, QLatin1Char(' '))
                                             : rightAligned(QStringLiteral("  ") + lastAsked, 10);
    return QStringLiteral("(") + qid + rightAligned(QStringLiteral("  ") + created, 10) + mark +
           twoDigits(asked) + twoDigits(right) + twoDigits(wrong) + last + QStringLiteral(")");
}

QString fieldText(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<cr><lf>"));
    t.replace(QLatin1Char('\r'), QStringLiteral("<cr>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<lf>"));
    return t;
}

QString questionLine(const QString& question, const QString& answer, const QString& block) {
    return fieldText(question) + QLatin1Char('\t') + fieldText(answer) + QLatin1Char('\t') + block;
}

QByteArray fileBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += line.toUtf8();
        out += '\r';
    }
    return out;
}

QString cutHeadText(const QString& text) {
    return texts::cutLineText(text, kHeadTextLimit);
}

ThemeHead readHead(const std::function<bool(QString&)>& next, const QString& today) {
    ThemeHead head;
    head.created = today;
    QString record;
    if (!next(record) || record.left(5).compare(QLatin1String("tavix"), Qt::CaseInsensitive) != 0)
        return head; // no head: every line is a question line
    head.present = true;
    if (record.mid(8, 15).compare(QLatin1String("Exported Theme:"), Qt::CaseInsensitive) == 0)
        head.name = cutHeadText(record.mid(24));

    // The short line that ends the head is consumed.
    while (record.size() >= 3 && next(record)) {
        const QString key = record.left(record.indexOf(QLatin1Char(' '))); // no blank: the whole line
        if (key.compare(QLatin1String("Theme:"), Qt::CaseInsensitive) == 0) {
            QString name = record.mid(7);
            if (name.startsWith(QLatin1String("Tavix - "), Qt::CaseInsensitive))
                name = name.mid(8);
            head.name = cutHeadText(name);
        } else if (key.compare(QLatin1String("ID:"), Qt::CaseInsensitive) == 0) {
            head.id = record.mid(4, 7).trimmed();
        } else if (key.compare(QLatin1String("Created:"), Qt::CaseInsensitive) == 0) {
            const QString value = record.mid(9);
            head.created = cutHeadText(value.left(value.indexOf(QLatin1Char('\t'))).trimmed());
        } else if (key.compare(QLatin1String("Exported:"), Qt::CaseInsensitive) == 0) {
            head.lastDate = cutHeadText(record.mid(10).trimmed());
            if (head.lastDate.isEmpty())
                head.lastDate = QStringLiteral(" ");
        } else if (key.compare(QLatin1String("Score:"), Qt::CaseInsensitive) == 0) {
            // A score is a percentage.
            head.score = qBound(qint64(0), parseCount(record.mid(7)), qint64(100));
            if (head.score == 0)
                head.lastDate = QStringLiteral(" ");
            return head;
        }
    }
    return head;
}

QuestionLine readQuestionLine(const QString& line, const QString& today) {
    QuestionLine q;
    if (line.size() < 3)
        return q;
    // Counted before the split, so that a line of a million tabs is not cut into a million texts.
    if (line.count(QLatin1Char('\t')) >= 4) {
        q.kind = QuestionLine::Rejected;
        return q;
    }
    const QStringList fields = line.split(QLatin1Char('\t'));
    q.kind = QuestionLine::Question;
    q.created = today;
    bool blockMark = false;
    if (fields.size() == 1) {
        // No tab: the line is the answer, and the question too.
        q.question = line;
        q.answer = line;
    } else {
        q.question = fields.at(0);
        q.answer = fields.at(1);
    }
    if (fields.size() >= 3) {
        const QString third = fields.at(2);
        const bool newBlock = third.startsWith(QLatin1Char('(')) && line.endsWith(QLatin1Char(')'));
        const bool oldBlock = third.startsWith(QLatin1Char('*'));
        if (newBlock || oldBlock) {
            q.qid = third.mid(1, 6);
            if (!isAllDigits(q.qid.mid(2, 3)) || q.qid.size() < 5) {
                q.kind = QuestionLine::Rejected;
                return q;
            }
            if (q.qid.size() < 6)
                q.qid.clear(); // a block cut short by a tab: its ID would not fit a written block
            // The dates stand as they are in the block, leading blanks included: a question
            // never asked comes back with ten blanks.
            q.created = third.mid(7, 10);
            if (q.created.isEmpty())
                q.created = today;
            q.marked = third.mid(17, 1) == QLatin1String("*") ? QStringLiteral("*") : QStringLiteral(" ");
            // A counter is never below 0 ("-5" fits its two places).
            q.asked = qMax<qint64>(0, parseCount(third.mid(18, 2)));
            q.right = qMax<qint64>(0, parseCount(third.mid(20, 2)));
            q.wrong = qMax<qint64>(0, parseCount(third.mid(22, 2)));
            q.lastAsked = third.mid(24, 10);
            blockMark = true;
        } else {
            q.created = cutHeadText(third.trimmed()); // a date, kept as short as the head's
            if (q.created.isEmpty())
                q.created = today;
            // An ID the info block cannot carry (six characters, a number in places 3 to 5)
            // would be misread after the next export, so such a line gets a new one.
            if (fields.size() == 4) {
                const QString id = fields.at(3).left(6);
                if (id.size() == 6 && isAllDigits(id.mid(2, 3)))
                    q.qid = id;
            }
        }
    }
    // A leading "*" marks the question, unless a block carries the mark.
    if (!blockMark && q.question.startsWith(QLatin1Char('*'))) {
        q.marked = QStringLiteral("*");
        q.question = q.question.mid(1);
    }
    q.question = dropOneTrailing(q.question);
    q.answer = dropOneTrailing(q.answer);
    return q;
}

} // namespace files
