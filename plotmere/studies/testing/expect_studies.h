#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plotmere/studies/testing/synthetic_bars.h"

class CSeries;
class CSeriesView;
class CStudy;
class CTaggedFile;
class TestSeriesRouter;

namespace study_kit {

class FakeChart;

// Puts a layout of studies on a chart (the same layout each call).
using LayoutBuilder = std::function<void(FakeChart&)>;

// How the incremental chart is fed.
struct TickPlan {
    int32_t initialBars = 20;
    // Random ticks on each new bar before its own values return.
    int32_t reticks = 2;
    // Also compared with a fresh full run after every this many new bars;
    // 0 compares only at the end.
    int32_t checkEvery = 0;
    uint32_t seed = 1;
};

// The same count and the same values bit for bit, missing markers included;
// the first differing bar is reported.
void ExpectSameSeries(const CSeriesView& expected, const CSeriesView& actual);

// A study on a coarser interval repeats each period's value over the
// period's bars: on every one of `bars`, `onBars` holds bit for bit the value
// `onPeriods` holds for the last of `periods` (the bars folded into the
// interval) dated on or before it. The first differing bar is reported.
void ExpectEachPeriodOnItsBars(const CSeriesView& onBars, const SyntheticBars& bars,
                               const CSeriesView& onPeriods, const SyntheticBars& periods);

// Every study of the two charts, in order, has the same outputs: names,
// counts and values bit for bit, missing markers included.
void ExpectSameOutputs(const FakeChart& expected, const FakeChart& actual);

// The layout on a chart loaded with plan.initialBars bars and then ticked
// bar by bar to the end computes exactly what the layout on a fresh chart
// loaded once with the same final bars computes: incremental recalculation
// (last computed bars, resumed math state, notification order) loses nothing.
// Every study with outputs must have computed something by the end.
void ExpectIncrementalEqualsFull(TestSeriesRouter& router, const SyntheticBars& bars,
                                 const LayoutBuilder& build, const TickPlan& plan = {});

// The study's record, loaded into `loaded` (a study of the same kind made for
// loading) and saved again, gives the same bytes; resolved against the
// chart's outputs, `loaded` reads the same inputs as `saved`.
void ExpectSaveLoadRoundTrip(FakeChart& chart, const CStudy& saved, CStudy& loaded);

// The bytes `save` writes into a fresh tagged file.
std::vector<uint8_t> SavedBytes(const std::function<void(CTaggedFile&)>& save);

// The bytes of a part of a record that saves itself as a group (a style, the
// value scale, the drawing tools, a band list).
template <class Part>
std::vector<uint8_t> SavedGroup(const Part& part) {
    return SavedBytes([&](CTaggedFile& file) { part.Save(file); });
}

// The input-reference group as the study writes it: {137 its input's output
// index, 198 its input study's id}.
std::vector<uint8_t> InputRefBytes(const CStudy& study);

// The study's record is exactly a group holding its item group (198, 177,
// 178 and 224 as the study holds them, then `ownItems`) and after it the
// `groups`, in that order: the layout older files hold.
void ExpectRecordLayout(const CStudy& study, const std::vector<uint8_t>& ownItems,
                        const std::vector<std::vector<uint8_t>>& groups);

// The output holds, bit for bit, what `math` writes from scratch into a fresh
// series with the output's count of slots (64 more, all missing).
void ExpectMatchesMath(const CSeries& output, const std::function<void(CSeries&)>& math);

}  // namespace study_kit
