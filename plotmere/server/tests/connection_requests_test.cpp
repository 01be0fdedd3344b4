/*
 * Compares the payloads of squeeze, seasonality and field-value requests with the exact text the
 * server receives, and checks what a purge keeps. SetUp logs on first, so the logon is the first
 * line on the server and a test's first request is awaited as the second. Tests put a series in
 * the cache with Cached, make a request on it and read the result with LastPayload.
 */
#include <gtest/gtest.h>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/server/tests/connection_test_support.h"

namespace server_test {
namespace {

// The requests made on a cached series, as the server receives them.
class ConnectionRequests : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_server.HostList());
        m_connection->SetNotifyWindow(m_window.Handle());
        m_connection->SetListHandler(&m_lists);
        m_connection->Logon("demo", "demo");
        // Not before the logon's handling is over: the series it asks for
        // again would otherwise take in the entries a test adds.
        ASSERT_TRUE(PumpUntil([&] { return m_lists.logons > 0; }));
    }
    void TearDown() override { m_connection->Shutdown(); }

    // The series belongs to its cache entry, so the pointer is good while the entry stays cached.
    // The key given here is the one seen in the request ids.
    CDataSeries* Cached(const std::string& symbol, int32_t interval, int32_t key) {
        CSeriesCacheEntry* entry =
            m_connection->GetSeriesCache().Add(symbol, interval, 0, 0, key, 510);
        return entry->GetSeries();
    }
    // The payload of the last line the server got, once it has `count` lines.
    std::string LastPayload(size_t count) {
        // The count covers all lines since the server started, the logon included. The wait is
        // needed because lines arrive after the request call has returned.
        EXPECT_TRUE(PumpUntil([&] { return m_server.Lines().size() >= count; }));
        return PayloadOf(m_server.Lines().back());
    }

    TestClock m_clock;
    EventWindow m_window;
    LogonCounter m_lists;
    ServerRunner m_server;
    std::unique_ptr<CServerConnection> m_connection;
};

TEST_F(ConnectionRequests, FieldValuesBySymbolKind) {
    CDataSeries* stock = Cached("PLMT", -1, 7);
    m_connection->RequestFieldValues(stock, 2, {"QlnRank", "SqzPot"});
    // Key 7 and array index 2 make the id 7002. The 2 before the names is how many follow, and the
    // final 0 is the bar count of a series still empty.
    EXPECT_EQ(LastPayload(2), "7002,S2K,PLMT:D,2,QlnRank,SqzPot,0");

    CDataSeries* sector = Cached("SIDX_FINANCE", -2, 8);
    sector->SetKind(kKindSectorIndex);
    sector->SetSectorNumber(16);
    m_connection->RequestFieldValues(sector, 5, {"SectorSixMonthHiLo"});
    // The sector number 16 stands where a stock has its symbol, and interval -2 is written as W.
    EXPECT_EQ(LastPayload(3), "8005,C2K,16:W,1,SectorSixMonthHiLo,0");

    CDataSeries* group = Cached("GIDX_MAJBANKS", 60, 9);
    group->SetKind(kKindGroupIndex);
    group->SetGroupNumber(100);
    m_connection->RequestFieldValues(group, 0, {"GroupSixMonthHiLo"});
    // Array index 0 still fills three digits, giving 9000, and the interval of 60 goes out as D in
    // a group's key.
    EXPECT_EQ(LastPayload(4), "9000,G2K,100:D,1,GroupSixMonthHiLo,0");

    // Nothing for a series the cache doesn't hold, or an index past 999.
    CDataSeries loose("PLMT", -1, 0, 0);
    m_connection->RequestFieldValues(&loose, 2, {"QlnRank"});
    m_connection->RequestFieldValues(stock, 1000, {"QlnRank"});
    // Lines arrive in order, so this known line must be the fifth if the two refused requests
    // queued nothing.
    m_connection->QueueRequest(kVerbData, "99,SGS,PLMT");
    EXPECT_EQ(LastPayload(5), "99,SGS,PLMT");
}

TEST_F(ConnectionRequests, SqueezeAddsItsArraysOnce) {
    CDataSeries* index = Cached("$PMX", 30, 12);
    EXPECT_EQ(m_connection->RequestSqueezeData(*index), 1);
    // The symbol loses its '$', and the interval of 30 is sent as the letter H.
    EXPECT_EQ(LastPayload(2), "12,RQD,PMX,H,,0");
    EXPECT_GE(index->FindArray("SqzConf"), 0);
    EXPECT_GE(index->FindArray("SqzRow"), 0);
    const int32_t arrays = index->GetArrayCount();
    // A second request still succeeds but finds both arrays in place, so the count must not grow.
    EXPECT_EQ(m_connection->RequestSqueezeData(*index), 1);
    EXPECT_EQ(index->GetArrayCount(), arrays);
    CDataSeries loose("PLMT", -1, 0, 0);
    EXPECT_EQ(m_connection->RequestSqueezeData(loose), 0);
}

TEST_F(ConnectionRequests, SeasonalityFromTheFirstBarToTheLastBarsYear) {
    CDataSeries* series = Cached("PLMT", -1, 7);
    EXPECT_EQ(m_connection->RequestSeasonality(*series, 5), nullptr) << "no bars yet";
    series->AddPriceArrays();
    series->Reserve(2);
    const double values[] = {1, 2, 0.5, 1.5, 100};
    // The two bars differ in year, month and day, so a date taken from the wrong bar would show in
    // the payload.
    series->AppendBar(2015, 3, 7, 0, 0, values, 5);
    series->AppendBar(2025, 12, 12, 0, 0, values, 5);
    CSeriesCacheEntry* entry = m_connection->RequestSeasonality(*series, 5);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSeries(), series);
    // The range starts on the first bar's own date but runs to the end of the last bar's year: the
    // bar of 12/12/2025 gives 12/31/2025.
    EXPECT_EQ(LastPayload(2), "7005,RSEA,PLMT,,3/7/2015,12/31/2025");
    // This series has the symbol and interval of the cached one but is another object, and the
    // cache is searched by object.
    CDataSeries loose("PLMT", -1, 0, 0);
    EXPECT_EQ(m_connection->RequestSeasonality(loose, 5), nullptr);
}

TEST_F(ConnectionRequests, PurgeFreesOnlySeriesWithoutClients) {
    Cached("PLMT", -1, 7);
    // The same symbol at another interval gets an entry of its own, so the purge has one entry to
    // free and one to keep.
    CSeriesCacheEntry* held = m_connection->GetSeriesCache().Add("PLMT", -2, 0, 0, 8, 416);
    held->AddClient(m_window.Handle());
    m_connection->PurgeUnusedSeries();
    ASSERT_EQ(m_connection->GetSeriesCache().GetCount(), 1u);
    EXPECT_EQ(m_connection->GetSeriesCache().GetAt(0), held);
}

}  // namespace
}  // namespace server_test
