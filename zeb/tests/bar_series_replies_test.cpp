#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/wall_clock.h"
#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_series_clients.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/tests/reply_records.h"
#include "zeb/tests/scripted_replies.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"

// Bar series fed by scripted reply records: the history requests they send, the histories they
// take or refuse, the trades of their quote, and where their client is called.
namespace zeb {
namespace {

using testing::FakeReply;
using testing::FullHistory;
using testing::HeaderItem;
using testing::HeaderReply;
using testing::MonitorReply;
using testing::SeriesItem;
using testing::Tick;
using testing::TickReply;

constexpr std::uint32_t kReleasesItself = 99;
constexpr double kNo = ZEB_NO_VALUE;

// One call of a series' client: what it saw, read there as the program would.
struct SeriesCall {
    std::int32_t reason;
    std::uint32_t user;
    std::int32_t bars;
    bool locked;  // the series lock was held (by the caller's thread) during the call
    std::string title;
    std::thread::id thread;
};

// The adapter of the running test, for the plain callback.
CZebAdapter* g_adapter = nullptr;
std::mutex g_mutex;
std::vector<SeriesCall> g_calls;

void OnBars(uint32_t handle, int32_t reason, uint32_t user) {
    const auto series = g_adapter->BarSeriesHandles().Find(handle);
    SeriesCall call{reason, user, 0, false, {}, std::this_thread::get_id()};
    if (series) {
        call.bars = series->Bars().Count();
        call.title = series->Title();
        call.locked = std::async(std::launch::async, [&] {
                          if (!series->Mutex().try_lock()) return true;
                          series->Mutex().unlock();
                          return false;
                      }).get();
    }
    {
        std::lock_guard lock(g_mutex);
        g_calls.push_back(call);
    }
    if (user == kReleasesItself) ReleaseBarSeries(*g_adapter, handle);
}

HeaderItem HeaderOf(std::int32_t date) {
    HeaderItem header;
    header.date = date;
    return header;
}

class BarSeriesReplies : public testing::ScriptedReplies {
protected:
    void SetUp() override {
        ScriptedReplies::SetUp();
        g_adapter = &adapter;
        g_calls.clear();
    }
    void TearDown() override {
        for (const std::uint32_t id : m_made) ReleaseBarSeries(adapter, id);
        ScriptedReplies::TearDown();
        g_adapter = nullptr;
    }

    std::uint32_t Create(const char* interval, std::uint32_t user = 1,
                         std::int32_t sessionStart = 34200, std::int32_t sessionEnd = 57600) {
        const std::uint32_t id =
            CreateBarSeries(adapter, "ACME", interval, sessionStart, sessionEnd, 500, OnBars, user);
        if (id != 0) m_made.push_back(id);
        return id;
    }
    CZebBarSeries& Series(std::uint32_t id) {
        const auto series = adapter.BarSeriesHandles().Find(id);
        EXPECT_NE(series, nullptr);
        return *series;
    }

    // Completes the quote of ACME (a header of 2026-12-11, monitor 7).
    void CompleteQuote(const HeaderItem& header = HeaderOf(20261211)) {
        const auto quote = adapter.Quotes().Find(
            [](const CZebQuote& listed) { return listed.Symbol() == "ACME" && !listed.Retired(); });
        ASSERT_NE(quote, nullptr);
        Deliver({HeaderReply(quote->HeaderRequestId(), header),
                 MonitorReply(quote->TickRequestId(), 7)});
    }

    // A trade of monitor 7 at a time of day on the quote's date, in a reply of its own.
    void Trade(std::int32_t secondOfDay, double price, std::int32_t size = kVendorNoInt) {
        Deliver({TickReply({Tick{7, 1, price, size, secondOfDay}})});
    }

    static std::vector<SeriesCall> Made() {
        std::lock_guard lock(g_mutex);
        return g_calls;
    }
    static std::vector<std::int32_t> Reasons() {
        std::vector<std::int32_t> reasons;
        for (const SeriesCall& call : Made()) reasons.push_back(call.reason);
        return reasons;
    }

private:
    // Friday 2026-12-11 14:00, in UTC.
    testing::TestZone m_zone{"UTC", platform::SystemTime{2026, 12, 5, 11, 14, 0, 0, 0}};
    std::vector<std::uint32_t> m_made;
};

FullHistory ThreeDays() {
    FullHistory history;
    history.runs = {
        {{20261207, 10}, {20261208, 11}, {20261209, 12}},
        {{20261207, 10.5}, {20261208, 11.5}, {20261209, 12.5}},
        {{20261207, 9.5}, {20261208, 10.5}, {20261209, 11.5}},
        {{20261207, 10.25}, {20261208, 11.25}, {20261209, 12.25}},
        {{20261207, 700}, {20261208, 800}, {20261209, 900}},
    };
    return history;
}

// 2026-12-11 at a time of day, as seconds since 1970 (the fixture's zone is UTC).
std::int32_t Utc(std::int32_t secondOfDay) {
    return MakeTimeValue(2026, 12, 11, 0, 0, 0) + secondOfDay;
}

// Five-minute bars of 2026-12-11 from 09:30 to 09:55, closing at 10, 10.25, ...
FakeReply MorningBars(int requestId) {
    std::vector<SeriesItem> items;
    for (int i = 0; i < 6; ++i) {
        const std::int32_t time = Utc(34200 + 300 * i);
        const double close = 10 + 0.25 * i;
        for (const SeriesItem item : {SeriesItem{45, time, close - 0.25},
                                      {9, time, close + 0.5},
                                      {10, time, close - 0.5},
                                      {14, time, close},
                                      {7, time, 100.0 + i}})
            items.push_back(item);
    }
    return testing::TimeSeriesReply(requestId, items);
}

TEST_F(BarSeriesReplies, ADailySeriesAsksForItsHistoryOnceItsQuoteIsComplete) {
    const std::uint32_t id = Create("D", 1, 0, 0);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1"}));
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kCreated);
    CompleteQuote(HeaderOf(20261209));
    EXPECT_EQ(Requests().back(), "fullgethistory c1");
    const std::vector<testing::HistoryCall> history = kqo.HistoryCalls();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].security, "ACME Stock");
    EXPECT_EQ(history[0].keyType, 730);
    EXPECT_EQ(history[0].currency, 1);
    EXPECT_EQ(history[0].startDate, "20250105");  // 500 / 5 * 7 + 5 = 705 days back
    EXPECT_EQ(history[0].endDate, "20261211");
    EXPECT_EQ(history[0].fieldIds, (std::vector<int>{1366, 1367, 1368, 1, 1369}));
    EXPECT_EQ(history[0].periodicity, 1);
    EXPECT_EQ(history[0].maxPoints, 500);
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRequested);
    EXPECT_EQ(Series(id).RequestId(), 102);

    Deliver({testing::FullHistoryReply(102, ThreeDays())});
    ASSERT_EQ(Reasons(), (std::vector<std::int32_t>{ZEB_REASON_HISTORY}));
    EXPECT_EQ(Made()[0].bars, 3);
    EXPECT_FALSE(Made()[0].locked);
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kLoaded);
    EXPECT_EQ(Series(id).Bars().Value(2, ZEB_BS_CLOSE), 12.25);

    // The first trade names the series, then updates the day's bar; both inside the lock.
    Trade(45000, 12.75, 300);
    ASSERT_EQ(Reasons(), (std::vector<std::int32_t>{3, 2, 4}));
    EXPECT_EQ(Made()[1].title, "ACME INDUSTRIES");
    EXPECT_TRUE(Made()[1].locked);
    EXPECT_TRUE(Made()[2].locked);
    const Bar last = Series(id).Bars().Read(2);
    EXPECT_EQ(last.values, (std::array<double, 5>{12, 12.75, 11.5, 12.75, 1200}));
    EXPECT_EQ(Series(id).Expression(), "ACME");
}

TEST_F(BarSeriesReplies, AMinuteSeriesFollowsTradesIntoNewBars) {
    const std::uint32_t id = Create("5");
    CompleteQuote();
    const std::vector<testing::TimeSeriesCall> series = kqo.TimeSeriesCalls();
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].security, "ACME Stock");
    EXPECT_EQ(series[0].keyType, 730);
    EXPECT_EQ(series[0].value, 0);
    EXPECT_EQ(series[0].flags, 18);
    // D = 78, E = 7: eight weekdays back from Thursday is Tuesday 2026-12-01, 09:30.
    EXPECT_EQ(series[0].parameters,
              (std::array<int, 4>{MakeTimeValue(2026, 12, 1, 9, 30, 0), Utc(57600), 5, 1}));

    Deliver({MorningBars(102)});
    ASSERT_EQ(Series(id).Bars().Count(), 6);
    EXPECT_EQ(Series(id).Bars().Read(5).time, Utc(34200 + 1500));

    Trade(35820, 11.5, 100);  // 09:57: the 09:55 bar
    Trade(36030, 11.75, 50);  // 10:00:30: a new bar
    Trade(36100, 11.25);      // no size: no volume
    Trade(36960, 12, 10);     // 10:16: two empty bars and the 10:15 bar
    Trade(57700, 13, 10);     // 16:01:40: after the close
    EXPECT_EQ(Reasons(), (std::vector<std::int32_t>{3, 2, 4, 5, 4, 5}));
    for (std::size_t i = 1; i < Made().size(); ++i) EXPECT_TRUE(Made()[i].locked);
    const BarStore& bars = Series(id).Bars();
    ASSERT_EQ(bars.Count(), 10);
    EXPECT_EQ(bars.Read(5).values, (std::array<double, 5>{11, 11.75, 10.75, 11.5, 205}));
    EXPECT_EQ(bars.Read(6).values, (std::array<double, 5>{11.75, 11.75, 11.25, 11.25, 50}));
    EXPECT_EQ(bars.Read(7).values, (std::array<double, 5>{kNo, kNo, kNo, kNo, kNo}));
    EXPECT_EQ(bars.Read(8).time, Utc(36600));
    EXPECT_EQ(bars.Read(9).values, (std::array<double, 5>{12, 12, 12, 12, 10}));
}

// One tick reply may hold several trades of a quote, whose clients are called once for the run:
// each series takes every trade of it, in order, and is called once. A volume tick behind a trade
// is that trade's: the day it opens counts it.
TEST_F(BarSeriesReplies, EveryTradeOfARunOfTicksReachesTheSeries) {
    const std::uint32_t minutes = Create("5", 1);
    const std::uint32_t daily = Create("D", 2, 0, 0);
    CompleteQuote();
    Deliver({MorningBars(102), testing::FullHistoryReply(103, ThreeDays())});
    Deliver({TickReply({Tick{7, 1, 11.75, 50, 36030}, testing::VolumeTick(7, 5050),
                        Tick{7, 1, 12.5, 10, 36060}, Tick{7, 2, 12.25, 500},
                        Tick{7, 1, 11, 30, 36120}})});

    std::vector<std::pair<std::uint32_t, std::int32_t>> calls;
    for (const SeriesCall& call : Made()) calls.emplace_back(call.user, call.reason);
    EXPECT_EQ(calls, (std::vector<std::pair<std::uint32_t, std::int32_t>>{
                         {1, 3}, {2, 3}, {1, 2}, {1, 5}, {2, 2}, {2, 5}}));
    const BarStore& fives = Series(minutes).Bars();
    ASSERT_EQ(fives.Count(), 7);
    EXPECT_EQ(fives.Read(6).time, Utc(36000));
    EXPECT_EQ(fives.Read(6).values, (std::array<double, 5>{11.75, 12.5, 11, 11, 90}));
    const BarStore& days = Series(daily).Bars();
    ASSERT_EQ(days.Count(), 4);
    EXPECT_EQ(days.Read(3).time, Utc(0));
    // The quote's open and low, the run's high, the last trade, and the day's volume grown by
    // the trades after the first.
    EXPECT_EQ(days.Read(3).values, (std::array<double, 5>{10.5, 12.5, 10, 11, 5090}));
}

// The service doesn't know the symbol: the quote never completes, so the series, which asks for
// its history only then, has none instead of waiting for ever, and its client hears so once,
// outside the series lock.
TEST_F(BarSeriesReplies, ASeriesOfAnUnknownSecurityHasNoHistory) {
    const std::uint32_t id = Create("D");
    const auto quote =
        adapter.Quotes().Find([](const CZebQuote& q) { return q.Symbol() == "ACME"; });
    ASSERT_NE(quote, nullptr);
    HeaderItem unknown;
    unknown.status = -1;
    Deliver({HeaderReply(quote->HeaderRequestId(), unknown)});
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRefused);
    EXPECT_FALSE(quote->IsComplete());
    ASSERT_EQ(Reasons(), (std::vector<std::int32_t>{ZEB_REASON_NO_HISTORY}));
    EXPECT_FALSE(Made()[0].locked);
    EXPECT_EQ(Requests(), (Calls{"getheaderx c1", "tickmntrx c1"}));
}

// A history the service won't give, or a request KQOAPI refuses for good, ends the series' wait
// with reason 6 (the refusal told on the receive thread, as a reply is); a request that found no
// way out is asked again on the next connection, so it says nothing yet.
TEST_F(BarSeriesReplies, NoHistoryToTakeLeavesTheSeriesRefused) {
    struct Case {
        const char* name;
        const char* interval;
        int refusal;  // the request's result instead of an id
        FakeReply (*reply)(int requestId);
        bool told;
    };
    const Case cases[] = {
        {"no live peer", "D", -1999, nullptr, false},
        {"no context", "5", kNoContext, nullptr, false},
        {"a send that failed", "D", -1986, nullptr, false},
        {"the request refused for its arguments", "D", -1996, nullptr, true},
        {"no memory for the intraday request", "5", -1915, nullptr, true},
        {"no data", "D", 0, [](int id) { return FakeReply{16, kFullHistoryReply, id, 0, {}, -31}; },
         true},
        {"an unknown security", "D", 0,
         [](int id) {
             FullHistory unknown = ThreeDays();
             unknown.status = -1;
             return testing::FullHistoryReply(id, unknown);
         },
         true},
        {"the service refused the request", "D", 0,
         [](int id) { return FakeReply{16, kStatusReply, id, 0, {}, -2001}; }, true},
        {"no intraday data", "5", 0,
         [](int id) { return FakeReply{240, kTimeSeriesReply, id, 0, {}, -31}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.clear();
        kqo.refuseHistory = c.refusal;
        const std::uint32_t id = Create(c.interval);
        CompleteQuote();
        if (c.reply != nullptr) {
            EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRequested);
            Deliver({c.reply(Series(id).RequestId())});
        }
        EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRefused);
        if (c.told) {
            EXPECT_TRUE(testing::Eventually([] { return !Made().empty(); }));
        }
        Trade(36000, 12, 10);
        const std::vector<std::int32_t> told =
            c.told ? std::vector<std::int32_t>{ZEB_REASON_NO_HISTORY} : std::vector<std::int32_t>{};
        EXPECT_EQ(Reasons(), told);
        if (!Made().empty()) {
            EXPECT_FALSE(Made()[0].locked);
        }
        EXPECT_EQ(Series(id).Bars().Count(), 0);
        ReleaseBarSeries(adapter, id);
    }
    kqo.refuseHistory = 0;
}

// A series made on a complete quote asks for its history inside ZEBBSCreate; refused there for
// good, its client hears so only once the handle is out, on the receive thread, and once.
TEST_F(BarSeriesReplies, ARequestRefusedInsideCreateIsToldOnTheReceiveThread) {
    const auto program = AddQuoteClient(adapter, "ACME", nullptr, true);
    InitQuoteClient(adapter, static_cast<CZebQuote&>(*program->Owner()), *program);
    CompleteQuote();
    kqo.refuseHistory = -1996;
    const std::uint32_t id = Create("D");
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRefused);
    ASSERT_TRUE(testing::Eventually([] { return !Made().empty(); }));
    Trade(36000, 12, 10);
    ASSERT_EQ(Reasons(), (std::vector<std::int32_t>{ZEB_REASON_NO_HISTORY}));
    EXPECT_NE(Made()[0].thread, std::this_thread::get_id());
    kqo.refuseHistory = 0;
    DetachQuoteClient(adapter, static_cast<CZebQuote&>(*program->Owner()), *program);
}

TEST_F(BarSeriesReplies, AReplyForAnotherRequestChangesNothing) {
    const std::uint32_t id = Create("D");
    CompleteQuote();
    Deliver({testing::FullHistoryReply(555, ThreeDays()),
             FakeReply{16, kStatusReply, 102, 0, {}, -2002}});
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRequested);
    EXPECT_TRUE(Made().empty());
}

TEST_F(BarSeriesReplies, ASeriesOnACompleteQuoteAsksAtOnceOnTheCallersThread) {
    const auto program = AddQuoteClient(adapter, "ACME", nullptr, true);
    InitQuoteClient(adapter, static_cast<CZebQuote&>(*program->Owner()), *program);
    CompleteQuote();
    const std::size_t sent = Requests().size();
    const std::uint32_t id = Create("W", 1, 0, 0);
    const Calls requests = Requests();
    ASSERT_EQ(requests.size(), sent + 1);
    EXPECT_EQ(requests.back(), "fullgethistory c1");
    EXPECT_EQ(kqo.HistoryCalls().at(0).startDate, "20170512");  // 500 * 7 days back
    EXPECT_EQ(kqo.HistoryCalls().at(0).periodicity, 6);
    EXPECT_EQ(Series(id).GetState(), CZebBarSeries::kRequested);
    DetachQuoteClient(adapter, static_cast<CZebQuote&>(*program->Owner()), *program);
}

TEST_F(BarSeriesReplies, ASeriesIsMadeOnlyWhileConnected) {
    adapter.Disconnect();
    EXPECT_EQ(Create("D"), 0u);
    CZebAdapter never(kqo.Imports());
    EXPECT_EQ(CreateBarSeries(never, "ACME", "D", 0, 0, 10, OnBars, 1), 0u);
}

// The client releases its series from its own callback: nobody is called any more, the series
// leaves the lists, and its quote (its last handle gone) stops its monitor.
TEST_F(BarSeriesReplies, AClientMayReleaseItsSeriesFromItsCallback) {
    const std::uint32_t id = Create("5", kReleasesItself);
    const std::uint32_t other = Create("5", 2);
    CompleteQuote();
    Deliver({MorningBars(102), MorningBars(103)});
    EXPECT_EQ(Reasons(), (std::vector<std::int32_t>{3, 3}));
    EXPECT_EQ(adapter.BarSeriesHandles().Find(id), nullptr);
    EXPECT_EQ(adapter.BarSeries().Size(), 1u);
    Trade(35820, 11.5, 100);
    EXPECT_EQ(Reasons(), (std::vector<std::int32_t>{3, 3, 2, 4}));
    EXPECT_EQ(Made().back().user, 2u);
    ReleaseBarSeries(adapter, other);
    ReleaseBarSeries(adapter, other);
    EXPECT_EQ(adapter.BarSeries().Size(), 0u);
    EXPECT_EQ(adapter.Quotes().Size(), 0u);
    const Calls requests = Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "stopmntr c1 7"), 1);
    Trade(36030, 12, 10);
    EXPECT_EQ(Made().size(), 4u);
}

}  // namespace
}  // namespace zeb
