// A rescale trail carried through a live series (new bars, ticks on the last
// one, edits from an earlier bar, bars taken back) leaves what RescaleSeries
// leaves in the same output, and changes nothing before the bar it reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/math/rescale_trail.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

constexpr int32_t kRescaleTrailCapacity = 300;

void ExpectSameSlots(const CSeries& want, const CSeries& got) {
    ASSERT_EQ(got.GetCount(), want.GetCount());
    for (int32_t i = 0; i < got.GetCapacity(); ++i)
        ASSERT_TRUE(SameBits(got.GetBuffer()[i], want.GetBuffer()[i]))
            << "bar " << i << ": " << got.GetBuffer()[i] << " instead of " << want.GetBuffer()[i];
}

TEST(RescaleTrail, ALiveSeriesGivesWhatRescaleSeriesGives) {
    for (uint32_t seed : {4u, 19u, 33u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        const std::vector<double> feed = RandomSeriesWithGaps(rng, kRescaleTrailCapacity);
        std::vector<double> values(feed.begin(), feed.begin() + 20);
        // Small moves keep the range where it was; the odd wide one moves it.
        std::uniform_real_distribution<double> jitter(-0.5, 0.5);
        const auto output = Output(kRescaleTrailCapacity);
        RescaleTrail trail;
        int32_t start = 0;
        for (int32_t step = 0; step < 500; ++step) {
            const auto n = static_cast<int32_t>(values.size());
            const uint32_t kind = rng() % 10;
            if (step == 0) {
                start = 0;
            } else if (kind < 4 && n + 3 < kRescaleTrailCapacity) {
                start = n - 1;
                for (auto added = 1 + rng() % 3; added > 0; --added)
                    values.push_back(feed[values.size()]);
            } else if (kind < 8) {
                // A present value stays present, as a tick never takes one away.
                start = n - 1;
                const double around = feed[static_cast<size_t>(n - 1)];
                if (!IsNoValue(around))
                    values.back() = around + (kind == 7 ? 9.0 : 1.0) * jitter(rng);
            } else {
                // The bars from an earlier one on edited, some taken back.
                start = static_cast<int32_t>(1 + rng() % static_cast<uint32_t>(n - 1));
                values.resize(static_cast<size_t>(
                    std::max<int32_t>(start + 1, start + static_cast<int32_t>(rng() % 4))));
                for (size_t i = static_cast<size_t>(start); i < values.size(); ++i)
                    values[i] = IsNoValue(feed[i]) ? kNoValue : feed[i] + jitter(rng);
            }
            const auto src = Stored(values);
            // RescaleSeries over the same output as it stands.
            const std::vector<double> before = Slots(*output);
            const auto want = Output(kRescaleTrailCapacity);
            std::copy(before.begin(), before.end(), want->GetBuffer());
            want->SetCount(output->GetCount());
            RescaleSeries(*src, *want, 0.0, 100.0);
            const int32_t from = trail.Update(*src, *output, 0.0, 100.0, start);
            SCOPED_TRACE("step " + std::to_string(step) + " from bar " + std::to_string(start));
            ExpectSameSlots(*want, *output);
            EXPECT_TRUE(from == 0 || from == start);
            for (int32_t i = 0; i < from; ++i)
                ASSERT_TRUE(SameBits(before[static_cast<size_t>(i)], output->GetBuffer()[i]))
                    << "bar " << i << " changed before " << from;
            if (testing::Test::HasFailure()) return;
        }
    }
}

// The range is the present values', and the trail reports it; a series
// without one is left untouched and has none.
TEST(RescaleTrail, ReportsTheRangeItMappedWith) {
    const auto output = Output(8);
    RescaleTrail trail;
    EXPECT_EQ(trail.Update(*Stored({kNoValue, kNoValue}), *output, 0.0, 100.0, 0), 0);
    EXPECT_EQ(output->GetCount(), 0);
    EXPECT_TRUE(IsNoValue(trail.Min()) && IsNoValue(trail.Max()));
    EXPECT_EQ(trail.Update(*Stored({kNoValue, 4.0, 2.0, 6.0, 3.0}), *output, 0.0, 100.0, 1), 0);
    EXPECT_EQ(trail.Min(), 2.0);
    EXPECT_EQ(trail.Max(), 6.0);
    EXPECT_EQ(output->GetValue(1), 50.0);
    // A tick inside the range rewrites its bar only; one past it, every bar.
    EXPECT_EQ(trail.Update(*Stored({kNoValue, 4.0, 2.0, 6.0, 5.0}), *output, 0.0, 100.0, 4), 4);
    EXPECT_EQ(output->GetValue(4), 75.0);
    EXPECT_EQ(trail.Update(*Stored({kNoValue, 4.0, 2.0, 6.0, 10.0}), *output, 0.0, 100.0, 4), 0);
    EXPECT_EQ(trail.Max(), 10.0);
    EXPECT_EQ(output->GetValue(1), 25.0);
}

}  // namespace
