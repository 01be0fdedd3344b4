/*
 * Runs a feed thread against the interface thread over one series cache, to bring out races in
 * locking, eviction and release. The interface thread asks for the symbols in turn through three
 * windows and lets each series go two steps later, so the cache keeps changing under the feed's
 * calls. The final checks need an order: stop the feed, deliver its last messages, count the
 * clients, then destroy the router and look for leftover handles.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/core/series/data_series.h"
#include "recording_window.h"
#include "test_series_router.h"
#include "zeb/fake/fake_adapter.h"

namespace {

// The cache's lock is taken before the series' lock; the opposite order could deadlock with
// another thread that holds the cache and waits for the series. A loaded series is left alone, so
// its bars aren't added twice. The bars cover Monday the 5th to Friday the 9th, and ExtendDates
// adds the dates after them. The cache stays locked through NotifyLoaded, which works on the entry
// just looked up.
void FillAsServer(CSeriesCache& cache, CDataSeries* s) {
    std::lock_guard guard(cache.GetLock());
    if (s->IsLoaded()) return;
    s->Lock();
    s->AddPriceArrays();
    s->Reserve(5);
    const double values[5] = {1, 2, 0.5, 1.5, 10};
    for (int day = 5; day < 10; ++day) s->AppendBar(2026, 1, day, 0, 0, values, 5);
    s->ExtendDates(5, -1);
    s->Unlock();
    cache.FindBySeries(s)->NotifyLoaded();
}

// The feed's thread loads, updates and extends bar series and ticks quotes
// while the interface thread requests, releases, evicts and purges the same
// series and takes the notifications. Every other symbol is filled as a
// server reply would be, so the quotes update its bars. Built under ThreadSanitizer by
// tools/tsan-tests.sh; here it must end with every series accounted for.
TEST(CacheRace, FeedThreadAgainstReleaseAndEviction) {
    zebfake::Reset();
    platform::ui::PumpPostedMessages();
    // More symbols than the 100 series the cache may hold at the end of a round, so every round
    // forces evictions.
    constexpr int kSymbols = 130;
    constexpr int kRounds = 8;
    std::vector<std::string> symbols;
    for (int i = 0; i < kSymbols; ++i) {
        symbols.push_back("R" + std::to_string(i));
        std::vector<zebfake::Bar> bars;
        for (int b = 0; b < 5; ++b) bars.push_back({1767225600 + b * 86400, 1, 2, 0.5, 1.5, 10});
        zebfake::SetHistory(symbols.back(), "Title", bars);
    }
    auto router = std::make_unique<TestSeriesRouter>();
    router->useQuotes = true;
    RecordingWindow charts[3];

    std::atomic<bool> done{false};
    std::thread feed([&] {
        int32_t t = 1767225600 + 5 * 86400;
        while (!done.load()) {
            for (const std::string& symbol : symbols) {
                // A handle listed here can be released by the interface thread before the calls
                // below use it, which is one of the overlaps under test.
                for (uint32_t handle : zebfake::BarSeriesHandles(symbol)) {
                    zebfake::LoadHistory(handle);
                    zebfake::UpdateLastBar(handle, {t, 1, 3, 0.5, 2, 20});
                    zebfake::AppendBars(handle, {{t + 86400, 2, 3, 1, 2.5, 5}});
                    zebfake::SetTitle(handle, "New " + symbol);
                }
                zebfake::UpdateQuote(symbol, {{ZEB_QF_LAST_TRADE, 2.0},
                                              {ZEB_QF_HIGH, 3.0},
                                              {ZEB_QF_LOW, 0.25},
                                              {ZEB_QF_TRADE_TIME, t}});
            }
            t += 60;
        }
    });

    for (int round = 0; round < kRounds; ++round) {
        std::vector<CDataSeries*> held;
        for (int i = 0; i < kSymbols; ++i) {
            RecordingWindow& chart = charts[i % 3];
            router->useFeed = i % 2 == 0;
            CDataSeries* s = router->GetSeries(symbols[i], -1, 0, 0, 510, chart.Handle(), false);
            ASSERT_NE(s, nullptr);
            if (!router->useFeed) FillAsServer(router->cache, s);
            held.push_back(s);
            if (i % 7 == 0) {
                zebfake::QuoteData quote;
                // Monday the 12th, a future date of the server-filled series.
                quote.values = {{ZEB_QF_TRADE_TIME, 1768179600},
                                {ZEB_QF_OPEN, 1},
                                {ZEB_QF_HIGH, 2},
                                {ZEB_QF_LOW, 0.5},
                                {ZEB_QF_LAST, 1.5}};
                zebfake::CompleteQuote(symbols[i], quote);
            }
            platform::ui::PumpPostedMessages();
            // The release must name the window that made the request, hence the same index modulo
            // 3. At i = 5 the series of symbol 3 goes, and those of 4 and 5 stay held.
            if (i >= 2) router->ReleaseSeries(held[i - 2], charts[(i - 2) % 3].Handle());
        }
        router->ReleaseSeries(held[kSymbols - 2], charts[(kSymbols - 2) % 3].Handle());
        router->ReleaseSeries(held[kSymbols - 1], charts[(kSymbols - 1) % 3].Handle());
        EXPECT_LE(router->cache.GetCount(), 100u);
        // Even rounds leave their unused series behind, so the next round starts with a filled
        // cache; odd rounds purge them.
        if (round % 2 == 1) router->cache.PurgeUnused();
        platform::ui::PumpPostedMessages();
    }
    // The feed is joined before the last pump, so nothing more can be posted once the counts are
    // read.
    done = true;
    feed.join();
    platform::ui::PumpPostedMessages();
    for (size_t i = 0; i < router->cache.GetCount(); ++i) {
        EXPECT_EQ(router->cache.GetAt(i)->GetClientCount(), 0);
    }
    router.reset();
    for (const std::string& symbol : symbols) {
        EXPECT_TRUE(zebfake::BarSeriesHandles(symbol).empty()) << symbol;
        EXPECT_EQ(zebfake::QuoteHandleCount(symbol), 0) << symbol;
    }
    zebfake::Reset();
}

}  // namespace
