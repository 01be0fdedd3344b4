#include "plotmere/studies/testing/expect_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/study_test.h"

namespace study_kit {

void AddFromFactory(FakeChart& chart, std::initializer_list<int32_t> commands, int32_t overlay,
                    std::vector<CStudy*>& added) {
    for (int32_t command : commands) {
        std::unique_ptr<CStudy> study =
            CreateStudy(command, &chart.Root(), &chart.Data(), chart.NextStudyId());
        ASSERT_NE(study, nullptr) << command;
        EXPECT_EQ(study->overlay, overlay) << command;
        EXPECT_EQ(study->commandId, command);
        const int32_t pane = overlay ? 0 : chart.AddPane();
        added.push_back(&chart.Insert(pane, std::move(study)));
    }
}

void LoadThenTickLastBar(FakeChart& chart, const SyntheticBars& bars, int32_t count) {
    chart.Load(bars, count - 1);
    chart.AppendBar(bars, count - 1);
    chart.SetLastBar(100, 104, 97, 101, 1000);
}

void ExpectEachComputedTheLastBar(const std::vector<CStudy*>& studies, int32_t count,
                                  bool shifted) {
    for (const CStudy* study : studies) {
        SCOPED_TRACE(TitleOf(*study));
        const CSeries& main = MainOutputOf(*study);
        if (shifted) {
            ASSERT_GE(main.GetCount(), count);
        } else {
            ASSERT_EQ(main.GetCount(), count);
        }
        EXPECT_FALSE(IsNoValue(main.GetValue(count - 1)));
        EXPECT_EQ(study->GetLastComputedBar(), count - 1);
    }
}

void ExpectEachFromTheFactoryFollowsTheBars(FakeChart& chart,
                                            std::initializer_list<int32_t> commands,
                                            int32_t overlay, const SyntheticBars& bars,
                                            int32_t count, bool shifted) {
    std::vector<CStudy*> added;
    ASSERT_NO_FATAL_FAILURE(AddFromFactory(chart, commands, overlay, added));
    LoadThenTickLastBar(chart, bars, count);
    ExpectEachComputedTheLastBar(added, count, shifted);
}

}  // namespace study_kit
