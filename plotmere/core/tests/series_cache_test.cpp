/*
 * Drives the series cache from both ends: windows request, hold and release series, while a fake
 * feed loads history, pushes bars and fails. An entry counts references per window, and when the
 * last one goes it is stamped with the monotonic clock, which later decides the entry a crowded
 * cache gives up first. Notices to windows are posted rather than called, so a test has to pump
 * the message queue before it looks at what a window received. Clock override, fake feed and queue
 * are shared by the whole process, so the fixture resets them around its tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/cache/bar_feed_gate.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "recording_window.h"
#include "test_series_router.h"
#include "zeb/fake/fake_adapter.h"

namespace {

using Codes = std::vector<uint32_t>;

// Makes n bars 86400 seconds apart around a price of 10 + i; for i = 2 the four prices are 12, 13,
// 11 and 12.
std::vector<zebfake::Bar> Bars(int32_t n) {
    std::vector<zebfake::Bar> bars;
    for (int32_t i = 0; i < n; ++i) {
        const double c = 10 + i;
        bars.push_back({1767225600 + i * 86400, c, c + 1, c - 1, c, 1000});
    }
    return bars;
}

class SeriesCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        zebfake::Reset();
        // Flushes messages an earlier test may have left, since several cases check the exact
        // number of posted messages.
        platform::ui::PumpPostedMessages();
    }
    void TearDown() override {
        // Ends the override, or the frozen tick would leak into later tests.
        platform::SetMonotonicMillisecondsForTesting(std::nullopt);
        zebfake::Reset();
    }
    // Entries "S0".."Sn-1", each with one client window that is kept.
    void Fill(CSeriesCache& cache, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            cache.Add("S" + std::to_string(i), -1, 0, 0, i, 510)->AddClient(holder_.Handle());
        }
    }
    // The clock is set first because the release tick is read from it at the moment the last
    // client leaves. This works on entries made by Fill, whose single reference belongs to
    // holder_.
    void Idle(CSeriesCache& cache, size_t i, uint64_t tick) {
        platform::SetMonotonicMillisecondsForTesting(tick);
        cache.GetAt(i)->RemoveClient(holder_.Handle());
    }

    // A member, so its handle stays valid for the caches that the test bodies declare as locals.
    RecordingWindow holder_;
};

// Which entry the 101st Add pushes out.
TEST_F(SeriesCacheTest, EvictionTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, uint64_t>> idle;  // entry index, release tick
        bool failedIdle;                                // entry 7 fails and goes idle
        const char* evicted;                            // null: none
    };
    // Cut to 32 bits this tick would be 10, below the 4000 of entry 50, and S40 would be pushed
    // out instead of S50.
    const uint64_t past32 = (uint64_t{1} << 32) + 10;
    const Case cases[] = {
        {"all in use", {}, false, nullptr},
        {"smallest tick", {{10, 5000}, {20, 3000}}, false, "S20"},
        {"equal ticks: earlier", {{30, 4000}, {12, 4000}}, false, "S12"},
        {"failed goes first", {{3, 1000}}, true, "S7"},
        {"no 32-bit wrap", {{40, past32}, {50, 4000}}, false, "S50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSeriesCache cache;
        // A hundred entries is the point from which an Add looks for a victim. If none is idle,
        // the cache grows to 101 instead of refusing.
        Fill(cache, 100);
        for (const auto& [i, tick] : c.idle) Idle(cache, i, tick);
        if (c.failedIdle) {
            // The late clock value must not matter: an entry that failed before its last release
            // keeps tick 0, which sorts ahead of the 1000 given to S3.
            platform::SetMonotonicMillisecondsForTesting(99999);
            cache.GetAt(7)->NotifyFailed();
            cache.GetAt(7)->RemoveClient(holder_.Handle());
            EXPECT_EQ(cache.GetAt(7)->GetReleaseTick(), 0u);
        }
        cache.Add("NEW", -1, 0, 0, 200, 510);
        EXPECT_EQ(cache.GetCount(), c.evicted ? 100u : 101u);
        // NEW has no client either, yet it must survive its own insertion.
        EXPECT_NE(cache.Find("NEW", -1, 0, 0, false), nullptr);
        if (c.evicted) {
            EXPECT_EQ(cache.Find(c.evicted, -1, 0, 0, false), nullptr);
        }
    }
}

TEST_F(SeriesCacheTest, ACacheGrownPastCapacityLosesOneIdleEntryPerAdd) {
    CSeriesCache cache;
    // With every entry in use nothing can be pushed out, so the cache runs past its capacity to
    // 103.
    Fill(cache, 103);
    // Ticks 100, 101 and 102 fix the order of eviction. Each Add below removes one entry and
    // inserts one, so the count stays at 103 and does not fall back towards 100.
    for (size_t i : {0, 1, 2}) Idle(cache, i, 100 + i);
    // The client keeps A out of reach of the next Add, which therefore has to take S1.
    cache.Add("A", -1, 0, 0, 300, 510)->AddClient(holder_.Handle());
    EXPECT_EQ(cache.GetCount(), 103u);
    cache.Add("B", -1, 0, 0, 301, 510)->AddClient(holder_.Handle());
    EXPECT_EQ(cache.GetCount(), 103u);
    EXPECT_EQ(cache.Find("S0", -1, 0, 0, false), nullptr);
    EXPECT_EQ(cache.Find("S1", -1, 0, 0, false), nullptr);
    EXPECT_NE(cache.Find("S2", -1, 0, 0, false), nullptr);
}

TEST_F(SeriesCacheTest, FindMatchesExactlyAndByKey) {
    CSeriesCache cache;
    CSeriesCacheEntry* ibm = cache.Add("IBM", 5, 34200, 57600, 0x10007, 468);
    CSeriesCacheEntry* seasonal = cache.Add("IBM", 5, 34200, 57600, 8, 468);
    // Symbol, interval and session equal those of the first entry. Only the kind sets the two
    // apart, and the last argument of Find chooses between them.
    seasonal->GetSeries()->SetKind(7);
    EXPECT_EQ(cache.Find("IBM", 5, 34200, 57600, false), ibm);
    EXPECT_EQ(cache.Find("IBM", 5, 34200, 57600, true), seasonal);
    // Letter case, session and interval must each agree; a near match is no match.
    EXPECT_EQ(cache.Find("ibm", 5, 34200, 57600, false), nullptr);
    EXPECT_EQ(cache.Find("IBM", 5, 0, 0, false), nullptr);
    EXPECT_EQ(cache.Find("IBM", -1, 34200, 57600, false), nullptr);
    // The first entry was added under 0x10007 and is found under 7, so the 0x10000 bit plays no
    // part in this lookup.
    EXPECT_EQ(cache.FindByKey(7), ibm);
    EXPECT_EQ(cache.FindBySeries(seasonal->GetSeries()), seasonal);
    EXPECT_EQ(cache.FindById(ibm->GetId()), ibm);
    EXPECT_TRUE(cache.Contains(ibm));
}

TEST_F(SeriesCacheTest, DoubleSubscribeNeedsDoubleRelease) {
    TestSeriesRouter router;
    RecordingWindow chart;
    CDataSeries* s1 = router.GetSeries("IBM", -1, 0, 0, 510, chart.Handle(), false);
    CDataSeries* s2 = router.GetSeries("IBM", -1, 0, 0, 510, chart.Handle(), false);
    ASSERT_EQ(s1, s2);
    CSeriesCacheEntry* entry = router.cache.FindBySeries(s1);
    // The count is of windows, not of references: chart holds two references and counts once.
    EXPECT_EQ(entry->GetClientCount(), 1);
    // Set before the first release, so the tick still being 0 after it shows that only the last
    // reference going stamps the entry.
    platform::SetMonotonicMillisecondsForTesting(777);
    router.ReleaseSeries(s1, chart.Handle());
    EXPECT_EQ(entry->GetClientCount(), 1);
    EXPECT_EQ(entry->GetReleaseTick(), 0u);
    router.ReleaseSeries(s1, chart.Handle());
    EXPECT_EQ(entry->GetClientCount(), 0);
    EXPECT_EQ(entry->GetReleaseTick(), 777u);
    router.ReleaseSeries(s1, chart.Handle());  // unknown by now: ignored
    EXPECT_EQ(entry->GetClientCount(), 0);
}

TEST_F(SeriesCacheTest, FeedLoadsUpdatesAndNotifiesEachClientOncePerEvent) {
    zebfake::SetHistory("IBM", "International Business Machines", Bars(3));
    TestSeriesRouter router;
    RecordingWindow a;
    RecordingWindow b;
    CDataSeries* s = router.GetSeries("IBM", -1, 0, 0, 510, a.Handle(), false);
    // A second reference for the same window, which must not double the notices it gets.
    router.GetSeries("IBM", -1, 0, 0, 510, a.Handle(), false);
    router.GetSeries("IBM", -1, 0, 0, 510, b.Handle(), false);
    const uint32_t feed = zebfake::BarSeriesHandles("IBM").at(0);
    // The feed's callbacks run on another thread and only post. Nothing reaches a window until
    // this thread pumps, which is why the notices are still empty right after the call.
    zebfake::RunOnFeedThread([&] {
        zebfake::LoadHistory(feed);
        zebfake::UpdateLastBar(feed, Bars(3)[2]);
        zebfake::AppendBars(feed, {{1767225600 + 3 * 86400, 1, 2, 0.5, 1.5, 10}});
        zebfake::SetTitle(feed, "IBM Corp");
    });
    EXPECT_TRUE(a.notices.empty());
    platform::ui::PumpPostedMessages();
    // One notice for each feed call, in the order of the calls, for both windows alike.
    const Codes expected = {kSeriesLoaded, kSeriesLastBarChanged, kSeriesNewBar,
                            kSeriesTitleChanged};
    EXPECT_EQ(a.Codes(), expected);
    EXPECT_EQ(b.Codes(), expected);
    for (const auto& n : a.notices) EXPECT_EQ(n.series, s);
    // Three bars from history plus the appended one; the update in between rewrote the third bar
    // and added none.
    EXPECT_EQ(s->GetBarCount(), 4);
    EXPECT_TRUE(s->IsLoaded());
    EXPECT_EQ(s->GetName(), "IBM Corp");

    // A window that comes after the load hears of it at once.
    RecordingWindow late;
    EXPECT_EQ(router.GetSeries("IBM", -1, 0, 0, 510, late.Handle(), false), s);
    platform::ui::PumpPostedMessages();
    // The newcomer is told of the load alone, not of the bar and title events that went before.
    EXPECT_EQ(late.Codes(), Codes{kSeriesLoaded});
}

TEST_F(SeriesCacheTest, TitleChangeIsPostedWhileTheNameIsStillTheSymbol) {
    TestSeriesRouter router;
    RecordingWindow chart;
    CDataSeries* s = router.GetSeries("MSFT", -1, 0, 0, 510, chart.Handle(), false);
    // No history is loaded first, so the title is the first thing the feed reports and must reach
    // the client without a load notice.
    zebfake::RunOnFeedThread(
        [&] { zebfake::SetTitle(zebfake::BarSeriesHandles("MSFT").at(0), "Microsoft"); });
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(chart.Codes(), Codes{kSeriesTitleChanged});
    EXPECT_EQ(s->GetName(), "Microsoft");
}

TEST_F(SeriesCacheTest, FailedEntriesTellEveryNewClientAndGoFirst) {
    // With the feed disconnected the series fails as soon as it is requested. The second window
    // joins an entry that has failed already and still gets its own notice.
    zebfake::SetConnected(false);
    TestSeriesRouter router;
    RecordingWindow first;
    RecordingWindow second;
    CDataSeries* s = router.GetSeries("XYZ", -1, 0, 0, 510, first.Handle(), false);
    router.GetSeries("XYZ", -1, 0, 0, 510, second.Handle(), false);
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(first.Codes(), Codes{kSeriesFailed});
    EXPECT_EQ(second.Codes(), Codes{kSeriesFailed});
    CSeriesCacheEntry* entry = router.cache.FindBySeries(s);
    platform::SetMonotonicMillisecondsForTesting(5000);
    router.ReleaseSeries(s, first.Handle());
    router.ReleaseSeries(s, second.Handle());
    // The clock stood at 5000, but a failed entry keeps tick 0 and so ranks ahead of idle entries
    // that loaded properly.
    EXPECT_EQ(entry->GetReleaseTick(), 0u);
    RecordingWindow none;
    EXPECT_FALSE(entry->NotifyFailed());
}

TEST_F(SeriesCacheTest, RefusedSymbolsAndIndexSuffix) {
    TestSeriesRouter router;
    RecordingWindow chart;
    // A quote of either kind, a comma or a backslash in the symbol makes the router return null.
    for (const char* bad : {"A'B", "A\"B", "A,B", "A\\B"}) {
        EXPECT_EQ(router.GetSeries(bad, -1, 0, 0, 510, chart.Handle(), false), nullptr) << bad;
    }
    CDataSeries* s = router.GetSeries("SPX_IDX", -1, 0, 0, 510, chart.Handle(), false);
    ASSERT_NE(s, nullptr);
    // The _IDX suffix is taken off before the series is made, so SPX_IDX is kept as SPX.
    EXPECT_EQ(s->GetSymbol(), "SPX");
}

TEST_F(SeriesCacheTest, EvictionReleasesFeedHandlesAndIgnoresLateCallbacks) {
    zebfake::SetHistory("OLD", "Old", Bars(2));
    TestSeriesRouter router;
    RecordingWindow chart;
    CDataSeries* old = router.GetSeries("OLD", -1, 0, 0, 510, chart.Handle(), false);
    // Read while the entry still exists. The feed callbacks carry this id, not a pointer, and the
    // late calls below need it after the entry is gone.
    const uint32_t oldId = router.cache.FindBySeries(old)->GetId();
    const uint32_t feed = zebfake::BarSeriesHandles("OLD").at(0);
    zebfake::LoadHistory(feed);
    EXPECT_EQ(platform::ui::PostedMessageCount(), 1u);
    // The release has to come first, because PurgeUnused leaves entries that still have a client.
    router.ReleaseSeries(old, chart.Handle());
    router.cache.PurgeUnused();
    EXPECT_EQ(router.cache.GetCount(), 0u);
    EXPECT_TRUE(zebfake::BarSeriesHandles("OLD").empty());
    // What was queued about the freed series is withdrawn.
    EXPECT_EQ(platform::ui::PostedMessageCount(), 0u);
    // Both calls name an id the cache no longer holds, so they must post nothing.
    SeriesCacheBarCallback(feed, 3, oldId);
    SeriesCacheQuoteCallback(feed, 2, oldId);
    EXPECT_EQ(platform::ui::PumpPostedMessages(), 0u);
}

TEST_F(SeriesCacheTest, PurgeKeepsEntriesInUse) {
    CSeriesCache cache;
    Fill(cache, 5);
    Idle(cache, 1, 10);
    Idle(cache, 3, 10);
    cache.PurgeUnused();
    // The survivors close up and keep their order, with S2 moving from index 2 to 1 and S4 from 4
    // to 2.
    ASSERT_EQ(cache.GetCount(), 3u);
    EXPECT_EQ(cache.GetAt(0)->GetSeries()->GetSymbol(), "S0");
    EXPECT_EQ(cache.GetAt(1)->GetSeries()->GetSymbol(), "S2");
    EXPECT_EQ(cache.GetAt(2)->GetSeries()->GetSymbol(), "S4");
}

TEST_F(SeriesCacheTest, ReloadAndDropMarkStaleAndTellClients) {
    struct Case {
        bool drop;
        uint32_t code;
    };
    // Both calls mark the symbol's entries stale; they differ in the notice, which tells clients
    // either to ask again or to let go.
    for (const Case c : {Case{false, kSeriesRerequest}, Case{true, kSeriesRelease}}) {
        CSeriesCache cache;
        RecordingWindow chart;
        CSeriesCacheEntry* used = cache.Add("IBM", -1, 0, 0, 1, 510);
        used->AddClient(chart.Handle());
        // The symbol alone decides which entries are marked, so the one with interval 5 goes stale
        // together with the one at -1.
        CSeriesCacheEntry* idle = cache.Add("IBM", 5, 0, 0, 2, 468);
        idle->SetReleaseTick(1234);
        CSeriesCacheEntry* other = cache.Add("MSFT", -1, 0, 0, 3, 510);
        if (c.drop) {
            cache.DropSymbol("IBM");
        } else {
            cache.ReloadSymbol("IBM");
        }
        platform::ui::PumpPostedMessages();
        EXPECT_EQ(chart.Codes(), Codes{c.code});
        EXPECT_TRUE(used->IsStale());
        EXPECT_TRUE(idle->IsStale());
        // Going stale wipes the earlier tick of 1234, which puts the idle entry at the front of
        // the eviction order.
        EXPECT_EQ(idle->GetReleaseTick(), 0u);
        EXPECT_FALSE(other->IsStale());
        // A stale entry losing its last client is the next victim.
        used->RemoveClient(chart.Handle());
        EXPECT_EQ(used->GetReleaseTick(), 0u);
    }
}

// Pair legs that record what the cache asks of them.
struct PairLog {
    std::vector<std::pair<CSeriesCacheEntry*, uint32_t>> updates;
    int detached = 0;
};
// At namespace scope because the hook lambda captures nothing and the legs object belongs to its
// entry; the record can then be read after both are gone. The test clears it at its start.
PairLog g_pairs;

class RecordingLegs : public CPairLegs {
public:
    explicit RecordingLegs(std::vector<CSeriesCacheEntry*> legs) : legs_(std::move(legs)) {}
    // A leg counts the pair as a client, so the pair must be taken off every leg when it goes, or
    // the leg would never become idle. The leg pointers are not owned and must still be valid at
    // this point.
    void Detach(CSeriesCacheEntry& pair) override {
        ++g_pairs.detached;
        for (CSeriesCacheEntry* leg : legs_) leg->RemoveDependent(&pair);
    }

private:
    std::vector<CSeriesCacheEntry*> legs_;
};

TEST_F(SeriesCacheTest, PairsCatchUpBeforeLegClientsAndFailWithTheirLeg) {
    g_pairs = {};
    // The hook runs inside the Notify call, before anything is posted; an empty queue at that
    // moment proves that pairs are brought up to date ahead of the leg's windows.
    SetPairUpdateHook([](CSeriesCacheEntry& pair, CSeriesCacheEntry&, uint32_t notice) {
        // The leg's clients must not have been told yet.
        EXPECT_EQ(platform::ui::PostedMessageCount(), 0u);
        g_pairs.updates.emplace_back(&pair, notice);
    });
    CSeriesCache cache;
    RecordingWindow chart;
    CSeriesCacheEntry* leg = cache.Add("IBM", -1, 0, 0, 1, 510);
    CSeriesCacheEntry* pair = cache.Add("#IBM/MSFT", -1, 0, 0, 2, 510);
    leg->AddClient(chart.Handle());
    leg->AddDependent(pair);
    // Adding the same pair again has no effect: the count of 2 is the window and the pair.
    leg->AddDependent(pair);
    EXPECT_EQ(leg->GetClientCount(), 2);
    pair->SetPairLegs(std::make_unique<RecordingLegs>(std::vector{leg}));

    leg->NotifyLoaded();
    // Without this pump the message from the first event would still be queued, and the hook's
    // check for an empty queue would fail on the second.
    platform::ui::PumpPostedMessages();
    leg->NotifyNewBar();
    platform::ui::PumpPostedMessages();
    const std::vector<std::pair<CSeriesCacheEntry*, uint32_t>> expected = {{pair, kSeriesLoaded},
                                                                           {pair, kSeriesNewBar}};
    EXPECT_EQ(g_pairs.updates, expected);

    leg->NotifyFailed();
    EXPECT_TRUE(pair->IsFailed());
    platform::ui::PumpPostedMessages();

    // Evicting the idle pair detaches it from its leg.
    cache.PurgeUnused();
    EXPECT_EQ(g_pairs.detached, 1);
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_TRUE(leg->GetDependents().empty());
    // Only the window is left; the pair's share of the count went with Detach.
    EXPECT_EQ(leg->GetClientCount(), 1);
    // The hook outlives this test unless it is cleared, and it would go on writing to the record
    // from other tests.
    SetPairUpdateHook(nullptr);
}

}  // namespace

namespace {

// The gate counts a handle as busy between Enter and Leave. A release in that span is only noted,
// further callbacks are turned away, and the final Leave does the actual release.
TEST(BarFeedGate, AReleaseDuringACallbackWaitsForItToLeave) {
    zebfake::Reset();
    const uint32_t handle = zebfake::CreateBarSeries("GATE", "Gate", {});
    ASSERT_TRUE(EnterBarCallback(handle));
    ReleaseBarSeriesHandle(handle);
    EXPECT_EQ(zebfake::BarSeriesHandles("GATE").size(), 1u);
    EXPECT_FALSE(EnterBarCallback(handle));  // no new callback on a doomed handle
    LeaveBarCallback(handle);
    EXPECT_TRUE(zebfake::BarSeriesHandles("GATE").empty());
    zebfake::Reset();
}

}  // namespace
