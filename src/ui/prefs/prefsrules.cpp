/*
 * Turns stored settings into the window's filling: tab clamped, bands 1..6 moved to indexes 0..5.
 */
#include "ui/prefs/prefsrules.h"

PrefsView preparePrefs(qint64 prefTab, bool upgrade, const QList<qint64>& values,
                       const QList<QColor>& colors) {
    PrefsView view;
    view.tab = (prefTab == 0 || prefTab == 1) ? int(prefTab) : 0;
    view.upgrade = upgrade;
    for (int k = 1; k <= bandCount; ++k) {
        // Past the end of a short list, value() gives 0 and an invalid colour.
        view.bands.values[k - 1] = int(values.value(k));
        view.bands.colors[k - 1] = colors.value(k);
    }
    return view;
}
