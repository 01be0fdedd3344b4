#include <gtest/gtest.h>

#include <memory>

#include "zeb/fake/fake_adapter.h"
#include "zeb/fake/fake_state.h"

namespace {

class FakeLocks : public testing::Test {
protected:
    void SetUp() override { zebfake::Reset(); }
    void TearDown() override { zebfake::Reset(); }
};

// Whether a feed update that found the object before its handle was released
// can take the object's lock.
template <class Object>
bool FreeForTheFeed(const std::shared_ptr<Object>& object) {
    bool free = false;
    zebfake::RunOnFeedThread([&] {
        free = object->lock.try_lock();
        if (free) object->lock.unlock();
    });
    return free;
}

// A client that releases its handle inside its own Lock/Unlock pair.
template <class Object>
void ExpectReleaseInsideTheLockLetsItGo(uint32_t handle, const std::shared_ptr<Object>& object,
                                        void (*lock)(uint32_t), void (*unlock)(uint32_t),
                                        void (*release)(uint32_t)) {
    ASSERT_TRUE(object);
    lock(handle);
    lock(handle);
    release(handle);
    unlock(handle);
    EXPECT_FALSE(FreeForTheFeed(object));
    unlock(handle);
    EXPECT_TRUE(FreeForTheFeed(object));
    // Unlocking what this thread does not hold changes nothing.
    unlock(handle);
    EXPECT_TRUE(FreeForTheFeed(object));
}

TEST_F(FakeLocks, BarSeriesReleasedInsideTheLockStillLetsTheLockGo) {
    const uint32_t handle = zebfake::CreateBarSeries("IBM", "IBM", {});
    ExpectReleaseInsideTheLockLetsItGo(handle, zebfake::detail::FindBarSeries(handle), ZEBBSLock,
                                       ZEBBSUnlock, ZEBBSRelease);
}

// The quote outlives its handles: it is shared by every handle on the symbol.
TEST_F(FakeLocks, QuoteReleasedInsideTheLockStillLetsTheLockGo) {
    const uint32_t handle = ZEBQCreate("IBM", nullptr, 0);
    ExpectReleaseInsideTheLockLetsItGo(handle, zebfake::detail::FindQuote(handle), ZEBQLock,
                                       ZEBQUnlock, ZEBQRelease);
}

}  // namespace
