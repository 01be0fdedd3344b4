/*
 * Checks that history runs hold the newest points of the requested fields, and that period codes
 * map to bar periods.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/kqocomm/server/history_runs.h"

namespace kqocomm {
namespace {

TEST(HistoryRuns, NewestPointsPerFieldInRequestedOrder) {
    const std::vector<market::DailyBar> daily = {
        {20251204, 10, 12, 9, 11, 100},
        {20251205, 11, 13, 10, 12, 200},
        {20251208, 12, 12, 8, 9, 300},
        {20260102, 9, 10, 9, 10, 400},
    };
    // 9999 must keep its place as an empty run, so volume stays at index 2.
    const int32_t fields[] = {kFieldLastPrice, 9999, kFieldHistoryVolume};
    const HistorySecurity runs = HistoryRuns(daily, fields, 2);
    ASSERT_EQ(runs.fields.size(), 3u);
    ASSERT_EQ(runs.fields[0].size(), 2u);
    // Two of four bars are kept, oldest first: 20251208, then 20260102.
    EXPECT_EQ(runs.fields[0][0].date, 20251208);
    EXPECT_TRUE(runs.fields[1].empty());
    EXPECT_EQ(runs.fields[2][1].value, 400);

    EXPECT_EQ(BarPeriodOf(kPeriodWeekly), market::BarPeriod::Weekly);
    EXPECT_EQ(BarPeriodOf(kPeriodMonthly), market::BarPeriod::Monthly);
    EXPECT_EQ(BarPeriodOf(kPeriodDaily), market::BarPeriod::Daily);
}

}  // namespace
}  // namespace kqocomm
