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
    const QString cannotWrite = QStringLiteral("Streamout nil: ") + lf +
                                QDir::toNativeSeparators(info.absoluteFilePath()) + lf + info.fileName() +
                                QStringLiteral(".");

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
        errorMsg(cannotWrite);
        return;
    }
    const QByteArray bytes = files::fileBytes(lines);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        errorMsg(cannotWrite);
        return;
    }
    if (!out.commit()) {
        errorMsg(cannotWrite);
        return;
    }
    exportOK = true;
}
