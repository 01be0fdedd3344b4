#pragma once

#include <gtest/gtest.h>

#include <string>

#include "plotmere/studies/base/interval_study.h"

class CScriptSource;
class CSeriesView;

namespace study_kit {

// A study on another interval over a study on the chart's bars (the chain
// price source, then the input study's source) reads, through the source its
// input became, bit for bit `expected`: what the input study shows on a
// chart of that interval. The chain must hold the two sources. Returns the
// input's source, null after a failure.
const CScriptSource* ExpectReadsThroughSource(const CIntervalStudy& onInterval,
                                              const CSeriesView& expected);

// The same, and the input's source is a Source.
template <class Source>
void ExpectReadsThroughSource(const CIntervalStudy& onInterval, const CSeriesView& expected) {
    const CScriptSource* source = ExpectReadsThroughSource(onInterval, expected);
    if (source) {
        std::string title;
        onInterval.GetTitle(title);
        EXPECT_NE(dynamic_cast<const Source*>(source), nullptr) << title << " reads another source";
    }
}

}  // namespace study_kit
