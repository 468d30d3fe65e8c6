// Feeds arbitrary bytes through the theme file reader as an import reads a file: the line
// reader (encoding, line ends), the head, then every question line.
#include "files/textencoding.h"
#include "files/themefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/input");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    files::LineReader reader;
    if (!reader.open(path))
        std::abort();
    const files::ThemeHead head = files::readHead([&reader](QString& line) { return reader.readLine(line); },
                                                  QStringLiteral("1.1.2024"));
    if (!head.present && !reader.rewind())
        std::abort();
    QString line;
    while (reader.readLine(line)) {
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
    if (reader.failed())
        std::abort();
    return 0;
}
