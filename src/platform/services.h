#pragma once
// Small seams over the system services the program uses, so that tests can answer
// message boxes, stop the clock, fix the random draws and pretend a screen size.

#include <QColor>
#include <QDateTime>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Modal message boxes. The default shows QMessageBox; tests record and answer.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // A plain message box with one button; returns when dismissed.
    virtual void show(const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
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
};

class DarkMode {
public:
    virtual ~DarkMode() = default;
    virtual bool isDark() const = 0;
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

// The system beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// Default implementations over Qt.
class QtMessageSink : public MessageSink {
public:
    void show(const QString& text) override;
    bool askYesNo(const QString& text) override;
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
};

class DialogColorPicker : public ColorPicker {
public:
    std::optional<QColor> pick(const QString& prompt, const QColor& start) override;
};

class SystemBeeper : public Beeper {
public:
    void beep() override;
};

// Qt 6.4 has no colour-scheme query: a dark window colour means dark mode.
class PaletteDarkMode : public DarkMode {
public:
    bool isDark() const override;
};

// Shown text: a carriage return does not break a label's line, so show it as a line feed.
QString displayText(const QString& text);

} // namespace platform
