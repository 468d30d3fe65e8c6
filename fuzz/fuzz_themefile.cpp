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
    }
    return 0;
}
