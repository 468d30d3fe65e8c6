#pragma once
// What the preferences window shows, without the window.

#include <QColor>
#include <QList>

#include "ui/prefs/scorebands.h"

struct PrefsView {
    int tab = 0; // 0 "General", 1 "Scores"
    bool upgrade = true;
    ScoreBands bands;
    bool operator==(const PrefsView&) const = default;
};

// The window's filling from the settings (bands at indexes 1..6 of values and colors). A tab
// number other than 0 or 1 (only a hand-edited file holds one) opens "General".
PrefsView preparePrefs(qint64 prefTab, bool upgrade, const QList<qint64>& values,
                       const QList<QColor>& colors);
