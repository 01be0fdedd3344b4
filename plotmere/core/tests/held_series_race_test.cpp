#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "live_daily_quote.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "recording_window.h"
#include "threads_beside.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

namespace {

// The interface thread holds a series' lock, as a long study or script
// calculation does, while the feed's thread delivers for it and for a series
// nobody holds. The feed's callbacks must come back without waiting for the
// held series (or the watchdog ends the run), and once the series is let go
// the work handed over reaches it from the interface thread's queue.
class HeldSeriesRace : public ::testing::Test {
protected:
    static constexpr int32_t kFirstDay = 1767225600;  // Thu 1 January 2026
    static constexpr int32_t kOneDay = 86400;

    void SetUp() override {
        zebfake::Reset();
        platform::ui::PumpPostedMessages();
    }
    void TearDown() override {
        cache_.RemoveAll();
        zebfake::Reset();
    }

    // A daily series filled as a server reply fills one: five bars to the
    // 5th, then a live quote.
    CDataSeries& OpenWithQuote(const std::string& symbol) {
        CDataSeries& s = Open(symbol);
        s.Lock();
        s.AddPriceArrays();
        s.Reserve(5);
        const double values[5] = {1, 2, 0.5, 1.5, 10};
        for (int32_t day = 1; day <= 5; ++day) s.AppendBar(2026, 1, day, 0, 0, values, 5);
        s.ExtendDates(5, -1);
        s.Unlock();
        cache_.FindBySeries(&s)->NotifyLoaded();
        lock_testing::GiveLiveQuote(cache_, s);
        return s;
    }
    CDataSeries& Open(const std::string& symbol) {
        CSeriesCacheEntry* entry = cache_.Add(symbol, -1, 0, 0, ++key_, 510);
        entry->AddClient(chart_.Handle());
        return *entry->GetSeries();
    }
    // The feed's thread repeats `deliver` while the interface thread holds
    // `held` (and does `onHold` under it) until two whole rounds came back;
    // the feed then stops before the interface thread lets go, so whatever
    // reaches the series afterwards was handed over.
    static void DeliverWhileHeld(CDataSeries& held, const std::function<void()>& deliver,
                                 const std::function<void()>& onHold = [] {}) {
        std::atomic<int> rounds{0};
        std::atomic<bool> quiet{false};
        std::atomic<bool> quietSeen{false};
        lock_testing::RunBeside(
            [&] {
                held.Lock();
                onHold();
                const int before = rounds.load();
                while (rounds.load() < before + 2) std::this_thread::yield();
                quiet = true;
                while (!quietSeen.load()) std::this_thread::yield();
                held.Unlock();
            },
            [&] {
                if (quiet.load()) {
                    quietSeen = true;
                    return;
                }
                deliver();
                ++rounds;
            });
    }
    static double LastClose(CDataSeries& s) {
        s.Lock();
        const double close = s.GetValue(CDataSeries::kClose, s.GetBarCount() - 1);
        s.Unlock();
        return close;
    }

    CSeriesCache cache_;
    RecordingWindow chart_;
    int32_t key_ = 0;
};

TEST_F(HeldSeriesRace, QuotesGoOnAndReachTheHeldSeriesOnceItIsLetGo) {
    CDataSeries& held = OpenWithQuote("IBM");
    CDataSeries& free = OpenWithQuote("MSFT");
    const int32_t tradeTime = kFirstDay + 4 * kOneDay + 11 * 3600;  // on the last bar's day
    int last = 20;
    DeliverWhileHeld(held, [&] {
        ++last;
        for (const char* symbol : {"IBM", "MSFT"}) {
            zebfake::UpdateQuote(symbol, {{ZEB_QF_LAST_TRADE, last},
                                          {ZEB_QF_HIGH, 40},
                                          {ZEB_QF_LOW, 0.25},
                                          {ZEB_QF_TRADE_TIME, tradeTime}});
        }
    });

    EXPECT_EQ(LastClose(free), last);
    EXPECT_NE(LastClose(held), last);
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(held.GetBarCount(), 5);
    EXPECT_EQ(LastClose(held), last);

    // A quote on the next day after the hold appends its bar as before.
    zebfake::UpdateQuote("IBM",
                         {{ZEB_QF_LAST_TRADE, 30}, {ZEB_QF_TRADE_TIME, tradeTime + kOneDay}});
    EXPECT_EQ(held.GetBarCount(), 6);
    EXPECT_EQ(LastClose(held), 30);
}

// The interface thread took the series before it was given its feed bar
// series, so its hold is not behind the adapter's lock of those bars: the
// history's callback, which holds that lock, gets as far as the series.
TEST_F(HeldSeriesRace, ABarHistoryForAHeldSeriesLoadsItOnceItIsLetGo) {
    std::vector<zebfake::Bar> history;
    for (int32_t d = 0; d < 4; ++d) history.push_back({kFirstDay + d * kOneDay, 2, 3, 1, 2.5, 10});
    zebfake::SetHistory("IBM", "International Business Machines", history);
    CDataSeries& held = Open("IBM");
    const uint32_t bars = ZEBBSCreate("IBM", "D", 0, 0, 510, SeriesCacheBarCallback,
                                      cache_.FindBySeries(&held)->GetId());
    CDataSeries& free = OpenWithQuote("MSFT");
    DeliverWhileHeld(
        held,
        [&] {
            zebfake::LoadHistory(bars);
            zebfake::UpdateQuote("MSFT", {{ZEB_QF_LAST_TRADE, 7},
                                          {ZEB_QF_HIGH, 40},
                                          {ZEB_QF_LOW, 0.25},
                                          {ZEB_QF_TRADE_TIME, kFirstDay + 4 * kOneDay}});
        },
        [&] { held.SetFeedBarSeries(bars); });

    EXPECT_EQ(LastClose(free), 7);
    EXPECT_FALSE(held.IsLoaded());
    platform::ui::PumpPostedMessages();  // the work handed over
    EXPECT_TRUE(held.IsLoaded());
    EXPECT_EQ(held.GetBarCount(), 4);
    EXPECT_EQ(LastClose(held), 2.5);
    platform::ui::PumpPostedMessages();  // the notices it posted
    EXPECT_EQ(std::count(chart_.notices.begin(), chart_.notices.end(),
                         RecordingWindow::Notice{kSeriesLoaded, &held}),
              1);
}

}  // namespace
