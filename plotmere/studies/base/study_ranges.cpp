/*
 * Works out the high and low a study needs on its value scale for the visible bars, and labels
 * last values on that scale. The scanning rules follow one path: start the range afresh, widen it
 * by the outputs, then replace the labels when lastValueLabel is on. They differ in the test that
 * makes them leave early, in the output that clips the last bar and in the bar that is labelled. A
 * rule that leaves early keeps the study's previous range and labels.
 */
#include "plotmere/studies/base/study_ranges.h"

#include <algorithm>
#include <limits>

#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/studies/base/study.h"

namespace {

// Its negative is the lowest double, so an empty range has max below min and the first value
// widened in replaces both.
constexpr double kLargest = std::numeric_limits<double>::max();

// The visible bars lie after everything the study computed, or nowhere.
bool NothingVisible(const CStudy& study, int32_t first, int32_t last) {
    return last < 0 || study.GetLastComputedBar() < first;
}

void Widen(double* max, double* min, const CSeriesView& output, int32_t first, int32_t last) {
    const int32_t end = std::min(last, output.GetCount() - 1);
    // Bars outside 0 .. count - 1 are clipped away: with first -3, last 120 and 100 values, bars 0
    // to 99 are read. An empty output gives end -1 and the loop never runs.
    for (int32_t i = std::max(first, 0); i <= end; ++i) {
        const double v = output.GetValue(i);
        if (IsNoValue(v)) continue;
        *max = std::max(*max, v);
        *min = std::min(*min, v);
    }
}

// The max from the upper band and the min from the lower one alone, over
// first .. end.
void WidenByBands(CStudy& study, const CSeriesView& upper, const CSeriesView& lower, int32_t first,
                  int32_t end) {
    // Widen moves both bounds, so the bound a band must not touch goes to this throwaway.
    double unused = kLargest;
    study.rangeMax = -kLargest;
    Widen(&study.rangeMax, &unused, upper, first, end);
    unused = -kLargest;
    study.rangeMin = kLargest;
    Widen(&unused, &study.rangeMin, lower, first, end);
}

}  // namespace

void ClearValueRange(CStudy& study) {
    study.rangeMax = -kLargest;
    study.rangeMin = kLargest;
}

void WidenValueRange(CStudy& study, const CSeriesView& output, int32_t first, int32_t last) {
    Widen(&study.rangeMax, &study.rangeMin, output, first, last);
}

void ResetValueLabels(CStudy& study) {
    study.valueScale.ResetLabels();
}

bool AddValueLabel(CStudy& study, const RangedOutput& output, int32_t bar) {
    return AddValueLabel(study, output.output->GetValue(bar), output.color);
}

bool AddValueLabel(CStudy& study, double value, platform::ui::COLORREF color) {
    if (IsNoValue(value)) return false;
    study.valueScale.AddLabel(value, study.GetValueFormat(), dialogs::ContrastTextColor(color),
                              color);
    return true;
}

void RangeFormA(CStudy& study, std::span<const RangedOutput> outputs, int32_t first, int32_t last) {
    // Cleared without a visibility test, so bars with no values leave the range empty instead of
    // keeping the old one.
    ClearValueRange(study);
    for (const RangedOutput& o : outputs) WidenValueRange(study, *o.output, first, last);
    if (!study.lastValueLabel || study.GetLastComputedBar() == 0) return;
    ResetValueLabels(study);
    // With last computed bar 80 and last visible bar 100, the labels come from bar 80.
    const int32_t bar = std::min(study.GetLastComputedBar(), last);
    for (const RangedOutput& o : outputs) AddValueLabel(study, o, bar);
}

void RangeFormB(CStudy& study, const RangedOutput& output, int32_t first, int32_t last) {
    if (NothingVisible(study, first, last)) return;
    const int32_t end = std::min(last, output.output->GetCount() - 1);
    ClearValueRange(study);
    WidenValueRange(study, *output.output, first, end);
    if (!study.lastValueLabel || output.output->GetCount() == 0) return;
    ResetValueLabels(study);
    AddValueLabel(study, output, end);
}

void RangeOfOutputs(CStudy& study, std::span<const RangedOutput> outputs, int32_t first,
                    int32_t last) {
    if (NothingVisible(study, first, last)) return;
    ClearValueRange(study);
    for (const RangedOutput& o : outputs) WidenValueRange(study, *o.output, first, last);
    if (!study.lastValueLabel) return;
    ResetValueLabels(study);
    // Each output clips to its own count, so labels can come from different bars: with last 100,
    // counts of 90 and 105 give bars 89 and 100.
    for (const RangedOutput& o : outputs)
        AddValueLabel(study, o, std::min(last, o.output->GetCount() - 1));
}

void RangeOfBands(CStudy& study, const CSeriesView& upper, const CSeriesView& lower,
                  const CSeriesView& middle, std::span<const RangedOutput> labelled, int32_t first,
                  int32_t last) {
    if (NothingVisible(study, first, last)) return;
    // The middle output's length also limits how far the upper and lower bands are scanned.
    const int32_t end = std::min(last, middle.GetCount() - 1);
    WidenByBands(study, upper, lower, first, end);
    if (!study.lastValueLabel || middle.GetCount() == 0) return;
    ResetValueLabels(study);
    for (const RangedOutput& o : labelled) AddValueLabel(study, o, end);
}

void RangeOfBandsToCount(CStudy& study, const CSeriesView& upper, const CSeriesView& lower,
                         const CSeriesView& middle, std::span<const RangedOutput> labelled,
                         int32_t first, int32_t last) {
    // Tests the middle output's count, not the last computed bar, so values held past that bar
    // still get a range.
    if (last < 0 || first >= middle.GetCount()) return;
    const int32_t end = std::min(last, middle.GetCount() - 1);
    WidenByBands(study, upper, lower, first, end);
    if (!study.lastValueLabel || middle.GetCount() == 0) return;
    ResetValueLabels(study);
    // With last 120, a middle count of 110 and last computed bar 99, the range runs to bar 109 but
    // the labels come from bar 99.
    const int32_t bar = std::min(study.GetLastComputedBar(), end);
    for (const RangedOutput& o : labelled) AddValueLabel(study, o, bar);
}

void SetFixedRange(CStudy& study, double max, double min) {
    study.rangeMax = max;
    study.rangeMin = min;
}

void RangeFromZero(CStudy& study, const RangedOutput& output, int32_t first, int32_t last) {
    if (NothingVisible(study, first, last)) return;
    // Starting at 0 and not at the empty range keeps zero inside: values 3 to 8 give 0 to 8, and
    // -4 to -1 give -4 to 0.
    SetFixedRange(study, 0.0, 0.0);
    WidenValueRange(study, *output.output, first, last);
    if (!study.lastValueLabel) return;
    ResetValueLabels(study);
    AddValueLabel(study, output, std::min(last, output.output->GetCount() - 1));
}
