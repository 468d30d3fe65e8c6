// Feeds arbitrary bytes through the theme file reader: decoding, line splitting, head and lines.
#include "files/textencoding.h"
#include "files/themefile.h"
#include "platform/encoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = files::splitLines(platform::decodeText(bytes));
    const files::ThemeHead head = files::readHead(lines, QStringLiteral("1.1.2024"));
    if (head.bodyStart < 0 || head.bodyStart > lines.size())
        std::abort();
    for (qsizetype i = head.bodyStart; i < lines.size(); ++i) {
        const files::QuestionLine q = files::readQuestionLine(lines.at(i), QStringLiteral("1.1.2024"));
        if (q.kind != files::QuestionLine::Question)
            continue;
        // What was read is written as one line of exactly three fields.
        const QString block =
            files::infoBlock(q.qid, q.created, q.marked, q.asked, q.right, q.wrong, q.lastAsked);
        const QString line = files::questionLine(q.question, q.answer, block);
        if (line.count(QLatin1Char('\t')) != 2 || line.contains(QLatin1Char('\r')) ||
            line.contains(QLatin1Char('\n')))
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
    return 0;
}
