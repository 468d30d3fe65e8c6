// The usage report's steps and the version check, as the application object runs them.
#include "app/tavix.h"
#include "files/jobgate.h"
#include "report/logthread.h"
#include "report/versioncheck.h"
#include "ui/main/windowmain.h"

#include <QLabel>
#include <QTimer>

namespace {

// The settings file, read by the run's first step and kept for the others.
const ReportSettings& fileSettings(const Tavix& app, LogThread& thread) {
    if (!thread.settingsFile) {
        thread.settingsFile =
            readReportSettingsFile(app.paths->preferencesFolder() + QLatin1Char('/') + reportSettingsName());
        if (!thread.settingsFile->problem.isEmpty())
            qWarning().noquote() << QStringLiteral("Usage report settings:") << thread.settingsFile->problem;
    }
    return thread.settingsFile->settings;
}

// Everything a queued step needs, copied now: the worker never reads the application object.
LogRequest logRequest(const Tavix& app, LogThread& thread) {
    LogRequest request;
    QStringList problems;
    request.settings =
        withReportEnvironment(fileSettings(app, thread), QProcessEnvironment::systemEnvironment(), &problems);
    for (const QString& problem : problems)
        qWarning().noquote() << QStringLiteral("Usage report settings:") << problem;
    request.debug = app.pDebug;
    request.record.prog = QStringLiteral("Tavix ") + app.Version;
    request.record.user = app.osUser;
    request.record.os = app.osName;
    request.record.dateTime = app.clock->now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    request.record.auth = QStringLiteral("build ") + QString::number(Tavix::buildNumber);
    request.record.data = app.logtids;
    return request;
}

} // namespace

void Tavix::LogThreadDeleter::operator()(LogThread* thread) const {
    delete thread;
}

namespace {

LogThread& logThreadOf(Tavix& app) {
    if (!app.logThread)
        app.logThread.reset(new LogThread(&app.logOK, &app));
    return *app.logThread;
}

// The version the last successful start step read, once the GUI thread learns of it.
void takeVersion(Tavix& app) {
    if (!app.logThread)
        return;
    const QString read = app.logThread->version();
    if (!read.isEmpty())
        app.logProgVers = read;
}

} // namespace

void Tavix::LogStart() {
    LogThread& thread = logThreadOf(*this);
    thread.queue(LogThread::Step::Run, logRequest(*this, thread), [this] { takeVersion(*this); });
}

void Tavix::LogOpen(std::function<void()> then) {
    LogThread& thread = logThreadOf(*this);
    thread.queue(LogThread::Step::Open, logRequest(*this, thread), [this, then = std::move(then)] {
        takeVersion(*this);
        if (then)
            then();
    });
}

void Tavix::LogClose() {
    LogThread& thread = logThreadOf(*this);
    thread.queue(LogThread::Step::Close, logRequest(*this, thread));
}

void Tavix::LogFinish(int msecs) {
    if (!logThread)
        return;
    logThread->cutOff(msecs);
    // A little beyond the cut-off, for the step to close its connection.
    logThread->waitIdle(msecs + 200);
}

void Tavix::LogVersion() {
    if (pDebug)
        return;
    delete logTimer.data();
    logTimer = new QTimer(this);
    logTimer->setInterval(3000);
    connect(logTimer, &QTimer::timeout, this, &Tavix::TimerLogAction);
    logTimer->start();
}

void Tavix::TimerLogAction() {
    switch (report::tickAction(logOK.load(std::memory_order_acquire))) {
    case report::TickAction::Wait:
        return;
    case report::TickAction::Stop:
        logTimer->stop();
        return;
    case report::TickAction::Verify:
        logTimer->stop();
        takeVersion(*this);
        verifyVersion();
        return;
    }
}

void Tavix::verifyVersion() {
    // Its notice or question waits for a running export or print job: the job holds the
    // database's read open, and a print lets events through while it prints.
    if (jobGate) {
        jobGate->afterJob([this] { verifyVersion(); });
        return;
    }
    if (pUpgrade) {
        // Black whatever the comparison gives: the label no longer leads to the download page.
        if (windowMain) {
            QPalette palette = windowMain->LabelVersion->palette();
            palette.setColor(QPalette::WindowText, colblack);
            windowMain->LabelVersion->setPalette(palette);
        }
        if (report::versionValue(logProgVers) > report::versionValue(Version))
            errorNotice(QStringLiteral("The new Tavix version ") + logProgVers +
                        QStringLiteral(" is available!") + lf +
                        QStringLiteral("Simply select the menu 'Help / Check for updates...' to get to the "
                                       "download website..."));
        return;
    }
    if (!report::reminderDue(pLast, dt.date().year()))
        return;
    const QString question = QStringLiteral("Tavix is constantly being improved.") + lf +
                             QStringLiteral("Unfortunately, you have deselected the option to look up a new "
                                            "version...") +
                             lf + QStringLiteral("Would you like to check this right now?");
    // A reminder the user did not ask for: Return alone does not answer it.
    if (askYesNo(question, platform::MessageSink::Preset::None))
        openUrl(itsite);
}
