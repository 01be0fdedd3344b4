/*
 * Checks which securities the generated market knows and how its day rolls over, then the three
 * queries of market_queries.h. Each test builds its own market and passes the times in as plain
 * numbers, so a test can cross midnight without waiting. The scripted market serves where exact
 * prices are needed, the generated one where counts, order and agreement with its own quotes are
 * enough.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "services/market/calendar.h"
#include "services/market/generated_market.h"
#include "services/market/market_queries.h"
#include "services/market/scripted_market.h"

namespace market {
namespace {

// 20434 whole days and 43200 seconds since 1970, so noon in UTC; local time comes from
// ToLocalMoment where a test needs it.
constexpr int64_t kNoonUtc = 1765540800;  // 2025-12-12, a Friday

// The market knows what its lists, reports, indexes, sectors and funds hold and nothing more:
// a typo gets no made-up walk.
TEST(GeneratedMarketUniverse, OnlyTheListedSecuritiesAreKnown) {
    GeneratedMarket market({7, 2.0});
    const std::vector<std::string> listed = market.Listed();
    // The sum holds only if the market lists both tables in full and adds nothing of its own.
    EXPECT_EQ(listed.size(), SecurityUniverse().size() + IndustryIndexes().size());
    for (const std::string& known : listed) {
        EXPECT_TRUE(market.Knows(known)) << known;
        EXPECT_TRUE(market.Profile(known).has_value()) << known;
    }
    EXPECT_TRUE(market.Quote("GIDX_ALUMINUM Index", kNoonUtc).known);
    // Several of these are near misses: a known ticker with the wrong ending ("PMX Stock", "ACME
    // Index"), in lower case or with no ending at all, so the whole text has to match.
    for (const char* unknown :
         {"NONEXYZ Stock", "ABCD Stock", "WXYZ Index", "PMX Stock", "ACME Index", "acme Stock",
          "ACME", "SIDX_NOWHERE Index", " Stock", ""}) {
        EXPECT_FALSE(market.Knows(unknown)) << unknown;
        EXPECT_FALSE(market.Profile(unknown).has_value()) << unknown;
        EXPECT_FALSE(market.Quote(unknown, kNoonUtc).known) << unknown;
        EXPECT_TRUE(market.DailyBars(unknown, 20250101, 20251212, kNoonUtc).empty()) << unknown;
        EXPECT_TRUE(market.MinuteBars(unknown, kNoonUtc - 600, kNoonUtc, kNoonUtc).empty())
            << unknown;
    }
    // The first call only sets the starting point; the second, a second later, is the one that
    // could bring ticks.
    market.AdvanceTo(0, kNoonUtc, {"ABCD Stock"});
    EXPECT_TRUE(market.AdvanceTo(1000, kNoonUtc, {"ABCD Stock"}).empty());
}

// When a watched security's day rolls, the new day's open, high and low come first, with the
// volume, a trade and the book, all as the new quote has them.
TEST(GeneratedMarketDay, RollingDayStartsWithOpenHighAndLow) {
    const LocalMoment noon = ToLocalMoment(kNoonUtc);
    // Adds what is left of the local day: at 07:00 local time, 25200 seconds in, that would be
    // 61200 seconds.
    const int64_t midnight = kNoonUtc + (86400 - noon.secondsOfDay);
    GeneratedMarket market({3, 2.0});
    EXPECT_TRUE(market.AdvanceTo(0, midnight - 60, {"ACME Stock"}).empty());  // the first look
    const auto evening = market.AdvanceTo(10000, midnight - 5, {"ACME Stock"});
    for (const MarketTick& tick : evening) EXPECT_NE(tick.type, kTickOpen);
    // Steady time moves by a single millisecond while the wall clock passes midnight, so the
    // events expected below hang on the date and not on the pacing.
    const auto morning = market.AdvanceTo(10001, midnight + 5, {"ACME Stock"});
    const QuoteSnapshot quote = market.Quote("ACME Stock", midnight + 5);
    // Must stop the test when it fails, since the loop below indexes seven ticks. More may follow
    // them.
    ASSERT_GE(morning.size(), 7u);
    // A volume event has price 0 and carries the running volume in its size, which is why the size
    // is checked separately after the loop.
    const std::pair<uint8_t, double> expected[] = {
        {kTickOpen, quote.open},  {kTickHigh, quote.high}, {kTickLow, quote.low}, {kTickVolume, 0},
        {kTickTrade, quote.last}, {kTickBid, quote.bid},   {kTickAsk, quote.ask}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(morning[i].type, expected[i].first) << i;
        // Compared exactly: the ticks must carry the very values of the quote, not ones worked out
        // again.
        EXPECT_EQ(morning[i].price, expected[i].second) << i;
        EXPECT_EQ(morning[i].timeOfDay, 5) << i;
    }
    EXPECT_EQ(morning[3].size, quote.volume);
    EXPECT_EQ(morning[5].size, quote.bidSize);
    // A quote read after midnight before the next pass still announces the day.
    GeneratedMarket other({3, 2.0});
    other.AdvanceTo(0, midnight - 5, {"BOLT Stock"});
    other.Quote("BOLT Stock", midnight + 1);
    const auto ticks = other.AdvanceTo(1, midnight + 2, {"BOLT Stock"});
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].type, kTickOpen);
}

TEST(MarketQueries, LookupByTickerNameAndKind) {
    GeneratedMarket market({1, 2.0});
    const auto byTicker = LookupSecurities(market, "pl", "", std::nullopt, 100);
    std::vector<std::string> found;
    for (const SecurityMatch& match : byTicker) found.push_back(match.security);
    // The lower-case prefix finds both, and G sorts before T.
    EXPECT_EQ(found, (std::vector<std::string>{"PLMGX Stock", "PLMT Stock"}));
    EXPECT_EQ(byTicker[1].profile.name, "PLOTMERE LABS");

    const auto indexes = LookupSecurities(market, "", "plotmere", SecurityKind::Index, 100);
    // PLMT and the fund have the word in their names as well, but the kind filter drops them; the
    // four left sort as PMS, PMT, PMV, PMX.
    ASSERT_EQ(indexes.size(), 4u);
    EXPECT_EQ(indexes[0].security, "PMS Index");
    // Industry indexes are listed too.
    const auto finance = LookupSecurities(market, "SIDX_FIN", "", std::nullopt, 100);
    ASSERT_EQ(finance.size(), 1u);
    EXPECT_EQ(finance[0].profile.name, "FINANCE");
    EXPECT_EQ(LookupSecurities(market, "", "", std::nullopt, 7).size(), 7u);
    EXPECT_TRUE(LookupSecurities(market, "ZZZZ", "", std::nullopt, 100).empty());
    // The ticker matches but "ACME INDUSTRIES" does not contain the text, so both conditions must
    // hold.
    EXPECT_TRUE(LookupSecurities(market, "ACME", "bank", std::nullopt, 100).empty());
}

TEST(MarketQueries, SeveralSecuritiesInTheirOrder) {
    GeneratedMarket market({1, 2.0});
    // Neither sorted nor all known: the unknown one in the middle must keep its place, so that
    // each answer can be matched to its question by index.
    const std::string securities[] = {"PMX Index", "NONE Stock", "ACME Stock"};
    const auto facts = DescribeSecurities(market, securities, kNoonUtc);
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_EQ(facts[0].profile->kind, SecurityKind::Index);
    EXPECT_TRUE(facts[0].quote.known);
    EXPECT_FALSE(facts[1].profile.has_value());
    EXPECT_FALSE(facts[1].quote.known);
    EXPECT_EQ(facts[2].quote.last, market.Quote("ACME Stock", kNoonUtc).last);
}

TEST(MarketQueries, RawTicksOfEveryMinute) {
    MarketScript script;
    std::string error;
    ASSERT_TRUE(
        ParseMarketScript("security|ACME Stock|ACME\n"
                          "minute|ACME Stock|1765540800|10|10.5|9.5|10.25|100\n"
                          "minute|ACME Stock|1765540860|10.25|11|10|10.75|200\n",
                          &script, &error))
        << error;
    ScriptedMarket market(script);
    // Now is set an hour later, so only the end of the range cuts: the second trade would come at
    // 1765540905, past 1765540900.
    const auto ticks = RawTicks(market, "ACME Stock", 1765540800, 1765540900, kNoonUtc + 3600);
    ASSERT_EQ(ticks.size(), 5u);  // the second minute's trade falls at the end
    EXPECT_EQ(ticks[0].time, 1765540815);
    EXPECT_EQ(ticks[0].type, kTickBid);
    // 0.04 % of 10.25 is 0.0041, raised to the one-cent minimum, so bid and ask lie a cent either
    // side of the close.
    EXPECT_DOUBLE_EQ(ticks[0].price, 10.24);
    EXPECT_EQ(ticks[1].type, kTickAsk);
    EXPECT_DOUBLE_EQ(ticks[1].price, 10.26);
    EXPECT_EQ(ticks[2].time, 1765540845);
    EXPECT_EQ(ticks[2].type, kTickTrade);
    EXPECT_EQ(ticks[2].price, 10.25);
    EXPECT_EQ(ticks[2].size, 100);
    EXPECT_EQ(ticks[4].time, 1765540890);
    EXPECT_TRUE(RawTicks(market, "NONE Stock", 0, 2000000000, kNoonUtc).empty());

    // The generated market's day so far: nothing from the future.
    GeneratedMarket generated({1, 2.0});
    const auto today = RawTicks(generated, "ACME Stock", kNoonUtc - 600, kNoonUtc + 600, kNoonUtc);
    // Ten past minutes with three events each; the ten minutes after now add none.
    ASSERT_EQ(today.size(), 30u);
    EXPECT_TRUE(std::is_sorted(today.begin(), today.end(),
                               [](const RawTick& a, const RawTick& b) { return a.time < b.time; }));
    // The newest bar starts at 60 seconds before now, which puts its trade 15 seconds before now.
    EXPECT_LT(today.back().time, kNoonUtc);
}

}  // namespace
}  // namespace market
