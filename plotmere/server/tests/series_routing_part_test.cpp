/*
 * Checks which request lines CSeriesRouting produces, by calling it directly and reading what a
 * recording host was handed. The routing finds or adds a cache entry, then queues payloads through
 * the host or opens bar series and quotes at the fake feed, and the tests compare the results. A
 * payload starts with the entry's key or, for field values and seasonality, with key times 1000
 * plus a number from the caller. Tests that call GetSeries choose the feed's services first, and
 * the fake feed is reset around each test because it is shared state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/server/routing/series_routing.h"
#include "plotmere/server/sectors/sector_group_table.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "zeb/fake/fake_adapter.h"

namespace server_test {
namespace {

// A recording connection: the lines routing queues and the notices it posts.
class SeriesRoutingPartRecordingHost final : public CSeriesRouting::Host {
public:
    // The entry id is the cache entry's own id, not the key inside the payload; lines that belong
    // to no entry carry 0.
    struct Line {
        uint32_t entryId;
        std::string payload;
        bool operator==(const Line&) const = default;
    };

    void QueueDataLine(uint32_t entryId, std::string_view payload) override {
        lines.push_back({entryId, std::string(payload)});
    }
    void PostSymbolNotFound(platform::ui::Atom atom) const override { notFound.push_back(atom); }
    bool LookupIndexName(std::string_view, std::string*) const override { return false; }
    const CPairSeries* FindPair(const std::string&) override { return nullptr; }
    // Hands out 1, 2 and so on; the routing must pass the newest number back to
    // WithdrawUnsentLines, which checks it.
    uint64_t ForgetLinesOfEarlierConnections() override { return ++generation; }
    // True means the entry's lines never went out on this connection and may be queued again.
    // Nothing is taken out of lines, so a test sees the old lines and the repeated ones together.
    bool WithdrawUnsentLines(uint32_t entryId, uint64_t asked) override {
        EXPECT_EQ(asked, generation);
        return !sentOnThisConnection.contains(entryId);
    }

    std::vector<Line> lines;
    mutable std::vector<platform::ui::Atom> notFound;
    uint64_t generation = 0;
    std::set<uint32_t> sentOnThisConnection;
};

// Routing alone, over a cache of its own, the built-in sector tables and the
// fake data feed: no socket, no threads.
class SeriesRoutingPart : public ::testing::Test {
protected:
    SeriesRoutingPart() { zebfake::Reset(); }
    // The cache is emptied while the fake feed still has its state, and messages posted up to then
    // are delivered while the chart window exists, since members are destroyed only after this
    // body.
    ~SeriesRoutingPart() override {
        m_cache.RemoveAll();
        platform::ui::PumpPostedMessages();
        zebfake::Reset();
    }

    // Adds an entry with a key of the test's choosing and bypasses GetSeries, so nothing is queued
    // and the symbol's kind must be set by hand where it matters.
    CDataSeries* Cached(const std::string& symbol, int32_t interval, int32_t key) {
        return m_cache.Add(symbol, interval, 0, 0, key, 510)->GetSeries();
    }
    std::string LastPayload() const {
        return m_host.lines.empty() ? std::string() : m_host.lines.back().payload;
    }
    // The payloads queued since the last call.
    std::vector<std::string> NewPayloads() {
        std::vector<std::string> payloads;
        for (size_t i = m_linesSeen; i < m_host.lines.size(); ++i)
            payloads.push_back(m_host.lines[i].payload);
        m_linesSeen = m_host.lines.size();
        return payloads;
    }

    EventWindow m_chart;
    CSeriesCache m_cache;
    CSectorGroupTable m_sectors;
    SeriesRoutingPartRecordingHost m_host;
    CSeriesRouting m_routing{m_cache, m_sectors, m_host};
    std::optional<ScopedFeedServices> m_services;
    size_t m_linesSeen = 0;
};

TEST_F(SeriesRoutingPart, EachKindAndIntervalSendsItsLines) {
    struct Case {
        uint32_t services;
        const char* symbol;
        int32_t interval;
        bool closeOnly;
        std::vector<std::string> lines;  // "K" stands for the entry's key
        int32_t barSeries;
        int32_t quotes;
        bool failed;
    };
    const Case cases[] = {
        {7, "$PMX", -1, false, {"K,RID,PMX:D,4,open,high,low,close,50"}, 0, 1, false},
        {7, "$PMX", -2, true, {"K,RID,PMX:W,1,close,50"}, 0, 0, false},
        {7, "$PMX", 5, false, {}, 1, 0, false},
        {5, "$PMT", 5, false, {}, 0, 0, true},
        {7, "CLZ5", -1, false, {}, 1, 0, false},
        {4, "$ESZ5", -1, false, {}, 1, 0, false},
        {1, "CLF6", 15, false, {}, 0, 0, true},
        {7, "SIDX_FINANCE", -2, false, {"K,RSID,16:W,50"}, 0, 0, false},
        {7, "SIDX_FINANCE_IDX", -1, false, {"K,RSID,16:D,50"}, 0, 0, false},
        {7, "SIDX_NOSUCH", -1, false, {}, 0, 0, true},
        {7, "SIDX_RETAIL", 30, false, {}, 0, 0, true},
        {7, "GIDX_MAJBANKS", -3, false, {"K,RGID,100:M,50"}, 0, 0, false},
        {7,
         "PLMT",
         -1,
         false,
         {"K,SGS,PLMT", "K,SY,PLMT:D,5,open,high,low,close,volume,50"},
         0,
         1,
         false},
        {7,
         "PLMT",
         -6,
         false,
         {"K,SGS,PLMT", "K,SY,PLMT:D,5,open,high,low,close,volume,50"},
         0,
         0,
         false},
        {7, "PLMT", -4, true, {"K,SY,PLMT:Q,1,close,50"}, 0, 0, false},
        {7, "PLMT", 15, false, {"K,SGS,PLMT"}, 1, 0, false},
        {5, "ACME", 15, false, {"K,SGS,ACME"}, 0, 0, false},
        {7, "PLMGX", -1, false, {"K,SGS,PLMGX", "K,SY,PLMGX:D,1,close,50"}, 0, 1, false},
        {7,
         "PLMGX",
         -5,
         false,
         {"K,SGS,PLMGX", "K,SY,PLMGX:Y,4,open,high,low,close,50"},
         0,
         1,
         false},
        {7, "#NOPAIR", -1, false, {}, 0, 0, true},
    };
    int32_t key = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " at " + std::to_string(c.interval));
        m_services.emplace(c.services);
        const std::string bare =
            c.symbol == std::string("SIDX_FINANCE_IDX") ? "SIDX_FINANCE" : c.symbol;
        // Counted before the request because earlier rows leave their handles open: "PLMT" at -1
        // adds a quote, and the -6 row is then expected to add none.
        const size_t bars = zebfake::BarSeriesHandles(bare).size();
        const int32_t quotes = zebfake::QuoteHandleCount(bare);
        CDataSeries* series =
            m_routing.GetSeries(c.symbol, c.interval, 0, 0, 50, m_chart.Handle(), c.closeOnly);
        ASSERT_NE(series, nullptr);
        CSeriesCacheEntry* entry = m_cache.FindBySeries(series);
        ASSERT_NE(entry, nullptr);
        // Keys run from 1 and each row takes a new one, even when it fails. A row that repeats an
        // earlier symbol, interval and close-only choice would share that entry and break the
        // count.
        EXPECT_EQ(entry->GetKey(), ++key);
        std::vector<std::string> expected;
        // Puts the key in place of the K: the eighth row's "K,RSID,16:W,50" becomes
        // "8,RSID,16:W,50".
        for (std::string line : c.lines) expected.push_back(std::to_string(key) + line.substr(1));
        EXPECT_EQ(NewPayloads(), expected);
        for (size_t i = m_host.lines.size() - expected.size(); i < m_host.lines.size(); ++i)
            EXPECT_EQ(m_host.lines[i].entryId, entry->GetId()) << "a series' lines carry its entry";
        EXPECT_EQ(zebfake::BarSeriesHandles(bare).size() - bars, static_cast<size_t>(c.barSeries));
        EXPECT_EQ(zebfake::QuoteHandleCount(bare) - quotes, c.quotes);
        EXPECT_EQ(entry->IsFailed(), c.failed);
    }
}

// A second client for the same series gets the same pointer and causes no line. The refused
// symbols are empty, hold the comma that separates a payload's parts, or are nothing but the
// suffix; they return null and add no entry.
TEST_F(SeriesRoutingPart, ASharedEntryQueuesNothingMoreAndRefusedSymbolsNothingAtAll) {
    m_services.emplace(0);
    CDataSeries* first = m_routing.GetSeries("PLMT", -1, 0, 0, 50, m_chart.Handle(), false);
    ASSERT_EQ(NewPayloads().size(), 2u);
    EventWindow other;
    EXPECT_EQ(m_routing.GetSeries("PLMT", -1, 0, 0, 50, other.Handle(), false), first);
    for (const char* refused : {"", "PL,MT", "_IDX"})
        EXPECT_EQ(m_routing.GetSeries(refused, -1, 0, 0, 50, other.Handle(), false), nullptr);
    EXPECT_TRUE(NewPayloads().empty());
    EXPECT_EQ(m_cache.GetCount(), 1u);
}

TEST_F(SeriesRoutingPart, ALogonAsksAgainOnlyForWhatThisConnectionWasNotAsked) {
    m_services.emplace(0);
    CDataSeries* waiting = m_routing.GetSeries("PLMT", -1, 0, 0, 50, m_chart.Handle(), false);
    CDataSeries* sent = m_routing.GetSeries("ACME", -1, 0, 0, 50, m_chart.Handle(), false);
    CDataSeries* failed = m_routing.GetSeries("SIDX_NOSUCH", -1, 0, 0, 50, m_chart.Handle(), false);
    ASSERT_TRUE(waiting && sent && failed);
    ASSERT_EQ(NewPayloads().size(), 4u);
    m_host.sentOnThisConnection.insert(m_cache.FindBySeries(sent)->GetId());
    // Part of an answer the lost connection cut short.
    waiting->AddPriceArrays();
    // In the order open, high, low, close, volume. This bar must go when the request is repeated,
    // or the full answer would be added to what is left of the first.
    const double values[] = {1, 2, 0.5, 1.5, 100};
    waiting->AppendBar(2025, 12, 11, 0, 0, values, 5);

    // Of the three series only the waiting one is asked for again: the host reports the second as
    // sent, and the third has failed. Four old lines plus two repeated ones make the six checked
    // below.
    m_routing.ResubmitRequests();
    EXPECT_EQ(m_host.generation, 1u) << "the queue forgets earlier connections once";
    const std::vector<SeriesRoutingPartRecordingHost::Line> expected = {
        {m_cache.FindBySeries(waiting)->GetId(), "1,SGS,PLMT"},
        {m_cache.FindBySeries(waiting)->GetId(), "1,SY,PLMT:D,5,open,high,low,close,volume,50"}};
    EXPECT_EQ(std::vector<SeriesRoutingPartRecordingHost::Line>(m_host.lines.end() - 2,
                                                                m_host.lines.end()),
              expected);
    EXPECT_EQ(m_host.lines.size(), 6u) << "nothing for the sent or the failed series";
    EXPECT_EQ(waiting->GetBarCount(), 0);
}

// The kind picks the verb, and sectors and groups go by number instead of symbol. The leading
// number is key times 1000 plus the first array's index, 7 * 1000 + 2 = 7002 here, and the number
// after the period letter counts the names.
TEST_F(SeriesRoutingPart, FieldValuesBySymbolKind) {
    CDataSeries* stock = Cached("PLMT", -1, 7);
    m_routing.RequestFieldValues(stock, 2, {"QlnRank", "SqzPot"});
    EXPECT_EQ(LastPayload(), "7002,S2K,PLMT:D,2,QlnRank,SqzPot,0");

    CDataSeries* sector = Cached("SIDX_FINANCE", -2, 8);
    sector->SetKind(kKindSectorIndex);
    sector->SetSectorNumber(16);
    m_routing.RequestFieldValues(sector, 5, {"SectorSixMonthHiLo"});
    EXPECT_EQ(LastPayload(), "8005,C2K,16:W,1,SectorSixMonthHiLo,0");

    CDataSeries* group = Cached("GIDX_MAJBANKS", 60, 9);
    group->SetKind(kKindGroupIndex);
    group->SetGroupNumber(100);
    m_routing.RequestFieldValues(group, 0, {"GroupSixMonthHiLo"});
    EXPECT_EQ(LastPayload(), "9000,G2K,100:D,1,GroupSixMonthHiLo,0");

    // Nothing for a series the cache doesn't hold, or an index past 999.
    CDataSeries loose("PLMT", -1, 0, 0);
    m_routing.RequestFieldValues(&loose, 2, {"QlnRank"});
    // Index 1000 would make 7 * 1000 + 1000 = 8000, the number for key 8 and index 0, so it is
    // refused.
    m_routing.RequestFieldValues(stock, 1000, {"QlnRank"});
    EXPECT_EQ(m_host.lines.size(), 3u);
    EXPECT_EQ(m_host.lines.front().entryId, 0u) << "no entry's own line";
}

// The result is 1 when the series has a cache entry and 0 when it has none. Asking twice finds the
// arrays added the first time, so the series doesn't grow.
TEST_F(SeriesRoutingPart, SqueezeAddsItsArraysOnce) {
    CDataSeries* index = Cached("$PMX", 30, 12);
    EXPECT_EQ(m_routing.RequestSqueezeData(*index), 1);
    EXPECT_EQ(LastPayload(), "12,RQD,PMX,H,,0");
    EXPECT_GE(index->FindArray("SqzConf"), 0);
    EXPECT_GE(index->FindArray("SqzRow"), 0);
    const int32_t arrays = index->GetArrayCount();
    EXPECT_EQ(m_routing.RequestSqueezeData(*index), 1);
    EXPECT_EQ(index->GetArrayCount(), arrays);
    CDataSeries loose("PLMT", -1, 0, 0);
    EXPECT_EQ(m_routing.RequestSqueezeData(loose), 0);
}

// The range is taken from the bars, so without any there is nothing to ask for and the result is
// null. Here the first bar gives 3/7/2015 and the last, 12 December 2025, is stretched to
// 12/31/2025; 7005 is key 7 and the caller's 5.
TEST_F(SeriesRoutingPart, SeasonalityFromTheFirstBarToTheLastBarsYear) {
    CDataSeries* series = Cached("PLMT", -1, 7);
    EXPECT_EQ(m_routing.RequestSeasonality(*series, 5), nullptr) << "no bars yet";
    series->AddPriceArrays();
    series->Reserve(2);
    const double values[] = {1, 2, 0.5, 1.5, 100};
    series->AppendBar(2015, 3, 7, 0, 0, values, 5);
    series->AppendBar(2025, 12, 12, 0, 0, values, 5);
    CSeriesCacheEntry* entry = m_routing.RequestSeasonality(*series, 5);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSeries(), series);
    EXPECT_EQ(LastPayload(), "7005,RSEA,PLMT,,3/7/2015,12/31/2025");
    CDataSeries loose("PLMT", -1, 0, 0);
    EXPECT_EQ(m_routing.RequestSeasonality(loose, 5), nullptr);
}

}  // namespace
}  // namespace server_test
