/*
 * Drives a series from the fake feed adapter and checks what each callback reason does to its
 * bars, name and notices, that its handles are released, and that a reader holding its lock sees
 * complete bars. Open ties a series to a feed handle and enters it in a shared log under a user
 * number; the adapter calls OnBars with that number, which finds the series, lets it take the bars
 * and logs the resulting notice and thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/time/time_value.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

namespace {

// The callback's user value names a series in this table, as a cache entry
// id would.
struct FeedLog {
    // Guards the table and both lists, since OnBars can run on the feed's thread while a test uses
    // them.
    std::mutex mutex;
    std::map<uint32_t, CDataSeries*> series;
    std::vector<int32_t> notices;
    std::vector<std::thread::id> threads;
};
FeedLog g_log;

// The log's mutex is let go while the series takes its bars, so neither the log nor its readers
// wait for that work. The user number must already be in the table: an unknown one would give a
// null series.
void OnBars(uint32_t, int32_t reason, uint32_t user) {
    CDataSeries* s = nullptr;
    {
        std::lock_guard lock(g_log.mutex);
        s = g_log.series[user];
    }
    const int32_t notice = s->TakeFeedBars(reason);
    std::lock_guard lock(g_log.mutex);
    g_log.notices.push_back(notice);
    g_log.threads.push_back(std::this_thread::get_id());
}

// Derives the whole bar from its close, so one number identifies it: a close of 14 gives open 13,
// high 15, low 12 and volume 1400.
zebfake::Bar Bar(int32_t time, double close) {
    return {time, close - 1, close + 1, close - 2, close, 100 * close};
}

class DataSeriesFeed : public ::testing::Test {
protected:
    void SetUp() override {
        zebfake::Reset();
        std::lock_guard lock(g_log.mutex);
        g_log.series.clear();
        g_log.notices.clear();
        g_log.threads.clear();
    }
    void TearDown() override { zebfake::Reset(); }

    // The series enters the table before the handle is created, because the callback finds it
    // there. The session runs from 34200 to 57600 seconds after midnight, which is 9:30 to 16:00.
    std::unique_ptr<CDataSeries> Open(const std::string& symbol, uint32_t user) {
        auto s = std::make_unique<CDataSeries>(symbol, 5, 34200, 57600);
        {
            std::lock_guard lock(g_log.mutex);
            g_log.series[user] = s.get();
        }
        s->SetFeedBarSeries(ZEBBSCreate(symbol.c_str(), "5", 34200, 57600, 468, OnBars, user));
        return s;
    }

    static std::vector<int32_t> Notices() {
        std::lock_guard lock(g_log.mutex);
        return g_log.notices;
    }
};

TEST_F(DataSeriesFeed, CallbackReasonsFillTheSeriesFromTheFeedThread) {
    const int32_t t0 = ComposeTime(2026, 3, 9, 9, 30, 0);
    zebfake::SetHistory("MSFT", "", {Bar(t0, 10), Bar(t0 + 300, 11), Bar(t0 + 600, 12)});
    auto s = Open("MSFT", 7);
    ASSERT_NE(s->GetFeedBarSeries(), 0u);
    const uint32_t h = s->GetFeedBarSeries();

    zebfake::RunOnFeedThread([h] {
        zebfake::LoadHistory(h);                           // reason 3
        zebfake::SetTitle(h, "Microsoft Corp");            // reason 2
        zebfake::SetTitle(h, "Ignored, the name is set");  // reason 2 again
        zebfake::UpdateLastBar(h, Bar(0, 12.5));           // reason 4
        zebfake::AppendBars(h, {Bar(0, 13), Bar(0, 14)});  // reason 5
    });
    // One notice for each call above, in order. The second title gives kNoticeNone because the
    // first has already set the name.
    EXPECT_EQ(Notices(),
              (std::vector<int32_t>{CDataSeries::kNoticeLoaded, CDataSeries::kNoticeTitleChanged,
                                    CDataSeries::kNoticeNone, CDataSeries::kNoticeLastBarChanged,
                                    CDataSeries::kNoticeNewBar}));
    for (const std::thread::id id : g_log.threads) EXPECT_NE(id, std::this_thread::get_id());

    EXPECT_TRUE(s->IsLoaded());
    EXPECT_EQ(s->GetName(), "Microsoft Corp");
    // Three bars from the history and two appended ones.
    ASSERT_EQ(s->GetBarCount(), 5);
    ASSERT_EQ(s->GetArrayCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(s->IsArrayValid(i));
        EXPECT_EQ(s->GetArray(i)->GetCount(), 5);
    }
    EXPECT_EQ(s->FindArray("Close"), CDataSeries::kClose);
    EXPECT_EQ(s->GetDate(1), t0 + 300);
    // The appended bar carried time 0 and keeps it, which differs from the -1 given for an index
    // outside the dates.
    EXPECT_EQ(s->GetDate(4), 0);
    EXPECT_EQ(s->GetValue(CDataSeries::kClose, 2), 12.5);  // read through the handle
    EXPECT_EQ(s->GetValue(CDataSeries::kHigh, 4), 15.0);
    EXPECT_EQ(s->GetValue(CDataSeries::kVolume, 0), 1000.0);

    // A study's own array grows with the appended bars.
    const int32_t own = s->AddArray("Mine");
    zebfake::AppendBars(h, {Bar(0, 15)});
    EXPECT_EQ(s->GetArray(own)->GetCount(), 6);
    EXPECT_GE(s->GetArray(own)->GetCapacity(), 6);
}

TEST_F(DataSeriesFeed, LongTitleIsCutAndTerminated) {
    zebfake::SetHistory("LONG", std::string(300, 'T'), {});
    auto s = Open("LONG", 1);
    zebfake::LoadHistory(s->GetFeedBarSeries());
    // Called directly, without the adapter's thread: the title is fetched when the reason arrives.
    // Its 300 characters are cut to 256, and the unknown reason 99 below changes nothing.
    EXPECT_EQ(s->TakeFeedBars(ZEB_REASON_TITLE), CDataSeries::kNoticeTitleChanged);
    EXPECT_EQ(s->GetName(), std::string(256, 'T'));
    EXPECT_EQ(s->TakeFeedBars(99), CDataSeries::kNoticeNone);
}

// The series owns the handles given to it. They go either through ReleaseFeedHandles, which also
// sets the bar handle to 0, or with the series itself, as for AAPL below.
TEST_F(DataSeriesFeed, HandlesAreReleasedWithTheSeries) {
    auto s = Open("IBM", 2);
    s->SetFeedQuote(ZEBQCreate("IBM", OnBars, 2));
    ASSERT_EQ(zebfake::BarSeriesHandles("IBM").size(), 1u);
    ASSERT_EQ(zebfake::QuoteHandleCount("IBM"), 1);
    s->ReleaseFeedHandles();
    EXPECT_EQ(s->GetFeedBarSeries(), 0u);
    EXPECT_TRUE(zebfake::BarSeriesHandles("IBM").empty());
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 0);

    auto other = Open("AAPL", 3);
    other.reset();
    EXPECT_TRUE(zebfake::BarSeriesHandles("AAPL").empty());
}

// Bar i has time t0 + 300 * i and close i + 1, so under the lock the last close must equal the bar
// count: with 3 bars the last one has time t0 + 600 and close 3. A count that ran ahead of the
// dates or values would break this and raise torn.
TEST_F(DataSeriesFeed, ReaderUnderTheLockSeesWholeBars) {
    const int32_t t0 = ComposeTime(2026, 3, 9, 9, 30, 0);
    zebfake::SetHistory("QQQ", "", {Bar(t0, 1)});
    auto s = Open("QQQ", 4);
    const uint32_t h = s->GetFeedBarSeries();
    // Loads the first bar before the reader starts, so its index n - 1 isn't negative.
    zebfake::LoadHistory(h);

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!done) {
            s->Lock();
            s->Lock();  // the lock is recursive
            const int32_t n = s->GetBarCount();
            // Values come through the adapter while its feed thread waits for this lock.
            if (s->GetDateCount() < n || s->GetDate(n - 1) != t0 + 300 * (n - 1) ||
                s->GetValue(CDataSeries::kClose, n - 1) != n)
                ++torn;
            s->Unlock();
            s->Unlock();
        }
    });
    zebfake::RunOnFeedThread([&] {
        for (int i = 1; i <= 200; ++i) zebfake::AppendBars(h, {Bar(t0 + 300 * i, 1 + i)});
    });
    // The reader is stopped and joined before the results are read and before the series it uses
    // is destroyed.
    done = true;
    reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(s->GetBarCount(), 201);
}

}  // namespace
