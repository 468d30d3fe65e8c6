// Writing one theme as a theme text file.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/jobgate.h"
#include "files/themefile.h"
#include "platform/plainfile.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

QString Tavix::ThemeExport4(const QString& path, const ThemeRecord& theme,
                            const QList<QuestionRecord>& questions) {
    QStringList lines = files::headLines(files::programLine(shortVersion, copyrightNotice), theme.tname,
                                         theme.tid, theme.tcre, dmy(dt.date()), theme.tscore);
    for (const QuestionRecord& q : questions) {
        files::JobGate::letWindowsPaint(); // a long theme takes a while
        const QString marked = q.qmarked.isEmpty() ? QStringLiteral(" ") : q.qmarked;
        lines << files::questionLine(
            convert4Data(q.qquest), convert4Data(q.qanswer),
            files::infoBlock(q.qid, q.qcre, marked, q.qasked, q.qright, q.qwrong, q.qdate));
    }

    // The target is replaced only once the whole file is written and on the disk.
    QSaveFile out(path);
    const QByteArray bytes = files::fileBytes(lines);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return {};
    out.cancelWriting();
    // Something other than a plain file under the name (a folder, say) cannot be replaced: it is
    // named, rather than a disk or folder that may be all right. Named with its path.
    const QString taken =
        QFileInfo::exists(path) ? platform::notAPlainFile(path, platform::Links::Follow) : QString();
    return QStringLiteral("The export file cannot be written: ") +
           (taken.isEmpty() ? QStringLiteral("the disk is full or the folder is not writable") : taken) +
           QLatin1Char('.') + lf + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
