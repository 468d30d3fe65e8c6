#pragma once
// The usage report's thread. One worker owns the connection to the usage database and runs the
// queued steps one after the other, on value copies made when they were queued; it touches no
// window and no field of the application object but the shared status. None of its failures
// ends the program: the status becomes "X" and a line goes to the program's log (never the
// password).

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "app/tavix.h"
#include "report/reportsettings.h"

class QThread;

// One row of the usage database's LogTable.
struct LogRecord {
    QString prog;     // "Tavix " and the version
    QString user;     // the home folder's name
    QString os;       // the operating system
    QString dateTime; // "yyyy-MM-dd HH:mm:ss", local time
    QString auth;
    QString data; // the themes quizzed in this run
};

// What a queued step needs, copied from the application object when it is queued.
struct LogRequest {
    ReportSettings settings;
    bool debug = false;
    LogRecord record;
};

class LogThread {
public:
    enum class Step {
        Run,   // by the status: empty -> Open, "Y" -> Close, "X" -> nothing
        Open,  // the start step: connect, count the start, read the latest version
        Close, // the closing step: one LogTable row, then the connection is closed
    };

    // status is the application object's logOK; gui is where `then` callbacks run.
    LogThread(std::atomic<Tavix::LogStatus>* status, QObject* gui);
    // Stops the thread. A step still waiting on the network is left to the end of the process:
    // from then on it writes no status and calls nothing back.
    ~LogThread();
    LogThread(const LogThread&) = delete;
    LogThread& operator=(const LogThread&) = delete;

    // Queues a step after those already queued; `then` runs on the GUI thread once it is done.
    void queue(Step step, const LogRequest& request, std::function<void()> then = {});
    // Every step, the running one and those queued, gives up at most msecs from now, whatever
    // the server does (the quit's deadline).
    void cutOff(int msecs);
    // Waits at most msecs until every queued step is done; true when they are.
    bool waitIdle(int msecs);
    // The version text the last successful start step read; empty before one.
    QString version() const;

    // The settings file as the run's first step read it (on the GUI thread), kept for the steps
    // after it: the file is read once a run, and what it cannot use is told once.
    std::optional<ReportSettingsFile> settingsFile;

private:
    struct Shared;
    struct Worker;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<Worker> worker_;
    QThread* thread_;
    QObject* context_; // lives in the thread; queued steps run through it
};
