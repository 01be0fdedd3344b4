#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "plotmere/studies/testing/synthetic_bars.h"

class CStudy;

namespace study_kit {

class FakeChart;

// Makes the commands' studies over the chart's price study as its "Add
// Study" does and appends them to `added` in order. Each must be made with
// its command id and ask for the price pane (`overlay` 1: it goes into pane
// 0) or a pane of its own (0: it goes into a new pane); the first one not
// made ends the call with a fatal failure, so wrap it in
// ASSERT_NO_FATAL_FAILURE.
void AddFromFactory(FakeChart& chart, std::initializer_list<int32_t> commands, int32_t overlay,
                    std::vector<CStudy*>& added);

// Loads the first count - 1 bars, then bar count - 1 as a new bar and a tick
// of new values on it (100, 104, 97, 101, volume 1000), as a live chart gets
// them.
void LoadThenTickLastBar(FakeChart& chart, const SyntheticBars& bars, int32_t count);

// Each study followed the chart to its last bar, `count` - 1, the tick
// included: its main output holds exactly `count` slots (at least, where
// `shifted` studies may reach past the last bar) and a value at that bar,
// and that bar is the last it computed.
void ExpectEachComputedTheLastBar(const std::vector<CStudy*>& studies, int32_t count,
                                  bool shifted = false);

// The three above in a row: the commands' studies, made and placed, follow
// `count` of the bars, the last one ticked, to the last bar.
void ExpectEachFromTheFactoryFollowsTheBars(FakeChart& chart,
                                            std::initializer_list<int32_t> commands,
                                            int32_t overlay, const SyntheticBars& bars,
                                            int32_t count, bool shifted = false);

}  // namespace study_kit
