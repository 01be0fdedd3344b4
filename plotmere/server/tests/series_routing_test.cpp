/*
 * Follows series requests from GetSeries to the notice a client window receives. The connection
 * queues the request, its receiver writes the answer into the cached series, and posted messages
 * tell the chart window and the connection's own window how it ended; tests pump messages until
 * the expected notice has come and then count notices to catch repeats. SeriesRouting runs against
 * a server over generated bars, which the tests generate again to compare; SeriesResubmission
 * reads and answers the lines itself. The fake feed is shared state, so both fixtures reset it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/global_atoms.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/routing/series_router.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/routing/install_routing.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "services/market/bar_folding.h"
#include "services/market/calendar.h"
#include "services/market/generated_market.h"
#include "services/ownserver/server/field_values.h"
#include "zeb/fake/fake_adapter.h"

// Series requests through the connection to the stand-in server and the fake
// data feed: the lines each kind of symbol sends, the bars that come back,
// and what a client hears.
namespace server_test {
namespace {


// The server's market and the one in Expected are built separately from this seed; the same seed
// gives both the same bars, which the comparisons depend on.
constexpr uint64_t kSeed = 1;

std::unique_ptr<market::MarketData> Generated() {
    return std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{kSeed});
}

// The newest `count` bars of a security as the generated market has them
// at the server's moment, folded to the period, oldest first.
std::vector<market::DailyBar> Expected(const std::string& security, market::BarPeriod period,
                                       size_t count) {
    market::GeneratedMarket market({kSeed});
    // Folds before it counts: `count` is a number of periods, so trimming the daily bars first
    // would leave 40 days, about eight weekly bars, where 40 weeks are wanted.
    std::vector<market::DailyBar> bars =
        market::FoldBars(market.DailyBars(security, 0, 99991231, kServerNow), period);
    // Drops the oldest from the front, 90 of 600 bars for a count of 510. With fewer bars than
    // asked for, all are kept.
    if (bars.size() > count) bars.erase(bars.begin(), bars.end() - static_cast<ptrdiff_t>(count));
    return bars;
}

// Read under the series' lock: the receiver may be writing it.
int32_t BarCount(CDataSeries& series) {
    series.Lock();
    const int32_t bars = series.GetBarCount();
    series.Unlock();
    return bars;
}

// Splits the digits: 20251212 gives 2025, then 202512 % 100 = 12, then 12, at midnight, the time
// these tests expect on daily and longer bars.
int32_t TimeOf(int32_t yyyymmdd) {
    return ComposeTime(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100, 0, 0, 0);
}

class SeriesRouting : public ::testing::Test {
protected:
    // Called by the tests instead of SetUp, since they choose the feed's services and the block
    // size; a small block size makes an answer come in many blocks. The list handler is in place
    // before the logon, because the wait at the end relies on it counting the logon.
    void Start(uint32_t services = 7, size_t blockBytes = ownserver::kDefaultBlockBytes) {
        zebfake::Reset();
        m_services.emplace(services);
        m_server =
            std::make_unique<ServerRunner>(ownserver::ServerConfig{}, Generated(), blockBytes);
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_server->HostList());
        m_connection->SetNotifyWindow(m_events.Handle());
        m_logons.emplace(&m_connection->GetLists());
        m_connection->SetListHandler(&*m_logons);
        ASSERT_EQ(m_connection->Logon("demo", "demo"), 1);
        // Not before the logon's handling is over: the series it asks for
        // again would otherwise take in (and queue anew) what a test asks.
        ASSERT_TRUE(PumpUntil([&] { return m_logons->logons > 0; }));
    }
    // Also called by a test that starts twice, so it may run twice over one connection; the null
    // check covers a test that never started one.
    void TearDown() override {
        if (m_connection) m_connection->Shutdown();
        platform::ui::PumpPostedMessages();
        zebfake::Reset();
    }

    CDataSeries* Get(const std::string& symbol, int32_t interval, int32_t bars,
                     bool closeOnly = false, EventWindow* client = nullptr) {
        return m_connection->GetSeries(symbol, interval, 0, 0, bars,
                                       (client ? client : &m_chart)->Handle(), closeOnly);
    }
    CSeriesCacheEntry* EntryOf(const CDataSeries* series) {
        return m_connection->GetSeriesCache().FindBySeries(series);
    }
    // The count is a total since the window's events were last cleared, so waiting for a second
    // notice means passing 2.
    static bool WaitFor(EventWindow& window, uint32_t notice, size_t count = 1) {
        return PumpUntil([&] { return window.CountOf(notice, kWmSeriesUpdate) >= count; });
    }
    // The payloads of the data lines the server got since the last call: a
    // marker line goes last and everything queued before it arrives first.
    std::vector<std::string> NewDataLines() {
        // The rising number makes the marker unique, so an earlier one can't end the wait too
        // soon. Its leading 0 is no series' key, as those start at 1.
        const std::string marker = "0,SGS,MARK" + std::to_string(++m_markers);
        m_connection->QueueRequest(kVerbData, marker);
        std::vector<std::string> payloads;
        EXPECT_TRUE(PumpUntil([&] {
            const std::vector<std::string> lines = m_server->Lines();
            return !lines.empty() && PayloadOf(lines.back()) == marker;
        }));
        const std::vector<std::string> lines = m_server->Lines();
        // i + 1 leaves out the marker itself, and the verb test leaves out lines that aren't data
        // requests, such as the logon.
        for (size_t i = m_linesSeen; i + 1 < lines.size(); ++i) {
            if (VerbOf(lines[i]) == "DBR") payloads.push_back(PayloadOf(lines[i]));
        }
        // Counts the lines before filtering, marker included, so the next call begins right behind
        // it.
        m_linesSeen = lines.size();
        return payloads;
    }

    TestClock m_clock;
    EventWindow m_events;
    EventWindow m_chart;
    std::optional<ScopedFeedServices> m_services;
    std::unique_ptr<ServerRunner> m_server;
    // Declared before the connection and so destroyed after it: the connection is given a pointer
    // to this handler.
    std::optional<LogonCounter> m_logons;
    std::unique_ptr<CServerConnection> m_connection;
    size_t m_linesSeen = 0;
    int m_markers = 0;
};

TEST_F(SeriesRouting, ServerBarsAreTheGeneratorsOldestFirst) {
    // Small blocks: every answer comes in many.
    Start(7, 512);
    struct Case {
        const char* symbol;
        int32_t interval;
        // The security is the generator's own name for the symbol. The shape says which columns
        // the answer fills: all five, all but volume, or a single price.
        const char* security;
        market::BarPeriod period;
        int32_t count;
        enum { kOhlcv, kOhlc, kFlat } shape;
    };
    const Case cases[] = {
        {"PLMT", -1, "PLMT Stock", market::BarPeriod::Daily, 510, Case::kOhlcv},
        {"PLMT", -2, "PLMT Stock", market::BarPeriod::Weekly, 120, Case::kOhlcv},
        {"$PMX", -3, "PMX Index", market::BarPeriod::Monthly, 60, Case::kOhlc},
        {"PLMGX", -1, "PLMGX Stock", market::BarPeriod::Daily, 200, Case::kFlat},
        {"SIDX_FINANCE", -1, "SIDX_FINANCE Index", market::BarPeriod::Daily, 300, Case::kFlat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        m_chart.events.clear();
        CDataSeries* series = Get(c.symbol, c.interval, c.count);
        ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
        const std::vector<market::DailyBar> expected = Expected(c.security, c.period, c.count);
        series->Lock();
        ASSERT_EQ(series->GetBarCount(), static_cast<int32_t>(expected.size()));
        for (int32_t i = 0; i < series->GetBarCount(); ++i) {
            const market::DailyBar& bar = expected[static_cast<size_t>(i)];
            ASSERT_EQ(series->GetDate(i), TimeOf(bar.date)) << i;
            const double close = series->GetValue(CDataSeries::kClose, i);
            EXPECT_DOUBLE_EQ(close, bar.close) << i;
            if (c.shape == Case::kFlat) {
                EXPECT_EQ(series->GetValue(CDataSeries::kOpen, i), close);
                EXPECT_EQ(series->GetValue(CDataSeries::kHigh, i), close);
                continue;
            }
            EXPECT_DOUBLE_EQ(series->GetValue(CDataSeries::kOpen, i), bar.open) << i;
            EXPECT_DOUBLE_EQ(series->GetValue(CDataSeries::kHigh, i), bar.high) << i;
            EXPECT_DOUBLE_EQ(series->GetValue(CDataSeries::kLow, i), bar.low) << i;
            const double volume = series->GetValue(CDataSeries::kVolume, i);
            if (c.shape == Case::kOhlcv) {
                EXPECT_EQ(volume, static_cast<double>(bar.volume)) << i;
            } else {
                // A volume the request never asked for reads as kNoValue, not as 0.
                EXPECT_EQ(volume, kNoValue) << i;
            }
        }
        series->Unlock();
        EXPECT_EQ(m_chart.CountOf(kSeriesLoaded, kWmSeriesUpdate), 1u);
    }
    // The symbol information, answered before the history, filled the
    // stock's texts; the sector's come from the sector table.
    const CSeriesCache& cache = m_connection->GetSeriesCache();
    const CDataSeries& plmt = *cache.Find("PLMT", -1, 0, 0, false)->GetSeries();
    EXPECT_EQ(plmt.GetName(), "PLOTMERE LABS");
    EXPECT_EQ(plmt.GetGroupNumber(), 61);
    EXPECT_EQ(plmt.GetSectorName(), "TECHNOLOGY SERVICES");
    const CDataSeries& sector = *cache.Find("SIDX_FINANCE", -1, 0, 0, false)->GetSeries();
    EXPECT_EQ(sector.GetName(), "FINANCE");
    EXPECT_EQ(sector.GetSectorNumber(), 16);
}

// What the user sees after logging on: a chart of PLMT daily gets the
// server's bars, and its last bar moves with the feed's live quote.
TEST_F(SeriesRouting, AChartOfPlmtDailyMovesWithTheLiveQuote) {
    Start();
    // The subscriber isn't given a connection; it reaches this one through the installed routing,
    // which is uninstalled before the connection shuts down.
    InstallSeriesRouting(*m_connection);
    CSeriesSubscriber subscriber;
    subscriber.SetOwner(m_chart.Handle());
    const int32_t id = subscriber.Register();
    subscriber.Request("PLMT", -1, 0, 0, 510, id, false);
    CDataSeries* series = subscriber.GetPendingSeries(id);
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    // The test plays the window's part here: the series stays pending until the loaded notice is
    // passed on to the subscriber.
    subscriber.OnSeriesLoaded(series);
    EXPECT_EQ(subscriber.GetSeries(id), series);

    series->Lock();
    const int32_t last = series->GetBarCount() - 1;
    // Taken from the last bar so that the quote's trade time, 15 * 3600 seconds later, falls on
    // the same day at 15:00 and changes that bar instead of adding one.
    const int32_t today = series->GetDate(last);
    const double high = series->GetValue(CDataSeries::kHigh, last);
    series->Unlock();
    zebfake::QuoteData quote;
    quote.name = "PLOTMERE LABS";
    quote.values = {{ZEB_QF_TRADE_TIME, today + 15 * 3600},
                    {ZEB_QF_OPEN, 50},
                    {ZEB_QF_HIGH, high + 1},
                    {ZEB_QF_LOW, 40},
                    {ZEB_QF_LAST, high + 0.5},
                    {ZEB_QF_VOLUME, 123456}};
    zebfake::CompleteQuote("PLMT", quote);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLastBarChanged));
    EXPECT_EQ(series->GetValue(CDataSeries::kClose, last), high + 0.5);
    EXPECT_EQ(series->GetValue(CDataSeries::kHigh, last), high + 1);
    EXPECT_EQ(series->GetValue(CDataSeries::kVolume, last), 123456);

    // An update names only the fields that changed. Its notice is the second, hence the 2 in the
    // wait.
    zebfake::UpdateQuote("PLMT", {{ZEB_QF_LAST, high + 2}, {ZEB_QF_HIGH, high + 2}});
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLastBarChanged, 2));
    EXPECT_EQ(series->GetValue(CDataSeries::kClose, last), high + 2);
    EXPECT_EQ(series->GetBarCount(), last + 1);
    subscriber.Unsubscribe(id);
    EXPECT_EQ(EntryOf(series)->GetClientCount(), 0);
    UninstallSeriesRouting();
}

TEST_F(SeriesRouting, AQuoteCompleteBeforeTheHistoryUpdatesTheLastBarOnArrival) {
    Start();
    const int32_t today = TimeOf(market::ToLocalMoment(kServerNow).date);
    zebfake::QuoteData quote;
    quote.values = {{ZEB_QF_TRADE_TIME, today + 11 * 3600}, {ZEB_QF_OPEN, 1},
                    {ZEB_QF_HIGH, 1000},                    {ZEB_QF_LOW, 0.5},
                    {ZEB_QF_LAST, 999},                     {ZEB_QF_VOLUME, 77}};
    // Complete before the series is asked for, so the values are there while the last bar isn't;
    // they have to be kept until the history arrives.
    zebfake::CompleteQuote("ACME", quote);
    CDataSeries* series = Get("ACME", -1, 20);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLastBarChanged));
    EXPECT_EQ(m_chart.CountOf(kSeriesLoaded, kWmSeriesUpdate), 1u);
    const int32_t last = BarCount(*series) - 1;
    EXPECT_EQ(series->GetDate(last), today);
    EXPECT_EQ(series->GetValue(CDataSeries::kClose, last), 999);
    EXPECT_EQ(series->GetValue(CDataSeries::kHigh, last), 1000);
    EXPECT_EQ(series->GetValue(CDataSeries::kVolume, last), 77);
}

TEST_F(SeriesRouting, FieldValuesFromTheServer) {
    Start();
    CDataSeries* series = Get("PLMT", -2, 40);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    series->Lock();
    // The arrays come before the request, since the values are written by index: the first name
    // goes to `first`, the second to the one after it. The lock is needed because the receiver may
    // be using the series.
    const int32_t first = series->AddArray("QlnRank");
    series->AddArray("SqzPot");
    series->Unlock();
    m_connection->RequestFieldValues(series, first, {"QlnRank", "SqzPot"});
    ASSERT_TRUE(WaitFor(m_chart, kSeriesReloaded));
    const std::vector<market::DailyBar> bars =
        Expected("PLMT Stock", market::BarPeriod::Weekly, 40);
    for (int32_t i = 0; i < series->GetBarCount(); ++i) {
        const int32_t date = bars[static_cast<size_t>(i)].date;
        // The expected value comes from the server's own function, by the date of the bar at the
        // same index; both lists hold the newest 40 weeks, oldest first.
        EXPECT_DOUBLE_EQ(series->GetValue(first, i),
                         ownserver::FieldValue("QlnRank", "PLMT Stock", date));
        EXPECT_DOUBLE_EQ(series->GetValue(first + 1, i),
                         ownserver::FieldValue("SqzPot", "PLMT Stock", date));
    }
    EXPECT_TRUE(series->IsArrayValid(first));
    EXPECT_TRUE(series->IsArrayValid(first + 1));
}

TEST_F(SeriesRouting, NoDataGoesToTheFeedWhenItOffersHistories) {
    Start(7);
    zebfake::SetHistory("NONESUCH", "NONE SUCH INC",
                        {{ComposeTime(2025, 12, 11, 0, 0, 0), 1, 2, 0.5, 1.5, 10},
                         {ComposeTime(2025, 12, 12, 0, 0, 0), 1.5, 3, 1, 2.5, 20}});
    CDataSeries* series = Get("NONESUCH", -1, 50);
    // With histories on offer the connection doesn't fail the series at once; it sends the entry's
    // id in lParam and leaves it to the receiver of the notice to call CreateBarSeriesForEntry.
    ASSERT_TRUE(m_events.WaitFor(kConnectionUseFeedHistory));
    EXPECT_EQ(zebfake::QuoteHandleCount("NONESUCH"), 0) << "the quote was let go";
    const auto entryId = static_cast<uint32_t>(m_events.Last(kConnectionUseFeedHistory)->lParam);
    ASSERT_TRUE(m_connection->CreateBarSeriesForEntry(entryId));
    EXPECT_FALSE(m_connection->CreateBarSeriesForEntry(entryId)) << "it has one already";
    const std::vector<uint32_t> handles = zebfake::BarSeriesHandles("NONESUCH");
    ASSERT_EQ(handles.size(), 1u);
    zebfake::LoadHistory(handles[0]);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    EXPECT_EQ(series->GetBarCount(), 2);
    EXPECT_EQ(series->GetValue(CDataSeries::kClose, 1), 2.5);
    EXPECT_EQ(m_chart.CountOf(kSeriesFailed, kWmSeriesUpdate), 0u);
}

TEST_F(SeriesRouting, NoDataFailsWithoutTheFeedsHistories) {
    // 3 instead of 7 is what takes the feed's histories away; the same symbol then fails on the
    // server's answer.
    Start(3);
    CDataSeries* series = Get("NONESUCH", -1, 50);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesFailed));
    ASSERT_TRUE(m_events.WaitFor(kConnectionNoData));
    // lParam carries a global atom with the symbol. The name has to be read before the atom is
    // deleted.
    const auto atom = static_cast<platform::ui::Atom>(m_events.Last(kConnectionNoData)->lParam);
    EXPECT_EQ(platform::ui::GlobalGetAtomName(atom), "NONESUCH");
    platform::ui::GlobalDeleteAtom(atom);
    EXPECT_TRUE(EntryOf(series)->IsFailed());
    EXPECT_TRUE(zebfake::BarSeriesHandles("NONESUCH").empty());
    // Asked again, the failure answers at once, without a request.
    EventWindow other;
    EXPECT_EQ(Get("NONESUCH", -1, 50, false, &other), series);
    // The notice is posted rather than delivered within the call, so it shows up only after
    // pumping.
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(other.CountOf(kSeriesFailed, kWmSeriesUpdate), 1u);
}

// The server had no data and the feed has no history either (it doesn't know
// the symbol, or gives no bar series at all): the series ends as one nobody
// has data for, with the symbol's "not found" notice, once.
TEST_F(SeriesRouting, TheFeedsNoAfterTheServersEndsLikeNoData) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "the feed refuses" : "the feed gives no series");
        Start(7);
        CDataSeries* series = Get("NONESUCH", -1, 50);
        ASSERT_TRUE(m_events.WaitFor(kConnectionUseFeedHistory));
        const auto entryId =
            static_cast<uint32_t>(m_events.Last(kConnectionUseFeedHistory)->lParam);
        // Changed only after the server has answered, so both rounds take the same path up to
        // CreateBarSeriesForEntry. Connected, it returns true and the refusal comes later;
        // otherwise it returns false and the failure needs no handle.
        zebfake::SetConnected(connected);
        EXPECT_EQ(m_connection->CreateBarSeriesForEntry(entryId), connected);
        const std::vector<uint32_t> handles = zebfake::BarSeriesHandles("NONESUCH");
        ASSERT_EQ(handles.size(), connected ? 1u : 0u);
        if (connected) {
            // The second refusal must add neither another failure nor another "not found" notice.
            zebfake::RefuseHistory(handles[0]);
            zebfake::RefuseHistory(handles[0]);
        }
        ASSERT_TRUE(WaitFor(m_chart, kSeriesFailed));
        ASSERT_TRUE(m_events.WaitFor(kConnectionNoData));
        platform::ui::PumpPostedMessages();
        EXPECT_EQ(m_chart.CountOf(kSeriesFailed, kWmSeriesUpdate), 1u);
        EXPECT_EQ(m_events.CountOf(kConnectionNoData, kWmConnection), 1u);
        const auto atom = static_cast<platform::ui::Atom>(m_events.Last(kConnectionNoData)->lParam);
        EXPECT_EQ(platform::ui::GlobalGetAtomName(atom), "NONESUCH");
        platform::ui::GlobalDeleteAtom(atom);
        EXPECT_TRUE(EntryOf(series)->IsFailed());
        // Each round starts its own server and connection. The windows outlast them, so their
        // events are cleared to keep the next round from counting these.
        TearDown();
        m_events.events.clear();
        m_chart.events.clear();
    }
}

// A failed series everyone let go of is asked for afresh, and fails (and
// tells) again; one still held answers at once.
TEST_F(SeriesRouting, AFailureNobodyHoldsIsAskedForAgain) {
    Start(3);
    CDataSeries* series = Get("NONESUCH", -1, 50);
    ASSERT_TRUE(m_events.WaitFor(kConnectionNoData));
    m_connection->ReleaseSeries(series, m_chart.Handle());
    NewDataLines();
    EventWindow other;
    Get("NONESUCH", -1, 50, false, &other);
    const std::vector<std::string> lines = NewDataLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(",SGS,NONESUCH"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(",SY,NONESUCH:D,"), std::string::npos) << lines[1];
    ASSERT_TRUE(WaitFor(other, kSeriesFailed));
    ASSERT_TRUE(m_events.WaitFor(kConnectionNoData, 2));
    // The new request doesn't leave a second entry beside the failed one.
    EXPECT_EQ(m_connection->GetSeriesCache().GetCount(), 1u);
    // Each of the two notices has an atom to delete, so all events are gone through, not just the
    // last.
    for (const EventWindow::Event& event : m_events.events) {
        if (event.message == kWmConnection && event.wParam == kConnectionNoData)
            platform::ui::GlobalDeleteAtom(static_cast<platform::ui::Atom>(event.lParam));
    }
}

TEST_F(SeriesRouting, SymbolsALineCantCarryAreRefusedWithoutARequest) {
    Start();
    // Moves the mark past what was sent so far, so that anything returned later comes from the
    // refused symbols.
    NewDataLines();
    // A comma separates a payload's parts; quotes, the backslash and control characters are
    // refused as well, and "" and "_IDX" leave no symbol to ask for. None of them gets a cache
    // entry.
    for (const char* symbol : {"A,B", "A'B", "A\"B", "A\\B", "A\x01B", "A\rB", "", "_IDX"})
        EXPECT_EQ(Get(symbol, -1, 50), nullptr) << symbol;
    EXPECT_TRUE(NewDataLines().empty());
    EXPECT_EQ(m_connection->GetSeriesCache().GetCount(), 0u);
}

TEST_F(SeriesRouting, ASharedEntryAnswersAtOnce) {
    Start();
    CDataSeries* series = Get("PLMT", -1, 100);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    NewDataLines();
    EventWindow second;
    EXPECT_EQ(Get("PLMT", -1, 100, false, &second), series);
    platform::ui::PumpPostedMessages();
    EXPECT_EQ(second.CountOf(kSeriesLoaded, kWmSeriesUpdate), 1u);
    EXPECT_TRUE(NewDataLines().empty());
    EXPECT_EQ(EntryOf(series)->GetClientCount(), 2);
    m_connection->ReleaseSeries(series, second.Handle());
    m_connection->ReleaseSeries(series, m_chart.Handle());
    EXPECT_EQ(EntryOf(series)->GetClientCount(), 0);
    // Another interval or the close alone is another series.
    EXPECT_NE(Get("PLMT", -2, 100), series);
    EXPECT_NE(Get("PLMT", -1, 100, true), series);
}

TEST_F(SeriesRouting, AnAnswerCutShortLoadsOnceAfterTheServerIsBack) {
    // Small blocks make sure that 510 bars need more than the three after which the answer is cut.
    Start(7, 256);
    m_server->Server().CutNextAnswer(3);
    CDataSeries* series = Get("PLMT", -1, 510);
    // The server dies after three blocks of the history and comes back.
    ASSERT_TRUE(m_events.WaitFor(kConnectionLost));
    EXPECT_FALSE(series->IsLoaded());
    ASSERT_TRUE(m_server->Server().Restart());
    ASSERT_TRUE(m_events.WaitFor(kConnectionLoggedOn, 2));
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    const std::vector<market::DailyBar> expected =
        Expected("PLMT Stock", market::BarPeriod::Daily, 510);
    series->Lock();
    // Exactly 510: bars of the cut answer must be gone before the full one is written, or they
    // would be counted twice.
    ASSERT_EQ(series->GetBarCount(), 510);
    for (int32_t i = 0; i < 510; ++i) {
        ASSERT_EQ(series->GetDate(i), TimeOf(expected[static_cast<size_t>(i)].date)) << i;
        EXPECT_DOUBLE_EQ(series->GetValue(CDataSeries::kClose, i),
                         expected[static_cast<size_t>(i)].close);
    }
    series->Unlock();
    // The condition is never true, so this pumps for the whole time given and lets a second loaded
    // notice, if there were one, arrive.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(m_chart.CountOf(kSeriesLoaded, kWmSeriesUpdate), 1u);
    size_t histories = 0;
    // The series has key 1, so its history requests start with "1,SY,"; the server's list spans
    // both connections.
    for (const std::string& line : m_server->Lines())
        histories += PayloadOf(line).starts_with("1,SY,") ? 1 : 0;
    EXPECT_EQ(histories, 2u) << "once on each connection";
}

TEST_F(SeriesRouting, APairComesFromItsLegsAndIsBuiltAgainWhenItChanges) {
    Start();
    InstallSeriesRouting(*m_connection);
    NewDataLines();
    CDataSeries* pair = Get("#PLMT-ACME", -1, 50);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    // The pair takes key 1 and sends no line itself; its legs become entries 2 and 3 with ordinary
    // requests.
    EXPECT_EQ(NewDataLines(), (std::vector<std::string>{
                                  "2,SGS,PLMT", "2,SY,PLMT:D,5,open,high,low,close,volume,50",
                                  "3,SGS,ACME", "3,SY,ACME:D,5,open,high,low,close,volume,50"}));
    const CSeriesCache& cache = m_connection->GetSeriesCache();
    CSeriesCacheEntry* plmt = cache.Find("PLMT", -1, 0, 0, false);
    CSeriesCacheEntry* acme = cache.Find("ACME", -1, 0, 0, false);
    ASSERT_TRUE(plmt && acme);
    EXPECT_EQ(plmt->GetDependents(), std::vector<CSeriesCacheEntry*>{EntryOf(pair)});
    const int32_t last = BarCount(*pair) - 1;
    ASSERT_GE(last, 0);
    const int32_t date = pair->GetDate(last);
    double plmtClose = 0, acmeClose = 0;
    // Looked up by date rather than index, since the legs and the pair need not have their bars at
    // the same positions.
    ASSERT_TRUE(plmt->GetSeries()->GetValueAtDate(CDataSeries::kClose, date, plmtClose));
    ASSERT_TRUE(acme->GetSeries()->GetValueAtDate(CDataSeries::kClose, date, acmeClose));
    // The long leg's close divided by the short leg's: 50 and 20 would give 2.5.
    EXPECT_DOUBLE_EQ(pair->GetValue(CDataSeries::kClose, last), plmtClose / acmeClose);

    // Its definition changed: the clients ask again and the pair is computed
    // again from its legs, which are cached already.
    m_connection->NotifySymbolUpdated("#PLMT-ACME");
    ASSERT_TRUE(WaitFor(m_chart, kSeriesRerequest));
    // The same entry is used again and computed afresh, so the pointer holds, the stale mark goes
    // and no line is sent.
    EXPECT_EQ(Get("#PLMT-ACME", -1, 50), pair);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded, 2));
    EXPECT_FALSE(EntryOf(pair)->IsStale());
    EXPECT_EQ(BarCount(*pair), last + 1);
    EXPECT_TRUE(NewDataLines().empty());

    // A pair that names a pair as a leg is refused rather than followed.
    m_connection->GetPairList().AddParsedPair("#SELF-#SELF");
    Get("#SELF-#SELF", -1, 50);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesFailed));
    UninstallSeriesRouting();
}

// "Calculate Pair" works on a copy: the pair's record and each leg's last
// close as its cached series holds them, with no lock held afterwards.
TEST_F(SeriesRouting, APairsCopyHasItsLegsLastCloses) {
    Start();
    InstallSeriesRouting(*m_connection);
    CDataSeries* pair = Get("#PLMT-ACME", -1, 50);
    ASSERT_TRUE(WaitFor(m_chart, kSeriesLoaded));
    const CSeriesCache& cache = m_connection->GetSeriesCache();
    const auto lastClose = [&](const char* symbol) {
        const CDataSeries& leg = *cache.Find(symbol, -1, 0, 0, false)->GetSeries();
        return leg.GetValue(CDataSeries::kClose, leg.GetBarCount() - 1);
    };
    const std::optional<PairToCalculate> copy = m_connection->CopyPair(pair);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->pair.name, "#PLMT-ACME");
    ASSERT_EQ(copy->pair.longLegs.size(), 1u);
    ASSERT_EQ(copy->pair.shortLegs.size(), 1u);
    EXPECT_EQ(copy->pair.longLegs[0].symbol, "PLMT");
    EXPECT_EQ(copy->pair.shortLegs[0].symbol, "ACME");
    EXPECT_EQ(copy->longCloses, std::vector<double>{lastClose("PLMT")});
    EXPECT_EQ(copy->shortCloses, std::vector<double>{lastClose("ACME")});
    EXPECT_FALSE(IsNoValue(copy->longCloses[0]));

    // A leg's own series is no pair, and neither is a series not cached.
    EXPECT_FALSE(m_connection->CopyPair(cache.Find("PLMT", -1, 0, 0, false)->GetSeries()));
    // Same symbol and interval as a cached leg, but this object isn't the one the cache holds, and
    // that is what counts.
    CDataSeries stranger("PLMT", -1, 0, 0);
    EXPECT_FALSE(m_connection->CopyPair(&stranger));
    UninstallSeriesRouting();
}

// The lines of a series against a peer of the test's own, which decides when
// logons are answered and where a connection ends.
class SeriesResubmission : public ::testing::Test {
protected:
    // Stops short of logging on, so that a test can ask for a series before the logon is answered.
    void SetUp() override {
        zebfake::Reset();
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_peer.HostList());
        m_connection->SetNotifyWindow(m_events.Handle());
        m_connection->SetListHandler(&m_lists);
    }
    void TearDown() override {
        m_connection->Shutdown();
        zebfake::Reset();
    }
    // Answers the logon the peer reads next.
    void AcceptLogon(const std::string& payloadEnd) {
        const std::string logon = m_peer.ReadLine();
        EXPECT_EQ(VerbOf(logon), "LIN");
        // The end of the payload tells the logons apart: ",2,Ostrane" on the first connection,
        // ",3" on the second.
        EXPECT_TRUE(PayloadOf(logon).ends_with(payloadEnd)) << logon;
        const int logons = m_lists.logons;
        ASSERT_TRUE(m_peer.Send(kAcceptedLogon));
        ASSERT_TRUE(PumpUntil([&] { return m_lists.logons > logons; }));
    }
    // The next line after everything the connection queued so far.
    std::vector<std::string> LinesUpToMarker() {
        const std::string marker = "0,SGS,MARK" + std::to_string(++m_markers);
        m_connection->QueueRequest(kVerbData, marker);
        std::vector<std::string> payloads;
        for (;;) {
            const std::string line = m_peer.ReadLine();
            // An empty line ends the loop too, so a peer that has nothing more to read can't keep
            // it going; the lines so far are returned.
            if (line.empty() || PayloadOf(line) == marker) return payloads;
            payloads.push_back(PayloadOf(line));
        }
    }
    static std::string Dsb(uint8_t flags, const std::vector<int32_t>& dates) {
        // Builds one data answer for the series with key 1. Only the first block is used, so the
        // dates have to fit in one; the test gives them newest first.
        std::vector<ownserver::DataRecord> records;
        for (const int32_t date : dates) records.push_back({date, {1, 2, 0.5, 1.5, 100}});
        std::vector<uint8_t> block = ownserver::EncodeDataBlocks(1, records).front();
        // Overwrites the block's flags, which lets a test send data without kBlockLast and so
        // leave the answer unfinished.
        block[2 + 4] = flags;
        // Built from the byte range, not a C string, because the block may hold zero bytes.
        return "DSB,1,9|" + std::string(block.begin(), block.end());
    }

    TestClock m_clock;
    EventWindow m_events;
    EventWindow m_chart;
    RawPeer m_peer;
    LogonCounter m_lists;
    std::unique_ptr<CServerConnection> m_connection;
    const ScopedFeedServices m_services{0};
    int m_markers = 0;
};

TEST_F(SeriesResubmission, EachConnectionHearsARequestOnce) {
    const std::vector<std::string> lines = {"1,SGS,PLMT",
                                            "1,SY,PLMT:D,5,open,high,low,close,volume,50"};
    ASSERT_EQ(m_connection->Logon("demo", "demo"), 1);
    ASSERT_TRUE(m_peer.Accept());
    // Asked for before the logon is answered: held, then sent once.
    CDataSeries* series = m_connection->GetSeries("PLMT", -1, 0, 0, 50, m_chart.Handle(), false);
    AcceptLogon(",2,Ostrane");
    EXPECT_EQ(LinesUpToMarker(), lines);
    // A second logon on the same connection asks for nothing again.
    const int logons = m_lists.logons;
    // An answer to no new logon: the handler runs again, but the lines already went out on this
    // connection.
    ASSERT_TRUE(m_peer.Send(kAcceptedLogon));
    ASSERT_TRUE(PumpUntil([&] { return m_lists.logons > logons; }));
    EXPECT_TRUE(LinesUpToMarker().empty());

    // Two bars of the answer, then the connection is lost: they are dropped
    // and the next connection asks again.
    ASSERT_TRUE(m_peer.Send(Dsb(kBlockHasData, {20251212, 20251211})));
    // Waits until both bars are in the series, or closing the connection might come first and
    // there would be nothing to drop.
    ASSERT_TRUE(PumpUntil([&] { return BarCount(*series) == 2; }));
    m_peer.Close();
    ASSERT_TRUE(m_peer.Accept());
    AcceptLogon(",3");
    EXPECT_EQ(LinesUpToMarker(), lines);
    EXPECT_EQ(BarCount(*series), 0);
    // Sent newest first and kept oldest first, so index 0 becomes 10 December. Three bars and not
    // five show that the two from the lost connection are gone.
    ASSERT_TRUE(m_peer.Send(Dsb(kBlockHasData | kBlockLast, {20251212, 20251211, 20251210})));
    ASSERT_TRUE(PumpUntil([&] { return m_chart.CountOf(kSeriesLoaded, kWmSeriesUpdate) == 1; }));
    EXPECT_EQ(series->GetBarCount(), 3);
    EXPECT_EQ(series->GetDate(0), ComposeTime(2025, 12, 10, 0, 0, 0));
}

}  // namespace
}  // namespace server_test
