#include "plotmere/studies/testing/expect_bars_needed.h"

#include <gtest/gtest.h>

#include "plotmere/core/series/series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/base/study.h"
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

}  // namespace

void ExpectEachWaitsForItsBars(const std::vector<BarsNeeded>& cases, const SyntheticBars& bars,
                               Filled filled) {
    for (const BarsNeeded& test : cases) {
        SCOPED_TRACE(test.name);
        TestSeriesRouter router;
        FakeChart chart(router);
        CStudy& study = test.add(chart);
        chart.Load(bars, test.needed - 1);
        for (int32_t i = 0; i < study.GetOutputs().GetSize(); ++i)
            EXPECT_EQ(study.GetOutput(i)->GetCount(), 0) << "output " << i;
        chart.AppendBar(bars, test.needed - 1);
        EXPECT_EQ(study.GetLastComputedBar(), test.needed - 1);
        const int32_t count = test.count ? test.count : test.needed;
        for (int32_t i = 0; i < study.GetOutputs().GetSize(); ++i) {
            if (IsFilled(study, i, filled)) {
                EXPECT_EQ(study.GetOutput(i)->GetCount(), count) << "output " << i;
            }
        }
    }
}

}  // namespace study_kit
