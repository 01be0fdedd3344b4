/*
 * Builds the groups of controls that study dialogs have in common, so that a group keeps the same
 * ids wherever it appears. The functions only return declarations; a dialog joins them into its
 * own and binds its values to the same ids. Since the caller chooses labels and ranges but not
 * ids, using one group twice in a dialog would repeat its ids.
 */
#include "plotmere/dialogs/studies/study_controls.h"

#include <algorithm>
#include <utility>

namespace dialogs::decl {

using namespace study_ids;

ControlDecl SourceCombo(std::string label) {
    return DropList(kSource, std::move(label));
}

ControlDecl SecondSourceCombo(std::string label) {
    return DropList(kSecondSource, std::move(label));
}

Controls OutputSample(int32_t line, std::string label) {
    static constexpr int32_t kSamples[][2] = {{study_ids::kSample, kSampleEdit},
                                              {kSecondSample, kSecondSampleEdit},
                                              {kThirdSample, kThirdSampleEdit}};
    // Clamping keeps the lookup inside the table: -1 gives the first sample and 5 the third. An
    // index past 2 therefore repeats the third line's ids instead of making new ones.
    const auto& ids = kSamples[std::clamp(line, 0, 2)];
    return {LineSample(ids[0], std::move(label)), EditButton(ids[1], ids[0])};
}

ControlDecl AverageTypeCombo(std::string label) {
    return FixedDropList(kAverageType, std::move(label), FixedList::kAverageType);
}

// One bandRange serves both band edits, so limits of -1000 to 1000 apply to the upper and the
// lower band alike.
Controls BandGroup(FixedList displayList, std::optional<Range> bandRange, std::string sampleLabel) {
    return {FixedDropList(kBandDisplay, "Display:", displayList),
            DoubleEdit(study_ids::kUpperBand, "Upper Band:", bandRange),
            Beside(ColorCombo(study_ids::kUpperBandColor, "Color:"), study_ids::kUpperBand),
            DoubleEdit(study_ids::kLowerBand, "Lower Band:", bandRange),
            Beside(ColorCombo(study_ids::kLowerBandColor, "Color:"), study_ids::kLowerBand),
            LineSample(kBandSample, std::move(sampleLabel)),
            EditButton(kBandSampleEdit, kBandSample)};
}

// Each spin takes its edit's id plus one, so the id right after each length's must be free.
Controls ThreeLengths(std::string first, std::string second, std::string third, Range range) {
    return Join({IntEditWithSpin(kFirstLength, std::move(first), kFirstLength + 1, range),
                 IntEditWithSpin(kSecondLength, std::move(second), kSecondLength + 1, range),
                 IntEditWithSpin(kThirdLength, std::move(third), kThirdLength + 1, range)});
}

Controls HistogramChecks(std::string linesLabel) {
    return {Check(kShowHistogram, "Display Histogram"),
            Check(kLinesWithHistogram, std::move(linesLabel))};
}

// The overlay check heads the targets and the caller's ids follow in their own order. The rule
// enables them while kShowHistogram holds 1.
ControlRule LinesWithHistogramRule(std::vector<int32_t> alsoEnabled) {
    std::vector<int32_t> targets{kLinesWithHistogram};
    targets.insert(targets.end(), alsoEnabled.begin(), alsoEnabled.end());
    return {ControlRule::Effect::kEnable, kShowHistogram, {1}, std::move(targets)};
}

Controls ThresholdControls(std::string suffix) {
    ControlDecl threshold = DoubleEdit(kThreshold, "", Range{0, 100});
    // With no suffix the edit stays as built, rather than gaining an empty text.
    if (!suffix.empty()) threshold = WithSuffix(std::move(threshold), std::move(suffix));
    return {Check(kUseThreshold, "Values must change by at least"),
            Beside(std::move(threshold), kUseThreshold)};
}

}  // namespace dialogs::decl
