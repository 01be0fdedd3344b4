#include "plotmere/studies/testing/expect_bars_needed.h"

#include <gtest/gtest.h>

#include "plotmere/core/series/series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace study_kit {

namespace {

bool IsFilled(const CStudy& study, int32_t output, Filled filled) {
    switch (filled) {
        case Filled::kMainOutput:
            return output == study.MainOutputIndex();
        case Filled::kShownOutputs:
            return !(study.GetOutput(output)->GetFlags() & CStudy::kHiddenOutput);
        case Filled::kEveryOutput:
            return true;
    }
    return true;
}

void ExpectNothingIn(const CStudy& study) {
    for (int32_t i = 0; i < study.GetOutputs().GetSize(); ++i)
        EXPECT_EQ(study.GetOutput(i)->GetCount(), 0) << "output " << i;
}

// The study waits for needed - 1 bars of the chart's bars and computes the
// next one.
void ExpectWaitsForItsBars(FakeChart& chart, const CStudy& study, const BarsNeeded& test,
                           const SyntheticBars& bars, Filled filled) {
    chart.Load(bars, test.needed - 1);
    ExpectNothingIn(study);
    chart.AppendBar(bars, test.needed - 1);
    EXPECT_EQ(study.GetLastComputedBar(), test.needed - 1);
    const int32_t count = test.count ? test.count : test.needed;
    for (int32_t i = 0; i < study.GetOutputs().GetSize(); ++i) {
        if (IsFilled(study, i, filled)) {
            EXPECT_EQ(study.GetOutput(i)->GetCount(), count) << "output " << i;
        }
    }
}

}  // namespace

void ExpectEachWaitsForItsBars(const std::vector<BarsNeeded>& cases, const SyntheticBars& bars,
                               Filled filled) {
    for (const BarsNeeded& test : cases) {
        SCOPED_TRACE(test.name);
        TestSeriesRouter router;
        FakeChart chart(router);
        const CStudy& study = test.add(chart, chart.Root());
        ExpectWaitsForItsBars(chart, study, test, bars, filled);
    }
}

void ExpectEachWaitsForItsBarsAndPrices(const std::vector<BarsNeeded>& cases,
                                        const SyntheticBars& bars, Filled filled) {
    for (const BarsNeeded& test : cases) {
        SCOPED_TRACE(test.name);
        TestSeriesRouter router;
        FakeChart chart(router);
        const CStudy& study = test.add(chart, chart.Root());
        auto& rsi = chart.Add<CStudyRSI>(chart.AddPane(), &chart.Root());
        rsi.length = 2;
        const CStudy& onRSI = test.add(chart, rsi);
        ExpectWaitsForItsBars(chart, study, test, bars, filled);
        for (int32_t i = 0; i < 3; ++i) chart.AppendBar(bars, test.needed + i);
        ExpectNothingIn(onRSI);
    }
}

}  // namespace study_kit
