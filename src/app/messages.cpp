// The message routine. A text whose last character is "!" is fatal: it is shown with a request
// to report the error and the process ends at once with status -1 (seen as 255), without any
// shut-down step. Every other text, the empty one too, is shown unchanged and the caller goes on.
#include "app/tavix.h"
#include "platform/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <unistd.h>

namespace {

// Message boxes belong to the GUI thread; a call from a worker waits for it there.
void onGuiThread(Tavix* app, const std::function<void()>& work) {
    if (QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

} // namespace

void Tavix::errorMsg(const QString& text) {
    if (text.endsWith(u'!'))
        errorFatal(text);
    else
        errorNotice(text);
}

void Tavix::beforeMessage(const QString& text, bool printJobOwn) const {
    // A box or sheet waits for its answer: a transaction still open would hold the database's
    // write lock all that time (an open read its read lock), and another program would wait for
    // it or fail. A step that
    // tells inside one is a fault of this program, logged (the tests fail on it); the message
    // is shown all the same.
    if (db.transactionDepth() > 0)
        qWarning("Tavix: a message is shown inside an open database transaction: %s", qUtf8Printable(text));
    // The same for a read whose rows are still being handed out: it holds the read lock. The
    // print job's own notice is the one exception (printJobNotice); any other message that comes
    // while a job prints (a timer's, say) waits for the job's end like everywhere else.
    else if (db.reading() && !printJobOwn)
        qWarning("Tavix: a message is shown inside an open database read: %s", qUtf8Printable(text));
}

void Tavix::errorNotice(const QString& text) {
    if (quitForced)
        return; // nobody is left to answer it
    beforeMessage(text);
    onGuiThread(this, [&] { messages->show(convertEncodeUTF8(text)); });
}

void Tavix::printJobNotice(const QString& text) {
    if (quitForced)
        return;
    beforeMessage(text, true);
    onGuiThread(this, [&] { messages->show(convertEncodeUTF8(text)); });
}

void Tavix::errorFatal(const QString& text) {
    const QString shown = text + QStringLiteral("\n\nPlease report this unexpected error, thanks.\n"
                                                "The program must unfortunately quit...");
    beforeMessage(text);
    onGuiThread(this, [&] {
        messages->show(convertEncodeUTF8(shown));
        exiter->exit(-1);
    });
}

bool Tavix::askYesNo(const QString& text, platform::MessageSink::Preset preset) {
    beforeMessage(text);
    return messages->askYesNo(convertEncodeUTF8(text), preset);
}

void Tavix::noticeCopyable(const QString& text) {
    if (quitForced)
        return; // nobody is left to read it
    beforeMessage(text);
    messages->showCopyable(convertEncodeUTF8(text));
}

namespace {

const QString busyText = QStringLiteral("The Tavix database is busy (locked by another program).");

// Why the database cannot be written, from SQLite's result code (its primary code is the low
// byte of an extended one); empty when the code names no cause of that kind.
QString unwritableCause(const QString& code) {
    switch (code.toInt() & 0xff) {
    case 8: // SQLITE_READONLY
        return QStringLiteral("the file is read-only");
    case 13: // SQLITE_FULL
        return QStringLiteral("the disk is full");
    case 10: // SQLITE_IOERR
        return QStringLiteral("the disk reports an error");
    default:
        return {};
    }
}

// Why the program cannot use the database file at `path`: what stands there when it is no plain
// file, else what the failure says of the file.
QString databaseFileCause(const QString& path, const DbError& error) {
    if (const QString kind = platform::notAPlainFile(path, platform::Links::Follow); !kind.isEmpty())
        return kind;
    const auto withSystemError = [](const QString& what, const QString& checked, int mode) {
        return ::access(QFile::encodeName(checked).constData(), mode) == 0
                   ? what
                   : what + platform::systemError(errno);
    };
    switch (error.code.toInt() & 0xff) {
    case 26: // SQLITE_NOTADB
        return QStringLiteral("it is not a database");
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("it is damaged");
    case 14: { // SQLITE_CANTOPEN: the file, or the journal beside it that every change makes
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(path))
            return withSystemError(QStringLiteral("it cannot be created"), folder, W_OK | X_OK);
        if (::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0 &&
            ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            return QStringLiteral("its folder cannot be written") + platform::systemError(errno);
        return withSystemError(QStringLiteral("it cannot be opened"), path, R_OK | W_OK);
    }
    case 1:  // SQLITE_ERROR
    case 19: // SQLITE_CONSTRAINT
        // The start's own statements, refused by what the file's tables are: other columns,
        // a view, a trigger of its own.
        return QStringLiteral("its tables differ from those Tavix makes (") + error.detail + QLatin1Char(')');
    default:
        break;
    }
    if (const QString cause = unwritableCause(error.code); !cause.isEmpty())
        return cause;
    if (error.detail.isEmpty())
        return QStringLiteral("it cannot be read");
    return QStringLiteral("it cannot be read (") + error.detail + QLatin1Char(')');
}

} // namespace

DbFailure Tavix::databaseFailed(DbStep step, const DbError& error, const QString& stepText) {
    const DbFailure failure = error.failure;
    if (step == DbStep::Open && failure != DbFailure::Busy) {
        // The start's own text, then where the file is and what is wrong with it, as the
        // notices of the other files the start reads name theirs.
        errorNotice(stepText + lf + QStringLiteral("Tavix cannot use its database file \"") + dbfile +
                    QStringLiteral("\": ") + databaseFileCause(dbfile, error) + QLatin1Char('.'));
        return failure;
    }
    if (failure == DbFailure::None) {
        // The step found its own fault in what it read (a missing row, say).
        if (!stepText.isEmpty())
            errorMsg(stepText);
        return failure;
    }
    if (failure == DbFailure::Busy) {
        // Bookkeeping is taken again by the next command; a lock is not worth a word there.
        if (step == DbStep::Read || step == DbStep::Open)
            errorNotice(busyText + lf + QStringLiteral("Please try again in a moment."));
        else if (step != DbStep::Stamp && step != DbStep::Count)
            errorNotice(busyText + lf +
                        QStringLiteral("This change is not saved; please try again in a moment."));
        return failure;
    }
    QString cause = unwritableCause(error.code);
    if (failure == DbFailure::Other && !stepText.isEmpty()) {
        errorMsg(stepText);
        return failure;
    }
    if (cause.isEmpty())
        cause = error.detail;
    const QString unwritable =
        (step == DbStep::Read ? QStringLiteral("The Tavix database cannot be read: ")
                              : QStringLiteral("The Tavix database cannot be written: ")) +
        cause + QLatin1Char('.');
    if (step == DbStep::Read || step == DbStep::Change) {
        // The user asked for this change: each one is told, with its own text.
        errorNotice(stepText.isEmpty() ? unwritable : stepText + lf + unwritable);
        return failure;
    }
    // Writes that go on by themselves: once a run is enough.
    if (!notWritableShown) {
        notWritableShown = true;
        QString text =
            unwritable + lf + QStringLiteral("What you see is shown from it, but changes are not saved.");
        // Told by the start's count, it names the file, as every notice the start gives of it.
        if (step == DbStep::Count)
            text += lf + QStringLiteral("The database file is \"") + dbfile + QStringLiteral("\".");
        errorNotice(text);
    }
    return failure;
}

bool Tavix::databaseBusyAtStart() {
    if (quitAsked() || quitForced)
        return false;
    beforeMessage(busyText);
    const bool again = messages->askChoice(
        convertEncodeUTF8(busyText + lf +
                          QStringLiteral("Tavix can start once that program has let go of it.")),
        QStringLiteral("Try Again"), QStringLiteral("Quit"));
    // A quit asked for meanwhile (a signal) ends the start whatever the box said.
    return again && !quitAsked();
}

QString Tavix::databaseFailureReason(const DbError& error) {
    return error.code + QStringLiteral(" / ") + error.message;
}
