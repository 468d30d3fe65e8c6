#pragma once
// Where the usage report goes. Nothing is built in: the settings come from the environment
// (TAVIX_REPORT_HOST, TAVIX_REPORT_PORT, TAVIX_REPORT_SOCKET, TAVIX_REPORT_PASSWORD) or from the
// file "Tavix Report" in the preferences folder, which must be readable by its owner only.
// A variable that is set wins over the file. No host means no report.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ReportSettings {
    QString host;
    int port = 3306;
    QString socket; // a Unix socket; when set, the connection uses it instead of TCP
    QString password;

    // The database and the user are named after the first eight characters of the host.
    QString database() const { return host.left(8) + QStringLiteral("_pelmardb"); }
    QString user() const { return host.left(8) + QStringLiteral("_user"); }
};

// The settings file's name in the preferences folder.
inline QString reportSettingsName() {
    return QStringLiteral("Tavix Report");
}

// The file holds a few lines: a larger one is read no further than this and skipped.
constexpr qint64 kLargestReportSettingsFile = 64 * 1024;

// Lines "key = value" with the keys host, port, socket and password; blank lines and lines
// starting with "#" are skipped. What cannot be used is described in problems (never a value).
ReportSettings parseReportSettings(const QString& text, QStringList* problems);
// The TAVIX_REPORT_* variables that are set replace the file's values.
ReportSettings withReportEnvironment(ReportSettings settings, const QProcessEnvironment& env,
                                     QStringList* problems);

// What the settings file gave: its values, and what could not be used in one line naming the
// file (empty when all could).
struct ReportSettingsFile {
    ReportSettings settings;
    QString problem;
};
// The file, skipped unless it is a plain file only its owner can read or write, of at most
// kLargestReportSettingsFile bytes. No file there gives the defaults.
ReportSettingsFile readReportSettingsFile(const QString& file);
