#pragma once
// The six score bands of the preferences window without the window: each row's limits, the
// pushes that keep the rows 5 apart, the value labels, the default bands and the colour rule.

#include <QColor>
#include <QString>
#include <array>

constexpr int bandCount = 6;
constexpr int bandGap = 5;

struct BandLimits {
    int lowest;
    int highest;
};
// Rows 1..6 at indexes 0..5. Row 2 shares row 1's limits: only rows 3 to 6 push upwards.
inline constexpr std::array<BandLimits, bandCount> bandLimits = {
    {{25, 100}, {25, 100}, {15, 90}, {10, 85}, {5, 80}, {0, 75}}};

// "(" + value + ")".
QString bandLabel(int value);

// The sliders and value labels of the six rows (1..6) as the band rules see them. Setting a
// value that differs from the present one is a change and runs bandChanged for that row (at
// once or later: the rules re-read every value, so the end is the same).
class BandControls {
public:
    virtual ~BandControls() = default;
    virtual int value(int row) const = 0;
    virtual void setValue(int row, int value) = 0;
    virtual void setLabel(int row, const QString& text) = 0;
};

// The change handling of one row: its limits, the push down, the push up (rows 3 to 6), then
// its own label. It never writes another row's label.
void bandChanged(BandControls& controls, int row);

// The band rules over plain values, with the nested handling a slider gives.
class ScoreBandModel : public BandControls {
public:
    std::array<int, bandCount> values{100, 100, 100, 100, 100, 100};
    std::array<QString, bandCount> labels{"(-)", "(-)", "(-)", "(-)", "(-)", "(-)"};

    int value(int row) const override { return values[row - 1]; }
    void setValue(int row, int value) override;
    void setLabel(int row, const QString& text) override { labels[row - 1] = text; }
};

// The six bands' thresholds and colours (rows 1..6 at indexes 0..5).
struct ScoreBands {
    std::array<int, bandCount> values{};
    std::array<QColor, bandCount> colors{};
    bool operator==(const ScoreBands&) const = default;
};

// The defaults that Reset restores: 100, 90, 80, 70, 60, 50 in the given colours.
ScoreBands defaultBands(const std::array<QColor, bandCount>& defaultColors);

// True when `chosen` is exactly (RGB) the colour of another row than `row` (1..6).
bool colorTaken(const std::array<QColor, bandCount>& colors, int row, const QColor& chosen);
