/*
 * Checks a series that holds no bars of its own but reads one column of a feed's bars through an
 * adapter handle. The fake adapter supplies the bars, either at once or step by step from another
 * thread with a callback after each step. Its state is shared by the whole process, so the fixture
 * resets it around each test.
 */
#include "plotmere/core/series/feed_bar_series.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "plotmere/core/series/series_array.h"
#include "zeb/fake/fake_adapter.h"

namespace {

class FeedBarSeriesTest : public testing::Test {
protected:
    void SetUp() override { zebfake::Reset(); }
    void TearDown() override { zebfake::Reset(); }

    static std::vector<zebfake::Bar> Bars() {
        // Each row is time, open, high, low, close, volume, with times one day (86400 seconds)
        // apart. The middle bar has no close, which gives the tests a gap to read across.
        return {{86400, 10, 12, 9, 11, 1000},
                {172800, 11, 13, 10, kNoValue, 1500},
                {259200, 12, 14, 11, 13, 900}};
    }
};

TEST_F(FeedBarSeriesTest, ReadsEachColumnThroughTheAdapter) {
    const uint32_t handle = zebfake::CreateBarSeries("IBM", "Intl Business Machines", Bars());
    CSeriesArray array;
    for (int32_t field = 0; field < 5; ++field) {
        // The field number is also the position in the array, so GetAt(3) below is the series
        // named "C".
        array.AddFeedSeries(std::string(1, "OHLCV"[field]), 0, handle, field);
    }
    const CSeries& close = *array.GetAt(3);
    EXPECT_EQ(close.GetCount(), 3);
    EXPECT_EQ(close.GetValue(0), 11.0);
    EXPECT_TRUE(IsNoValue(close.GetValue(1))) << "missing in the feed";
    // Bar 1 has no close, so the search steps back to bar 0 and finds 11.
    EXPECT_EQ(close.GetLastValid(1), 11.0);
    EXPECT_EQ(array.GetAt(1)->GetValue(2), 14.0);
    EXPECT_EQ(array.GetAt(4)->GetValue(1), 1500.0);
    EXPECT_TRUE(IsNoValue(close.GetValue(-1)));
    EXPECT_TRUE(IsNoValue(close.GetValue(3)));
    // There is no block of values to point at, so code that reads such a series has to go through
    // GetValue.
    EXPECT_EQ(close.GetBuffer(), nullptr);
    EXPECT_EQ(close.GetFlags(), 0x11);
}

TEST_F(FeedBarSeriesTest, AReleasedHandleReadsAsEmpty) {
    const uint32_t handle = zebfake::CreateBarSeries("IBM", "IBM", Bars());
    const CFeedBarSeries close("Close", 0, handle, 3);
    ZEBBSRelease(handle);
    EXPECT_EQ(close.GetCount(), 0);
    EXPECT_TRUE(IsNoValue(close.GetValue(0)));
}

struct Seen {
    std::vector<int32_t> reasons;
    std::vector<int32_t> counts;
    std::vector<double> lastCloses;
    std::thread::id thread;
    const CFeedBarSeries* close = nullptr;
};

// The callback is a plain function and can't capture, so it finds the test's record here. It must
// be set before the feed runs.
Seen* g_seen = nullptr;

void FeedBarSeriesOnBars(uint32_t, int32_t reason, uint32_t) {
    g_seen->reasons.push_back(reason);
    // Read inside the callback, to prove that the new bars are already visible when the feed
    // reports them.
    g_seen->counts.push_back(g_seen->close->GetCount());
    g_seen->lastCloses.push_back(g_seen->close->GetValue(g_seen->close->GetCount() - 1));
    g_seen->thread = std::this_thread::get_id();
}

// The program's road: create through the adapter, then follow history,
// updates and appended bars called back on the feed's thread.
TEST_F(FeedBarSeriesTest, FollowsTheFeedCalledBackFromItsThread) {
    zebfake::SetHistory("MSFT", "Microsoft", Bars());
    const uint32_t handle = ZEBBSCreate("MSFT", "D", 0, 0, 300, FeedBarSeriesOnBars, 0);
    ASSERT_NE(handle, 0u);
    CFeedBarSeries close("Close", 0x04, handle, 3);
    Seen seen;
    seen.close = &close;
    g_seen = &seen;
    EXPECT_EQ(close.GetCount(), 0) << "nothing before the history";

    // The record has no lock, so the checks below rely on this call returning only after the
    // feed's work is done.
    zebfake::RunOnFeedThread([&] {
        zebfake::LoadHistory(handle);
        // The time equals that of the last bar, so the bar is replaced: the count stays 3 and the
        // close goes from 13 to 14.5. The append then makes it 4.
        zebfake::UpdateLastBar(handle, {259200, 12, 15, 11, 14.5, 950});
        zebfake::AppendBars(handle, {{345600, 14, 16, 14, 15.5, 100}});
    });
    g_seen = nullptr;

    EXPECT_EQ(seen.reasons, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(seen.counts, (std::vector<int32_t>{3, 3, 4}));
    EXPECT_EQ(seen.lastCloses, (std::vector<double>{13, 14.5, 15.5}));
    EXPECT_NE(seen.thread, std::this_thread::get_id());
    char title[16] = {};
    // One byte less than the buffer is offered, so the zeroed last byte still ends the text.
    EXPECT_EQ(ZEBBSGetTitle(handle, title, sizeof title - 1), 1);
    EXPECT_STREQ(title, "Microsoft");
    ZEBBSRelease(handle);
}

TEST_F(FeedBarSeriesTest, NoSeriesWhileTheAdapterIsNotConnected) {
    zebfake::SetConnected(false);
    EXPECT_EQ(ZEBBSCreate("MSFT", "5", 34200, 57600, 500, nullptr, 0), 0u);
}

}  // namespace
