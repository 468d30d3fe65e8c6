// The message routine. A text whose last character is "!" is fatal: it is shown with a request
// to report the error and the process ends at once with status -1 (seen as 255), without any
// shut-down step. Every other text, the empty one too, is shown unchanged and the caller goes on.
#include "app/tavix.h"

#include <QThread>
#include <functional>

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

void Tavix::errorNotice(const QString& text) {
    if (quitForced)
        return; // nobody is left to answer it
    onGuiThread(this, [&] { messages->show(convertEncodeUTF8(text)); });
}

void Tavix::errorFatal(const QString& text) {
    const QString shown = text + QStringLiteral("\n\nPlease report this unexpected error, thanks.\n"
                                                "The program must unfortunately quit...");
    onGuiThread(this, [&] {
        messages->show(convertEncodeUTF8(shown));
        exiter->exit(-1);
    });
}

namespace {
const QString busyText = QStringLiteral("The Tavix database is busy (locked by another program).");
} // namespace

void Tavix::databaseNotWritable() {
    if (notWritableShown)
        return;
    notWritableShown = true;
    errorNotice(
        QStringLiteral("The Tavix database cannot be written (it is read-only or the disk is full).") + lf +
        QStringLiteral("What you see is shown from it, but changes are not saved."));
}

bool Tavix::databaseBusy(bool change) {
    if (db.lastFailure() != DbFailure::Busy)
        return false;
    errorNotice(busyText + lf +
                (change ? QStringLiteral("This change is not saved; please try again in a moment.")
                        : QStringLiteral("Please try again in a moment.")));
    return true;
}

void Tavix::databaseFailed(const QString& stepText, bool change) {
    if (!databaseBusy(change))
        errorMsg(stepText);
}

void Tavix::databaseWriteFailed(const QString& stepText) {
    if (databaseBusy(true))
        return;
    if (db.lastFailure() != DbFailure::NotWritable && !stepText.isEmpty())
        errorNotice(stepText);
    else
        databaseNotWritable();
}

QString Tavix::databaseFailureReason() const {
    return db.lastCode() + QStringLiteral(" / ") + db.lastMessage();
}
