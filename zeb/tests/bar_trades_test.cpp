/*
 * Exercises ApplyTrade, which folds one trade into a BarStore under a BarCalendar's interval and
 * session. Its result tells what happened: the last bar was updated, bars were appended, or 0 for
 * a trade that changed nothing. Each test stores a bar or two with known values, applies trades in
 * time order, then reads the store back whole. The cases run from plain intraday updates through
 * gaps, day bars and a session over midnight to the cap on empty bars.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zeb/bars/bar_trades.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// 2026-12-07 is a Monday, 2026-12-11 a Friday.
std::int32_t BarTradesAt(int day, int hour = 0, int minute = 0, int second = 0) {
    return MakeTimeValue(2026, 12, day, hour, minute, second);
}

Bar MakeBar(std::int32_t time, double open, double high, double low, double close, double volume) {
    Bar bar;
    bar.time = time;
    bar.values = {open, high, low, close, volume};
    return bar;
}

Trade TradeAt(std::int32_t time, double price, double size = ZEB_NO_VALUE) {
    Trade trade;
    trade.time = time;
    trade.price = price;
    trade.size = size;
    return trade;
}

std::vector<Bar> All(const BarStore& bars) {
    std::vector<Bar> all;
    for (std::int32_t i = 0; i < bars.Count(); ++i) all.push_back(bars.Read(i));
    return all;
}

// Compares exactly, without a tolerance, so that ZEB_NO_VALUE can be expected like a price. The
// values are indexed unchecked: pass kBarColumns of them, in the order open, high, low, close,
// volume.
void ExpectBar(const Bar& bar, std::int32_t time, std::vector<double> values) {
    EXPECT_EQ(bar.time, time);
    for (int column = 0; column < kBarColumns; ++column)
        EXPECT_EQ(bar.values[static_cast<std::size_t>(column)],
                  values[static_cast<std::size_t>(column)])
            << "column " << column;
}

constexpr double kBarTradesNo = ZEB_NO_VALUE;

// A 5-minute series of the 09:30 to 16:00 session whose last bar is Monday 10:00.
class MinuteTrades : public ::testing::Test {
protected:
    void SetUp() override {
        bars.Append(MakeBar(BarTradesAt(7, 9, 55), 9, 10, 9, 10, 80));
        bars.Append(MakeBar(BarTradesAt(7, 10), 10, 11, 9, 10.5, 100));
    }

    BarStore bars;
    // The session is in seconds of the day: 34200 is 09:30 and 57600 is 16:00. With five-minute
    // bars, the bar after the stored 10:00 one is due at 10:05.
    const BarCalendar calendar{5, SessionWindow{34200, 57600}};
};

TEST_F(MinuteTrades, ATradeBeforeTheNextBarUpdatesTheLastBar) {
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 3), 11.5, 50)),
              ZEB_REASON_LAST_BAR);
    // 10:04:59 is the last second before the next bar. The two trades lift the high from 11 to
    // 11.5, lower the low from 9 to 8.5 and bring the volume to 100 + 50 + 25 = 175, while the
    // open stays 10.
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 4, 59), 8.5, 25)),
              ZEB_REASON_LAST_BAR);
    ASSERT_EQ(bars.Count(), 2);
    ExpectBar(bars.Read(1), BarTradesAt(7, 10), {10, 11.5, 8.5, 8.5, 175});
}

TEST_F(MinuteTrades, ATradeWithoutASizeAddsNoVolume) {
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 3), 10.25)),
              ZEB_REASON_LAST_BAR);
    ExpectBar(bars.Read(1), BarTradesAt(7, 10), {10, 11, 9, 10.25, 100});
}

TEST_F(MinuteTrades, ATradeAtTheNextBarTimeStartsANewBar) {
    // A bar's start time belongs to the bar itself, so a trade at exactly 10:05:00 no longer
    // counts for the 10:00 bar.
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 5), 11.25, 40)),
              ZEB_REASON_BARS_APPENDED);
    ASSERT_EQ(bars.Count(), 3);
    ExpectBar(bars.Read(2), BarTradesAt(7, 10, 5), {11.25, 11.25, 11.25, 11.25, 40});
}

TEST_F(MinuteTrades, FifteenMinutesLaterTwoEmptyBarsAndTheTradesBar) {
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 15), 12, 10)),
              ZEB_REASON_BARS_APPENDED);
    const std::vector<Bar> all = All(bars);
    ASSERT_EQ(all.size(), 5u);
    ExpectBar(all[2], BarTradesAt(7, 10, 5),
              {kBarTradesNo, kBarTradesNo, kBarTradesNo, kBarTradesNo, kBarTradesNo});
    ExpectBar(all[3], BarTradesAt(7, 10, 10),
              {kBarTradesNo, kBarTradesNo, kBarTradesNo, kBarTradesNo, kBarTradesNo});
    ExpectBar(all[4], BarTradesAt(7, 10, 15), {12, 12, 12, 12, 10});
}

TEST_F(MinuteTrades, TradesOutsideTheSessionOrWithoutAPriceChangeNothing) {
    // Half a minute after the close, then one second before the next day's open; the third trade
    // is inside the session but has no price.
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 16, 0, 30), 12, 10)), 0);
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(8, 9, 29, 59), 12, 10)), 0);
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 3), kBarTradesNo, 10)), 0);
    ASSERT_EQ(bars.Count(), 2);
    ExpectBar(bars.Read(1), BarTradesAt(7, 10), {10, 11, 9, 10.5, 100});
    // A store without bars takes no trade: new bars are added behind a last one, never started
    // from nothing.
    BarStore empty;
    EXPECT_EQ(ApplyTrade(empty, calendar, TradeAt(BarTradesAt(7, 10, 3), 12, 10)), 0);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(MinuteTrades, AHighOrLowWithoutAValueTakesTheTrade) {
    Bar gap = bars.Read(1);
    // The open stays 10. High and low become the trade's 10.75, and the volume starts at its size
    // of 5 instead of being added to the no-value marker.
    gap.high() = gap.low() = gap.volume() = kBarTradesNo;
    bars.Write(1, gap);
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(7, 10, 3), 10.75, 5)),
              ZEB_REASON_LAST_BAR);
    ExpectBar(bars.Read(1), BarTradesAt(7, 10), {10, 10.75, 10.75, 10.75, 5});
}

TEST(DailyTrades, FridaysBarTakesTheWeekendAndMondayStartsFromTheQuote) {
    BarStore bars;
    bars.Append(MakeBar(BarTradesAt(11), 20, 21, 19, 20.5, 1000));
    // An interval of -1 gives day bars here, and the session is the whole day.
    const BarCalendar calendar{-1, SessionWindow{0, 86400}};
    Trade saturday = TradeAt(BarTradesAt(12, 11), 21.5, 100);
    EXPECT_EQ(ApplyTrade(bars, calendar, saturday), ZEB_REASON_LAST_BAR);
    ExpectBar(bars.Read(0), BarTradesAt(11), {20, 21.5, 19, 21.5, 1100});

    // A new day's bar prefers the day's figures carried by the trade: open 21.75 rather than 22,
    // and volume 4000 rather than the trade's own size of 300.
    Trade monday = TradeAt(BarTradesAt(14, 9, 31), 22, 300);
    monday.open = 21.75;
    monday.low = 21.5;
    monday.volume = 4000;  // the quote's high has no value yet: the trade is the high
    EXPECT_EQ(ApplyTrade(bars, calendar, monday), ZEB_REASON_BARS_APPENDED);
    ASSERT_EQ(bars.Count(), 2);
    ExpectBar(bars.Read(1), BarTradesAt(14), {21.75, 22, 21.5, 22, 4000});
}

TEST(OvernightTrades, ATradeAfterMidnightOpensTheSessionBegunTheEveningBefore) {
    BarStore bars;
    bars.Append(MakeBar(BarTradesAt(8, 1, 30), 5, 5, 5, 5, 1));
    // The session runs from 18:00 (64800) to 02:00 (7200) the next day, so its start is greater
    // than its end. The stored 01:30 bar is the last of its session, and the next one is due at
    // 18:00.
    const BarCalendar calendar{30, SessionWindow{64800, 7200}};
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(BarTradesAt(9, 0, 40), 6, 2)),
              ZEB_REASON_BARS_APPENDED);
    // Tuesday 18:00 to Wednesday 00:00 empty, then the trade's half hour.
    const std::vector<Bar> all = All(bars);
    // One stored bar, 13 empty ones (twelve from 18:00 to 23:30 and the one at 00:00) and the
    // trade's bar make 15. The trade at 00:40 falls into the half hour from 00:30.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[1].time, BarTradesAt(8, 18));
    EXPECT_EQ(all[1].close(), kBarTradesNo);
    EXPECT_EQ(all[13].time, BarTradesAt(9));
    ExpectBar(all[14], BarTradesAt(9, 0, 30), {6, 6, 6, 6, 2});
}

TEST(GapTrades, ATradeFarOnKeepsOnlyTheLatestEmptyBars) {
    BarStore bars;
    bars.Append(MakeBar(BarTradesAt(7), 1, 1, 1, 1, 1));
    const BarCalendar calendar{1, SessionWindow{0, 86400}};
    // The trade comes 30 seconds into minute kMaxGapBars + 5000 after the stored bar, leaving
    // kMaxGapBars + 4999 empty minutes between them. The oldest 4999 are dropped, so the first
    // empty bar kept is minute 5000 and the last is the minute before the trade's.
    const std::int32_t later = BarTradesAt(7) + 60 * (kMaxGapBars + 5000) + 30;
    EXPECT_EQ(ApplyTrade(bars, calendar, TradeAt(later, 2, 1)), ZEB_REASON_BARS_APPENDED);
    ASSERT_EQ(bars.Count(), 1 + kMaxGapBars + 1);
    EXPECT_EQ(bars.Read(1).time, later - 30 - 60 * kMaxGapBars);
    EXPECT_EQ(bars.Read(kMaxGapBars).time, later - 30 - 60);
    ExpectBar(bars.Read(kMaxGapBars + 1), later - 30, {2, 2, 2, 2, 1});
}

}  // namespace
}  // namespace zeb
