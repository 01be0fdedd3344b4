// The held-lock check of the test build (plotmere/core/threads/lock_order.h):
// a lock taken against the program's order, or a wait for the user under a
// ranked lock, ends the test at once, whether or not another thread was
// there to deadlock with.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/ui/dialog_service.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"

namespace {

class HeldLockCheckDeathTest : public ::testing::Test {
protected:
    HeldLockCheckDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    CSeriesCache cache;
    CDataSeries series{"ACME", -1, 0, 0};
};

TEST_F(HeldLockCheckDeathTest, TheCachesLockUnderASeriesLockFails) {
    EXPECT_DEATH(
        {
            series.Lock();
            std::lock_guard guard(cache.GetLock());
        },
        "taking the series cache lock .*while holding the series lock");
}

TEST_F(HeldLockCheckDeathTest, AMessageBoxUnderASeriesLockFails) {
    EXPECT_DEATH(
        {
            series.Lock();
            platform::ui::GetDialogService().MessageBox(nullptr, "Stop", "Plotmere",
                                                        platform::ui::kMbOk);
        },
        "waiting for the user .*while holding the series lock");
}

// The order itself passes: the cache's lock, then a series', then another
// series' (equal ranks nest), then the cache's again, which the thread holds
// already; a try, which can't wait, is never checked.
TEST_F(HeldLockCheckDeathTest, TheDeclaredOrderAndATryPass) {
    CDataSeries other{"BOLT", -1, 0, 0};
    {
        std::lock_guard guard(cache.GetLock());
        series.Lock();
        other.Lock();
        std::lock_guard again(cache.GetLock());
        other.Unlock();
        series.Unlock();
    }
    series.Lock();
    ASSERT_TRUE(cache.GetLock().try_lock());
    cache.GetLock().unlock();
    series.Unlock();
    EXPECT_EQ(platform::ui::GetDialogService().MessageBox(nullptr, "Go", "Plotmere",
                                                          platform::ui::kMbOk),
              platform::ui::kIdOk);
}

}  // namespace
