/*
 * Checks the market code against fixed dates, seeds and clock times, so every run sees the same
 * input. Most tests build a GeneratedMarket from a seed and a tick rate and hold its views of one
 * security against each other: daily bars, minute bars, the quote, and the ticks that AdvanceTo
 * returns. AdvanceTo takes a running time in milliseconds and a wall time; the tests that pace
 * ticks by elapsed time first call it with 0 to set the starting point. The remaining tests cover
 * date arithmetic, folding bars into longer periods, the script parser and the table of
 * securities.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "industries/industry_tables.h"
#include "services/market/bar_folding.h"
#include "services/market/calendar.h"
#include "services/market/generated_market.h"
#include "services/market/market_script.h"

namespace market {
namespace {

// Noon UTC can already be the next day in zones far east, so tests that need local day borders
// work them out through ToLocalMoment.
constexpr int64_t kMarketNoonUtc = 1765540800;  // 2025-12-12, a Friday

// Dates are integers in the form yyyymmdd and day numbers count from 1970-01-01. The cases take in
// a leap day in a century year, a step over the year's end, and 1969-12-31, whose day number is -1
// and which must still come out as a Wednesday (3).
TEST(Calendar, DatesAndWeekdays) {
    EXPECT_EQ(DayNumber(19700101), 0);
    EXPECT_EQ(DateOfDay(DayNumber(20000229)), 20000229);
    EXPECT_EQ(DateOfDay(DayNumber(20251231) + 1), 20260101);
    EXPECT_EQ(Weekday(DayNumber(20251212)), 5);
    EXPECT_EQ(Weekday(DayNumber(19691231)), 3);
}

TEST(GeneratedMarketTest, TwentyYearsOfDeterministicDailyBars) {
    GeneratedMarket a({7, 2.0});
    GeneratedMarket b({7, 2.0});
    const auto bars = a.DailyBars("ACME Stock", 20000101, 20251212, kMarketNoonUtc);
    ASSERT_GT(bars.size(), 20u * 250u);
    // 2000-01-01 was a Saturday, so the first bar is the Monday after it.
    EXPECT_EQ(bars.front().date, 20000103);
    for (const DailyBar& bar : bars) {
        ASSERT_GE(bar.high, std::max(bar.open, bar.close)) << bar.date;
        ASSERT_LE(bar.low, std::min(bar.open, bar.close)) << bar.date;
        ASSERT_GT(bar.low, 0) << bar.date;
        ASSERT_GT(bar.volume, 0) << bar.date;
        const int weekday = Weekday(DayNumber(bar.date));
        // Weekday 1 to 5 is Monday to Friday. The last bar is let off this rule; every earlier one
        // must keep it.
        ASSERT_TRUE(bar.date == bars.back().date || (weekday >= 1 && weekday <= 5)) << bar.date;
    }
    // Twenty years stay in a plausible band around the typical price.
    for (const SecurityInfo& info : SecurityUniverse())
        for (const DailyBar& bar : a.DailyBars(info.security, 20000101, 20251212, kMarketNoonUtc)) {
            ASSERT_GT(bar.close, info.startPrice / 8) << info.security << " " << bar.date;
            ASSERT_LT(bar.close, info.startPrice * 8) << info.security << " " << bar.date;
        }
    // Market b has served nothing yet, while a has already produced many bars and is asked with a
    // clock three days later. Equal closes show that past bars depend on the seed, not on earlier
    // calls or the current time.
    const auto again = b.DailyBars("ACME Stock", 20240101, 20240131, kMarketNoonUtc);
    const auto slice = a.DailyBars("ACME Stock", 20240101, 20240131, kMarketNoonUtc + 86400 * 3);
    ASSERT_EQ(again.size(), slice.size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].close, slice[i].close);
    // Another seed must give other prices. Index 5 is a safe pick for difference, being several
    // bars into the walk, and relies on January giving at least six bars.
    EXPECT_NE(GeneratedMarket({8, 2.0})
                  .DailyBars("ACME Stock", 20240101, 20240131, kMarketNoonUtc)[5]
                  .close,
              again[5].close);
    EXPECT_TRUE(a.DailyBars("NONE Stock", 20000101, 20251212, kMarketNoonUtc).empty());
}

TEST(GeneratedMarketTest, QuoteAgreesWithTodaysBarsAndTicksMoveIt) {
    GeneratedMarket market({3, 10.0});
    // Taken before any tick is produced, so it can be compared with the bars here and serve as the
    // starting volume further down.
    const QuoteSnapshot quote = market.Quote("PMX Index", kMarketNoonUtc);
    ASSERT_TRUE(quote.known);
    EXPECT_EQ(quote.name, "PLOTMERE COMPOSITE INDEX");
    const auto daily = market.DailyBars("PMX Index", 20251201, 20251231, kMarketNoonUtc);
    ASSERT_FALSE(daily.empty());
    EXPECT_EQ(daily.back().close, quote.last);
    // The bar before today's supplies the previous close, which is why the range starts well
    // before the 12th.
    EXPECT_EQ(daily[daily.size() - 2].close, quote.previousClose);
    EXPECT_GE(quote.high, quote.last);
    EXPECT_LE(quote.low, quote.last);
    EXPECT_LT(quote.bid, quote.ask);

    // The window reaches an hour past the current time given as the last argument. Only the 60
    // minutes before that time may come back.
    const auto minutes = market.MinuteBars("PMX Index", kMarketNoonUtc - 3600,
                                           kMarketNoonUtc + 3600, kMarketNoonUtc);
    EXPECT_EQ(minutes.size(), 60u);  // none from the future

    market.AdvanceTo(0, kMarketNoonUtc, {"PMX Index"});
    // At 10 ticks per second, 1000 ms make ten events due. The unknown security must be passed
    // over without ticks of its own, as the loop below checks.
    const auto ticks = market.AdvanceTo(1000, kMarketNoonUtc, {"PMX Index", "NONE Stock"});
    EXPECT_GE(ticks.size(), 10u);  // ten events, trades come with a volume tick
    // A volume tick carries the day's running total in its size, not the size of one trade. Each
    // must therefore exceed the one before, starting from the quote's volume, and the quote must
    // end on the last total.
    int64_t lastVolume = quote.volume;
    for (const MarketTick& tick : ticks) {
        EXPECT_EQ(tick.security, "PMX Index");
        if (tick.type != kTickVolume) continue;
        EXPECT_GT(tick.size, lastVolume);
        lastVolume = tick.size;
    }
    EXPECT_EQ(market.Quote("PMX Index", kMarketNoonUtc).volume, lastVolume);

    // With a rate of 0 the very first call already returns a burst, though no time has passed.
    GeneratedMarket burst({3, 0});
    EXPECT_GE(burst.AdvanceTo(0, kMarketNoonUtc, {"ACME Stock"}).size(),
              static_cast<size_t>(GeneratedMarket::kBurstEvents));
}

// A live hour at any tick rate moves and trades about as much as an hour of
// the minute history, so live bars don't jump out of the chart before them.
TEST(GeneratedMarketTest, LiveMinutesLookLikeTheMinuteHistory) {
    // Standard deviation of the log changes between neighbouring closes, taken as the root of the
    // mean square less the squared mean. For closes 100, 101, 100 the changes are about +0.00995
    // and -0.00995, their mean is 0 and the result is about 0.00995. It needs at least two closes,
    // or n is 0.
    const auto spread = [](const std::vector<double>& closes) {
        double sum = 0, squares = 0;
        for (size_t i = 1; i < closes.size(); ++i) {
            const double change = std::log(closes[i] / closes[i - 1]);
            sum += change;
            squares += change * change;
        }
        const double n = static_cast<double>(closes.size() - 1);
        return std::sqrt(squares / n - (sum / n) * (sum / n));
    };
    // Two rates, because movement and volume per minute must not grow with the number of ticks.
    for (const double rate : {2.0, 10.0}) {
        GeneratedMarket market({5, rate});
        std::vector<double> historyCloses;
        double historyVolume = 0;
        const auto history = market.MinuteBars("ACME Stock", kMarketNoonUtc - 6 * 3600,
                                               kMarketNoonUtc, kMarketNoonUtc);
        for (const IntradayBar& bar : history) {
            historyCloses.push_back(bar.close);
            historyVolume += static_cast<double>(bar.volume);
        }
        // The price before the first live minute is kept too, so 120 minutes give 121 closes and
        // 120 changes.
        std::vector<double> liveCloses{market.Quote("ACME Stock", kMarketNoonUtc).last};
        const int64_t startVolume = market.Quote("ACME Stock", kMarketNoonUtc).volume;
        constexpr int kMinutes = 120;
        market.AdvanceTo(0, kMarketNoonUtc, {"ACME Stock"});
        // Both clocks move on by one second per step, as they would on a running server.
        for (int second = 1; second <= kMinutes * 60; ++second) {
            market.AdvanceTo(second * 1000, kMarketNoonUtc + second, {"ACME Stock"});
            // The quote is asked for at the same fixed time throughout, so what moves it here is
            // the ticks already applied by AdvanceTo.
            if (second % 60 == 0)
                liveCloses.push_back(market.Quote("ACME Stock", kMarketNoonUtc).last);
        }
        const double liveVolume =
            static_cast<double>(market.Quote("ACME Stock", kMarketNoonUtc).volume - startVolume);
        const double volatility = spread(liveCloses) / spread(historyCloses);
        // Compares volume per minute, since the two spans differ in length. If 360 history bars
        // hold 36,000 and 120 live minutes trade 12,000, both come to 100 a minute and the ratio
        // is 1.
        const double volume =
            (liveVolume / kMinutes) / (historyVolume / static_cast<double>(history.size()));
        EXPECT_GT(volatility, 0.5) << rate;
        EXPECT_LT(volatility, 2.0) << rate;
        EXPECT_GT(volume, 0.5) << rate;
        EXPECT_LT(volume, 2.0) << rate;
    }
}

// Each day is one path: its minutes run from its open to its close and
// trade its volume (a weekend day runs from the Friday close back to it),
// the bar traded live is the one the history holds the next day, and live
// trades stay on the minutes.
TEST(GeneratedMarketTest, EachDayIsOnePathFromItsOpenToItsClose) {
    GeneratedMarket market({4, 2.0});
    const int64_t mondayNoon = kMarketNoonUtc + 3 * 86400;
    // Grouped by local date, because a day's path runs between local midnights. The range begins
    // and ends at noon UTC, so the outermost days are incomplete; only the 11th to the 14th are
    // checked for all 1440 minutes.
    std::map<int32_t, std::vector<IntradayBar>> days;
    for (const IntradayBar& bar :
         market.MinuteBars("ACME Stock", kMarketNoonUtc - 86400 * 3, mondayNoon, mondayNoon))
        days[ToLocalMoment(bar.time).date].push_back(bar);
    const auto daily = market.DailyBars("ACME Stock", 20251201, 20251231, mondayNoon);
    // Dereferences the search result without a check, so it may only be asked for dates that have
    // a daily bar. The weekend loop below uses Friday's close instead.
    const auto barOn = [&](int32_t date) {
        return *std::find_if(daily.begin(), daily.end(),
                             [&](const DailyBar& bar) { return bar.date == date; });
    };
    for (const int32_t date : {20251211, 20251212}) {
        const std::vector<IntradayBar>& minutes = days[date];
        ASSERT_EQ(minutes.size(), 1440u) << date;
        EXPECT_EQ(minutes.front().open, barOn(date).open) << date;
        EXPECT_EQ(minutes.back().close, barOn(date).close) << date;
        int64_t volume = 0;
        for (const IntradayBar& minute : minutes) volume += minute.volume;
        EXPECT_EQ(volume, barOn(date).volume) << date;
    }
    const double fridayClose = barOn(20251212).close;
    for (const int32_t date : {20251213, 20251214}) {
        ASSERT_EQ(days[date].size(), 1440u) << date;
        EXPECT_EQ(days[date].front().open, fridayClose) << date;
        EXPECT_EQ(days[date].back().close, fridayClose) << date;
    }
    // Within a day each minute opens where the one before closed. The index starts at 1, so the
    // step from one day to the next is not compared here.
    for (const auto& [date, minutes] : days)
        for (size_t i = 1; i < minutes.size(); ++i)
            ASSERT_EQ(minutes[i].open, minutes[i - 1].close) << date << " minute " << i;

    // Friday as it traded live on Friday is Friday's bar on Monday.
    GeneratedMarket live({4, 2.0});
    // Asked at Friday noon, before the day is over, so only the open can be compared with the
    // finished bar.
    const DailyBar friday = live.DailyBars("ACME Stock", 20251212, 20251212, kMarketNoonUtc).back();
    EXPECT_EQ(friday.open, barOn(20251212).open);
    const LocalMoment noon = ToLocalMoment(kMarketNoonUtc);
    // Steps back to local midnight, then forward to the end of the 12th. In UTC that is 1765540800
    // - 43200 + 86400 = 1765584000. The day difference matters where noon UTC already falls on the
    // 13th: it is then -1, which cancels the added day.
    const int64_t fridayEnd = kMarketNoonUtc - noon.secondsOfDay +
                              (DayNumber(20251212) - DayNumber(noon.date) + 1) * 86400;
    // Thirty seconds before midnight lies in the day's last minute, where the quote must already
    // show the final close and volume.
    const QuoteSnapshot lateFriday = GeneratedMarket({4, 2.0}).Quote("ACME Stock", fridayEnd - 30);
    EXPECT_EQ(lateFriday.last, barOn(20251212).close);
    EXPECT_EQ(lateFriday.volume, barOn(20251212).volume);

    // An hour of live trades lies within the minutes the history shows for it.
    GeneratedMarket ticking({4, 2.0});
    ticking.AdvanceTo(0, kMarketNoonUtc, {"ACME Stock"});
    std::vector<std::pair<int64_t, double>> trades;
    for (int second = 1; second <= 3600; ++second)
        for (const MarketTick& tick :
             ticking.AdvanceTo(second * 1000, kMarketNoonUtc + second, {"ACME Stock"}))
            if (tick.type == kTickTrade) trades.push_back({kMarketNoonUtc + second, tick.price});
    // Makes sure the loop below has enough trades to check; about 7200 events are due in an hour
    // at this rate.
    ASSERT_GT(trades.size(), 1000u);
    // The extra second brings in the minute that starts at 3600, which holds the trades of the
    // loop's last step.
    const auto hour = ticking.MinuteBars("ACME Stock", kMarketNoonUtc, kMarketNoonUtc + 3601,
                                         kMarketNoonUtc + 3601);
    for (const auto& [time, price] : trades) {
        // A minute includes its start but not its end, so a trade exactly 60 seconds in belongs to
        // the second bar.
        const auto minute = std::find_if(hour.begin(), hour.end(), [&](const IntradayBar& bar) {
            return bar.time <= time && time < bar.time + 60;
        });
        ASSERT_NE(minute, hour.end()) << time;
        EXPECT_GE(price, minute->low) << time;
        EXPECT_LE(price, minute->high) << time;
    }
}

// A clock that stood still for a day (a suspended machine) or a rate beyond
// reason catches up by a bounded burst, not by millions of events or none.
TEST(GeneratedMarketTest, CatchingUpIsBounded) {
    struct Case {
        double ticksPerSecond;
        int64_t gapMs;
    };
    // Without a limit the first case would owe 2 * 86,400 = 172,800 events and the second 1e12.
    for (const Case c : {Case{2.0, 86400000}, Case{1e12, 1000}}) {
        GeneratedMarket market({3, c.ticksPerSecond});
        market.AdvanceTo(0, kMarketNoonUtc, {"ACME Stock"});
        const size_t ticks = market.AdvanceTo(c.gapMs, kMarketNoonUtc, {"ACME Stock"}).size();
        EXPECT_GE(ticks, static_cast<size_t>(GeneratedMarket::kMostCatchUpEvents))
            << c.ticksPerSecond;
        // The limit counts events, and a trade event also brings a volume tick, so there may be up
        // to two ticks for each event.
        EXPECT_LE(ticks, 2u * GeneratedMarket::kMostCatchUpEvents) << c.ticksPerSecond;
    }
}

TEST(BarFolding, FoldsWeeksMonthsAndMinutes) {
    const std::vector<DailyBar> daily = {
        {20251204, 10, 12, 9, 11, 100},   // Thursday
        {20251205, 11, 13, 10, 12, 200},  // Friday
        {20251208, 12, 12, 8, 9, 300},    // next Monday
        {20260102, 9, 10, 9, 10, 400},
    };
    // The first two bars share a week: the open comes from the first, the close and date from the
    // last, the high is the larger of 12 and 13, and the volume is 100 + 200.
    const auto weekly = FoldBars(daily, BarPeriod::Weekly);
    ASSERT_EQ(weekly.size(), 3u);
    EXPECT_EQ(weekly[0].date, 20251205);
    EXPECT_EQ(weekly[0].open, 10);
    EXPECT_EQ(weekly[0].high, 13);
    EXPECT_EQ(weekly[0].close, 12);
    EXPECT_EQ(weekly[0].volume, 300);
    const auto monthly = FoldBars(daily, BarPeriod::Monthly);
    ASSERT_EQ(monthly.size(), 2u);
    EXPECT_EQ(monthly[0].low, 8);
    EXPECT_EQ(FoldBars(daily, BarPeriod::Daily).size(), 4u);
    // Quarters and years: Dec 2025 and Jan 2026 part at both.
    for (const BarPeriod period : {BarPeriod::Quarterly, BarPeriod::Yearly}) {
        const auto folded = FoldBars(daily, period);
        ASSERT_EQ(folded.size(), 2u);
        EXPECT_EQ(folded[0].date, 20251208);
        EXPECT_EQ(folded[0].open, 10);
        EXPECT_EQ(folded[0].high, 13);
        EXPECT_EQ(folded[0].low, 8);
        EXPECT_EQ(folded[0].close, 9);
        EXPECT_EQ(folded[0].volume, 600);
        EXPECT_EQ(folded[1].date, 20260102);
    }
    // Each neighbouring pair lies in a different quarter, two of them only a day apart, yet all
    // four dates share one year.
    const std::vector<DailyBar> quarterEnds = {{20250331, 1, 1, 1, 1, 1},
                                               {20250401, 1, 1, 1, 1, 1},
                                               {20250930, 1, 1, 1, 1, 1},
                                               {20251001, 1, 1, 1, 1, 1}};
    EXPECT_EQ(FoldBars(quarterEnds, BarPeriod::Quarterly).size(), 4u);
    EXPECT_EQ(FoldBars(quarterEnds, BarPeriod::Yearly).size(), 1u);

    // Buckets follow local midnight: with a +30 min zone, 00:25 UTC is 00:55 local.
    const std::vector<IntradayBar> minutes = {
        {1500, 1, 2, 1, 2, 5}, {1560, 2, 3, 2, 3, 5}, {2100, 3, 3, 1, 1, 5}};
    // The zone offset is added before rounding down and taken off again: 1500 + 1800 = 3300 rounds
    // down to 2700 and gives 900, while 2100 + 1800 = 3900 rounds down to 3600 and gives 1800.
    const auto folded = FoldMinutes(minutes, 15, 1800);
    ASSERT_EQ(folded.size(), 2u);
    EXPECT_EQ(folded[0].time, 900);  // 00:45 local
    EXPECT_EQ(folded[0].close, 3);
    EXPECT_EQ(folded[1].time, 1800);  // 01:00 local
}

// Replay files may hold any volume: folded sums stop at the largest one.
TEST(BarFolding, FoldedVolumesSaturate) {
    // Adding two of these in plain signed arithmetic would overflow, which is undefined in C++.
    // Both pairs below fall into a single bucket, so the sum is really attempted.
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    const std::vector<DailyBar> daily = {{20251204, 1, 1, 1, 1, kMost},
                                         {20251205, 1, 1, 1, 1, kMost}};
    EXPECT_EQ(FoldBars(daily, BarPeriod::Weekly).at(0).volume, kMost);
    const std::vector<IntradayBar> minutes = {{0, 1, 1, 1, 1, kMost}, {60, 1, 1, 1, 1, kMost}};
    EXPECT_EQ(FoldMinutes(minutes, 15, 0).at(0).volume, kMost);
}

TEST(MarketScriptTest, ParsesLinesAndFillsTheQuote) {
    MarketScript script;
    std::string error;
    // The daily lines stand newest first and there is no quote line. The parser must sort the bars
    // by date and fill the quote from them: last from the 11th, previous close from the 10th. The
    // first line also ends in CR LF, which must be accepted.
    ASSERT_TRUE(
        ParseMarketScript("security|ACME Stock|ACME\r\n"
                          "daily|ACME Stock|20251211|10|12|9|11|100\n"
                          "daily|ACME Stock|20251210|9|10|8|10|50\n"
                          "tick|ACME Stock|250|ask|11.5|200|36000\n",
                          &script, &error))
        << error;
    const ScriptedSecurity& acme = script.at("ACME Stock");
    EXPECT_EQ(acme.daily.front().date, 20251210);
    EXPECT_EQ(acme.quote.last, 11);
    EXPECT_EQ(acme.quote.previousClose, 10);
    EXPECT_EQ(acme.quote.tradeDate, 20251211);
    ASSERT_EQ(acme.ticks.size(), 1u);
    EXPECT_EQ(acme.ticks[0].type, kTickAsk);
    EXPECT_EQ(acme.ticks[0].delayMs, 250);

    const char* bad[] = {
        "daily|ACME Stock|20251211|10|12|9|11|100",                    // undeclared security
        "security|ACME Stock|A\ndaily|ACME Stock|20251311|1|1|1|1|1",  // month 13
        "security|ACME Stock|A\ndaily|ACME Stock|20250229|1|1|1|1|1",  // not a leap year
        "security|ACME Stock|A\ntick|ACME Stock|0|trade|1|1|86400",    // time of day
        "security|ACME Stock|A\ntick|ACME Stock|0|sell|1|1|0",
        "security|ACME Stock|A\nminute|ACME Stock|x|1|1|1|1|1",
        "bogus|ACME Stock|A",
    };
    // The same script object is reused and still holds the good data on the first round, so a
    // failed parse must also clear what was there before.
    for (const char* text : bad) {
        EXPECT_FALSE(ParseMarketScript(text, &script, &error)) << text;
        EXPECT_TRUE(script.empty());
    }
}

TEST(MarketScriptTest, RandomTextNeverBreaksTheParser) {
    // The fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    std::mt19937 random(99);
    const std::string pieces[] = {"security", "daily",      "tick",     "minute", "quote", "|",
                                  "\n",       "ACME Stock", "20251211", "-1",     "1e308", "trade",
                                  "#",        "x",          "0",        "86399"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // Every third round overwrites one byte with an arbitrary value, which reaches characters
        // the pieces don't contain.
        if (round % 3 == 0 && !text.empty())
            text[random() % text.size()] = static_cast<char>(random());
        MarketScript script;
        std::string error;
        // The result is ignored, since a random text may happen to be valid; the test is that the
        // call returns normally.
        ParseMarketScript(text, &script, &error);
    }
}

TEST(SecurityUniverseTest, StocksBelongToGroupsAndSymbolsNameSecurities) {
    int funds = 0;
    for (const SecurityInfo& info : SecurityUniverse()) {
        // An index belongs to no industry group and carries 0; every other kind must name a group
        // that exists.
        if (info.kind == SecurityKind::Index) {
            EXPECT_EQ(info.groupId, 0) << info.security;
            continue;
        }
        EXPECT_NE(industries::FindIndustryGroup(info.groupId), nullptr) << info.security;
        if (info.kind != SecurityKind::Fund) continue;
        ++funds;
        // A mutual fund's symbol: five letters ending in X.
        const std::string symbol = info.security.substr(0, info.security.find(' '));
        EXPECT_EQ(symbol.size(), 5u);
        EXPECT_EQ(symbol.back(), 'X');
    }
    EXPECT_EQ(funds, 1);
    EXPECT_EQ(StockSecurityText("PLMT"), "PLMT Stock");
    EXPECT_EQ(IndexSecurityText("PMX"), "PMX Index");
    ASSERT_NE(FindSecurity("PLMT Stock"), nullptr);
    EXPECT_EQ(FindSecurity("PLMT Stock")->name, "PLOTMERE LABS");
    // Industry indexes are found by name as well, although Securities() does not list them.
    ASSERT_NE(FindSecurity("SIDX_FINANCE Index"), nullptr);
    EXPECT_EQ(FindSecurity("GIDX_ALUMINUM Index")->name, "Aluminum");
    EXPECT_EQ(IndustryIndexes().size(), 18u + 139u);
}

TEST(GeneratedMarketTest, FundsPriceFlatAndNeverTick) {
    // At 50 ticks per second, the five seconds below would make 250 events due for a traded
    // security; a fund must give none.
    GeneratedMarket market({7, 50.0});
    const auto bars = market.DailyBars("PLMGX Stock", 20240101, 20251212, kMarketNoonUtc);
    ASSERT_GT(bars.size(), 400u);
    for (const DailyBar& bar : bars) {
        ASSERT_EQ(bar.open, bar.close) << bar.date;
        ASSERT_EQ(bar.high, bar.close) << bar.date;
        ASSERT_EQ(bar.low, bar.close) << bar.date;
    }
    // Flat within a day, but the price still moves from day to day.
    EXPECT_NE(bars[0].close, bars[200].close);
    market.AdvanceTo(0, kMarketNoonUtc, {"PLMGX Stock"});
    EXPECT_TRUE(market.AdvanceTo(5000, kMarketNoonUtc, {"PLMGX Stock"}).empty());
    const auto profile = market.Profile("PLMGX Stock");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->kind, SecurityKind::Fund);
    EXPECT_EQ(profile->groupId, 139);
}

// Every sector and group index walks on its own, the same on every run.
TEST(GeneratedMarketTest, IndustryIndexesWalkOfTheirOwn) {
    GeneratedMarket a({7, 2.0});
    GeneratedMarket b({7, 2.0});
    const auto finance = a.DailyBars("SIDX_FINANCE Index", 20250101, 20251212, kMarketNoonUtc);
    const auto utilities = a.DailyBars("SIDX_UTILITIES Index", 20250101, 20251212, kMarketNoonUtc);
    const auto again = b.DailyBars("SIDX_FINANCE Index", 20250101, 20251212, kMarketNoonUtc);
    ASSERT_GT(finance.size(), 200u);
    ASSERT_EQ(finance.size(), utilities.size());
    ASSERT_EQ(finance.size(), again.size());
    int differ = 0;
    for (size_t i = 0; i < finance.size(); ++i) {
        EXPECT_EQ(finance[i].close, again[i].close);
        // Each close is divided by its series' first one, so different starting levels alone don't
        // count as a difference. Two walks of the same shape would leave the count at 0.
        differ += finance[i].close / finance[0].close != utilities[i].close / utilities[0].close;
    }
    EXPECT_GT(differ, 100);
    EXPECT_FALSE(a.DailyBars("GIDX_MUTUALFUNDS Index", 20250101, 20251212, kMarketNoonUtc).empty());
    // They are served, not traded: market-wide figures leave them out.
    const auto traded = a.Securities();
    EXPECT_EQ(traded.size(), SecurityUniverse().size());
    EXPECT_EQ(std::count(traded.begin(), traded.end(), "SIDX_FINANCE Index"), 0);
}

}  // namespace
}  // namespace market
