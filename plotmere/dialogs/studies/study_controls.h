#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/binding.h"
#include "plotmere/dialogs/engine/decl_builders.h"
#include "plotmere/dialogs/engine/fixed_lists.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"

// The control groups the study dialogs share, declared once. The interval
// combo 1029 is the engine's IntervalCombo (with "*" first for studies), the
// length and offset edits its Length and Offset.
namespace dialogs::decl {

// The input combo 1066, filled from the owner's input list.
ControlDecl SourceCombo(std::string label = "Source:");
// The second input's combo 1067 of the two-input studies.
ControlDecl SecondSourceCombo(std::string label);

// The sample of the study's first output line 1045 with its "Edit..." 1053;
// line 1 the second line's 1046 with 1054, line 2 the third's 1047 with
// 1055. The label names the line where a dialog shows several.
Controls OutputSample(int32_t line = 0, std::string label = {});
// The average-type list 1080: 0 simple, 1 exponential, 2 weighted.
ControlDecl AverageTypeCombo(std::string label = "Type:");

// The band group of the oscillators with reference bands: the display list
// 1032 (the band list or the seven display types), the upper and lower band
// values 1035 and 1036 (any number unless a range is given), their colours
// 1034 and 1037, and the output line's sample 1045 with "Edit..." 1053
// (named by sampleLabel where the dialog shows other lines too).
Controls BandGroup(FixedList displayList, std::optional<Range> bandRange = std::nullopt,
                   std::string sampleLabel = {});

// The three lengths 1072, 1074 and 1076, each checked on OK against the
// range and with its spin over it.
Controls ThreeLengths(std::string first, std::string second, std::string third, Range range);

// "Display Histogram" 1137 and the check 1138 that shows the lines with it,
// which is enabled only while the histogram is checked (see
// LinesWithHistogramRule).
Controls HistogramChecks(std::string linesLabel);
// 1138 enabled while 1137 is checked, with the further controls given.
ControlRule LinesWithHistogramRule(std::vector<int32_t> alsoEnabled = {});

// "Values must change by at least" 12001 and the threshold 12002 (0 to 100),
// followed by the suffix where the dialog shows one.
Controls ThresholdControls(std::string suffix = {});

}  // namespace dialogs::decl

namespace dialogs {

// The values of the band group, as the dialog shows them: the display list's
// index, the two band values and their colours.
struct BandValues {
    int32_t display = 0;
    double upper = 0.0;
    double lower = 0.0;
    platform::ui::COLORREF upperColor = 0;
    platform::ui::COLORREF lowerColor = 0;
};

namespace detail {

template <class V, class T>
Binding<V> BandBinding(int32_t id, BandValues V::*bands, T BandValues::*field) {
    return BindAccessors<T, V>(
        id, [bands, field](const V& v) { return (v.*bands).*field; },
        [bands, field](V& v, T value) { (v.*bands).*field = value; });
}

}  // namespace detail

// The band group's bindings for a dialog whose values hold a BandValues.
template <class V>
std::vector<Binding<V>> BandBindings(BandValues V::*bands) {
    return {detail::BandBinding(study_ids::kBandDisplay, bands, &BandValues::display),
            detail::BandBinding(study_ids::kUpperBand, bands, &BandValues::upper),
            detail::BandBinding(study_ids::kLowerBand, bands, &BandValues::lower),
            detail::BandBinding(study_ids::kUpperBandColor, bands, &BandValues::upperColor),
            detail::BandBinding(study_ids::kLowerBandColor, bands, &BandValues::lowerColor)};
}

}  // namespace dialogs
