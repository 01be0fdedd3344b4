#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/pairs/pair_series.h"
#include "plotmere/core/pairs/pair_updates.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/symbol_kind.h"
#include "recording_window.h"
#include "test_series_router.h"
#include "zeb/fake/fake_adapter.h"

namespace {

constexpr int32_t kDay0 = 1767225600;
constexpr int32_t kDay = 86400;

// The feed's thread ticks and extends the legs, which recomputes the pairs
// on that thread, while the interface thread makes and drops pairs over the
// same legs under the cache's lock and reads the pairs' bars under their
// series' lock, as a chart does. Built under ThreadSanitizer by
// tools/tsan-tests.sh.
TEST(PairRace, LegsTickWhilePairsAreReadAndReplaced) {
    zebfake::Reset();
    platform::ui::PumpPostedMessages();
    InstallPairUpdates();
    const std::vector<std::string> legs = {"AA", "BB", "CC"};
    for (const std::string& symbol : legs) {
        std::vector<zebfake::Bar> bars;
        for (int32_t d = 0; d < 20; ++d) bars.push_back({kDay0 + d * kDay, 2, 2, 2, 2, 10});
        zebfake::SetHistory(symbol, symbol, bars);
    }
    auto router = std::make_unique<TestSeriesRouter>();
    RecordingWindow chart;
    // Keeps the legs cached while pairs over them come and go.
    RecordingWindow holder;
    platform::RankedRecursiveMutex& cacheLock = router->cache.GetLock();
    auto leg = [&](const std::string& symbol) {
        router->GetSeries(symbol, -1, 0, 0, 510, platform::ui::kNoWindow, false);
        return router->cache.Find(symbol, -1, 0, 0, false);
    };
    auto makePair = [&](int32_t round) {
        std::lock_guard guard(cacheLock);
        CPairSeries definition;
        definition.name = "#AA-BB" + std::to_string(round);
        definition.longLegs = {{"AA", 1}, {"CC", 1}};
        definition.shortLegs = {{"BB", 1}};
        CSeriesCacheEntry* pair = router->cache.Add(definition.name, -1, 0, 0, 1000 + round, 510);
        pair->GetSeries()->SetKind(kKindPair);
        pair->AddClient(chart.Handle());
        EXPECT_TRUE(AttachPairLegs(*pair, definition, leg));
        return pair->GetSeries();
    };
    {
        std::lock_guard guard(cacheLock);
        for (const std::string& symbol : legs) leg(symbol)->AddClient(holder.Handle());
    }
    for (const std::string& symbol : legs)
        zebfake::LoadHistory(zebfake::BarSeriesHandles(symbol)[0]);

    std::atomic<bool> done{false};
    std::thread feed([&] {
        // A few hundred new days, then ticks of the last one only.
        int32_t day = 20;
        while (!done.load()) {
            for (const std::string& symbol : legs) {
                const uint32_t handle = zebfake::BarSeriesHandles(symbol)[0];
                zebfake::UpdateLastBar(handle, {kDay0 + (day - 1) * kDay, 3, 3, 3, 3, 10});
                if (day < 400) zebfake::AppendBars(handle, {{kDay0 + day * kDay, 2, 2, 2, 2, 10}});
            }
            day = std::min(day + 1, 400);
        }
    });
    for (int32_t round = 0; round < 40; ++round) {
        CDataSeries* pair = makePair(round);
        for (int32_t read = 0; read < 20; ++read) {
            pair->Lock();
            const int32_t bars = pair->GetBarCount();
            EXPECT_LE(bars, pair->GetDateCount());
            if (bars > 0) {
                const double close = pair->GetValue(CDataSeries::kClose, bars - 1);
                // (AA + CC) / BB with every leg at 2 or 3, or a leg's new
                // bar still missing.
                EXPECT_TRUE(IsNoValue(close) || (close >= 2.0 / 3 && close <= 3)) << close;
            }
            pair->Unlock();
            platform::ui::PumpPostedMessages();
        }
        router->ReleaseSeries(pair, chart.Handle());
        std::lock_guard guard(cacheLock);
        router->cache.PurgeUnused();
    }
    done = true;
    feed.join();
    platform::ui::PumpPostedMessages();
    SetPairUpdateHook(nullptr);
    router.reset();
    zebfake::Reset();
}

}  // namespace
