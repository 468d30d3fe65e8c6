#include "ui/prefs/scorebands.h"

QString bandLabel(int value) {
    return QLatin1Char('(') + QString::number(value) + QLatin1Char(')');
}

void bandChanged(BandControls& c, int row) {
    const BandLimits limits = bandLimits[row - 1];
    // Each test reads the sliders again: the handling a set starts may have moved them.
    if (c.value(row) < limits.lowest)
        c.setValue(row, limits.lowest);
    if (c.value(row) > limits.highest)
        c.setValue(row, limits.highest);
    if (row <= 5 && c.value(row) < c.value(row + 1) + bandGap)
        c.setValue(row + 1, c.value(row) - bandGap);
    if (row >= 3 && c.value(row - 1) - bandGap < c.value(row))
        c.setValue(row - 1, c.value(row) + bandGap);
    c.setLabel(row, bandLabel(c.value(row)));
}

void ScoreBandModel::setValue(int row, int value) {
    // A slider keeps to its range and reports only a real change.
    value = qBound(0, value, 100);
    if (values[row - 1] == value)
        return;
    values[row - 1] = value;
    bandChanged(*this, row);
}

ScoreBands defaultBands(const std::array<QColor, bandCount>& defaultColors) {
    return {{100, 90, 80, 70, 60, 50}, defaultColors};
}

bool colorTaken(const std::array<QColor, bandCount>& colors, int row, const QColor& chosen) {
    for (int k = 1; k <= bandCount; ++k) {
        if (k != row && colors[k - 1].rgb() == chosen.rgb())
            return true;
    }
    return false;
}
