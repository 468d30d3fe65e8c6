#pragma once
// The theme text file: how a theme is written line by line, and how its head and question
// lines are read back. Pure functions, no database and no windows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace files {

// ---- Writing ----------------------------------------------------------------------------

// The program line: "Tavix <version> - <notice>", the notice's first "©" written "(c)".
QString programLine(const QString& shortVersion, const QString& notice);

// The six head lines and the empty line that ends the head.
QStringList headLines(const QString& programLine, const QString& name, const QString& id,
                      const QString& created, const QString& exported, qint64 score);

// A count in two digits: "07" for 7; counts above 99 are written as 99.
QString twoDigits(qint64 count);

// The 35-character info block "(ID created mark asked right wrong lastasked)".
QString infoBlock(const QString& qid, const QString& created, const QString& marked, qint64 asked,
                  qint64 right, qint64 wrong, const QString& lastAsked);

// A text as one field of a line: tabs become blanks, real line breaks their markers.
QString fieldText(const QString& text);

// Question, tab, answer, tab, info block (texts already in their one-line form).
QString questionLine(const QString& question, const QString& answer, const QString& block);

// The bytes of a file: UTF-8 without byte-order mark, every line followed by one CR.
QByteArray fileBytes(const QStringList& lines);

// ---- Reading ----------------------------------------------------------------------------

struct ThemeHead {
    bool present = false; // the first line begins with "Tavix"
    QString name;
    QString id;
    QString created;
    QString lastDate = QStringLiteral(" "); // the theme's date of last completed quiz
    qint64 score = 0;
};

// The longest theme name, head date or score a file gives that is kept: a name of many
// megabytes would be copied into every list row and message.
constexpr int kHeadTextLimit = 255;
// A text as far as the limit, counted and cut as a question's text is (texts::cutLineText).
QString cutHeadText(const QString& text);

// Reads the head from a source of lines: next(line) gives the next line, false at the end.
// A head leaves the source at its first question line; without a head, the first line has
// been taken. today is the default creation date.
ThemeHead readHead(const std::function<bool(QString&)>& next, const QString& today);

struct QuestionLine {
    enum Kind { Skipped, Rejected, Question };
    Kind kind = Skipped;
    QString question;
    QString answer;
    QString qid; // empty: the line gave none
    QString created;
    QString marked = QStringLiteral(" ");
    qint64 asked = 0;
    qint64 right = 0;
    qint64 wrong = 0;
    QString lastAsked;
};

// Reads one question line; today is the creation date of a line that gives none.
QuestionLine readQuestionLine(const QString& line, const QString& today);

} // namespace files
