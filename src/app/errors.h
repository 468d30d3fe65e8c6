#pragma once
// The program's own error types. Each records the call stack where it is raised, so that the
// unhandled-error report can name the routine it came from. Code that finds an object missing
// throws NilObjectError instead of following a null pointer: a crash cannot be reported.

#include <QString>
#include <QStringList>
#include <array>
#include <exception>
#include <stdexcept>

class TavixError : public std::runtime_error {
public:
    explicit TavixError(const QString& message = QString(), int number = 0);
    // 0 when the error carries no number.
    int number() const { return number_; }
    QString message() const { return message_; }
    // Frames, innermost first, from the routine that raised the error outwards. The program's
    // own frames read "Tavix.ListThemes1%()" and "WindowMain.WindowMain.Open%()"; other frames
    // keep their own names in the same spelling.
    const QStringList& stack() const;

private:
    int number_;
    QString message_;
    std::array<void*, 64> addresses_{};
    int depth_ = 0;
    mutable QStringList stack_;
    mutable bool symbolized_ = false;
};

class DatabaseError : public TavixError {
public:
    using TavixError::TavixError;
};
class IllegalCastError : public TavixError {
public:
    using TavixError::TavixError;
};
class IOError : public TavixError {
public:
    using TavixError::TavixError;
};
class KeyNotFoundError : public TavixError {
public:
    using TavixError::TavixError;
};
class NilObjectError : public TavixError {
public:
    using TavixError::TavixError;
};
class OutOfBoundsError : public TavixError {
public:
    using TavixError::TavixError;
};
class TypeMismatchError : public TavixError {
public:
    using TavixError::TavixError;
};
class UnsupportedFormatError : public TavixError {
public:
    using TavixError::TavixError;
};
class UnsupportedOperationError : public TavixError {
public:
    using TavixError::TavixError;
};

// The object itself, or NilObjectError when there is none.
template <class T> T* requireObject(T* object, const char* what) {
    if (!object)
        throw NilObjectError(QString::fromUtf8(what));
    return object;
}

namespace errors {

// One demangled routine name in the report's spelling: "::" becomes ".", "%" goes before the
// parameter list, members of window classes are prefixed with their class ("WindowMain::Open()"
// gives "WindowMain.WindowMain.Open%()"); a return type and a "[clone ...]" suffix are dropped.
QString spellFrame(const QString& demangled);

// The frames of captured return addresses, innermost first, without the error types' own
// constructors.
QStringList symbolizeFrames(void* const* addresses, int depth);

// The word for the kind of an error: the last matching row of the error table wins, or
// "Unhandled" when no row matches.
QString errorWord(const std::exception* error);

struct ErrorReport {
    QString routine;   // the innermost of the program's own routines, or empty
    QString stackText; // "Tavix methods stack:" and every frame
    QString kind;      // "Nil object exception", or "5 / 'boom'" for a numbered error
    QString text;      // the line the fatal message shows
};

// The report for an error with these frames (innermost first), number, message and word.
ErrorReport makeErrorReport(const QStringList& frames, qint64 number, const QString& message,
                            const QString& word);

// The report for a caught error of any type; a null pointer reads as an unknown error.
ErrorReport describeError(std::exception_ptr error);

// Errors that escape outside the event loop end in the same report.
void installTerminateHandler();

} // namespace errors
