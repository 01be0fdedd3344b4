#include <gtest/gtest.h>

#include "zeb/fake/fake_adapter.h"
#include "zeb/fake/fake_state.h"

namespace {

class FakeBarSeries : public testing::Test {
protected:
    void SetUp() override { zebfake::Reset(); }
    void TearDown() override { zebfake::Reset(); }
};

// The feed's reference to the series, taken before the client releases it.
bool FreeForTheFeed(const std::shared_ptr<zebfake::detail::BarSeries>& series) {
    bool free = false;
    zebfake::RunOnFeedThread([&] {
        free = series->lock.try_lock();
        if (free) series->lock.unlock();
    });
    return free;
}

TEST_F(FakeBarSeries, ReleasingInsideTheLockStillLetsTheLockGo) {
    const uint32_t handle = zebfake::CreateBarSeries("IBM", "IBM", {});
    const auto series = zebfake::detail::FindBarSeries(handle);
    ASSERT_TRUE(series);
    ZEBBSLock(handle);
    ZEBBSLock(handle);
    ZEBBSRelease(handle);
    ZEBBSUnlock(handle);
    EXPECT_FALSE(FreeForTheFeed(series));
    ZEBBSUnlock(handle);
    EXPECT_TRUE(FreeForTheFeed(series));
    // Unlocking what this thread does not hold changes nothing.
    ZEBBSUnlock(handle);
    EXPECT_TRUE(FreeForTheFeed(series));
}

}  // namespace
