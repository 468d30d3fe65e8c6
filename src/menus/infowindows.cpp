// Opening the about and hints windows.
#include "app/tavix.h"
#include "menus/windowabout.h"
#include "menus/windowhints.h"
#include "platform/windowstack.h"
#include "store/records.h"

WindowAbout* Tavix::aboutWindow() {
    return windowAbout && !windowAbout->isClosing() ? windowAbout.data() : nullptr;
}

WindowHints* Tavix::hintsWindow() {
    return windowHints && !windowHints->isClosing() ? windowHints.data() : nullptr;
}

void Tavix::showWindowAbout() {
    if (WindowAbout* w = aboutWindow()) {
        platform::bringToFront(w, windows());
        return;
    }
    // Counted before the window shows, so that a message cannot take its place in front.
    bool ok = false;
    const QList<ThemeRecord> themes = store::readThemes(db, &ok);
    if (!ok)
        databaseFailed(DbStep::Read, db.lastError(), QStringLiteral("DB no themes found for About window."));
    qint64 questions = 0;
    for (const ThemeRecord& theme : themes)
        questions += theme.tquestions;

    auto* w = new WindowAbout; // deletes itself when closed
    windowAbout = w;
    const QString version = aboutVersionLine(Version, stageCode, longvers, pDebug);
    w->showFacts(convertEncodeUTF8(aboutInfoCaptions()),
                 convertEncodeUTF8(aboutInfoValues(version, hvisits, hcre, themes.size(), questions)));
    w->setGeometry(QRect(aboutTopLeft(screen->size()), w->size()));
    wAbout = true;
    platform::bringToFront(w, windows());
}

void Tavix::showWindowHints() {
    if (WindowHints* w = hintsWindow()) {
        platform::bringToFront(w, windows());
        return;
    }
    windowHints = new WindowHints; // placed, wHints set; deletes itself when closed
    platform::bringToFront(windowHints, windows());
}

void Tavix::closeWindowAbout() {
    // A window already closing finishes its own close.
    if (WindowAbout* w = aboutWindow())
        w->close();
    else if (!windowAbout)
        wAbout = false;
}

void Tavix::closeWindowHints() {
    if (WindowHints* w = hintsWindow())
        w->close();
    else if (!windowHints)
        wHints = false;
}
