/*
 * Feeds hand-made answers to CSeriesReplies and looks at the series cache, the notices sent to a
 * client window and the events posted to the host. An answer finds its series by the request key,
 * or by key * 1000 + part for added fields. Blocks gather until one is flagged as the last; then
 * the arrays become valid and the clients are told. The fixture uses the fake feed, so falling
 * back to feed history can be followed without a real one.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/global_atoms.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/routing/series_replies.h"
#include "plotmere/server/tests/connection_test_support.h"
#include "zeb/fake/fake_adapter.h"

// The server's data answers into the series cache, block by block, without a
// connection: what each kind of answer stores, and what it must not.
namespace server_test {
namespace {


// One record as a test writes it down, with its own values. The time comes last and defaults to
// midnight, so daily records can leave it out.
struct Record {
    int32_t year, month, day;
    std::vector<double> values;
    int32_t hour = 0;
    int32_t minute = 0;
};

// Packs the values of all records into one array, as DataBlock holds them. A record keeps its
// offset and count: records of 5 and 2 values get offsets 0 and 5. The offset is the array's size
// before the record's values are appended, so the two steps can't change places.
DataBlock Block(uint32_t id, uint8_t flags, const std::vector<Record>& records) {
    DataBlock block;
    block.id = id;
    block.flags = flags;
    for (const Record& r : records) {
        DataRecord record{r.year,
                          r.month,
                          r.day,
                          r.hour,
                          r.minute,
                          static_cast<uint32_t>(block.values.size()),
                          static_cast<uint32_t>(r.values.size())};
        block.records.push_back(record);
        block.values.insert(block.values.end(), r.values.begin(), r.values.end());
    }
    return block;
}

constexpr uint8_t kLast = kBlockHasData | kBlockLast;

// Stands in for the connection and keeps what the replies ask of it. PostEvent is const in the
// interface, which is why the event list is mutable.
class RecordingHost : public CSeriesReplies::Host {
public:
    struct Event {
        uint32_t wParam;
        platform::ui::LPARAM lParam;
    };
    void PostEvent(uint32_t wParam, platform::ui::LPARAM lParam) const override {
        events.push_back({wParam, lParam});
    }
    void ResubmitRequests() override { ++resubmits; }

    mutable std::vector<Event> events;
    int resubmits = 0;
};

class SeriesRepliesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Feed state and posted messages are global to the process, so what an earlier test left
        // there would otherwise be counted in this one.
        zebfake::Reset();
        platform::ui::PumpPostedMessages();
    }
    void TearDown() override {
        // The cache is emptied before the fake feed is reset, while handles its series may hold
        // still belong to a live feed.
        m_cache.RemoveAll();
        zebfake::Reset();
    }

    // Adds a series waiting for its answer. The key is what an answer must carry to reach it, the
    // window is its client and so gets the notices, and bars is the most the answer may store.
    CSeriesCacheEntry& Entry(const std::string& symbol, int32_t interval, int32_t key, int32_t kind,
                             int32_t bars = 510) {
        CSeriesCacheEntry* entry = m_cache.Add(symbol, interval, 0, 0, key, bars);
        entry->AddClient(m_window.Handle());
        entry->GetSeries()->SetKind(kind);
        return *entry;
    }
    // A loaded daily series with bars at 00:00 of these December 2025 days.
    CSeriesCacheEntry& Loaded(int32_t key, const std::vector<int32_t>& days) {
        CSeriesCacheEntry& entry = Entry("PLMT", -1, key, kKindStock);
        CDataSeries& s = *entry.GetSeries();
        s.AddPriceArrays();
        s.Reserve(static_cast<int32_t>(days.size()));
        for (const int32_t day : days) {
            const double v[5] = {1, 2, 0.5, 1.5, 100};
            s.AppendBar(2025, 12, day, 0, 0, v, 5);
        }
        s.ExtendDates(s.GetBarCount(), -1);
        // Loads the series without an answer, so a test can begin with what comes after the bars.
        entry.NotifyLoaded();
        Pump();
        return entry;
    }
    // Delivers the posted notices first, then counts. The count runs over the whole test unless
    // the events are cleared, so the same number twice means that no new notice came.
    size_t Notices(uint32_t code) {
        Pump();
        return m_window.CountOf(code, kWmSeriesUpdate);
    }
    void Pump() { platform::ui::PumpPostedMessages(); }

    CSeriesCache m_cache;
    RecordingHost m_host;
    // Holds on to the cache and the host, so it has to be declared after both: members are built
    // in this order and destroyed in reverse.
    CSeriesReplies m_replies{m_cache, m_host};
    EventWindow m_window;
};

TEST_F(SeriesRepliesTest, BarsTakeTheValueCountOfTheirKind) {
    struct Case {
        const char* symbol;
        int32_t kind;
        int32_t interval;
        std::vector<double> kept;     // a record the series takes
        std::vector<double> skipped;  // one it doesn't (empty: both kept)
        std::vector<double> bar;      // the stored bar, array by array
        int32_t arrays;
    };
    const double none = kNoValue;
    // A record whose value count doesn't fit its series is left out: a stock takes five values, an
    // index four with no volume. A fund takes four at interval -3, but at -1 and -6 its last value
    // fills all four prices, so {1, 2, 3, 4, 5} becomes a flat bar of 5.
    const Case cases[] = {
        {"PLMT", kKindStock, -1, {1, 3, 0.5, 2, 900}, {1, 3, 0.5, 2}, {1, 3, 0.5, 2, 900}, 5},
        {"$PMX", kKindIndex, -2, {1, 3, 0.5, 2}, {1, 3, 0.5, 2, 900}, {1, 3, 0.5, 2, none}, 5},
        {"PLMGX", kKindMutualFund, -3, {1, 3, 0.5, 2}, {2}, {1, 3, 0.5, 2, none}, 5},
        {"PLMT", kKindSeasonality, -1, {2}, {1, 2}, {2}, 1},
        // A fund daily keeps each record's last value, whatever their count.
        {"PLMGX", kKindMutualFund, -1, {1, 2, 3, 4, 5}, {}, {5, 5, 5, 5, none}, 5},
        {"PLMGX", kKindMutualFund, -6, {7}, {}, {7, 7, 7, 7, none}, 5},
    };
    int32_t key = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " kind " + std::to_string(c.kind));
        CSeriesCacheEntry& entry = Entry(c.symbol, c.interval, key, c.kind);
        // Where nothing is skipped the kept record is sent twice, and two bars are expected
        // instead of one.
        const std::vector<double>& second = c.skipped.empty() ? c.kept : c.skipped;
        m_replies.OnDataBlock(
            "DSB", Block(key++, kLast, {{2025, 12, 12, c.kept}, {2025, 12, 11, second}}));
        const CDataSeries& s = *entry.GetSeries();
        ASSERT_EQ(s.GetArrayCount(), c.arrays);
        ASSERT_EQ(s.GetBarCount(), c.skipped.empty() ? 2 : 1);
        // The record of 12/12 is sent first but stored last, so the last bar is the one to
        // compare.
        for (int32_t a = 0; a < c.arrays; ++a)
            EXPECT_EQ(s.GetValue(a, s.GetBarCount() - 1), c.bar[a]) << "array " << a;
        EXPECT_TRUE(s.IsLoaded());
    }
}

TEST_F(SeriesRepliesTest, BlocksOfOneAnswerLoadOnceOldestFirst) {
    CSeriesCacheEntry& entry = Entry("PLMT", -1, 7, kKindStock);
    m_replies.OnDataBlock(
        "DSB", Block(7, kBlockHasData,
                     {{2025, 12, 12, {1, 1, 1, 12, 1}}, {2025, 12, 11, {1, 1, 1, 11, 1}}}));
    EXPECT_FALSE(entry.GetSeries()->IsLoaded()) << "more blocks follow";
    EXPECT_EQ(Notices(kSeriesLoaded), 0u);
    m_replies.OnDataBlock("DSB", Block(7, kLast, {{2025, 12, 10, {1, 1, 1, 10, 1}}}));
    const CDataSeries& s = *entry.GetSeries();
    ASSERT_EQ(s.GetBarCount(), 3);
    // The answer runs from 12/12 back to 12/10 over two blocks. Bar 0 has to be the oldest, with
    // close 10, so the order is turned for the answer as a whole and not block by block.
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.GetDate(i), ComposeTime(2025, 12, 10 + i, 0, 0, 0));
        EXPECT_EQ(s.GetValue(CDataSeries::kClose, i), 10 + i);
        EXPECT_TRUE(s.IsArrayValid(i));
    }
    EXPECT_GT(s.GetDateCount(), 3) << "future dates for the time scale";
    EXPECT_EQ(Notices(kSeriesLoaded), 1u);
    // A second answer for a loaded series would double its bars.
    m_replies.OnDataBlock("DSB", Block(7, kLast, {{2025, 12, 12, {1, 1, 1, 12, 1}}}));
    EXPECT_EQ(s.GetBarCount(), 3);
    EXPECT_EQ(Notices(kSeriesLoaded), 1u);
}

TEST_F(SeriesRepliesTest, ImpossibleStampsAndBarsPastTheCountAskedForAreDropped) {
    CSeriesCacheEntry& entry = Entry("PLMT", -1, 3, kKindStock, 3);
    const std::vector<double> v = {1, 2, 0.5, 1.5, 10};
    // The first eight records each break one rule: month 13, 29 February in a year without one, 31
    // April, day 0, hour 24, minute 60, and the years 2100 and 1900. Four good ones follow, newest
    // first.
    m_replies.OnDataBlock("DSB", Block(3, kLast,
                                       {{2025, 13, 1, v},
                                        {2025, 2, 29, v},
                                        {2025, 4, 31, v},
                                        {2025, 12, 0, v},
                                        {2025, 12, 9, v, 24, 0},
                                        {2025, 12, 9, v, 0, 60},
                                        {2100, 1, 2, v},
                                        {1900, 1, 2, v},
                                        {2025, 12, 9, v},
                                        {2025, 12, 8, v},
                                        {2025, 12, 5, v},
                                        {2025, 12, 4, v}}));
    const CDataSeries& s = *entry.GetSeries();
    ASSERT_EQ(s.GetBarCount(), 3) << "three asked for";
    // The dropped records don't use up the three places. 12/9, 12/8 and 12/5 fill them, and 12/4,
    // the oldest, is left out.
    EXPECT_EQ(s.GetDate(0), ComposeTime(2025, 12, 5, 0, 0, 0));
    EXPECT_EQ(s.GetDate(2), ComposeTime(2025, 12, 9, 0, 0, 0));
}

TEST_F(SeriesRepliesTest, OneValueHistoriesAreFlatBarsOfTheLastValue) {
    CSeriesCacheEntry& entry = Entry("SIDX_FINANCE", -1, 4, kKindSectorIndex);
    m_replies.OnDataBlock("XSID", Block(4, kLast, {{2025, 12, 12, {7, 8}}, {2025, 12, 11, {}}}));
    const CDataSeries& s = *entry.GetSeries();
    ASSERT_EQ(s.GetArrayCount(), 5);
    ASSERT_EQ(s.GetBarCount(), 1) << "a record without values has nothing to give";
    // Of the values 7 and 8 the last one counts, and it becomes open, high, low and close alike.
    for (int32_t a = 0; a < 4; ++a) EXPECT_EQ(s.GetValue(a, 0), 8);
    EXPECT_EQ(s.GetValue(CDataSeries::kVolume, 0), kNoValue);
    EXPECT_EQ(Notices(kSeriesLoaded), 1u);
}

TEST_F(SeriesRepliesTest, FieldValuesLandAtTheBarAtOrBefore) {
    CSeriesCacheEntry& entry = Loaded(12, {1, 3, 8});
    CDataSeries& s = *entry.GetSeries();
    // The price arrays take 0 to 4, so added fields start at 5. An answer's values go to the added
    // arrays in order, the first value to array 5.
    ASSERT_EQ(s.AddArray("QlnRank"), 5);
    ASSERT_EQ(s.AddArray("SqzPot"), 6);
    // Newest first; the third value of a record has no array to go to.
    m_replies.OnDataBlock(
        "XS2K", Block(12005, kBlockHasData, {{2025, 12, 9, {1, 2, 99}}, {2025, 12, 3, {3, 4}}}));
    EXPECT_EQ(Notices(kSeriesReloaded), 0u);
    m_replies.OnDataBlock("XS2K",
                          Block(12005, kLast, {{2025, 12, 2, {5, 6}}, {2025, 11, 30, {7, 8}}}));
    // 12/9 has no bar of its own and goes to bar 2, which is 12/8. 12/3 matches bar 1 exactly.
    // 11/30 lies before the first bar and is dropped, so it doesn't overwrite the 5 and 6 at bar
    // 0.
    EXPECT_EQ(s.GetValue(5, 2), 1);
    EXPECT_EQ(s.GetValue(6, 2), 2);
    EXPECT_EQ(s.GetValue(5, 1), 3);
    EXPECT_EQ(s.GetValue(6, 1), 4);
    EXPECT_EQ(s.GetValue(5, 0), 5) << "12/2 is at bar 12/1";
    EXPECT_EQ(s.GetValue(6, 0), 6);
    // The surplus value 99 must not create an array.
    EXPECT_EQ(s.GetArrayCount(), 7);
    EXPECT_TRUE(s.IsArrayValid(5));
    EXPECT_TRUE(s.IsArrayValid(6));
    EXPECT_EQ(Notices(kSeriesReloaded), 1u);

    // A series still waiting for its bars takes no values and stays unloaded.
    CSeriesCacheEntry& waiting = Entry("ACME", -1, 13, kKindStock);
    waiting.GetSeries()->AddArray("QlnRank");
    m_replies.OnDataBlock("XS2K", Block(13000, kLast, {{2025, 12, 9, {1}}}));
    EXPECT_FALSE(waiting.GetSeries()->IsLoaded());
    EXPECT_EQ(Notices(kSeriesReloaded), 1u);
}

TEST_F(SeriesRepliesTest, AnswersForKeysNoLongerCachedAreDropped) {
    Loaded(5, {1, 2});
    // The cache holds key 5 alone, and none of these ids leads to it. The last is the largest a
    // 24-bit id can be.
    for (const uint32_t id : {6u, 0u, 16777u, 70000u, 0xFFFFFFu})
        m_replies.OnDataBlock("DSB", Block(id, kLast, {{2025, 12, 9, {1, 1, 1, 1, 1}}}));
    m_replies.OnDataBlock("XS2K", Block(6005, kLast, {{2025, 12, 9, {1}}}));
    m_replies.OnDataText("XGS", {6, 1, 0, 1, {"X/Y"}});
    EXPECT_EQ(m_cache.GetAt(0)->GetSeries()->GetBarCount(), 2);
    // A dropped answer isn't reported to the host either.
    EXPECT_TRUE(m_host.events.empty());
}

TEST_F(SeriesRepliesTest, NoDataFallsBackToTheFeedOrFails) {
    struct Case {
        const char* code;
        int32_t interval;
        uint32_t services;
        bool client;
        uint32_t event;  // 0: none
    };
    // The feed takes over when the services include bit 4, as 7 and 4 do and 3 doesn't, and the
    // answer is a DSB or XID one. The same services don't help at interval -6 or for XSID. A
    // failure is posted to the host if the series has a client, but not at interval -6.
    const Case cases[] = {
        {"DSB", -1, 7, true, kConnectionUseFeedHistory},
        {"XID", -2, 4, true, kConnectionUseFeedHistory},
        {"DSB", -1, 3, true, kConnectionNoData},
        {"DSB", -6, 7, true, 0},
        {"XSID", -1, 7, true, kConnectionNoData},
        {"DSB", -1, 3, false, 0},
    };
    int32_t key = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.interval) + " services " +
                     std::to_string(c.services));
        const ScopedFeedServices services(c.services);
        m_host.events.clear();
        m_window.events.clear();
        CSeriesCacheEntry& entry = Entry("NOSUCH", c.interval, key, kKindStock);
        if (!c.client) entry.RemoveClient(m_window.Handle());
        CDataSeries& s = *entry.GetSeries();
        // Gives the series an open feed quote, so the test can see that handing over to feed
        // history releases it.
        s.SetFeedQuote(ZEBQCreate("NOSUCH", SeriesCacheQuoteCallback, entry.GetId()));
        // An answer without data is a last block with no records and without the data flag.
        m_replies.OnDataBlock(c.code, Block(key++, kBlockLast, {}));
        ASSERT_EQ(m_host.events.size(), c.event == 0 ? 0u : 1u);
        if (c.event == kConnectionUseFeedHistory) {
            // This event carries the id of the cache entry, not the request key.
            EXPECT_EQ(m_host.events[0].lParam, static_cast<platform::ui::LPARAM>(entry.GetId()));
            // The series is still waiting, now for the feed, so it must not count as failed.
            EXPECT_FALSE(entry.IsFailed());
            EXPECT_EQ(s.GetFeedQuote(), 0u);
            EXPECT_EQ(zebfake::QuoteHandleCount("NOSUCH"), 0) << "released";
            continue;
        }
        EXPECT_TRUE(entry.IsFailed());
        EXPECT_EQ(Notices(kSeriesFailed), c.client ? 1u : 0u);
        if (c.event == kConnectionNoData) {
            // The symbol travels as a global atom, and whoever receives the event has to delete
            // it. Here that is the test.
            const auto atom = static_cast<platform::ui::Atom>(m_host.events[0].lParam);
            EXPECT_EQ(platform::ui::GlobalGetAtomName(atom), "NOSUCH");
            platform::ui::GlobalDeleteAtom(atom);
        }
        // A failed series keeps its quote, so it is released here before the next case.
        s.ReleaseFeedHandles();
    }
}

TEST_F(SeriesRepliesTest, SymbolInformationFillsTheTexts) {
    CSeriesCacheEntry& entry = Entry("PLMT", -1, 9, kKindStock);
    // The fields are symbol, name, group number, group name, sector number, sector name and
    // exchange. The underscore in the group name is turned back into a slash.
    m_replies.OnDataText(
        "XGS", {9, 1, 0, 1, {"PLMT/PLOTMERE LABS/61/Software_Services/9/TECH SERVICES/Stock"}});
    const CDataSeries& s = *entry.GetSeries();
    EXPECT_EQ(s.GetName(), "PLOTMERE LABS");
    EXPECT_EQ(s.GetGroupNumber(), 61);
    EXPECT_EQ(s.GetGroupName(), "Software/Services");
    EXPECT_EQ(s.GetSectorNumber(), 9);
    EXPECT_EQ(s.GetSectorName(), "TECH SERVICES");
    EXPECT_EQ(s.GetExchange(), "Stock");
    EXPECT_EQ(Notices(kSeriesTitleChanged), 0u) << "not loaded yet";

    // A loaded series is told; fields that aren't there or aren't numbers
    // leave what it has.
    CSeriesCacheEntry& index = Loaded(10, {1});
    m_replies.OnDataText("XGS", {10, 1, 0, 1, {"PMX/PLOTMERE COMPOSITE/x"}});
    EXPECT_EQ(index.GetSeries()->GetName(), "PLOTMERE COMPOSITE");
    // "x" isn't a number, so the group number stays at -1.
    EXPECT_EQ(index.GetSeries()->GetGroupNumber(), -1);
    EXPECT_EQ(Notices(kSeriesTitleChanged), 1u);
    m_replies.OnDataText("XGS", {10, 1, 0, 0, {}});
    // An answer without items changes nothing and sends no second notice.
    EXPECT_EQ(Notices(kSeriesTitleChanged), 1u);
}

TEST_F(SeriesRepliesTest, SqueezeDataAtTheBarAtOrBeforeItsDate) {
    CSeriesCacheEntry& entry = Loaded(14, {1, 3, 8});
    CDataSeries& s = *entry.GetSeries();
    const int32_t confidence = s.AddArrayByDates("SqzConf");
    const int32_t row = s.AddArrayByDates("SqzRow");
    // An item is a date, a confidence and a row. 12/9 goes to bar 2 (12/8) and 12/2 to bar 0
    // (12/1), while "bad" is passed over and doesn't stop the rest.
    m_replies.OnDataText("XQD", {14, 0, 0, 3, {"12/9/2025/61.5/3", "12/2/2025/10/-2", "bad"}});
    EXPECT_EQ(Notices(kSeriesReloaded), 0u) << "more parts follow";
    // Neither item may land: 11/30 is before the first bar, and there is no month 13.
    m_replies.OnDataText("XQD", {14, 1, 0, 2, {"11/30/2025/1/1", "13/1/2025/1/1"}});
    EXPECT_EQ(s.GetValue(confidence, 2), 61.5);
    EXPECT_EQ(s.GetValue(row, 2), 3);
    EXPECT_EQ(s.GetValue(confidence, 0), 10);
    EXPECT_EQ(s.GetValue(row, 0), -2);
    // Bar 1 is 12/3, for which no item came. Values aren't carried forward from bar 0.
    EXPECT_EQ(s.GetValue(confidence, 1), kNoValue);
    EXPECT_TRUE(s.IsArrayValid(confidence));
    EXPECT_TRUE(s.IsArrayValid(row));
    EXPECT_EQ(Notices(kSeriesReloaded), 1u);
}

TEST_F(SeriesRepliesTest, ALogonAsksForTheSeriesAgain) {
    m_replies.OnLoggedOn();
    EXPECT_EQ(m_host.resubmits, 1);
}

// Random blocks of every code into series of every kind and state, bounded:
// nothing may be written outside a series' room, under the sanitizers.
TEST_F(SeriesRepliesTest, RandomBlocksStayInsideTheSeries) {
    const ScopedFeedServices services(7);
    // The fixed seed makes a failing run repeat with the same standard library. Another library
    // may draw other numbers, since the distribution's method isn't laid down by the standard.
    std::mt19937 random(20251212);
    const auto pick = [&](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    const char* const codes[] = {"DSB", "XID", "XSID", "XGID", "XS2K", "XC2K", "XG2K", "XSEA"};
    for (int round = 0; round < 40; ++round) {
        m_cache.RemoveAll();
        for (int32_t key = 1; key <= 8; ++key) {
            CSeriesCacheEntry& entry =
                Entry("SYM" + std::to_string(key), pick(-6, 2), key, pick(0, 9), pick(0, 40));
            CDataSeries& s = *entry.GetSeries();
            // Keys 3 and 6 get an added array, so field answers have a place to go there and none
            // in the other series.
            if (key % 3 == 0) s.AddArray("Added");
            // Key 8 takes its bars from the feed instead of an answer, a state in which server
            // blocks must do no harm either.
            if (key == 8) {
                s.SetFeedBarSeries(zebfake::CreateBarSeries(
                    "SYM8", "", {{ComposeTime(2025, 12, 1, 0, 0, 0), 1, 2, 0.5, 1.5, 10}}));
                s.TakeFeedBars(ZEB_REASON_HISTORY);
            }
        }
        for (int block = 0; block < 60; ++block) {
            // Keys 0 and 9 have no series, so some answers go nowhere.
            const int32_t key = pick(0, 9);
            const bool field = pick(0, 1) == 1;
            const uint32_t id = field ? static_cast<uint32_t>(key * 1000 + pick(0, 12))
                                      : static_cast<uint32_t>(key);
            std::vector<Record> records(static_cast<size_t>(pick(0, 30)));
            for (Record& r : records) {
                // Each range reaches past what a date or time allows, such as month 0 and 14 or
                // minute 61, so good and impossible stamps are mixed.
                r = {pick(1960, 2045), pick(0, 14), pick(0, 32), {}, pick(0, 25), pick(0, 61)};
                r.values.resize(static_cast<size_t>(pick(0, 7)), pick(-1000, 1000) / 8.0);
            }
            const auto flags = static_cast<uint8_t>(pick(0, 3));
            m_replies.OnDataBlock(codes[pick(0, 7)], Block(id, flags, records));
            if (block % 10 == 0)
                m_replies.OnDataText(pick(0, 1) ? "XGS" : "XQD",
                                     {key, pick(0, 1), 0, 1, {"1/2/2025/x/3/4/5/6/7"}});
        }
        for (size_t i = 0; i < m_cache.GetCount(); ++i) {
            const CSeriesCacheEntry& entry = *m_cache.GetAt(i);
            const CDataSeries& s = *entry.GetSeries();
            // The feed decides how many bars such a series has, so the count asked for is no bound
            // for it.
            if (s.GetFeedBarSeries() != 0) continue;
            EXPECT_LE(s.GetBarCount(), std::max(entry.GetRequestedBarCount(), 0));
            EXPECT_LE(s.GetBarCount(), s.GetCapacity());
        }
        Pump();
    }
    // The events of all rounds are still here. Those for missing data own an atom that would
    // outlive the test, while the others carry an entry id and need no release.
    for (const RecordingHost::Event& event : m_host.events) {
        if (event.wParam == kConnectionNoData)
            platform::ui::GlobalDeleteAtom(static_cast<platform::ui::Atom>(event.lParam));
    }
}

}  // namespace
}  // namespace server_test
