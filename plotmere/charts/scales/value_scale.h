#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core/series/no_value.h"

class CTaggedFile;

// A value painted on the axis: a study's last value, or (entry 0) the
// crosshair value.
struct CScaleLabel {
    // Row labels stack from the top of the scale window instead of sitting
    // at their value.
    static constexpr int32_t kRowLabel = 2000;

    double value = kNoValue;
    int32_t formatCode = 0;
    platform::ui::COLORREF text = 0;
    platform::ui::COLORREF background = 0;
};

// The vertical value range a study draws in, with the layout of its axis
// labels. Every study embeds one.
class CValueScale {
public:
    static constexpr int32_t kRightSide = 1;
    static constexpr int32_t kLeftSide = 2;

    CValueScale();

    // Exact comparison: an unchanged range keeps the labels' layout.
    void SetRange(double high, double low);
    void ResetLabels() { labelsInUse = 1; }
    // Returns the new number of labels in use.
    int32_t AddLabel(double value, int32_t formatCode, platform::ui::COLORREF text,
                     platform::ui::COLORREF background);
    CScaleLabel& Label(int32_t index) { return *labels[static_cast<size_t>(index)]; }
    const CScaleLabel& Label(int32_t index) const { return *labels[static_cast<size_t>(index)]; }

    void Save(CTaggedFile& file) const;
    void Load(CTaggedFile& file);

    int32_t shown = 0;
    int32_t sideMask = kRightSide | kLeftSide;
    int32_t inverted = 0;
    double high = 1.0;
    double low = 0.0;
    double range = 1.0;
    double logHigh = 1.0;
    double logLow = 0.0;
    double logRange = 1.0;
    double step = 1.0;
    double firstLabel = 1.0;
    int32_t formatCode = 2;
    int32_t dirty = 1;
    int32_t autoScale = 1;
    std::vector<std::unique_ptr<CScaleLabel>> labels;
    int32_t labelsInUse = 0;
};
