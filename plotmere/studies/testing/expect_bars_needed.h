#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"

class CStudy;

namespace study_kit {

// Puts a case's study on the chart's price pane over `input`, with the
// settings the case needs.
using AddStudy = std::function<CStudy&(FakeChart& chart, CStudy& input)>;

// The plain AddStudy: a T with its defaults.
template <class T>
CStudy& AddOver(FakeChart& chart, CStudy& input) {
    return chart.Add<T>(0, &input);
}

// An AddStudy of a T that `set` (void(T&)) changes before the chart has
// bars: AddWith<CStudyATR>([](auto& atr) { atr.shift = 5; }).
template <class T, class Set>
AddStudy AddWith(Set set) {
    return [set](FakeChart& chart, CStudy& input) -> CStudy& {
        T& study = chart.Add<T>(0, &input);
        set(study);
        return study;
    };
}

// A study that waits for its bars before it computes anything.
struct BarsNeeded {
    const char* name;
    AddStudy add;
    // The bars it needs.
    int32_t needed;
    // The slots its outputs hold once it computes; 0: `needed`. An offset
    // carries the lines past the last bar.
    int32_t count = 0;
};

// Which outputs hold the slots once the study computes.
enum class Filled {
    kMainOutput,
    kShownOutputs,  // every output but the hidden ones
    kEveryOutput,
};

// Each case's study over the price study, on a chart of its own loaded with
// needed - 1 of the bars, holds nothing in any output; bar needed - 1,
// arriving as a new bar, is then the last bar it computed, and the `filled`
// outputs hold `count` slots.
void ExpectEachWaitsForItsBars(const std::vector<BarsNeeded>& cases, const SyntheticBars& bars,
                               Filled filled = Filled::kMainOutput);

// The same for studies that read their input's high and low or its volume
// (its outputs 1 to 4): each also put over an RSI, whose one output has none
// of them, holds nothing in any output with three bars more than it needs.
void ExpectEachWaitsForItsBarsAndPrices(const std::vector<BarsNeeded>& cases,
                                        const SyntheticBars& bars,
                                        Filled filled = Filled::kMainOutput);

}  // namespace study_kit
