/*
 * Sets the application's fixed values in one call. These are the version text, single-character
 * strings, named colours, the start time from the clock object, the clipboard and the OS name. The
 * file locations for the preferences, the database and the quiz folder are derived from the paths
 * service. It also gives the table names and column schemas that other code joins into CREATE
 * TABLE statements. If the preferences or support folder is empty it throws before any of those
 * locations is set.
 */
#include "app/errors.h"
#include "app/tavix.h"
#include "report/osversion.h"

#include <QDir>
#include <QGuiApplication>

void Tavix::App2Definitions() {
    // The version text is reused in the feedback mail's subject below.
    longvers = QStringLiteral("Version %1 Release %2").arg(majorVersion).arg(minorVersion);
    itsite = QStringLiteral("https://tavix.example.org/download");
    emailaddr = QStringLiteral("mailto:feedback@tavix.example.org?subject=Tavix ") + longvers +
                QStringLiteral(" Feedback");

    lf = QString(QChar(10));
    cr = QString(QChar(13));
    esc = QString(QChar(27));
    arrowleft = QString(QChar(28));
    arrowright = QString(QChar(29));
    arrowup = QString(QChar(30));
    arrowdown = QString(QChar(31));
    dot = QStringLiteral(".");
    f0 = QString(QChar(0xF0));

    colwhite = QColor(0xFF, 0xFF, 0xFF);
    colblack = QColor(0x00, 0x00, 0x00);
    colgreen = QColor(0x40, 0xFF, 0x40);
    colblue = QColor(0x00, 0x00, 0xFF);
    collightblue = QColor(0x66, 0xCC, 0xFF);
    colmagenta = QColor(0xFF, 0x00, 0xFF);
    coldarkorange = QColor(0xFF, 0x80, 0x00);
    colred = QColor(0xFF, 0x00, 0x00);
    colpeach = QColor(0xFF, 0xFF, 0xDF);
    colgrey = QColor(0xA0, 0xA0, 0xA0);
    colcoal = QColor(0x01, 0x01, 0x01);

    // A string of 18 '0' characters.
    zeros = QString(18, QLatin1Char('0'));

    dt = clock->now();
    cb = QGuiApplication::clipboard();

    osName = getOSVersion();

    osUser = paths->homeName();
    // Case-insensitive: true only when the home folder's name equals the one fixed name.
    fAdmin = osUser.compare(QLatin1String("veraru"), Qt::CaseInsensitive) == 0;

    const QString preferences = paths->preferencesFolder();
    const QString support = paths->applicationSupport();
    // Thrown before prefsfile, dbfile and trialfolder are assigned, so they stay unset when this
    // fails.
    if (preferences.isEmpty() || support.isEmpty())
        throw NilObjectError("the user's Preferences or Application Support folder cannot be found");

    prefsname = QStringLiteral("Tavix Prefs");
    prefsfile = preferences + QLatin1Char('/') + prefsname;

    dbfoldername = QStringLiteral("Tavix");
    dbname = QStringLiteral("Tavix Database");
    dbfolder = support + QLatin1Char('/') + dbfoldername;
    dbfile = dbfolder + QLatin1Char('/') + dbname;

    homefolder = paths->applicationFolder();
    trialfoldername = QStringLiteral("Quizzes");
    trialfolder = homefolder + QLatin1Char('/') + trialfoldername;

    htab = QStringLiteral("Header");
    // Each schema starts with a space and is appended to "CREATE TABLE " plus the table name.
    // Column order counts for positional inserts: Header has 8 columns, matching the 8 values in
    // benchdb's INSERT, and Questions has 10.
    hsch = QStringLiteral(" (hid varchar, hcopy varchar, hcre varchar, hvers varchar, hthemes integer, "
                          "hlast varchar, hvisits integer, hdate varchar)");
    ttab = QStringLiteral("Themes");
    tsch = QStringLiteral(" (tid varchar, tname varchar, tcre varchar, tquestions integer, tvisits integer, "
                          "tscore integer, tdate varchar)");
    qtab = QStringLiteral("Questions");
    qsch = QStringLiteral(" (qtid varchar, qid varchar, qcre varchar, qquest varchar, qanswer varchar, "
                          "qmarked varchar, qasked integer, qright integer, qwrong integer, qdate varchar)");
}
