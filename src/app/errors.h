#pragma once
// The program's own error types. Each records the call stack where it is raised, so the
// unhandled-error report can name the routine it came from.

#include <QString>
#include <QStringList>
#include <stdexcept>

class TavixError : public std::runtime_error {
public:
    explicit TavixError(const QString& message, int number = 0);
    int number() const { return number_; }
    QString message() const { return message_; }
    // Frames, innermost first, spelled "Class.member%(signature)".
    const QStringList& stack() const { return stack_; }

private:
    int number_;
    QString message_;
    QStringList stack_;
};

class NilObjectError : public TavixError {
public:
    using TavixError::TavixError;
};
