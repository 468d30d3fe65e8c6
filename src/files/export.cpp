// Writing one theme as a theme text file.
#include "app/dates.h"
#include "app/tavix.h"
#include "files/themefile.h"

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
    dbrs = db.exec(QStringLiteral("SELECT * FROM ") + qtab + QStringLiteral(" WHERE qtid=? ORDER BY qquest"),
                   {tid});
    if (!dbrs.ok) {
        errorMsg(QStringLiteral("DB error exporting question record."));
        return;
    }

    QStringList lines = files::headLines(files::programLine(shortVersion, copyrightNotice), tname, tid, tcre,
                                         dmy(dt.date()), tscore);
    for (int r = 0; r < dbrs.count(); ++r) {
        qid = dbrs.text(r, QStringLiteral("qid"));
        qquest = convert4Data(dbrs.text(r, QStringLiteral("qquest")));
        qanswer = convert4Data(dbrs.text(r, QStringLiteral("qanswer")));
        qcre = dbrs.text(r, QStringLiteral("qcre"));
        qmarked = dbrs.text(r, QStringLiteral("qmarked"));
        qasked = dbrs.number(r, QStringLiteral("qasked"));
        qright = dbrs.number(r, QStringLiteral("qright"));
        qwrong = dbrs.number(r, QStringLiteral("qwrong"));
        qdate = dbrs.text(r, QStringLiteral("qdate"));
        if (qmarked.isEmpty())
            qmarked = QStringLiteral(" ");
        record = files::questionLine(qquest, qanswer,
                                     files::infoBlock(qid, qcre, qmarked, qasked, qright, qwrong, qdate));
        lines << record;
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
