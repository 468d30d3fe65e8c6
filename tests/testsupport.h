#pragma once
// Shared test fixtures: a private home for every test program, and seams that answer
// message boxes, fix the clock and the random draws and record the exit call.

#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>
#include <sys/inotify.h>
#include <thread>

#include "app/tavix.h"

// Recorded message boxes; Yes/No questions take queued answers (No when none is queued).
class RecordingMessages : public platform::MessageSink {
public:
    QStringList shown;
    QStringList asked;
    QList<bool> answers;
    QList<Preset> presets; // the preset button of each question asked
    QStringList copyable;  // the texts shown for the user to select and copy
    void show(const QString& text) override { shown << text; }
    void showCopyable(const QString& text) override {
        copyable << text;
        show(text);
    }
    bool askYesNo(const QString& text, Preset preset) override {
        asked << text;
        presets << preset;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
};

// Whether another program could take the write lock of the database file at `path` at once,
// without waiting: no transaction of this program holds it.
bool writeLockFreeNow(const QString& path);

// Records as RecordingMessages does, and for each message and question whether another program
// could take the program's database's write lock at once while it waited for its answer.
class LockProbingMessages : public RecordingMessages {
public:
    QList<bool> lockFree;
    void show(const QString& text) override {
        lockFree << writeLockFreeNow(App()->db.path());
        RecordingMessages::show(text);
    }
    bool askYesNo(const QString& text, Preset preset) override {
        lockFree << writeLockFreeNow(App()->db.path());
        return RecordingMessages::askYesNo(text, preset);
    }
};

// A name as a sentence of a notice, question or report shows it: between U+2068 FIRST STRONG
// ISOLATE and U+2069 POP DIRECTIONAL ISOLATE (a name without isolates or line breaks of its own).
inline QString isolatedName(const QString& name) {
    return QChar(0x2068) + name + QChar(0x2069);
}

class RecordingExiter : public platform::Exiter {
public:
    QList<int> codes;
    void exit(int code) override { codes << code; }
};

class FixedClock : public platform::Clock {
public:
    QDateTime when = QDateTime(QDate(2023, 7, 2), QTime(9, 5));
    QDateTime now() const override { return when; }
};

class FixedScreen : public platform::ScreenInfo {
public:
    QSize value{1440, 900};
    QRect area; // the part windows may cover; empty: the whole screen
    QSize size() const override { return value; }
    QRect available() const override { return area.isEmpty() ? QRect(QPoint(0, 0), value) : area; }
};

class ForcedDarkMode : public platform::DarkMode {
public:
    bool dark = false;
    bool isDark() const override { return dark; }
};

// Paths under one temporary folder; the application folder can be pointed elsewhere.
class TempPaths : public platform::Paths {
public:
    QString root;
    QString appFolder;
    QString home = QStringLiteral("tester");
    QString preferencesFolder() const override { return root + QStringLiteral("/config"); }
    QString applicationSupport() const override { return root + QStringLiteral("/data"); }
    QString desktopFolder() const override { return root + QStringLiteral("/Desktop"); }
    QString applicationFolder() const override { return appFolder.isEmpty() ? root + "/app" : appFolder; }
    QString homeName() const override { return home; }
};

// Answers the file and folder dialogs from queued answers (cancel when none is queued) and
// records what each dialog was asked to show.
class ScriptedFileDialogs : public platform::FileDialogs {
public:
    QList<platform::FileDialogRequest> asked;
    QList<QStringList> fileAnswers;
    QStringList folderAnswers;
    QStringList openFiles(const platform::FileDialogRequest& request) override {
        asked << request;
        return fileAnswers.isEmpty() ? QStringList() : fileAnswers.takeFirst();
    }
    QString chooseFolder(const platform::FileDialogRequest& request) override {
        asked << request;
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    }
};

// A file icon layer that records the files it was given; unavailable unless switched on.
class RecordingFileIcon : public platform::FileIcon {
public:
    bool usable = false;
    Result answer = Result::Set;
    QStringList files;
    bool available() const override { return usable; }
    Result set(const QString& path, const QString& iconPath) override {
        files << path;
        return answer;
    }
};

// Another program's connection to a database file, on its own thread: it runs `statements`
// (one that takes a lock, say "BEGIN EXCLUSIVE"), tells whether they all ran, and keeps its
// lock until released or, with holdMsecs >= 0, for that long; then it rolls back.
class LockHolder {
public:
    LockHolder(const QString& path, const QStringList& statements, int holdMsecs = -1);
    ~LockHolder();
    bool held() { return held_.get_future().get(); }
    void release();

private:
    void hold(const QString& path, const QStringList& statements, int holdMsecs);

    std::promise<bool> held_;
    std::promise<void> release_;
    bool released_ = false;
    std::thread thread_;
};

// The strongest lock another program can take at this moment: an exclusive one, or, while this
// program holds a lock of its own (a write lock inside a step, a read whose rows are still handed
// out), a shared one that keeps its writes waiting. Null when neither could be had.
std::unique_ptr<LockHolder> lockNow(const QString& path);

// Printing without dialogs: every print goes into a PDF file at `file`, and no job is cancelled.
void printIntoPdf(const QString& file);

// The window system's request to close a window (its close box). Qt drops it while a modal
// window blocks that window: only the program's own close() gets through then.
void closeFromWindowSystem(QWidget* window);

// The seams installed on the application object, kept for the test to steer.
struct TestSeams {
    RecordingMessages* messages = nullptr;
    RecordingExiter* exiter = nullptr;
    FixedClock* clock = nullptr;
    FixedScreen* screen = nullptr;
    ForcedDarkMode* darkMode = nullptr;
    TempPaths* paths = nullptr;
    ScriptedFileDialogs* fileDialogs = nullptr;
    RecordingFileIcon* fileIcon = nullptr;
};

// Puts a LockProbingMessages in place of the program's messages; it stands in for the seams'
// recording messages from then on.
LockProbingMessages* installLockProbe(TestSeams& seams);

// Replaces every seam of the application object with a test double over a fresh temporary
// folder, puts every property back to its start value (Tavix::resetState) and runs the
// definitions. Call at the start of each test (init()).
TestSeams installTestSeams(const QString& root, quint32 seed = 1);

// Opens a new quiz database file at path (an old one is removed) holding the three empty
// tables, as the program's own creation makes them.
bool openFixtureDatabase(const QString& path);

// Stores as questions of the theme `qtid` every question ID of the two letters `prefix` that no
// question holds yet: no ID of those letters is left to draw.
bool takeEveryQuestionId(const QString& qtid, const QString& prefix);

// A cell of the theme row with this ID in the main list; "<no list>" when no list was built
// since the test began, "<not listed>" when the list lacks the theme.
QString listedCell(const QString& id, int column);

// Puts something of this kind at the path: "pipe" (a named pipe), "folder", "socket",
// "link to device" (a character device that reads zeros for ever). True when it is there.
bool makeSpecialFile(const QString& path, const QString& kind);
// What stands at the path, links not followed: "pipe", "folder", "socket", "device", "file",
// "none", or "link to " and what stands where it leads.
QString fileKind(const QString& path);

// Whether anything has happened to the file or folder at the path (inotify's events in `mask`:
// opened, read, written, moved, removed) since the watch began.
class FileEvents {
public:
    explicit FileEvents(const QString& path, quint32 mask = IN_ALL_EVENTS);
    ~FileEvents();
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;
    bool seen();

private:
    int fd_;
    bool seen_ = false;
};

// Waits at most msecs for the usage report's thread to finish what is queued; true when it did
// (or no report step was ever queued).
bool reportIdle(int msecs);

// A folder or file into which nothing can be written, as long as this lives: its mode without
// write permission, or for the superuser, whom modes do not stop, the immutable flag
// (`chattr +i`). `error` is what a write into it then meets (EACCES, EPERM); 0 when it could not
// be made so.
class Unwritable {
public:
    ~Unwritable();
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    int error = 0;

protected:
    Unwritable(const QString& path, int lockedMode, int openMode);

private:
    QString path_;
    int openMode_ = 0;
};

// A folder: mode 555 while this lives.
class UnwritableFolder : public Unwritable {
public:
    explicit UnwritableFolder(const QString& path) : Unwritable(path, 0555, 0755) {}
};

// A file: mode 444 while this lives.
class UnwritableFile : public Unwritable {
public:
    explicit UnwritableFile(const QString& path) : Unwritable(path, 0444, 0644) {}
};

// The environment of a child program (offscreen) with a private home under `home`, its
// folders made.
QProcessEnvironment privateHomeEnvironment(const QString& home);

// Prepares a private HOME and XDG folders before the application object exists.
void prepareTestEnvironment();

// main() for a test program: a private home, an offscreen Tavix, then the test class.
#define TAVIX_TEST_MAIN(TestClass)                                                                           \
    int main(int argc, char** argv) {                                                                        \
        prepareTestEnvironment();                                                                            \
        Tavix app(argc, argv);                                                                               \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
