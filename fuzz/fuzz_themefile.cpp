// Feeds arbitrary bytes through the theme file reader as an import reads a file: the line
// reader (encoding, line ends, the field limit), the head, then every question line.
#include "files/textencoding.h"
#include "files/themefile.h"
#include "store/textlimit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A field as the user sees it: each "<lf>" and "<cr>" one line break.
QString seen(QString field) {
    return field.replace(QStringLiteral("<lf>"), QStringLiteral("\n"))
        .replace(QStringLiteral("<cr>"), QStringLiteral("\r"));
}

// A line read with the field limit holds the fields of the same line read without it, cut as
// the limit cuts a text: a prefix, within the limit as the user sees it, ending between whole
// characters, and told as cut exactly where it is shorter.
void checkCut(const QString& full, const QString& line, bool lineCut, qsizetype limit) {
    const QStringList fulls = full.split(QLatin1Char('\t'));
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != fulls.size())
        std::abort();
    bool shorter = false;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString& field = fields[i];
        if (!fulls[i].startsWith(field) || field != texts::cutLineText(fulls[i], limit))
            std::abort();
        if (field.size() == fulls[i].size())
            continue;
        shorter = true;
        // No marker split, and the cut at a boundary of the text as shown (unless the first
        // character alone is longer than the limit).
        const QString shown = seen(field);
        const QString shownFull = seen(fulls[i]);
        if (shown.size() > limit || !shownFull.startsWith(shown))
            std::abort();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, shownFull);
        finder.setPosition(shown.size());
        if (!finder.isAtBoundary() && finder.toPreviousBoundary() > 0)
            std::abort();
    }
    if (shorter != lineCut)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/input");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    // The reader cuts fields as an import's does, at a small limit that short inputs meet (it
    // varies with the input's length); a second reader gives each line whole beside it.
    const qsizetype limit = 1 + qsizetype(size % 23);
    files::LineReader reader;
    files::LineReader whole;
    reader.setFieldLimit(limit);
    if (!reader.open(path) || !whole.open(path))
        std::abort();
    const auto next = [&](QString& line) {
        QString full;
        const bool read = reader.readLine(line);
        if (read != whole.readLine(full))
            std::abort();
        if (read)
            checkCut(full, line, reader.lineCut(), limit);
        return read;
    };
    const files::ThemeHead head = files::readHead(next, QStringLiteral("1.1.2024"));
    if (!head.present && !(reader.rewind() && whole.rewind()))
        std::abort();
    QString line;
    while (next(line)) {
        const files::QuestionLine q = files::readQuestionLine(line, QStringLiteral("1.1.2024"));
        if (q.kind != files::QuestionLine::Question)
            continue;
        // What was read is written as one line of exactly three fields.
        const QString block =
            files::infoBlock(q.qid, q.created, q.marked, q.asked, q.right, q.wrong, q.lastAsked);
        const QString written = files::questionLine(q.question, q.answer, block);
        if (written.count(QLatin1Char('\t')) != 2 || written.contains(QLatin1Char('\r')) ||
            written.contains(QLatin1Char('\n')))
            std::abort();
        // Read back, the written line gives the same ID, mark and counts (counts kept in 0..99).
        files::QuestionLine withId = q;
        if (withId.qid.isEmpty())
            withId.qid = QStringLiteral("AB123C");
        const files::QuestionLine back = files::readQuestionLine(
            files::questionLine(
                q.question, q.answer,
                files::infoBlock(withId.qid, q.created, q.marked, q.asked, q.right, q.wrong, q.lastAsked)),
            QStringLiteral("1.1.2024"));
        const auto kept = [](qint64 n) { return n < 0 ? 0 : n > 99 ? 99 : n; };
        if (back.kind != files::QuestionLine::Question || back.qid != withId.qid || back.marked != q.marked ||
            back.asked != kept(q.asked) || back.right != kept(q.right) || back.wrong != kept(q.wrong))
            std::abort();
    }
    if (reader.failed() || whole.failed())
        std::abort();
    return 0;
}
