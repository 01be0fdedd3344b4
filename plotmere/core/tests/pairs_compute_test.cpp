/*
 * Drives pair series, each the weighted sum of its long legs over that of its short legs, from leg
 * history through to the notices a window receives. A test registers leg histories with the fake
 * feed, attaches a pair to its legs, then loads or changes those legs through feed handles or by
 * notifying their cache entries directly. Changes reach the pair through messages posted to the
 * interface thread, so values and notices are checked after the queue is pumped. Histories must be
 * set before they are loaded, and a feed handle exists only once its leg has been started.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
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

using Codes = std::vector<uint32_t>;

constexpr int32_t kDay0 = 1767225600;
constexpr int32_t kDay = 86400;

// Bars from day `first` on (daily) or minute bars five apart (intraday).
std::vector<zebfake::Bar> Bars(int32_t n, int32_t first, int32_t step,
                               const std::function<double(int32_t)>& close) {
    // The closing price is a function of the day or step number, not of the position in the
    // vector, so Bars(1, 9, ...) is the bar numbered 9 with the date and price that number gives.
    // One price fills open, high, low and close, so a pair of such legs has the same ratio in all
    // four arrays.
    std::vector<zebfake::Bar> bars;
    for (int32_t i = 0; i < n; ++i) {
        const double c = close(first + i);
        bars.push_back({kDay0 + (first + i) * step, c, c, c, c, 1000});
    }
    return bars;
}

// The multipliers keep their defaults here; a test that scales a side sets them on the result
// before attaching.
CPairSeries Definition(const std::string& name, std::vector<CPairLeg> longLegs,
                       std::vector<CPairLeg> shortLegs) {
    CPairSeries pair;
    pair.name = name;
    pair.longLegs = std::move(longLegs);
    pair.shortLegs = std::move(shortLegs);
    return pair;
}

class PairComputeTest : public ::testing::Test {
protected:
    // Messages still queued from an earlier test are drained before the pair updates are
    // installed, so they can't reach this test's pairs or window.
    void SetUp() override {
        zebfake::Reset();
        platform::ui::PumpPostedMessages();
        InstallPairUpdates();
    }
    void TearDown() override {
        SetPairUpdateHook(nullptr);
        zebfake::Reset();
    }

    // The leg's entry as the router starts it for a pair: no window of its own.
    CSeriesCacheEntry* Leg(const std::string& symbol) {
        router_.GetSeries(symbol, interval_, 0, 0, 510, platform::ui::kNoWindow, false);
        return router_.cache.Find(symbol, interval_, 0, 0, false);
    }
    CSeriesCacheEntry* MakePair(const CPairSeries& definition, int32_t kind = kKindPair) {
        // The running number keeps the Add argument distinct for each pair of a test. The window
        // becomes a client before the legs are attached, so no notice of the attachment is missed.
        CSeriesCacheEntry* pair =
            router_.cache.Add(definition.name, interval_, 0, 0, 900 + ++pairs_, 510);
        pair->GetSeries()->SetKind(kind);
        pair->AddClient(window_.Handle());
        EXPECT_TRUE(AttachPairLegs(*pair, definition,
                                   [this](const std::string& symbol) { return Leg(symbol); }));
        return pair;
    }
    // The newest handle for the symbol, which matters when a symbol was opened more than once. The
    // symbol needs a started leg: back() on an empty list is undefined.
    uint32_t Feed(const std::string& symbol) { return zebfake::BarSeriesHandles(symbol).back(); }
    // Pair changes are posted to the interface thread, and its notices after.
    Codes Pumped() {
        while (platform::ui::PostedMessageCount() > 0) platform::ui::PumpPostedMessages();
        // The codes are copied before the list is cleared, so each call gives just the notices
        // since the previous one and tests can compare exact sequences.
        Codes codes = window_.Codes();
        window_.notices.clear();
        return codes;
    }

    int32_t interval_ = -1;
    int32_t pairs_ = 0;
    TestSeriesRouter router_;
    RecordingWindow window_;
};

TEST_F(PairComputeTest, ShortestLegSetsTheBarsOnTheFirstLongLegsDates) {
    zebfake::SetHistory("IBM", "IBM", Bars(300, 0, kDay, [](int32_t d) { return 100.0 + d; }));
    zebfake::SetHistory("MSFT", "MSFT", Bars(250, 0, kDay, [](int32_t d) { return 50.0 + d; }));
    CSeriesCacheEntry* pair = MakePair(Definition("#IBM-MSFT", {{"IBM", 1}}, {{"MSFT", 1}}));
    const CDataSeries& s = *pair->GetSeries();

    zebfake::LoadHistory(Feed("IBM"));
    EXPECT_EQ(Pumped(), Codes{});
    EXPECT_FALSE(s.IsLoaded()) << "waits for every leg";
    zebfake::LoadHistory(Feed("MSFT"));
    EXPECT_EQ(Pumped(), Codes{kSeriesLoaded});
    ASSERT_TRUE(s.IsLoaded());

    ASSERT_EQ(s.GetBarCount(), 250);
    ASSERT_EQ(s.GetArrayCount(), 5);
    EXPECT_GT(s.GetDateCount(), 250) << "future dates for the time scale";
    for (int32_t bar = 0; bar < 250; ++bar) {
        // The pair takes the last 250 of IBM's 300 dates, so bar 0 is day 300 - 250 = 50. MSFT
        // ends at day 249, which is bar 199; bars 200 to 249 have no short value.
        const int32_t day = 50 + bar;
        ASSERT_EQ(s.GetDate(bar), kDay0 + day * kDay);
        // MSFT has no bar after day 249: the marker, never a ratio over 0.
        const double expected = day < 250 ? (100.0 + day) / (50.0 + day) : kNoValue;
        for (int32_t array = CDataSeries::kOpen; array <= CDataSeries::kClose; ++array)
            ASSERT_DOUBLE_EQ(s.GetValue(array, bar), expected) << bar;
        ASSERT_TRUE(IsNoValue(s.GetValue(CDataSeries::kVolume, bar)));
    }
}

TEST_F(PairComputeTest, WeightsMultipliersAndMissingLegValues) {
    auto history = [](const std::string& symbol, double base, std::vector<int32_t> missing) {
        auto bars = Bars(5, 0, kDay, [base](int32_t d) { return base + d; });
        // Only the close goes missing; the other prices of that day stay, which is why the test
        // compares closes alone.
        for (int32_t day : missing) bars[day].close = ZEB_NO_VALUE;
        zebfake::SetHistory(symbol, symbol, bars);
    };
    history("IBM", 100, {2, 3});
    history("HPQ", 10, {3});
    history("MSFT", 40, {4});
    CPairSeries definition = Definition("#IBM*2+HPQ-MSFT", {{"IBM", 2}, {"HPQ", 1}}, {{"MSFT", 1}});
    definition.longMultiplier = 1.5;
    definition.shortMultiplier = 3;
    CSeriesCacheEntry* pair = MakePair(definition);
    for (const char* symbol : {"IBM", "HPQ", "MSFT"}) zebfake::LoadHistory(Feed(symbol));
    Pumped();

    const CDataSeries& s = *pair->GetSeries();
    ASSERT_EQ(s.GetBarCount(), 5);
    // Weights apply to each leg before the side is summed, multipliers to the whole side. Bar 0 is
    // (200 + 10) * 1.5 / (40 * 3) = 315 / 120 = 2.625.
    const double expected[] = {(2 * 100.0 + 10) * 1.5 / (40 * 3), (2 * 101.0 + 11) * 1.5 / (41 * 3),
                               // IBM missing: HPQ alone is the long side.
                               12 * 1.5 / (42 * 3),
                               // No long value at all: the marker, not a ratio of 0.
                               kNoValue,
                               // No short value.
                               kNoValue};
    for (int32_t bar = 0; bar < 5; ++bar)
        EXPECT_DOUBLE_EQ(s.GetValue(CDataSeries::kClose, bar), expected[bar]) << bar;
}

TEST_F(PairComputeTest, KeptUpAsTheLegsTickAndGainBars) {
    // Daily pairs have future dates to fill; intraday pairs have none.
    for (const int32_t interval : {-1, 5}) {
        SCOPED_TRACE(interval);
        zebfake::Reset();
        // Set before MakePair, since both the pair and its legs are looked up under this interval.
        interval_ = interval;
        const int32_t step = interval == -1 ? kDay : 300;
        zebfake::SetHistory("AA", "AA", Bars(10, 0, step, [](int32_t d) { return 20.0 + d; }));
        zebfake::SetHistory("BB", "BB", Bars(10, 0, step, [](int32_t) { return 10.0; }));
        CSeriesCacheEntry* pair = MakePair(Definition("#AA-BB", {{"AA", 1}}, {{"BB", 1}}));
        const CDataSeries& s = *pair->GetSeries();
        zebfake::LoadHistory(Feed("AA"));
        zebfake::LoadHistory(Feed("BB"));
        Pumped();
        ASSERT_EQ(s.GetBarCount(), 10);

        // The change arrives on another thread, as live data would, and must still show up as one
        // posted notice. AA stays at 20 + 9 = 29 while BB drops to 5.
        zebfake::RunOnFeedThread([&] {
            zebfake::UpdateLastBar(Feed("BB"), Bars(1, 9, step, [](int32_t) { return 5.0; })[0]);
        });
        EXPECT_EQ(Pumped(), Codes{kSeriesLastBarChanged});
        EXPECT_DOUBLE_EQ(s.GetValue(CDataSeries::kClose, 9), 29.0 / 5);

        zebfake::RunOnFeedThread([&] {
            zebfake::AppendBars(Feed("AA"), Bars(2, 10, step, [](int32_t) { return 30.0; }));
        });
        // Two bars appended together give one notice. Once loaded, the pair grows with its first
        // long leg even where the short leg has no bar yet.
        EXPECT_EQ(Pumped(), Codes{kSeriesNewBar});
        ASSERT_EQ(s.GetBarCount(), 12);
        EXPECT_EQ(s.GetDate(11), kDay0 + 11 * step);
        EXPECT_TRUE(IsNoValue(s.GetValue(CDataSeries::kClose, 10))) << "BB has no bar yet";

        zebfake::AppendBars(Feed("BB"), Bars(2, 10, step, [](int32_t) { return 6.0; }));
        // BB's bars fall on dates the pair already has, so they fill values in, 30 / 6 = 5 at bar
        // 11, and count as a change rather than a new bar.
        EXPECT_EQ(Pumped(), Codes{kSeriesLastBarChanged});
        EXPECT_DOUBLE_EQ(s.GetValue(CDataSeries::kClose, 11), 5.0);
        router_.cache.RemoveAll();
    }
}

TEST_F(PairComputeTest, FailedLegsFailThePair) {
    zebfake::SetConnected(false);
    // Without a connection the legs fail while being attached. Attaching itself still succeeds,
    // and the failure shows on the pair without pumping.
    CSeriesCacheEntry* early = MakePair(Definition("#AA-BB", {{"AA", 1}}, {{"BB", 1}}));
    EXPECT_TRUE(early->IsFailed());

    zebfake::SetConnected(true);
    zebfake::SetHistory("EE", "EE", Bars(3, 0, kDay, [](int32_t) { return 1.0; }));
    CSeriesCacheEntry* late = MakePair(Definition("#EE-CC", {{"EE", 1}}, {{"CC", 1}}));
    Leg("CC")->NotifyFailed();
    EXPECT_TRUE(late->IsFailed());
    // The other leg loading afterwards must not bring a failed pair back to loaded.
    zebfake::LoadHistory(Feed("EE"));
    Pumped();
    EXPECT_FALSE(late->GetSeries()->IsLoaded());

    // No long leg: nothing to date the bars by, so the pair fails.
    Pumped();
    zebfake::SetHistory("DD", "DD", Bars(3, 0, kDay, [](int32_t) { return 1.0; }));
    CSeriesCacheEntry* empty = MakePair(Definition("#-DD", {}, {{"DD", 1}}));
    zebfake::LoadHistory(Feed("DD"));
    EXPECT_EQ(Pumped(), Codes{kSeriesFailed});
    EXPECT_TRUE(empty->IsFailed());

    // A refused leg symbol leaves the pair without legs.
    CSeriesCacheEntry* refused = router_.cache.Add("#X-Y,Z", -1, 0, 0, 999, 510);
    EXPECT_FALSE(AttachPairLegs(*refused, Definition("#X-Y,Z", {{"X", 1}}, {{"Y,Z", 1}}),
                                [this](const std::string& symbol) -> CSeriesCacheEntry* {
                                    return symbol.find(',') == std::string::npos ? Leg(symbol)
                                                                                 : nullptr;
                                }));
    EXPECT_EQ(refused->GetPairLegs(), nullptr);
    // X resolves and only the second symbol is refused, so a half-done attachment would show as a
    // dependent left on X.
    EXPECT_TRUE(Leg("X")->GetDependents().empty());
}

TEST_F(PairComputeTest, SeasonalityPairsTakeTheLegsFirstArray) {
    // Server-filled seasonality legs: one array of values.
    auto fill = [this](const std::string& symbol, double value) {
        // These entries go straight into the cache with no feed behind them, so the test itself
        // announces that they are loaded.
        CSeriesCacheEntry* entry = router_.cache.Add(symbol, -1, 0, 0, 500 + ++pairs_, 510);
        CDataSeries& s = *entry->GetSeries();
        s.SetKind(kKindSeasonality);
        s.AddArray("Season");
        s.Reserve(4);
        for (int32_t day = 0; day < 4; ++day) s.AppendValueBar(kDay0 + day * kDay, value + day, 1);
        return entry;
    };
    CSeriesCacheEntry* aa = fill("AA", 10);
    CSeriesCacheEntry* bb = fill("BB", 5);
    CSeriesCacheEntry* pair = router_.cache.Add("#AA-BB", -1, 0, 0, 999, 510);
    pair->GetSeries()->SetKind(kKindSeasonalityPair);
    ASSERT_TRUE(AttachPairLegs(
        *pair, Definition("#AA-BB", {{"AA", 1}}, {{"BB", 1}}),
        [&](const std::string& symbol) { return router_.cache.Find(symbol, -1, 0, 0, true); }));
    // The pair is the leg's one client, which keeps the leg from counting as unused.
    EXPECT_EQ(aa->GetClientCount(), 1);
    aa->NotifyLoaded();
    bb->NotifyLoaded();
    Pumped();

    const CDataSeries& s = *pair->GetSeries();
    ASSERT_TRUE(s.IsLoaded());
    ASSERT_EQ(s.GetArrayCount(), 1);
    EXPECT_EQ(s.GetArray(0)->GetName(), "Close");
    // Day 3 is (10 + 3) / (5 + 3). The result array is named Close although the legs call theirs
    // Season.
    EXPECT_DOUBLE_EQ(s.GetValue(0, 3), 13.0 / 8);

    // The idle pair leaves its legs when it goes, and they go idle too.
    router_.cache.PurgeUnused();
    // No window was added to this pair, so it is idle from the start. One purge has to remove the
    // pair first and then the legs it releases.
    EXPECT_EQ(router_.cache.GetCount(), 0u);
}

}  // namespace
