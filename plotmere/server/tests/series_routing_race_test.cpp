#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "services/market/generated_market.h"
#include "zeb/fake/fake_adapter.h"

// The router's entries under three threads at once: the interface thread
// asks for series, adds arrays, asks for field values, releases and purges;
// the receiver writes the server's answers; the feed's thread loads and
// updates bar series and ticks quotes. Also run under ThreadSanitizer
// (tools/tsan-tests.sh).
namespace server_test {
namespace {

TEST(RoutingRace, FeedCallbacksAndAnswersAgainstReleaseAndPurge) {
    zebfake::Reset();
    platform::ui::PumpPostedMessages();
    const ScopedFeedServices services(7);
    const std::vector<std::string> symbols = {"PLMT", "ACME", "BOLT", "$PMX"};
    const int32_t first = ComposeTime(2025, 12, 1, 9, 30, 0);
    for (const std::string& symbol : symbols) {
        zebfake::SetHistory(symbol, symbol + " INC", {{first, 1, 2, 0.5, 1.5, 10}});
        zebfake::QuoteData quote;
        quote.values = {{ZEB_QF_TRADE_TIME, first},
                        {ZEB_QF_OPEN, 1},
                        {ZEB_QF_HIGH, 2},
                        {ZEB_QF_LOW, 0.5},
                        {ZEB_QF_LAST, 1.5}};
        zebfake::CompleteQuote(symbol, quote);
    }
    ServerRunner server(ownserver::ServerConfig{}, std::make_unique<market::GeneratedMarket>(
                                                       market::GeneratedMarketOptions{}));
    TestClock clock;
    EventWindow events;
    EventWindow chart;
    CServerConnection connection(TestTimings(clock));
    connection.SetHostList(server.HostList());
    connection.SetNotifyWindow(events.Handle());
    connection.Logon("demo", "demo");
    ASSERT_TRUE(events.WaitFor(kConnectionLoggedOn));

    std::atomic<bool> done{false};
    std::thread feed([&] {
        double last = 1.5;
        while (!done.load()) {
            for (const std::string& symbol : symbols) {
                for (uint32_t handle : zebfake::BarSeriesHandles(symbol)) {
                    zebfake::LoadHistory(handle);
                    zebfake::UpdateLastBar(handle, {first, 1, 3, 0.5, last, 20});
                    zebfake::AppendBars(handle, {{first + 300, 2, 3, 1, last, 5}});
                }
                last += 0.01;
                zebfake::UpdateQuote(symbol, {{ZEB_QF_LAST, last}});
            }
        }
    });
    // Twelve rounds hold each series through four purges; every round takes
    // the same paths again, and under ThreadSanitizer on a busy machine each
    // costs about a second.
    for (int round = 0; round < 12; ++round) {
        std::vector<CDataSeries*> held;
        for (const std::string& symbol : symbols) {
            for (const int32_t interval : {-1, -2, 5}) {
                CDataSeries* series =
                    connection.GetSeries(symbol, interval, 0, 0, 60, chart.Handle(), false);
                ASSERT_NE(series, nullptr);
                held.push_back(series);
            }
        }
        for (CDataSeries* series : held) {
            series->Lock();
            const int32_t added = series->AddArray("Field" + std::to_string(round));
            series->Unlock();
            connection.RequestFieldValues(series, added, {"QlnRank"});
        }
        platform::ui::PumpPostedMessages();
        for (CDataSeries* series : held) connection.ReleaseSeries(series, chart.Handle());
        if (round % 3 == 2) connection.PurgeUnusedSeries();
    }
    // Everything asked for was answered before the connection goes. The
    // server answers some 300 requests here, which under ThreadSanitizer
    // takes longer than the usual wait.
    ASSERT_TRUE(PumpUntil([&] { return connection.GetOutstandingRequests() == 0; }, 60000));
    done = true;
    feed.join();
    connection.Shutdown();
    EXPECT_EQ(connection.GetSeriesCache().GetCount(), 0u);
    platform::ui::PumpPostedMessages();
    zebfake::Reset();
}

}  // namespace
}  // namespace server_test
