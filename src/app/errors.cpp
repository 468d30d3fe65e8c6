#include "app/errors.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <filesystem>
#include <functional>
#include <ios>
#include <memory>
#include <new>
#include <optional>
#include <regex>
#include <typeinfo>

TavixError::TavixError(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number), message_(message) {
    // Only the return addresses here: naming them is left until a report asks for them.
    depth_ = backtrace(addresses_.data(), int(addresses_.size()));
}

const QStringList& TavixError::stack() const {
    if (!symbolized_) {
        stack_ = errors::symbolizeFrames(addresses_.data(), depth_);
        symbolized_ = true;
    }
    return stack_;
}

namespace errors {

namespace {

// Brackets nest in demangled names: "(anonymous namespace)", template arguments, function types.
bool opens(QChar c) {
    return c == u'(' || c == u'<' || c == u'[' || c == u'{';
}
bool closes(QChar c) {
    return c == u')' || c == u'>' || c == u']' || c == u'}';
}

// Index of the "(" that opens the parameter list ending at `close`, or -1.
qsizetype matchingOpen(const QString& text, qsizetype close) {
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (text[i] == u')')
            ++depth;
        else if (text[i] == u'(' && --depth == 0)
            return i;
    }
    return -1;
}

// "::" at the outermost level becomes "."; the parts are the name's top-level components.
QStringList topLevelParts(const QString& name) {
    QStringList parts;
    QString part;
    int depth = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // "operator<" and the like are not brackets, but they end a name, so depth errors there
        // only affect the last component.
        if (opens(c))
            ++depth;
        else if (closes(c) && depth > 0)
            --depth;
        if (depth == 0 && c == u':' && i + 1 < name.size() && name[i + 1] == u':') {
            parts << part;
            part.clear();
            ++i;
            continue;
        }
        part += c;
    }
    parts << part;
    return parts;
}

// Drops a leading return type ("void QtPrivate::call" gives "QtPrivate::call").
QString withoutReturnType(const QString& name) {
    int depth = 0;
    qsizetype space = -1;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (opens(name[i]))
            ++depth;
        else if (closes(name[i]) && depth > 0)
            --depth;
        else if (depth == 0 && name[i] == u' ')
            space = i;
    }
    if (space < 0 || name.left(space).endsWith(QLatin1String("operator")))
        return name;
    return name.mid(space + 1);
}

// The error types' own constructors sit innermost on every captured stack.
bool isErrorConstructor(const QString& demangled) {
    const QString name = demangled.left(demangled.indexOf(u'('));
    const QStringList parts = topLevelParts(name);
    return parts.size() >= 2 && parts[parts.size() - 2].endsWith(QLatin1String("Error")) &&
           parts.last().endsWith(QLatin1String("Error"));
}

// "path/lib.so(symbol+0x1c) [0x…]": the symbol, demangled, or the file and offset when unnamed.
QString demangledFrame(const char* raw, bool* named) {
    const QString line = QString::fromLocal8Bit(raw);
    const qsizetype open = line.indexOf(u'(');
    const qsizetype close = line.indexOf(u')', open + 1);
    *named = false;
    if (open < 0 || close < 0)
        return line;
    const QString inside = line.mid(open + 1, close - open - 1);
    const qsizetype plus = inside.lastIndexOf(u'+');
    const QString symbol = plus < 0 ? inside : inside.left(plus);
    if (symbol.isEmpty()) {
        const QString file = line.left(open);
        return file.mid(file.lastIndexOf(u'/') + 1) + inside;
    }
    *named = true;
    int status = 0;
    const QByteArray mangled = symbol.toLocal8Bit();
    char* plain = abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status);
    if (status != 0 || !plain)
        return symbol;
    const QString result = QString::fromLocal8Bit(plain);
    std::free(plain);
    return result;
}

template <class T> bool isA(const std::exception& error) {
    return dynamic_cast<const T*>(&error) != nullptr;
}

struct Row {
    bool (*is)(const std::exception&);
    const char* word;
};

// In the order of the tests; where several rows match, the last one decides.
const Row errorTable[] = {
    {isA<DatabaseError>, "Database"},
    {isA<IllegalCastError>, "Illegal cast"},
    {isA<std::bad_cast>, "Illegal cast"},
    {isA<IOError>, "I/O"},
    {isA<std::ios_base::failure>, "I/O"},
    {isA<std::filesystem::filesystem_error>, "I/O"},
    {isA<KeyNotFoundError>, "Key not found"},
    {isA<NilObjectError>, "Nil object"},
    // The standard library's ways of finding an object missing.
    {isA<std::bad_optional_access>, "Nil object"},
    {isA<std::bad_function_call>, "Nil object"},
    {isA<std::bad_weak_ptr>, "Nil object"},
    {isA<OutOfBoundsError>, "Out of bounds"},
    {isA<std::out_of_range>, "Out of bounds"},
    {isA<std::bad_alloc>, "Out of memory"},
    {isA<std::regex_error>, "Reg Ex"},
    {isA<TypeMismatchError>, "Type mismatch"},
    {isA<UnsupportedFormatError>, "Unsupported format"},
    {isA<UnsupportedOperationError>, "Unsupported operation"},
};

} // namespace

QString spellFrame(const QString& demangled) {
    QString text = demangled.trimmed();
    // GCC's split and specialised copies: "Tavix::ListThemes1() [clone .cold]".
    while (text.endsWith(u']')) {
        const qsizetype clone = text.lastIndexOf(QLatin1String(" [clone "));
        if (clone < 0)
            break;
        text.truncate(clone);
    }
    // The parameter list is the last bracketed group, before any qualifiers.
    qsizetype close = text.lastIndexOf(u')');
    if (close < 0)
        return text;
    const QString tail = text.mid(close + 1);
    for (const QString& word : tail.split(u' ', Qt::SkipEmptyParts)) {
        static const QStringList qualifiers{"const", "volatile", "&", "&&", "noexcept"};
        if (!qualifiers.contains(word))
            return text;
    }
    const qsizetype open = matchingOpen(text, close);
    if (open <= 0)
        return text;
    QStringList parts = topLevelParts(withoutReturnType(text.left(open)));
    if (parts.size() >= 2 && parts.first().startsWith(QLatin1String("Window")))
        parts.prepend(parts.first());
    return parts.join(u'.') + u'%' + text.mid(open);
}

QStringList symbolizeFrames(void* const* addresses, int depth) {
    QStringList frames;
    if (depth <= 0)
        return frames;
    char** raw = backtrace_symbols(addresses, depth);
    if (!raw)
        return frames;
    bool inside = true; // still inside the error types' constructors
    for (int i = 0; i < depth; ++i) {
        bool named = false;
        const QString demangled = demangledFrame(raw[i], &named);
        if (inside && named && isErrorConstructor(demangled))
            continue;
        inside = false;
        frames << (named ? spellFrame(demangled) : demangled);
    }
    std::free(raw);
    return frames;
}

QString errorWord(const std::exception* error) {
    QString word = QStringLiteral("Unhandled");
    if (!error)
        return word;
    for (const Row& row : errorTable) {
        if (row.is(*error))
            word = QString::fromLatin1(row.word);
    }
    return word;
}

ErrorReport makeErrorReport(const QStringList& frames, qint64 number, const QString& message,
                            const QString& word) {
    ErrorReport report;
    report.stackText = QStringLiteral("Tavix methods stack:\n\n");
    for (const QString& frame : frames) {
        // The event dispatch that caught the error is no routine the error arose in.
        const bool dispatch = frame.startsWith(QLatin1String("Tavix.notify%"));
        if (report.routine.isEmpty() && !dispatch &&
            (frame.startsWith(QLatin1String("Tavix")) || frame.startsWith(QLatin1String("App.")) ||
             frame.startsWith(QLatin1String("Window"))))
            report.routine = frame.left(frame.indexOf(u'%'));
        report.stackText += frame + u'\n';
    }
    if (number != 0)
        report.kind = QString::number(number) + QStringLiteral(" / '") + message + u'\'';
    else
        report.kind = word + QStringLiteral(" exception");
    report.text = QStringLiteral("Tavix bug in the subroutine '") + report.routine + QStringLiteral("':") +
                  u'\r' + report.kind + u'!';
    return report;
}

ErrorReport describeError(std::exception_ptr error) {
    if (!error)
        return makeErrorReport({}, 0, {}, errorWord(nullptr));
    try {
        std::rethrow_exception(error);
    } catch (const TavixError& e) {
        return makeErrorReport(e.stack(), e.number(), e.message(), errorWord(&e));
    } catch (const std::exception& e) {
        // Standard errors carry no stack of ours.
        return makeErrorReport({}, 0, QString::fromLocal8Bit(e.what()), errorWord(&e));
    } catch (...) {
    }
    return makeErrorReport({}, 0, {}, errorWord(nullptr));
}

} // namespace errors
