/*
 * Feeds fake quotes to a cached three-bar series and checks which bar changes, which bars are
 * added and what a client window is told. Open builds the series, ties a quote to its cache entry
 * and marks it loaded; a test then completes or updates that quote through zebfake and calls
 * Pumped, which delivers the posted notices and returns their codes. Values are read from the
 * series itself, so both the notice and the stored data are checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/ui/message_queue.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/time/time_value.h"
#include "recording_window.h"
#include "zeb/fake/fake_adapter.h"

namespace {

using Codes = std::vector<uint32_t>;

constexpr int32_t kHour = 3600;

// Three bars of a server-loaded series on Mon 5 to Wed 7 January 2026 (daily)
// or at 9:30, 9:35 and 9:40 on the 7th (five minutes), with a live quote.
class QuoteUpdates : public ::testing::Test {
protected:
    void SetUp() override {
        zebfake::Reset();
        platform::ui::PumpPostedMessages();
    }
    void TearDown() override { zebfake::Reset(); }

    // A negative interval gives daily bars stamped at midnight, a positive one intraday bars that
    // many minutes long. Bar i opens at 10+i, so the last bar is open 12, high 14, low 11, close
    // 13, volume 100, the figures the tests expect when a quote is refused.
    CDataSeries& Open(int32_t interval, int32_t start, int32_t end) {
        entry_ = cache_.Add("IBM", interval, start, end, 1, 510);
        entry_->AddClient(chart_.Handle());
        CDataSeries& s = *entry_->GetSeries();
        s.AddPriceArrays();
        s.Reserve(3);
        for (int32_t i = 0; i < 3; ++i) {
            const double v[5] = {10.0 + i, 12.0 + i, 9.0 + i, 11.0 + i, 100};
            if (interval < 0) {
                s.AppendBar(2026, 1, 5 + i, 0, 0, v, 5);
            } else {
                s.AppendBar(2026, 1, 7, 9, 30 + 5 * i, v, 5);
            }
        }
        s.ExtendDates(3, interval);
        s.SetFeedQuote(ZEBQCreate("IBM", SeriesCacheQuoteCallback, entry_->GetId()));
        entry_->NotifyLoaded();
        platform::ui::PumpPostedMessages();
        // Drops whatever loading posted, so the first Pumped in a test holds quote notices only.
        chart_.notices.clear();
        return s;
    }
    // The fixed volume of 5000 differs from the loaded bars' 100, which shows that an appended bar
    // took its volume from the quote.
    static std::map<int32_t, double> Quote(int32_t time, double open, double high, double low,
                                           double last) {
        return {{ZEB_QF_TRADE_TIME, time}, {ZEB_QF_OPEN, open}, {ZEB_QF_HIGH, high},
                {ZEB_QF_LOW, low},         {ZEB_QF_LAST, last}, {ZEB_QF_VOLUME, 5000}};
    }
    static zebfake::QuoteData Complete(std::map<int32_t, double> values) {
        zebfake::QuoteData data;
        data.name = "International Business Machines";
        data.values = std::move(values);
        return data;
    }
    // Clears the notices after copying their codes, so each call reports only what arrived since
    // the one before.
    Codes Pumped() {
        platform::ui::PumpPostedMessages();
        Codes codes = chart_.Codes();
        chart_.notices.clear();
        return codes;
    }

    CSeriesCache cache_;
    CSeriesCacheEntry* entry_ = nullptr;
    // Declared after the cache and therefore destroyed before it; TearDown has reset the fake feed
    // by then.
    RecordingWindow chart_;
};

TEST_F(QuoteUpdates, DailyUpdatesTheDaysBarOrAppendsOnAFutureDate) {
    CDataSeries& s = Open(-1, 0, 0);
    const int32_t wed = ComposeTime(2026, 1, 7, 0, 0, 0);
    zebfake::CompleteQuote("IBM", Complete(Quote(wed + 10 * kHour, 12, 20, 8, 13.5)));
    EXPECT_EQ(Pumped(), Codes{kSeriesLastBarChanged});
    EXPECT_EQ(s.GetBarCount(), 3);
    EXPECT_EQ(s.GetValue(CDataSeries::kClose, 2), 13.5);
    EXPECT_EQ(s.GetValue(CDataSeries::kHigh, 2), 20);
    EXPECT_EQ(s.GetValue(CDataSeries::kLow, 2), 8);
    EXPECT_EQ(s.GetValue(CDataSeries::kOpen, 2), 12);  // the bar's own open stays

    const int32_t thu = ComposeTime(2026, 1, 8, 0, 0, 0);
    zebfake::CompleteQuote("IBM", Complete(Quote(thu + 10 * kHour, 14, 15, 13, 14.5)));
    EXPECT_EQ(Pumped(), Codes{kSeriesNewBar});
    EXPECT_EQ(s.GetBarCount(), 4);
    EXPECT_EQ(s.GetDate(3), thu);
    EXPECT_EQ(s.GetValue(CDataSeries::kOpen, 3), 14);
    EXPECT_EQ(s.GetValue(CDataSeries::kVolume, 3), 5000);
}

TEST_F(QuoteUpdates, AQuotePastASkippedDayCountsUpToItsBarWithTheGapMissing) {
    CDataSeries& s = Open(-1, 0, 0);
    // Wednesday is bar 2, so Thursday and Friday become bars 3 and 4 without values and Monday bar
    // 5. The weekend takes no bars, and the three additions arrive as one notice.
    const int32_t mon = ComposeTime(2026, 1, 12, 0, 0, 0);  // Thu 8 and Fri 9 skipped
    zebfake::CompleteQuote("IBM", Complete(Quote(mon + 11 * kHour, 14, 15, 13, 14.5)));
    EXPECT_EQ(Pumped(), Codes{kSeriesNewBar});
    ASSERT_EQ(s.GetBarCount(), 6);
    EXPECT_EQ(s.GetDate(5), mon);
    EXPECT_EQ(s.GetValue(CDataSeries::kClose, 5), 14.5);
    EXPECT_TRUE(IsNoValue(s.GetValue(CDataSeries::kClose, 3)));
    EXPECT_TRUE(IsNoValue(s.GetValue(CDataSeries::kClose, 4)));
}

TEST_F(QuoteUpdates, DailyQuotesBeforeTheFirstBarOrTheSessionChangeNothing) {
    // The session runs from 9:30 to 16:00.
    CDataSeries& s = Open(-1, 34200, 57600);
    // 10:00 lies inside the session, so only the date, before Monday's first bar, can rule this
    // quote out.
    const int32_t fri = ComposeTime(2026, 1, 2, 0, 0, 0);
    zebfake::CompleteQuote("IBM", Complete(Quote(fri + 10 * kHour, 1, 2, 0.5, 1.5)));
    // Here the date matches the last bar and only the time, 9:00, falls outside the session.
    const int32_t wed = ComposeTime(2026, 1, 7, 0, 0, 0);
    zebfake::CompleteQuote("IBM", Complete(Quote(wed + 9 * kHour, 1, 2, 0.5, 1.5)));
    EXPECT_TRUE(Pumped().empty());
    EXPECT_EQ(s.GetBarCount(), 3);
    EXPECT_EQ(s.GetValue(CDataSeries::kClose, 2), 13);
}

// A trade at a time of day under each kind of session window.
TEST_F(QuoteUpdates, IntradayTradesInsideTheSessionUpdateTheLastBar) {
    struct Case {
        const char* name;
        int32_t start;
        int32_t end;
        int32_t timeOfDay;
        bool taken;
    };
    // The end is exclusive: 16:00 is refused when the session ends at 57600. A start later than
    // the end wraps over midnight, so 18:00 to 17:00 refuses only 17:00 up to 18:00, which 17:30
    // tests.
    const Case cases[] = {
        {"inside", 34200, 57600, 9 * kHour + 41 * 60, true},
        {"at the end", 34200, 57600, 16 * kHour, false},
        {"before the start", 36000, 57600, 9 * kHour + 45 * 60, false},
        {"all hours", 0, 0, 20 * kHour, true},
        {"equal ends: whole day", 34200, 34200, 20 * kHour, true},
        {"over midnight, evening", 18 * kHour, 17 * kHour, 20 * kHour, true},
        {"over midnight, early", 18 * kHour, 17 * kHour, 9 * kHour + 50 * 60, true},
        {"over midnight, closed", 18 * kHour, 17 * kHour, 17 * kHour + 1800, false},
    };
    const int32_t day = ComposeTime(2026, 1, 7, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zebfake::Reset();
        CDataSeries& s = Open(5, c.start, c.end);
        // Stamped 23:00 the day before, ahead of the first bar, so it leaves the bars alone but
        // supplies the day's high of 30.
        zebfake::CompleteQuote("IBM", Complete(Quote(day - kHour, 11, 30, 5, 11)));
        Pumped();
        zebfake::UpdateQuote("IBM",
                             {{ZEB_QF_LAST_TRADE, 21.25}, {ZEB_QF_TRADE_TIME, day + c.timeOfDay}});
        EXPECT_EQ(Pumped(), c.taken ? Codes{kSeriesLastBarChanged} : Codes{});
        EXPECT_EQ(s.GetBarCount(), 3);
        EXPECT_EQ(s.GetValue(CDataSeries::kClose, 2), c.taken ? 21.25 : 13);
        // The trade is only 21.25; the 30 comes from the completed quote.
        EXPECT_EQ(s.GetValue(CDataSeries::kHigh, 2), c.taken ? 30 : 14);
        // The next case adds IBM again with another session window.
        cache_.RemoveAll();
    }
}

TEST_F(QuoteUpdates, UpdatesWithoutATradeOrBeforeLoadingChangeNothing) {
    CDataSeries& s = Open(5, 0, 0);
    const int32_t day = ComposeTime(2026, 1, 7, 0, 0, 0);
    zebfake::CompleteQuote("IBM", Complete(Quote(day - kHour, 11, 30, 5, 11)));
    // Has a trade time but no trade price, so the bar stays as it is.
    zebfake::UpdateQuote("IBM", {{ZEB_QF_BID, 20}, {ZEB_QF_TRADE_TIME, day + 10 * kHour}});
    EXPECT_TRUE(Pumped().empty());
    // The next trade would be taken at any hour by this window; only the loaded flag holds it
    // back.
    s.SetLoaded(false);
    zebfake::UpdateQuote("IBM", {{ZEB_QF_LAST_TRADE, 22}, {ZEB_QF_TRADE_TIME, day + 10 * kHour}});
    EXPECT_TRUE(Pumped().empty());
    EXPECT_EQ(s.GetValue(CDataSeries::kClose, 2), 13);
}

}  // namespace
