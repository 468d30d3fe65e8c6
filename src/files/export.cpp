// Writing one theme as a theme text file.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/themefile.h"
#include "store/records.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

void Tavix::ThemeExport4() {
    exportOK = false;
    const QFileInfo info(file);
    // Named with its path; a notice, so that a name ending in "!" ends nothing.
    const QString cannotWrite = QStringLiteral("The export file cannot be written: the disk is full or the "
                                               "folder is not writable.") +
                                lf + QDir::toNativeSeparators(info.absoluteFilePath());

    // The questions are read first, so that a failed query never leaves a half-written file.
    // They are read into locals: the current question stays as it is.
    bool ok = false;
    const QList<QuestionRecord> questions = store::readQuestions(db, tid, QStringLiteral("qquest"), &ok);
    if (!ok) {
        errorMsg(QStringLiteral("DB error exporting question record."));
        return;
    }

    QStringList lines = files::headLines(files::programLine(shortVersion, copyrightNotice), tname, tid, tcre,
                                         dmy(dt.date()), tscore);
    for (const QuestionRecord& q : questions) {
        const QString marked = q.qmarked.isEmpty() ? QStringLiteral(" ") : q.qmarked;
        lines << files::questionLine(
            convert4Data(q.qquest), convert4Data(q.qanswer),
            files::infoBlock(q.qid, q.qcre, marked, q.qasked, q.qright, q.qwrong, q.qdate));
    }

    // The target is replaced only once the whole file is written.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        errorNotice(cannotWrite);
        return;
    }
    const QByteArray bytes = files::fileBytes(lines);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        errorNotice(cannotWrite);
        return;
    }
    if (!out.commit()) {
        errorNotice(cannotWrite);
        return;
    }
    exportOK = true;
}
