#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/threads_beside.h"
#include "plotmere/server/protocol/request_lines.h"
#include "plotmere/server/routing/series_replies.h"
#include "plotmere/server/routing/series_routing.h"
#include "plotmere/server/sectors/sector_group_table.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "plotmere/windows/quotes/server_data_columns.h"
#include "zeb/fake/fake_adapter.h"

// The quote sheet's server columns on the interface thread against the
// server's answers on the receiver's thread: the columns ask for their
// arrays while the receiver writes into the same series, which takes the
// cache's lock and then the series'. Under the held-lock check a column that
// asked with the series locked fails at once; without it the two threads
// could deadlock. Also run under ThreadSanitizer (tools/tsan-tests.sh).
namespace server_test {
namespace {

class LockOrderRepliesHost final : public CSeriesReplies::Host {
public:
    void PostEvent(uint32_t, platform::ui::LPARAM) const override {}
    void ResubmitRequests() override {}
};

class LockOrderRoutingHost final : public CSeriesRouting::Host {
public:
    void QueueDataLine(uint32_t, std::string_view) override {}
    void PostSymbolNotFound(platform::ui::Atom) const override {}
    bool LookupIndexName(std::string_view, std::string*) const override { return false; }
    const CPairSeries* FindPair(const std::string&) override { return nullptr; }
    uint64_t ForgetLinesOfEarlierConnections() override { return 0; }
    bool WithdrawUnsentLines(uint32_t, uint64_t) override { return true; }
};

// The routing as the program's router, as the connection installs it.
class LockOrderRouter final : public ISeriesRouter {
public:
    explicit LockOrderRouter(CSeriesRouting& routing) : m_routing(routing) {}
    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t barCount, SeriesClient client,
                           bool seasonal) override {
        return m_routing.GetSeries(symbol, interval, sessionStart, sessionEnd, barCount, client,
                                   seasonal);
    }
    void ReleaseSeries(CDataSeries* series, SeriesClient client) override {
        m_routing.ReleaseSeries(series, client);
    }
    void RequestFieldValues(CDataSeries* series, int32_t firstArrayIndex,
                            const std::vector<std::string>& names) override {
        m_routing.RequestFieldValues(series, firstArrayIndex, names);
    }

private:
    CSeriesRouting& m_routing;
};

class ServerColumnLockOrder : public ::testing::Test {
protected:
    ServerColumnLockOrder() {
        zebfake::Reset();
        SetSeriesRouter(&m_router);
    }
    ~ServerColumnLockOrder() override {
        m_rows.clear();
        SetSeriesRouter(nullptr);
        m_cache.RemoveAll();
        platform::ui::PumpPostedMessages();
        zebfake::Reset();
    }

    CQuoteItem& Row(const std::string& symbol) {
        m_rows.push_back(std::make_unique<CQuoteItem>(m_sheet.Handle()));
        m_rows.back()->SetSymbol(symbol);
        return *m_rows.back();
    }
    // The history arrives, as a server answer would bring it.
    static void Load(CDataSeries& series) {
        series.Lock();
        const double close[] = {10, 11, 12};
        for (int32_t day = 1; day <= 3; ++day) series.AppendBar(2025, 12, day, 0, 0, close, 1);
        series.SetLoaded(true);
        series.Unlock();
    }
    // The server's field values for every key in use, again and again: each
    // takes the cache's lock, then the series'.
    void Answer() {
        for (int32_t key = 1; key <= 64; ++key) {
            int32_t id = 0;
            MakeSubRequestId(key, 0, &id);
            DataBlock block;
            block.id = static_cast<uint32_t>(id);
            block.flags = kBlockLast;
            m_replies.OnDataBlock("XS2K", block);
        }
    }

    EventWindow m_sheet;
    ScopedFeedServices m_services{0};
    CSeriesCache m_cache;
    CSectorGroupTable m_sectors;
    LockOrderRoutingHost m_routingHost;
    CSeriesRouting m_routing{m_cache, m_sectors, m_routingHost};
    LockOrderRouter m_router{m_routing};
    LockOrderRepliesHost m_repliesHost;
    CSeriesReplies m_replies{m_cache, m_repliesHost};
    std::vector<std::unique_ptr<CQuoteItem>> m_rows;
};

// A server field column asks for a new array of the row's series at each
// key the row's series lacks.
TEST_F(ServerColumnLockOrder, ServerFieldAsksForItsArrayWithTheSeriesLetGo) {
    CQuoteColumnServerField column(m_sheet.Handle());
    CQuoteItem& row = Row("ACME");
    column.AddRow(row);
    CDataSeries* series = m_routing.GetSeries("ACME", kIntervalDaily2, 0, 0, 2, m_sheet.Handle(),
                                              false);
    ASSERT_NE(series, nullptr);
    row.SetSeries(series);
    Load(*series);
    lock_testing::RunBeside(
        [&] {
            for (int i = 0; i < 200; ++i) {
                column.SetKey("Field" + std::to_string(i));
                column.OnSeriesLoaded(row, series);
            }
        },
        [&] { Answer(); });
    series->Lock();
    EXPECT_GE(series->FindArray("Field199"), 0);
    series->Unlock();
    column.RemoveRow(row);
}

// The sector and group columns ask for their array when the row's series
// loads.
TEST_F(ServerColumnLockOrder, SectorColumnAsksForItsArrayWithTheSeriesLetGo) {
    CQuoteColumnSectorGroup column(m_sheet.Handle(), true);
    std::vector<CDataSeries*> loaded;
    lock_testing::RunBeside(
        [&] {
            for (int i = 0; i < 40; ++i) {
                CQuoteItem& row = Row("S" + std::to_string(i));
                column.AddRow(row);
                const CDataColumn& data = column;
                CDataSeries* series = data.FindRow(row)->series;
                Load(*series);
                column.OnSeriesLoaded(row, series);
                loaded.push_back(series);
            }
        },
        [&] { Answer(); });
    for (CDataSeries* series : loaded) {
        series->Lock();
        EXPECT_GE(series->FindArray("SectorSixMonthHiLo"), 0) << series->GetSymbol();
        series->Unlock();
    }
    column.RemoveAllRows();
}

}  // namespace
}  // namespace server_test
