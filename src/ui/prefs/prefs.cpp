// Opening, keeping and resetting the preferences.
#include "app/tavix.h"
#include "platform/windowstack.h"
#include "ui/prefs/windowprefs.h"

WindowPrefs* Tavix::prefsWindow(bool create) {
    if (windowPrefs && !windowPrefs->isClosing())
        return windowPrefs;
    if (!create)
        return nullptr;
    windowPrefs = new WindowPrefs; // deletes itself when closed
    return windowPrefs;
}

void Tavix::PrefsPrep() {
    const bool opening = !prefsWindow();
    WindowPrefs* w = prefsWindow(true);
    const PrefsView view = preparePrefs(pPrefTab, pUpgrade, pValue, pColor);
    w->setTab(view.tab);
    w->showSettings(view.upgrade, view.bands);
    // A box set to the state it had reports no change, so a flag left from a cancelled visit
    // would survive: the flag is taken from the values.
    fUpgrade = w->view().upgrade != pUpgrade;
    if (opening)
        platform::bringToFront(w, windows()); // filled before the user can act on it
}

void Tavix::PrefsSave() {
    WindowPrefs* w = prefsWindow();
    if (!w)
        return;
    const PrefsView view = w->view();
    pPrefTab = view.tab;
    pUpgrade = view.upgrade;
    for (int k = 1; k <= bandCount; ++k) {
        pValue[k] = view.bands.values[k - 1];
        pColor[k] = view.bands.colors[k - 1];
    }
    ListThemes1();
    // Kept at once (the file is swapped in whole): a crash later in the run loses nothing saved.
    PrefsWrite();
    if (fUpgrade)
        PrefsReport(pUpgrade);
    fUpgrade = false;
}

void Tavix::PrefsReport(bool switchedOn) {
    // The report's steps run on its own worker, so the window never waits on the network.
    // Switched on: a new start step, then the version check once it is done, whatever it
    // achieved. Switched off: the run's closing record now.
    if (switchedOn)
        LogOpen([this] { verifyVersion(); });
    else
        LogClose();
}

void Tavix::PrefsReset() {
    pPrefTab = 0; // the tab shown stays; the next opening shows "General"
    if (WindowPrefs* w = prefsWindow())
        w->showSettings(true,
                        defaultBands({colgreen, colblue, collightblue, colmagenta, coldarkorange, colred}));
    // Every window with a saved place opens centred next time; those open stay where they are.
    wmt = 0;
    wpt = 0;
    wlt = 0;
    wht = 0;
    wot = 0;
    wtt = 0;
    wqt = 0;
    wzt = 0;
}

void Tavix::closeWindowPrefs() {
    // A window already closing finishes its own close; nothing is created here.
    if (WindowPrefs* w = prefsWindow())
        w->close();
    else if (!windowPrefs)
        wPrefs = false;
}
