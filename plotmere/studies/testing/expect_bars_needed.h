#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"

class CStudy;

namespace study_kit {

// Puts a case's study on a chart, over the chart's price study, with the
// settings the case needs.
using AddStudy = std::function<CStudy&(FakeChart&)>;

// The plain AddStudy: a T with its defaults.
template <class T>
CStudy& AddOverPrices(FakeChart& chart) {
    return chart.Add<T>(0, &chart.Root());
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

// Each case's study, on a chart of its own loaded with needed - 1 of the
// bars, holds nothing in any output; bar needed - 1, arriving as a new bar,
// is then the last bar it computed, and the `filled` outputs hold `count`
// slots.
void ExpectEachWaitsForItsBars(const std::vector<BarsNeeded>& cases, const SyntheticBars& bars,
                               Filled filled = Filled::kMainOutput);

}  // namespace study_kit
