#pragma once
// The one application object. All program state lives in its properties; the windows call
// its steps. Each subsystem implements its own steps in its own folder.

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "files/importids.h"
#include "menus/menurules.h"
#include "platform/services.h"
#include "platform/windowstack.h"
#include "quiz/quizstate.h"
#include "store/database.h"
#include "themes/eraseplan.h"

class QClipboard;
class QLockFile;
class QPrinter;
class QTimer;
class QWidget;
class WindowMain;
class LogThread;
struct ThemeRecord;
struct QuestionRecord;
namespace printing {
class PageSurface;
struct PrintJob;
struct PrintTheme;
} // namespace printing
namespace files {
struct ImportFile;
struct ImportOutcome;
enum class ImportMode;
struct ExportRun;
class JobGate;
} // namespace files

// The program's state: every property with its start value. The application object holds it
// as a base, so that resetState() puts all of it back at once; a new property goes in here
// (or, when it belongs next to its steps, into resetState's own list).
struct TavixState {
    // ---- Current theme ------------------------------------------------------------------
    QString tid;
    QString tname;
    QString tcre;
    qint64 tquestions = 0;
    qint64 tvisits = 0;
    qint64 tscore = 0;
    QString tdate;
    qint64 trow = 0;

    // ---- Current question ---------------------------------------------------------------
    QString qid;
    QString qquest;
    QString qanswer;
    QString qmarked;
    qint64 qasked = 0;
    qint64 qright = 0;
    qint64 qwrong = 0;
    QString qcre;
    QString qdate;
    qint64 qrow = 0;

    // ---- Header row ---------------------------------------------------------------------
    qint64 hthemes = 0;
    qint64 hvisits = 0;
    QString hlast;
    QString hdate;
    QString hvers;
    QString hcre;

    // ---- Local database, table names, clock -----------------------------------------------
    QString htab, ttab, qtab;
    QString hsch, tsch, qsch;
    QString dbfoldername;
    QString dbname;
    QString dbfolder;
    QString dbfile;
    QDateTime dt;

    // ---- Running quiz ---------------------------------------------------------------------
    // The quiz's own value: only the quiz steps change it (quizstate.h). It outlives its quiz
    // so that the next quiz of the run avoids the question the last one ended on.
    quiz::QuizState runningQuiz;
    bool fQuizAll = false;
    QString logtids;

    // ---- What the Quiz menu offers ---------------------------------------------------------
    // How many difficult and marked questions the theme quizSetsTid has, as the steps that make
    // a theme current or change its questions last found (a menu opening only looks here).
    bool quizSetsKnown = false;
    QString quizSetsTid;
    qint64 quizDifficultCount = 0;
    qint64 quizMarkedCount = 0;

    // ---- Mode flags -----------------------------------------------------------------------
    bool fCreate = false;
    bool fChange = false;
    bool fErase = false;
    bool fAdd = false;
    bool fEdit = false;
    bool fDelete = false;
    bool fList = false;
    bool fQid = false;
    bool fSelectall = false;
    bool fFast = false;
    bool fNew = false;
    QString tidcre;
    QString tnamecre;
    bool fEnd = false;

    // ---- Focus flags ----------------------------------------------------------------------
    bool fFldtheme = false;
    bool fFldQuestion = false;
    bool fFldanswer = false;
    bool fQuizQuestion = false;
    bool fQuizAnswer = false;

    // ---- Window flags and geometry --------------------------------------------------------
    bool wMain = false;
    bool wOptions = false;
    bool wQuiz = false;
    bool wTheme = false;
    bool wQnA = false;
    bool wList = false;
    bool wPrefs = false;
    bool wAbout = false;
    bool wHints = false;
    bool wMainMove = false;
    qint64 wmt = 0, wml = 0, wmh = 0, wmw = 0; // main window
    qint64 wot = 0, wol = 0, woh = 0, wow = 0; // options window
    qint64 wzt = 0, wzl = 0, wzh = 0, wzw = 0; // quiz window
    qint64 wtt = 0, wtl = 0, wth = 0, wtw = 0; // theme window
    qint64 wqt = 0, wql = 0, wqh = 0, wqw = 0; // question form
    qint64 wlt = 0, wll = 0, wlh = 0, wlw = 0; // question listing
    qint64 wpt = 0, wpl = 0, wph = 0, wpw = 0; // preferences window
    qint64 wht = 0, whl = 0, whh = 0, whw = 0; // hints window

    // ---- Key and marker characters ------------------------------------------------------
    QString lf, cr, esc, arrowleft, arrowright, arrowup, arrowdown, dot, f0;

    // ---- Colours and score bands ----------------------------------------------------------
    QColor colwhite, colblack, colgreen, colblue, collightblue, colmagenta, coldarkorange, colred, colpeach,
        colgrey, colcoal;
    QList<qint64> pValue = QList<qint64>(8, 0); // indexes 0..7, bands at 1..6
    QList<QColor> pColor = QList<QColor>(8);    // indexes 0..7, bands at 1..6

    // ---- Preferences, administrator and debug mode --------------------------------------
    QString prefsname;
    QString prefsfile;
    // Why the preferences file is neither read nor written in this run (something other than a
    // plain file stands there); empty when it is used.
    QString prefsRefused;
    // Why the latest save of the preferences failed, as told (each failure is told once a run).
    QString prefsSaveFailure;
    QString zeros;
    bool fAdmin = false;
    bool pDebug = false;
    qint64 pVisits = 0;
    QString pLast;
    bool pUpgrade = false;
    QString pImpDir;
    qint64 pPrefTab = 0;
    bool fUpgrade = false;

    // ---- Usage report, version check, the maker's links ---------------------------------
    QString longvers;
    QString itsite;
    QString emailaddr;
    QString osName;
    QString osUser;
    QString logProgVers; // the latest version the start step read; kept for the run

    // ---- Theme list and folders -----------------------------------------------------------
    // Folder table: ftab[f][0] = {word, count}, ftab[f][k] = the six cells of its k-th theme.
    QList<QList<QStringList>> ftab;
    bool fFoldmake = false;
    QString cx;

    // ---- Printing -------------------------------------------------------------------------
    // A job's working values are its own (printing::PrintJob, src/files/printjob.h).
    QString pss;
    std::shared_ptr<QPrinter> ps; // the run's printer, made on the first print or page setup

    // ---- Sample themes --------------------------------------------------------------------
    QString homefolder;
    QString trialfoldername;
    QString trialfolder;
    QStringList ztab;

    // ---- Other ----------------------------------------------------------------------------
    QClipboard* cb = nullptr;
};

class Tavix : public QApplication, public TavixState {
    Q_OBJECT

public:
    Tavix(int& argc, char** argv);
    ~Tavix() override;

    // ---- Version data -------------------------------------------------------------------
    static constexpr int majorVersion = 2023;
    static constexpr int minorVersion = 1;
    static constexpr int patchVersion = 0;
    static constexpr int buildNumber = 188;
    static constexpr int stageCode = 3; // 3 final release, 2 beta
    const QString shortVersion = QStringLiteral("2023/1");
    const QString Version = QStringLiteral("2023.1.0");
    const QString copyrightNotice = QStringLiteral("Copyright 2023 the Tavix developers");

    // ---- System seams (replaced by tests) -----------------------------------------------
    std::unique_ptr<platform::MessageSink> messages;
    std::unique_ptr<platform::Exiter> exiter;
    std::unique_ptr<platform::Clock> clock;
    std::unique_ptr<platform::Rng> random;
    std::unique_ptr<platform::ScreenInfo> screen;
    std::unique_ptr<platform::DarkMode> darkMode;
    std::unique_ptr<platform::Paths> paths;
    std::unique_ptr<platform::ColorPicker> colorPicker = std::make_unique<platform::DialogColorPicker>();
    std::unique_ptr<platform::Beeper> beeper = std::make_unique<platform::SystemBeeper>();
    std::unique_ptr<platform::FileDialogs> fileDialogs = std::make_unique<platform::QtFileDialogs>();
    std::unique_ptr<platform::FileIcon> fileIcon = std::make_unique<platform::GioFileIcon>();
    std::unique_ptr<platform::PrintDialogs> printDialogs;   // made on first use when none is set
    std::unique_ptr<platform::CancelRequest> cancelRequest; // made on first use when none is set

    // The local database connection (kept for the run; resetState closes it).
    Database db;
    // Closes every window of the program and the database, and puts every property back to
    // its start value (the state right after construction). The seams stay as they are.
    void resetState();

    // ==== Application core: definitions, start-up, messages (src/app) ====================
    // Start-up and shut-down (src/app/startup.cpp).
    void App0Init();
    void App3Intro(); // the splash window and its timer (src/menus/splash.cpp)
    void App4Start();
    void App6Window();
    void App9End();
    // The program's quit request (Quit button, Escape, Ctrl+Period, the sheet, SIGTERM/SIGINT/SIGHUP):
    // the main window's close check first; a quit that goes through ends with status 0.
    void requestQuit();
    // A granted quit: closes the windows, runs App9End once and leaves the event loop with 0.
    // Inside a transaction (the sample fill's), App9End waits for the step to end it.
    void finishQuit();
    // A quit was asked for (it may wait for the backup offer's answer): long work stops.
    bool quitAsked() const { return quitGranted || fEnd; }
    // The export or print job running, whose read stays open until it ends: a quit asked for
    // meanwhile (a quit signal too) is noted there and carried out once the job has ended.
    QPointer<files::JobGate> jobGate;
    void App2Definitions();
    // One running copy per user: a lock file in the data folder, taken over from a program that
    // was killed. Running when another running copy holds it; Unavailable (with the cause) when
    // no lock can be had there at all (a folder or a named pipe in its place, a folder that
    // cannot be written), so that nobody can tell whether another copy runs.
    enum class InstanceLock { Taken, Running, Unavailable };
    InstanceLock takeInstanceLock(QString* cause = nullptr);
    QString instanceLockPath() const;
    std::unique_ptr<QLockFile> instanceLock;
    bool secondInstance = false; // another copy runs: this one ends without touching any file
    // The first half of start-up is running (its boxes may be open): the splash waits for it,
    // and a quit signal ends the start where it is.
    bool startupBusy = false;
    // Ends a start that never read its database (the user chose to quit): status 0, nothing
    // written.
    void quitUnstarted();
    // Whether the start is to end now: a quit signal has come that no event loop has heard yet
    // (the first half runs before the loop), which ends it here, or one was heard in a notice.
    bool quitSignalled();
    // A quit asked for by the system (SIGTERM, SIGINT, SIGHUP): the close check runs as for
    // every quit, and a few seconds later the program ends whatever is still open. During the
    // first half of the start it ends the start at once, writing nothing.
    void signalQuit();
    void forceQuit();
    bool quitForced = false; // the program is ending: message boxes are no longer shown
    QTimer* quitDeadline = nullptr;
    // Messages (src/app/messages.cpp). errorMsg shows a text; a text whose last character is
    // "!" is fatal. Where the text ends with something the user typed, say which is meant:
    // errorNotice never ends the program, errorFatal always does.
    void errorMsg(const QString& text);
    void errorNotice(const QString& text);
    // Shows the text with the request to report it, then ends the process with status -1.
    void errorFatal(const QString& text);
    // Every message box, question and sheet passes here first: none may be shown while a
    // database transaction is open, nor while a read still hands out rows (each is logged as a
    // fault of the program), but for the print job's own notice (`printJobOwn`) inside its read.
    void beforeMessage(const QString& text, bool printJobOwn = false) const;
    // A Yes/No question (true for Yes) through the message seam.
    bool askYesNo(const QString& text, platform::MessageSink::Preset preset);
    // A notice whose text the user can select and copy (an address to use by hand).
    void noticeCopyable(const QString& text);
    // The print job's own notice (a text longer than the rows a question has), told while the
    // job's read is open: the one message that may wait there, since the job holds its read for
    // as long as it prints and can be cancelled at any time.
    void printJobNotice(const QString& text);
    // ---- Database failures: the one way they are told (src/app/messages.cpp) ----------------
    // What the failing statement was doing, which decides how its failure is told.
    enum class DbStep {
        Read,   // a command's read: nothing was changed
        Change, // a command's change: none of it is stored
        Record, // a quiz step recorded as the quiz goes on: a lock refuses it, a file that
                // cannot be written is told once a run and the quiz goes on
        Stamp,  // bookkeeping nobody asked for (the header's last theme and date): a lock lets it
                // pass unsaid, a file that cannot be written is told once a run
        Open,   // the start's opening of the database file (a lock as for a read): the step's
                // text, then the file's path and what is there ("it is a folder", "it is damaged")
        Count,  // the start's count of itself: told as a Stamp, but its once-a-run notice names the
                // file, as every notice the start gives of its database file does
    };
    // Tells the failure a step met (`error`, taken where its own call failed) as `step`
    // requires, and says what failed. A database locked by another program (busy) is the one
    // busy notice: the lock may pass, so the user tries again. A database that cannot be written
    // names its cause (a read-only file, a full disk). Any other failure shows `stepText` (fatal
    // when it ends in "!"); a step without a text of its own is told as a database that cannot
    // be written. No failure at all: the step found its own fault (a missing row), and only its
    // text is shown (but for Open, which always names the file and what is there).
    DbFailure databaseFailed(DbStep step, const DbError& error, const QString& stepText = QString());
    bool notWritableShown = false; // the once-a-run notice has been shown
    // The start found the database locked by another program and could read nothing: the busy
    // notice asks whether to try again (the preset answer, so that Return never loses anything)
    // or to quit. True to try again.
    bool databaseBusyAtStart();
    // The database's own code and message of a failure, for a notice's second line.
    static QString databaseFailureReason(const DbError& error);
    // Reports an error that no step caught and ends the program (src/app/unhandled.cpp).
    bool Event_UnhandledException(std::exception_ptr error);
    // Every event, slot and timer runs inside; an error escaping one is reported.
    bool notify(QObject* receiver, QEvent* event) override;
    bool quitGranted = false;      // a quit went through; the windows are closing
    bool endDone = false;          // App9End has run
    QPointer<QWidget> windowIntro; // the splash window while it shows

    // ==== Application core: database, IDs, text forms, preferences (src/store) ==========
    // Opens (or creates) the quiz database, reads its header and the theme last worked on, and
    // counts the start. False when another program's lock kept it from reading the file within
    // the wait: then nothing was taken from it, created or counted, and nothing told (the caller
    // decides: the start asks whether to try again). Its other failures are told, and it goes on.
    // The file is checked whole before anything is read from it: a damaged one (or no database at
    // all) is told and closed again, nothing written into it, and the run goes on without it.
    // A quit signal that came meanwhile ends the start before the count (quitSignalled).
    bool DatabaseOpen();
    // Creates the tables and the header row that the file lacks, all or nothing. False when a
    // lock kept it from doing so (nothing told).
    bool DatabaseCreate();
    // Erases every theme and question: the file holds a new, empty database afterwards. False,
    // told and with nothing erased, when the database refused it (another program's lock).
    bool DatabaseDelete();
    // A new theme ID (two letters of the current theme's name) or question ID (of the current
    // theme), unique in the database; told and empty when none could be drawn.
    QString createID(const QString& kind);
    // What drawing a new ID came to. A draw tells nothing itself, so that a step that draws
    // inside its transaction undoes it first and only then tells why (tellDraw).
    struct IdDraw {
        enum class Result {
            Drawn,       // `id` is free
            NoneLeft,    // every ID of the prefix is taken; `text` says so
            CheckFailed, // the database could not be asked; `text` is the step's own
        };
        Result result = Result::Drawn;
        QString id;
        QString text;
        DbError error; // why the database could not be asked
        bool drawn() const { return result == Result::Drawn; }
    };
    using IdTaken = std::function<bool(const QString&)>;
    // A theme ID from two letters of `name`, or a question ID for the theme `qtid`, drawn
    // against `taken` (IDs read before), or against the database when none is given.
    IdDraw drawThemeID(const QString& name, const IdTaken& taken = {});
    IdDraw drawQuestionID(const QString& qtid, const IdTaken& taken = {});
    // Tells why a draw gave no ID (nothing for one that did).
    void tellDraw(const IdDraw& draw);
    // Makes a theme's row the current theme: every field, the name in its display form.
    void loadCurrentTheme(const ThemeRecord& theme);
    // Stamps the header with the theme `id` and today in a transaction of its own; hlast and
    // hdate follow once it is stored. The failure when it was not (the caller tells it).
    DbError stampHeaderToday(const QString& id);
    void PrefsRead();
    void PrefsWrite();
    void PrefsDefaults();
    static QColor makeColor(const QString& text);
    QString getWindowCorners(const QString& code, qint64 t, qint64 l, qint64 h, qint64 w) const;
    // Stored-text forms (src/store/textforms.cpp).
    static QString convert4SQL(const QString& text);
    static QString convert4Data(const QString& text);
    static QString convert4Text(const QString& text);
    // The plain form of a stored question or answer as far as the windows and printing show it
    // (texts::kTextLimit characters); only the part of the stored form that this needs is read.
    static QString convert4Shown(const QString& text);
    static QString convertEncodeUTF8(const QString& text);

    // ==== The message sheet (src/ui/common) ===============================================
    // Every sheet carries the action it asks about, set where it is asked; its OK and Cancel
    // dispatch on that action alone. A notice continues nothing; the backup question at quit
    // offers OK (export) and "Quit".
    enum class SheetAction {
        Notice,         // OK only
        DeleteQuestion, // the question on the question window is deleted
        EraseThemes,    // the selected themes (or all of them) are erased
        ListAbortsQuiz, // listing the questions ends the running quiz
        BackupAtQuit,   // export the theme created in this run before quitting
    };
    // How the sheet looks for an action: a notice, a question (OK and Cancel), the backup offer.
    enum class SheetKind { Notice, Question, BackupAtQuit };
    static SheetKind sheetKindOf(SheetAction action);
    void sheetShow(const QString& text, SheetAction action);
    // The sheet's answers (its OK and Cancel buttons call them after closing it).
    void sheetOK(SheetAction action);
    void sheetCancel(SheetAction action);
    QPointer<QWidget> windowSheet; // the open sheet (a WindowSheet), or null

    // ==== Main window and theme list (src/ui/main) ========================================
    // What the theme list rebuild does when another program's lock keeps it from reading: tell
    // it with the busy notice, or leave that to the caller (the start asks whether to try again).
    enum class ListBusy { Tell, Leave };
    // The theme list rebuild. False when a lock kept it from reading the themes: the list is
    // left as it was.
    bool ListThemes1(ListBusy busy = ListBusy::Tell);
    // The same from themes already read (a step that read them with its own writes).
    void ListThemes1(const QList<ThemeRecord>& themes);
    void SelectTheme();
    void sortTheme(int column);
    void FolderMake();
    void FolderExpand();
    void FolderCollapse();
    void updateThemeBox();
    // The main window, created (and shown) on first use.
    WindowMain* mainWindow();
    QPointer<WindowMain> windowMain;

    // ==== Main window commands (src/ui/main/maincommands.cpp) ===============================
    // What the commands need of the theme list; the main window hands over an adapter.
    class MainListView {
    public:
        virtual ~MainListView() = default;
        virtual int rowCount() const = 0;
        virtual bool isFolderRow(int row) const = 0; // the row carries a tag
        virtual QString cellText(int row, int column) const = 0;
        virtual void setRowSelected(int row, bool selected) = 0;
        virtual void toggleExpanded(int row) = 0; // runs the list's expand or collapse handling
    };
    // Closes the open work windows: options, quiz, theme, question form, listing, preferences,
    // about, hints, each only when its open flag is set at its turn.
    void sweepWindows();
    // A mouse-down in a cell; x inside the cell, modifier = Shift or Ctrl held, wasSelected =
    // the row's selection before the click. Always false: the list goes on with its own handling.
    bool MainCellClick(MainListView& list, int row, int x, bool modifier, bool wasSelected);
    void MainDoubleClick(MainListView& list);
    // A key in the main window (Qt::Key, modifiers of the event).
    void MainKeyDown(MainListView& list, int key, Qt::KeyboardModifiers modifiers);
    void MainOpen(MainListView& list); // the Open button, and Return
    void MainQuit();                   // the Quit button, Escape, Ctrl+Period
    bool MainVersionClick(const QColor& labelColor);
    void MainMouseDown(); // on the window's background
    void MainMouseUp();
    void MainActivate();                          // the main window became the front window
    bool MainDragRow();                           // a row drag starts: the export, no drag data
    bool MainDrop(const QStringList& localPaths); // true when something was handed to the import
    // The close check: true refuses the close (the backup offer is shown).
    bool MainCancelClose();
    void MainClose(); // the main window has closed
    // For WindowMain::closeEvent: false means ignore the event; true means it closed (MainClose ran).
    bool MainWindowClosing();

    // ==== Options window (src/ui/options) =================================================
    // Prepares and shows the options window, preselecting what the mode flags name and what
    // `presets` names as if set. False when its checks could not read the database: that has
    // been told, and no window is made or changed.
    bool Options1(std::initializer_list<bool*> presets = {});
    // The same preparation where the window stands, without bringing it forward; the window, or
    // null when its checks could not read the database (told).
    class WindowOptions* prepareOptionsWindow(std::initializer_list<bool*> presets = {});
    // A command started directly (a menu, the main window, the sheet): the options window
    // prepared for it, then its first step. Each reads first and changes nothing when its read
    // is refused; the command's mode flags are set only once its first step has run. True when
    // it did.
    bool optionsFor(std::initializer_list<bool*> flags, const std::function<bool()>& firstStep = {});
    // The open options window names the current theme and offers what it allows, as the Quiz
    // menu does (from the counts last known, without a read); the tab and command chosen stay
    // where the theme still offers that command.
    void renewOptionsWindow();
    // Every step that makes another theme current, or changes the current theme's name, ID or
    // question counts, ends here (through readQuestionSets or knowQuestionSets): the open windows
    // that name the current theme show it at once, so that their OK acts on what they name: the
    // options window, the question form waiting for an ID, the listing.
    void renewCurrentThemeWindows();
    // Themes erased or replaced by an import, once that is stored: gone for every window and
    // question opened on them (the quiz, a change or erase form, a question form, the delete and
    // erase confirmations), even where another theme takes their IDs later; their OK then says
    // so and changes nothing. `all`: every theme is gone (the database made anew).
    void themesGone(const QStringList& tids, bool all = false);
    // Starts the first step of the command selected in the options window; true when it ran.
    bool Options2();
    bool checkQdiff();
    QStringList checkFailuresShown; // the failures of the checks already told
    bool checkQmarked();
    // The two checks as one preparation asks them (the options window's): `busy` holds the
    // failure of one that met a busy database, which neither has told.
    struct QuestionChecks {
        std::function<bool()> difficult, marked;
        std::shared_ptr<DbError> busy;
    };
    QuestionChecks questionChecks();
    // What the Quiz menu offers, kept by the steps that make a theme current or change its
    // questions: read for the current theme (a read that fails, a lock say, keeps what was
    // known: the quiz command reads again when chosen), or taken from what a step has read.
    void readQuestionSets();
    void knowQuestionSets(const QString& id, const store::QuestionSetCounts& counts);
    void closeWindowOptions(); // closes the options window when it is open
    // The open options window (one that is closing counts as gone), or null; with create, a
    // new one is made (placed, wOptions set) when none is open. Nothing else creates it.
    class WindowOptions* optionsWindow(bool create = false);
    QPointer<WindowOptions> windowOptions;

    // ==== Quizzing (src/quiz) =============================================================
    // The quiz commands; true when the quiz runs.
    bool Quiz1All();
    bool Quiz1Difficult();
    bool Quiz1Marked();
    void closeWindowQuiz(); // ends the running quiz's window when it is open
    using QuizKind = quiz::Kind;
    // The start shared by the three quiz commands, over the current theme; true when the quiz
    // runs (its first question read and shown).
    bool Quiz1(QuizKind kind);
    // What drawing (or repeating) and reading the next question came to.
    enum class QuizAsk {
        Shown,    // a question is there to be shown
        NoneLeft, // every question still to be asked has gone from the theme meanwhile
        Failed,   // the read failed (its failure goes to `failure`)
    };
    // Draws (or, for a previous question shown again, repeats) and reads the next question into
    // `state`; a read that fails leaves `state` as it was.
    QuizAsk Quiz2(quiz::QuizState& state, DbError* failure = nullptr);
    // Makes a step's value the quiz's; the question it shows becomes the current question.
    void assignQuiz(quiz::QuizState state);
    void showQuestion(); // the question phase of the question shown
    // A draw that found nothing to ask, or a read that failed, ends the quiz with its notice.
    bool quizAskEnded(QuizAsk ask);
    void Quiz3(quiz::Verdict verdict); // "I know it!", "Don't know" or "Ask again"
    void Quiz4(quiz::Finish how); // "OK, next!", "Oops, wrong" or "Redo later"; ends the quiz after the last
    // The question shown is no longer in its theme: what was given to it is neither stored nor
    // counted, and the quiz goes on with the next question (or ends with its notice where none
    // is left).
    void quizShownGone();
    // What the steps that change themes and questions tell the quiz, once their change is stored;
    // the quiz takes it into its own value. Its theme given a new ID or name (a change, a folder
    // rename): the quiz follows, its questions taking their new IDs by row (`qidByRow`).
    void quizFollowsTheme(const QString& oldTid, const QString& newTid, const QString& newName,
                          const QHash<qint64, QString>& qidByRow);
    // Its theme erased or replaced: the theme is gone, and no row is read or written for it any
    // more, whatever carries its IDs later (the next draw ends the quiz).
    void quizThemesGone(const QStringList& tids);
    // A question stored anew (an edit): where it is the question shown, the quiz shows its stored
    // texts and mark; its counts and place stay.
    void quizQuestionStored(const QString& qtid, const QString& qid);
    // Whether the running quiz's value belongs to the theme of that ID (and it is not gone).
    bool quizIsOn(const QString& themeId) const;
    void showQuizAsIs(); // the quiz window shows the quiz's value again, in the phase it is in
    // Quiz > "Show previous question again": offered while a quiz runs from its second question on.
    bool canShowPrevious() const;
    void QuizPrevious();
    QPointer<class WindowQuiz> windowQuiz;

    // ==== Theme management (src/themes) ===================================================
    void ListThemes2();
    bool ThemeCreate1();
    void ThemeCreate2();
    bool ThemeChange1();
    void ThemeChange2(); // a theme row: new name, new ID, reset
    void ThemeChange3(); // a folder row: new first word and ID prefix for all its themes
    bool ThemeErase1();  // the erase window on the rows selected now, which it keeps
    void ThemeErase2();  // asks about the rows the erase window keeps
    void ThemeErase3();  // erases what ThemeErase2 asked about
    void closeWindowTheme();
    // The open theme window (one that is closing counts as gone), or null; with create, a new
    // one is made (placed, wTheme set) when none is open.
    class WindowTheme* themeWindow(bool create = false);
    QPointer<WindowTheme> windowTheme;
    ThemeErasePlan eraseAsked; // what the erase question on the sheet is about

    // ==== Question management (src/questions) =============================================
    // The steps refuse (with a notice) while no theme, or a folder, is current.
    bool QuestionAdd1();
    void QuestionAdd2();
    bool QuestionEdit1();
    void QuestionEdit2();
    void QuestionEdit3();
    bool QuestionDelete1();
    void QuestionDelete2();
    void QuestionDelete3(); // deletes the question the last delete confirmation named
    bool QuestionsList();
    void updateListBox();
    void fitListBox(); // the listing's height for its rows, the window kept on the screen
    // The listing's choice: steps 1 and 2 of editing or deleting the question qid, in any mode.
    // The question is read first; only then the form opens on it. True when it did.
    bool questionEditChosen();
    bool questionDeleteChosen();
    void questionFormOK(); // the question form's OK button
    void closeWindowQnA();
    void closeWindowList();
    // What closing the form or the listing does, however it closes.
    void questionFormClosed();
    void questionListClosed();
    QPointer<class WindowQnA> windowQnA;
    QPointer<class WindowList> windowList;
    // The question the open delete confirmation asks about; cleared when it is answered.
    // deleteGone: its theme was erased or replaced since it was asked.
    QString deleteTid, deleteQid;
    bool deleteGone = false;
    // The question form waiting for an ID names the current theme; the listing lists it.
    void renewQuestionIdForm();
    void renewQuestionList();
    // The question form and the delete confirmation of themes gone (themesGone).
    void questionFormThemesGone(const std::function<bool(const QString&)>& gone);

    // ==== Theme files: import, export, printing (src/files) ===============================
    void ThemeImport1(); // the import dialog, then ThemeImport2 over the chosen files
    void ThemeImport2(); // the batch over the files in dlg
    // Step 1 of importing the open file: reads its head into file.head, refuses a file it cannot
    // use and applies the duplicate rule of `mode` (file.replaces). Step 2 reads the question
    // lines and stores the theme in place of file.replaces, in one transaction (in the sample
    // fill, a part of the fill's). Both run inside a batch (importBatch, files::ImportBatchScope:
    // the stored IDs are read once for all its files). Neither tells anything nor changes the
    // program's state: the caller tells the outcome once the transaction has ended, and takes a
    // stored theme (takeImported).
    files::ImportOutcome ThemeImport3(files::ImportFile& file, files::ImportMode mode);
    files::ImportOutcome ThemeImport4(files::ImportFile& file);
    // Both steps over the open file, untold.
    files::ImportOutcome ThemeImportSteps(files::ImportFile& file, files::ImportMode mode);
    // Tells what a file's import came to: its notices, then a failure of the database.
    void tellImport(const files::ImportOutcome& outcome);
    // A stored (committed) file: the header's values, and the backup offer for a theme it replaced.
    void takeImported(const files::ImportOutcome& stored);
    void ThemeImport9(const QStringList& paths); // the batch over dropped files and folders
    QStringList dlg;                             // the files chosen in the import dialog
    void ThemeExport1();                         // the folder dialog, then ThemeExport2
    // Writes the selected themes (at quit: the created one) into the folder, then the current
    // theme, the message and the header.
    void ThemeExport2(const QString& folder);
    // Writes one theme of the walk into the run's folder, its file named after `name` (as its row
    // reads), from its stored row `theme` (nullptr: not found) and its questions, and counts it
    // in the run. False when the file could not be written (the export stops: the same would
    // happen to every further file).
    bool ThemeExport3(files::ExportRun& run, const QString& name, const ThemeRecord* theme,
                      const QList<QuestionRecord>& questions);
    void ThemeExport9();    // the backup offer at quit
    QString exportIconFile; // the export icon's picture as a file, made on first use
    // Writes the theme file at `path` from the theme's row and its questions as the walk's one
    // read hands them, whole or not at all; `theme` holds the plain name. The notice of a file
    // that could not be written, or empty when it was.
    QString ThemeExport4(const QString& path, const ThemeRecord& theme,
                         const QList<QuestionRecord>& questions);
    void DatabaseFill();
    // Printing (src/files/print.cpp). Print1Dialog is the print command for the selected rows;
    // PrintPageSetup shows the page setup dialog and keeps its choice in pss for the run. The
    // theme printer's steps work on the job they are given.
    void Print1Dialog();
    // Prints the selected themes on `pages`, tells what it printed and makes the theme printed
    // last current; the finished job.
    printing::PrintJob Print2Themes(printing::PageSurface& pages);
    // Prints a theme of the walk from its questions as the walk's one read hands them.
    void Print3Questions(printing::PrintJob& job, const printing::PrintTheme& theme,
                         const QList<QuestionRecord>& questions);
    // A page's title block; a text drawn at (x, y) on a page in the range; the next page starts a
    // new sheet.
    void Print4Title(printing::PrintJob& job, const printing::PrintTheme& theme);
    void Print5Line(printing::PrintJob& job, const QString& text, qint64 x, qint64 y);
    void Print6Next(printing::PrintJob& job);
    // The rows of a question (kind 1) or an answer (kind 2) in the job's columns.
    QStringList chopLine(printing::PrintJob& job, const QString& text, int kind);
    void PrintPageSetup();
    // A batch of files runs (dialog, drop, sample fill): the stored IDs are read once for all its
    // files, the list is rebuilt at its end, and until then the menus offer only Quit.
    bool importBatch = false;
    files::StoredIds storedIds; // the stored theme and question IDs an import draws against
    // The theme list at a batch's end: read again, or, when another program's lock keeps the
    // table from being read, the themes the batch knows to be stored (`stored`), so that the list
    // shows what the summary tells of. A lock the batch met has been told; one after it needs no
    // word.
    void listBatchThemes(const std::optional<QList<ThemeRecord>>& stored);

    // ==== Menus, splash, about and hints windows (src/menus) ==============================
    void App5MenuItems(); // makes the menus visible
    // The one menu bar (src/menus/menutavix.h), made on first use with the window stack.
    class MenuTavix* menuTavix();
    // Gives a window its own menu bar over the shared menus.
    void menuAttach(QWidget* window);
    // Brings every menu item up to date: before a menu opens, and where the program asks (a
    // quiz question shown, the options window activated, the list filled). It never reads the
    // database and never shows a message: the Quiz items take what is known (quizSets...).
    void Event_EnableMenuItems();
    // Before a Ctrl shortcut is matched: the same, once per key.
    void menusBeforeKey(class QKeyEvent* key);
    menus::MenuInputs menuInputs();
    // Runs the handler of the menu item of that name; false unless a window item.
    bool menuCommand(const QString& name);
    // The menu commands (src/menus/menucommands.cpp).
    void menuThroughOptions(bool* flag, const std::function<bool()>& firstStep);
    void MenuFileOpen();
    void MenuFilePrintItem();
    void MenuEditQuestion(bool* flag, bool (Tavix::*first)(), bool (Tavix::*chosen)());
    void MenuEditList();
    void MenuEditCut();
    void MenuEditCopy();
    void MenuEditPaste();
    void MenuEditClear();
    void MenuEditAll();
    void MenuWindowClose();
    void MenuWindowShow();
    void MenuWindowFolder();
    bool MenuWindowItem(int index);
    void MenuHelpUpgrade();
    void MenuHelpDebug();
    // Hands a web or mail address to the desktop (the browser, the mail program); where the
    // desktop cannot open it, a notice says so and shows the address, to be copied.
    void openUrl(const QString& address);
    QPointer<class MenuTavix> menuBarTavix;
    QPointer<platform::WindowStack> windowStack;
    // The window stack, made with the menus on first use.
    platform::WindowStack* windows();
    // The window a message or sheet belongs to: the one the program put in front last (the
    // window system may not have reported its activation yet).
    QWidget* frontWindow();
    quint64 lastMenuKeyTime = 0;
    // About: creates the about window, counts the themes and questions and shows it; an open
    // one is only brought to the front (no new count).
    void showWindowAbout();
    // Hints: creates and shows the hints window at its saved place, or brings it to the front.
    void showWindowHints();
    void closeWindowAbout(); // closes the about window when it is open
    void closeWindowHints(); // closes the hints window when it is open
    // The open window (one that is closing counts as gone), or null.
    class WindowAbout* aboutWindow();
    class WindowHints* hintsWindow();
    QPointer<WindowAbout> windowAbout;
    QPointer<WindowHints> windowHints;

    // ==== Preferences window (src/ui/prefs) ===============================================
    // Preferences: fills the window from the settings, opening (and placing) it when closed; an
    // open window is filled again where it stands.
    void PrefsPrep();
    // The window's values into the settings; the theme list is rebuilt and the preferences file
    // written; a switched version check goes to the usage report.
    void PrefsSave();
    // The defaults into the window; the tab to open and the saved window tops change at once.
    void PrefsReset();
    // The version check was switched on Save: on runs the start-up report and the version check
    // again, off the closing report. Both run on the report's worker, never blocking the window.
    void PrefsReport(bool switchedOn);
    void closeWindowPrefs(); // closes the preferences window when it is open
    // The open preferences window (one that is closing counts as gone), or null; with create,
    // a new one is made (placed, wPrefs set) when none is open.
    class WindowPrefs* prefsWindow(bool create = false);
    QPointer<WindowPrefs> windowPrefs;

    // ==== Usage report and version check (src/report) =====================================
    // Status of the usage report's start step, shared with the report thread (which writes it):
    // NotRun: not run yet; Failed: running, failed or skipped; OK: succeeded.
    enum class LogStatus : char { NotRun, Failed, OK };
    std::atomic<LogStatus> logOK{LogStatus::NotRun};
    // The report thread: owns the one connection to the usage database (its logDB) and runs
    // the report steps in the order they were asked for. Created by the first LogStart.
    struct LogThreadDeleter {
        void operator()(LogThread* thread) const;
    };
    std::unique_ptr<LogThread, LogThreadDeleter> logThread;
    QPointer<QTimer> logTimer; // the version check's timer (LogVersion)
    // Queues the report thread's run: with logOK empty the start step, with "Y" the closing
    // step, otherwise nothing. Returns at once; nothing here ever waits on the network.
    void LogStart();
    // The start step and the closing step, queued on the report thread after what is already
    // there (the preferences' Save calls them when the version check is switched on or off).
    // `then` runs on the GUI thread once the start step has finished, whatever it achieved:
    // Save passes verifyVersion.
    void LogOpen(std::function<void()> then = {});
    void LogClose();
    // The quit's wait: every step, running or queued, gives up within msecs whatever the
    // server does, and the wait ends with them.
    void LogFinish(int msecs);
    // Starts the version check's timer (not in debug mode); its tick is TimerLogAction.
    void LogVersion();
    void TimerLogAction();
    // Compares this program's version with the latest one, or reminds once a year when the
    // check is switched off.
    void verifyVersion();
};

// The one application object.
inline Tavix* App() {
    return static_cast<Tavix*>(QCoreApplication::instance());
}
