#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_series_clients.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/tests/reply_records.h"
#include "zeb/tests/scripted_replies.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"

// What a new connection asks for, over the scripted library: everything the objects want again,
// the quotes before the histories, and nothing the lost connection was asked is answered any more.
namespace zeb {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::FullHistory;
using testing::HeaderItem;
using testing::HeaderReply;
using testing::MonitorReply;
using testing::StatusLog;
using testing::Tick;
using testing::TickReply;
using SeriesCalls = std::vector<std::pair<std::uint32_t, std::int32_t>>;

std::mutex g_rerequestMutex;
SeriesCalls g_seriesCalls;
std::thread::id g_lastSeriesThread;

void RerequestOnBars(uint32_t, int32_t reason, uint32_t user) {
    std::lock_guard lock(g_rerequestMutex);
    g_seriesCalls.emplace_back(user, reason);
    g_lastSeriesThread = std::this_thread::get_id();
}

SeriesCalls SeriesCallsSoFar() {
    std::lock_guard lock(g_rerequestMutex);
    return g_seriesCalls;
}

FullHistory Days(std::initializer_list<std::pair<std::int32_t, double>> closes) {
    FullHistory history;
    for (const auto& [date, close] : closes) {
        history.runs[0].push_back({date, close - 0.25});
        history.runs[1].push_back({date, close + 0.5});
        history.runs[2].push_back({date, close - 0.5});
        history.runs[3].push_back({date, close});
        history.runs[4].push_back({date, 1000});
    }
    return history;
}

class Rerequests : public testing::ScriptedReplies {
protected:
    struct Quote {
        std::shared_ptr<CZebClientHandle> handle;
        CZebQuote* quote;
    };

    void SetUp() override {
        ScriptedReplies::SetUp();
        adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
        adapter.SetReconnectBackOff({1ms, 1ms});
        std::lock_guard lock(g_rerequestMutex);
        g_seriesCalls.clear();
    }
    void TearDown() override {
        for (const std::uint32_t id : m_series) ReleaseBarSeries(adapter, id);
        for (const Quote& quote : m_quotes) DetachQuoteClient(adapter, *quote.quote, *quote.handle);
        ScriptedReplies::TearDown();
    }

    Quote MakeQuote(const char* symbol, std::uint32_t tag, bool init = true) {
        auto handle = AddQuoteClient(adapter, symbol, recorder.QuoteListener(tag), false);
        Quote made{handle, static_cast<CZebQuote*>(handle->Owner().get())};
        if (init) InitQuoteClient(adapter, *made.quote, *handle);
        m_quotes.push_back(made);
        return made;
    }
    std::uint32_t MakeSeries(const char* interval, std::uint32_t user) {
        const std::uint32_t id =
            CreateBarSeries(adapter, "ACME", interval, 34200, 57600, 500, RerequestOnBars, user);
        if (id != 0) m_series.push_back(id);
        return id;
    }
    CZebBarSeries& Series(std::uint32_t id) { return *adapter.BarSeriesHandles().Find(id); }

    // The service closes the connection; the reconnector's next one is in place and reading.
    void LoseTheConnection() {
        const std::size_t before = statuses.Statuses().size();
        kqo.CloseFromService();
        ASSERT_TRUE(statuses.WaitForCount(before + 2));
        ASSERT_NO_FATAL_FAILURE(Deliver({}));
    }

    Calls RequestsSince(std::size_t mark) const {
        const Calls requests = Requests();
        return Calls(requests.begin() + static_cast<std::ptrdiff_t>(mark), requests.end());
    }

    StatusLog statuses;

private:
    // Friday 2026-12-11 14:00, in UTC.
    testing::TestZone m_zone{"UTC", platform::SystemTime{2026, 12, 5, 11, 14, 0, 0, 0}};
    std::vector<Quote> m_quotes;
    std::vector<std::uint32_t> m_series;
};

TEST_F(Rerequests, ANewConnectionAsksForEverythingAgainAndHearsNothingOfTheOld) {
    // A complete quote, one whose requests were never answered, and one never initialised; a
    // loaded daily series and a five-minute one whose history never came.
    const Quote acme = MakeQuote("ACME", 1);
    Deliver({HeaderReply(acme.quote->HeaderRequestId(), {}),
             MonitorReply(acme.quote->TickRequestId(), 7)});
    const Quote bolt = MakeQuote("BOLT", 2);
    MakeQuote("CRNX", 3, false);
    const std::uint32_t daily = MakeSeries("D", 1);
    Deliver({testing::FullHistoryReply(Series(daily).RequestId(),
                                       Days({{20261208, 11}, {20261209, 12}, {20261210, 13}}))});
    const std::uint32_t fives = MakeSeries("5", 2);
    const std::int32_t lostHeader = bolt.quote->HeaderRequestId();
    ASSERT_GE(lostHeader, 0);
    recorder.Clear();
    const std::size_t mark = Requests().size();

    ASSERT_NO_FATAL_FAILURE(LoseTheConnection());
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{ZEB_STATUS_CLOSED, ZEB_STATUS_CONNECTED}));
    // The lost context goes; the quotes ask before the series, whatever their state was.
    EXPECT_EQ(RequestsSince(mark),
              (Calls{"stopall c1", "disconnect c1", "getheaderx c2", "tickmntrx c2",
                     "getheaderx c2", "tickmntrx c2", "fullgethistory c2", "gettimeseriesx c2"}));
    EXPECT_TRUE(acme.quote->IsComplete());
    double last = 0;
    EXPECT_EQ(acme.quote->GetFieldDouble(ZEB_QF_LAST, last), 1);
    EXPECT_EQ(last, 11.5);
    EXPECT_EQ(Series(daily).GetState(), CZebBarSeries::kRequested);
    EXPECT_EQ(Series(daily).Bars().Count(), 3);

    // Answers to the lost connection's requests and ticks of its monitor match nothing.
    Deliver({HeaderReply(lostHeader, {}), TickReply({Tick{7, 1, 20, 100, 40000}})});
    EXPECT_FALSE(bolt.quote->IsComplete());
    EXPECT_EQ(recorder.Size(), 0u);

    // The complete quote's new header is an update with reason 2.
    HeaderItem header;
    header.last = 12.5;
    Deliver({HeaderReply(acme.quote->HeaderRequestId(), header),
             MonitorReply(acme.quote->TickRequestId(), 8)});
    ASSERT_EQ(recorder.Size(), 1u);
    EXPECT_EQ(recorder.Callbacks()[0].reason, ZEB_REASON_COMPLETE);
    acme.quote->GetFieldDouble(ZEB_QF_LAST, last);
    EXPECT_EQ(last, 12.5);

    // Trades before the new history are in it: the series takes none of them. The history
    // replaces its bars wholesale.
    Deliver({TickReply({Tick{8, 1, 14, 100, 40000}})});
    EXPECT_EQ(Series(daily).Bars().Count(), 3);
    Deliver({testing::FullHistoryReply(Series(daily).RequestId(),
                                       Days({{20261210, 13.5}, {20261211, 14}}))});
    ASSERT_EQ(Series(daily).Bars().Count(), 2);
    EXPECT_EQ(Series(daily).Bars().Read(1).time, MakeTimeValue(2026, 12, 11, 0, 0, 0));
    EXPECT_EQ(Series(daily).Bars().Read(0).values[ZEB_BS_CLOSE], 13.5);
    Deliver({TickReply({Tick{8, 1, 14.75, 100, 40000}})});
    EXPECT_EQ(Series(daily).Bars().Read(1).values[ZEB_BS_HIGH], 14.75);
    EXPECT_EQ(Series(fives).GetState(), CZebBarSeries::kRequested);
    EXPECT_EQ(SeriesCallsSoFar(), (SeriesCalls{{1, 3}, {1, 3}, {1, 2}, {1, 4}}));
}

// Requests that found no connection (a dead context's -1907, or none at all while the adapter
// waits to connect again) are sent on the next connection; a series can't be made meanwhile.
TEST_F(Rerequests, RequestsThatFoundNoConnectionAreSentOnTheNext) {
    const Quote acme = MakeQuote("ACME", 1);
    Deliver({HeaderReply(acme.quote->HeaderRequestId(), {}),
             MonitorReply(acme.quote->TickRequestId(), 7)});
    kqo.refuseRequests = kNoContext;
    const Quote dead = MakeQuote("DLTA", 2);
    const std::uint32_t daily = MakeSeries("D", 1);
    EXPECT_EQ(dead.quote->HeaderRequestId(), kNoContext);
    EXPECT_EQ(Series(daily).GetState(), CZebBarSeries::kRefused);
    kqo.refuseRequests = 0;

    adapter.SetReconnectBackOff({1h, 1h});
    kqo.CloseFromService();
    ASSERT_TRUE(statuses.WaitForCount(1));
    ASSERT_TRUE(Eventually([&] { return Requests().back() == "disconnect c1"; }));
    const Quote waiting = MakeQuote("EPSN", 3);
    EXPECT_FALSE(waiting.quote->HeaderPending());
    EXPECT_EQ(MakeSeries("5", 2), 0u);
    const std::size_t mark = Requests().size();

    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(RequestsSince(mark),
              (Calls{"getheaderx c2", "tickmntrx c2", "getheaderx c2", "tickmntrx c2",
                     "getheaderx c2", "tickmntrx c2", "fullgethistory c2"}));
    EXPECT_TRUE(dead.quote->HeaderPending());
    EXPECT_TRUE(waiting.quote->HeaderPending());
    EXPECT_EQ(Series(daily).GetState(), CZebBarSeries::kRequested);
}

// Asked again on a new connection, a history KQOAPI refuses for good is told as reason 6 on the
// new connection's receive thread, not on the reconnector's, where the program hears only the
// status.
TEST_F(Rerequests, AHistoryRefusedForGoodOnANewConnectionIsToldOnItsReceiveThread) {
    const Quote acme = MakeQuote("ACME", 1);
    Deliver({HeaderReply(acme.quote->HeaderRequestId(), {}),
             MonitorReply(acme.quote->TickRequestId(), 7)});
    const std::uint32_t daily = MakeSeries("D", 1);
    EXPECT_EQ(Series(daily).GetState(), CZebBarSeries::kRequested);
    kqo.refuseHistory = -1996;
    ASSERT_NO_FATAL_FAILURE(LoseTheConnection());
    ASSERT_TRUE(Eventually([] { return !SeriesCallsSoFar().empty(); }));
    EXPECT_EQ(SeriesCallsSoFar(), (SeriesCalls{{1, ZEB_REASON_NO_HISTORY}}));
    EXPECT_EQ(Series(daily).GetState(), CZebBarSeries::kRefused);
    EXPECT_EQ(statuses.Statuses().back(), ZEB_STATUS_CONNECTED);
    std::lock_guard lock(g_rerequestMutex);
    EXPECT_NE(g_lastSeriesThread, statuses.Threads().back());
    kqo.refuseHistory = 0;
}

}  // namespace
}  // namespace zeb
