#pragma once
// Small seams over the system services the program uses, so that tests can answer
// message boxes, stop the clock, fix the random draws and pretend a screen size.

#include <QColor>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QPrinter;
class QProgressDialog;
class QWidget;

namespace platform {

// Modal message boxes. The default shows QMessageBox; tests record and answer.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A plain message box with one button; returns when dismissed.
    virtual void show(const QString& text) = 0;
    // The same box whose text the user can select and copy (an address to use by hand).
    virtual void showCopyable(const QString& text) { show(text); }
    // Which button of a Yes/No question Return presses: Yes, or none (the user must choose).
    enum class Preset { Yes, None };
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& text, Preset preset) = 0;
    // A question whose two buttons say what they do; Return presses the first. True for the
    // first. A sink without buttons of its own answers it as a Yes/No question, Yes preset.
    virtual bool askChoice(const QString& text, const QString& first, const QString& second) {
        Q_UNUSED(first);
        Q_UNUSED(second);
        return askYesNo(text, Preset::Yes);
    }
};

// Ends the process at once with a status (the fatal path).
class Exiter {
public:
    virtual ~Exiter() = default;
    virtual void exit(int code) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class Rng {
public:
    virtual ~Rng() = default;
    // A whole number from low to high, both included.
    virtual int between(int low, int high) = 0;
};

class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize size() const = 0;
    // The part windows may cover: the screen less panels and docks (the whole screen here).
    virtual QRect available() const { return QRect(QPoint(0, 0), size()); }
};

class DarkMode {
public:
    virtual ~DarkMode() = default;
    virtual bool isDark() const = 0;
};

// The system beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// The folders the program keeps its files in.
class Paths {
public:
    virtual ~Paths() = default;
    virtual QString preferencesFolder() const;  // ~/.config
    virtual QString applicationSupport() const; // ~/.local/share
    virtual QString desktopFolder() const;      // ~/Desktop, else home
    virtual QString applicationFolder() const;  // where the program lives
    virtual QString homeName() const;           // display name of the home folder
};

// The colour picker: a modal dialog with a prompt and a starting colour; the chosen colour, or
// none when the user cancels.
class ColorPicker {
public:
    virtual ~ColorPicker() = default;
    virtual std::optional<QColor> pick(const QString& prompt, const QColor& start) = 0;
};

// The print system's dialogs. The default shows Qt's; tests answer by setting up the printer.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The page setup dialog for the printer; true when the user confirmed it.
    virtual bool pageSetup(QPrinter& printer) = 0;
    // The print dialog for the printer, with no parent window and a page range from 1 to 9999;
    // true when the user chose to print.
    virtual bool print(QPrinter& printer) = 0;
};

// The user's request to cancel a long operation. The default shows a small window with Cancel,
// which Escape and Ctrl+Period press too.
class CancelRequest {
public:
    virtual ~CancelRequest() = default;
    virtual void begin(const QString& text) = 0;
    // Lets waiting events run, then tells whether the user has asked to cancel since begin.
    virtual bool requested() = 0;
    virtual void end() = 0;
    // The window that takes the request while the operation runs, or null.
    virtual QWidget* window() const { return nullptr; }
};

// What a file or folder dialog shows.
struct FileDialogRequest {
    QString title;
    QString prompt;      // a line of text above the file list
    QString acceptLabel; // the caption of the action button
    QString startFolder; // empty: the dialog's own choice
    QStringList nameFilters;
};

// Open-file and choose-folder dialogs. The default shows QFileDialog; tests answer.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen files, in the dialog's order; empty when cancelled.
    virtual QStringList openFiles(const FileDialogRequest& request) = 0;
    // The chosen folder; empty when cancelled.
    virtual QString chooseFolder(const FileDialogRequest& request) = 0;
};

// Gives a file the program's own icon in the file manager, where the desktop has a way.
class FileIcon {
public:
    enum class Result { Set, Unavailable, Failed };
    virtual ~FileIcon() = default;
    // False once it is known that this desktop has no way to set icons.
    virtual bool available() const = 0;
    // Sets the picture at iconPath as the icon of the file at path.
    virtual Result set(const QString& path, const QString& iconPath) = 0;
};

// Default implementations over Qt.
class QtMessageSink : public MessageSink {
public:
    // owner names the window a box belongs to; the box comes up in front of it.
    explicit QtMessageSink(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}
    void show(const QString& text) override;
    void showCopyable(const QString& text) override;
    bool askYesNo(const QString& text, Preset preset) override;
    bool askChoice(const QString& text, const QString& first, const QString& second) override;

private:
    QWidget* owner() const;
    void showBox(const QString& text, Qt::TextInteractionFlags flags);
    std::function<QWidget*()> owner_;
};

class ProcessExiter : public Exiter {
public:
    void exit(int code) override;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class SeededRng : public Rng {
public:
    SeededRng() : gen_(QRandomGenerator::securelySeeded()) {}
    explicit SeededRng(quint32 seed) : gen_(seed) {}
    int between(int low, int high) override { return low + int(gen_.bounded(quint32(high - low + 1))); }

private:
    QRandomGenerator gen_;
};

class PrimaryScreen : public ScreenInfo {
public:
    QSize size() const override;
    QRect available() const override;
};

class DialogColorPicker : public ColorPicker {
public:
    std::optional<QColor> pick(const QString& prompt, const QColor& start) override;
};

class SystemBeeper : public Beeper {
public:
    void beep() override;
};

class QtFileDialogs : public FileDialogs {
public:
    QStringList openFiles(const FileDialogRequest& request) override;
    QString chooseFolder(const FileDialogRequest& request) override;
};

// GIO file metadata (metadata::custom-icon) through the gio tool, read by GNOME's file
// manager and others; unavailable without the tool or where the metadata store is missing.
class GioFileIcon : public FileIcon {
public:
    bool available() const override;
    Result set(const QString& path, const QString& iconPath) override;

private:
    mutable int state_ = 0; // 0 unknown, 1 usable, -1 unavailable
};

// Qt 6.4 has no colour-scheme query: a dark window colour means dark mode.
class PaletteDarkMode : public DarkMode {
public:
    bool isDark() const override;
};

class QtPrintDialogs : public PrintDialogs {
public:
    bool pageSetup(QPrinter& printer) override;
    bool print(QPrinter& printer) override;
};

class ProgressCancelRequest : public CancelRequest {
public:
    ~ProgressCancelRequest() override;
    void begin(const QString& text) override;
    bool requested() override;
    void end() override;
    QWidget* window() const override; // the open progress window, or null

private:
    QProgressDialog* dialog_ = nullptr;
    bool cancelled_ = false;
};

// Shown text: a carriage return does not break a label's line, so show it as a line feed.
QString displayText(const QString& text);

} // namespace platform
