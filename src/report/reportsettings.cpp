/*
 * Reads the usage report's connection settings. readReportSettingsFile first lets skipCause check
 * the file, then has parseReportSettings read it line by line, and summed folds the line problems
 * into one line. withReportEnvironment then lets each variable that is set replace the file's
 * value. Port text from either source goes through parsePort. Problems name a line or a variable,
 * never a value.
 */
#include "report/reportsettings.h"
#include "platform/plainfile.h"

#include <QFileInfo>
#include <unistd.h>

namespace {

bool parsePort(const QString& text, int* port) {
    bool ok = false;
    // The text is trimmed first, so " 8080 " passes; "80x", "0" and "70000" fail and leave *port
    // as it was.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > 65535)
        return false;
    *port = value;
    return true;
}

// One line for all the file's problems: the first, and how many more there are.
QString summed(const QStringList& problems) {
    // No problem gives an empty text, and one gives itself; two give the first followed by " (and
    // 1 more line that cannot be used)".
    if (problems.size() <= 1)
        return problems.value(0);
    const qsizetype more = problems.size() - 1;
    return problems.first() + (more == 1
                                   ? QStringLiteral(" (and 1 more line that cannot be used)")
                                   : QStringLiteral(" (and %1 more lines that cannot be used)").arg(more));
}

// Why the file is skipped, or its bytes in `bytes` (nothing when no file is there).
QString skipCause(const QString& file, std::optional<QByteArray>* bytes) {
    // Only a plain file is opened: a named pipe would wait for a writer, a device never end.
    if (QString notAFile = platform::notAPlainFile(file, platform::Links::Follow); !notAFile.isEmpty())
        return notAFile;
    // Reached once the plain-file check passes. A missing file is no problem: the cause is empty
    // and bytes stay empty, so the defaults stand.
    const QFileInfo info(file);
    if (!info.exists())
        return QString();
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    // A group or other read or write bit, or an owner other than the effective user, skips the
    // file before any byte of it is read.
    if ((info.permissions() & others) || info.ownerId() != ::geteuid())
        return QStringLiteral("only its owner may read or write it (chmod 600)");
    QString cause;
    *bytes = platform::readPlainFile(file, kLargestReportSettingsFile, &cause);
    // Bytes above the limit are dropped, so nothing of an oversized file is parsed.
    if (*bytes && (*bytes)->size() > kLargestReportSettingsFile) {
        bytes->reset();
        return QStringLiteral("it is larger than %1 KiB").arg(kLargestReportSettingsFile / 1024);
    }
    return cause;
}

} // namespace

ReportSettings parseReportSettings(const QString& text, QStringList* problems) {
    ReportSettings settings;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first "=" splits, so "password = a=b" gives the value "a=b".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Keys ignore case, so "Host" works; a repeated key keeps its last value.
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        const QString where = QStringLiteral("line %1").arg(n + 1);
        // Tested after key and value are built; without an "=" neither is used.
        if (equals < 0)
            problems->append(where + QStringLiteral(" has no \"=\""));
        else if (key == QLatin1String("host"))
            settings.host = value;
        else if (key == QLatin1String("socket"))
            settings.socket = value;
        else if (key == QLatin1String("password"))
            settings.password = value;
        else if (key == QLatin1String("port")) {
            // A bad port line keeps the port from before it, the default 3306 if none came
            // earlier.
            if (!parsePort(value, &settings.port))
                problems->append(where + QStringLiteral(": the port is not a number from 1 to 65535"));
        } else // not named: a mistyped password line ("pa=ss") would show part of the password
            problems->append(where + QStringLiteral(": the key is none of host, port, socket and password"));
    }
    return settings;
}

ReportSettings withReportEnvironment(ReportSettings settings, const QProcessEnvironment& env,
                                     QStringList* problems) {
    // contains tests only whether the variable is set, so one set to empty text still clears the
    // file's host.
    if (env.contains(QStringLiteral("TAVIX_REPORT_HOST")))
        settings.host = env.value(QStringLiteral("TAVIX_REPORT_HOST")).trimmed();
    if (env.contains(QStringLiteral("TAVIX_REPORT_SOCKET")))
        settings.socket = env.value(QStringLiteral("TAVIX_REPORT_SOCKET")).trimmed();
    // Unlike host and socket, the password from the environment is not trimmed, so its spaces
    // survive.
    if (env.contains(QStringLiteral("TAVIX_REPORT_PASSWORD")))
        settings.password = env.value(QStringLiteral("TAVIX_REPORT_PASSWORD"));
    if (env.contains(QStringLiteral("TAVIX_REPORT_PORT")) &&
        !parsePort(env.value(QStringLiteral("TAVIX_REPORT_PORT")), &settings.port))
        problems->append(QStringLiteral("TAVIX_REPORT_PORT is not a number from 1 to 65535"));
    return settings;
}

ReportSettingsFile readReportSettingsFile(const QString& file) {
    ReportSettingsFile read;
    std::optional<QByteArray> bytes;
    // A skip cause wins. Otherwise bytes that are present mean a file was read, and none mean no
    // file was there.
    if (const QString cause = skipCause(file, &bytes); !cause.isEmpty())
        read.problem = file + QStringLiteral(" is skipped: ") + cause;
    else if (bytes) {
        QStringList problems;
        // The file's bytes are taken as UTF-8.
        read.settings = parseReportSettings(QString::fromUtf8(*bytes), &problems);
        if (!problems.isEmpty())
            read.problem = file + QStringLiteral(", ") + summed(problems);
    }
    return read;
}
