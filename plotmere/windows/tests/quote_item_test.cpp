/*
 * Checks one quote row without a sheet around it. Fake quotes give the row its last trade, from
 * which profit is worked out, either on demand or only after a change of that field. Flashes are
 * timed by deadlines the tests pass in, on a clock they can pin. The later tests cover what a row
 * must give back when released or dropped, and the tagged record it is saved as and loaded from.
 */
#include "plotmere/windows/quotes/quote_item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/base/monotonic_clock.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/windows/tests/quote_test_support.h"

namespace {

using QuoteItemTest = FakeQuoteTest;

struct ProfitCase {
    double size;
    double entry;
    double last;
    double profit;
    double percent;
};

TEST_F(QuoteItemTest, ProfitFromLastTradeAndPosition) {
    // Profit is (last - entry) * size, and the percent is the price change over the entry, turned
    // round for a short position: -100 * (45 - 50) = 500, and -5 / 50 = -10% becomes 10. With no
    // position the profit is 0, but the percent still follows the price.
    const std::vector<ProfitCase> cases = {
        {-100, 50, 45, 500, 10},   // short, price fell: a gain, percent negated
        {100, 50, 45, -500, -10},  // long, price fell
        {100, 40, 50, 1000, 25},
        {100, 0, 5, 500, kNoValue},  // no percent of an entry of 0, never inf
        {100, kNoValue, 45, kNoValue, kNoValue},
        {0, 50, 45, 0, -10},
    };
    for (const ProfitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.entry << ", last " << c.last);
        auto row = RowWithQuote("XYZ", {{11, c.last}});
        row->SetPositionSize(c.size);
        row->SetEntryPrice(c.entry);
        row->UpdateProfit();
        EXPECT_EQ(row->GetProfit(), c.profit);
        EXPECT_EQ(row->GetPercentProfit(), c.percent);
    }
}

TEST_F(QuoteItemTest, ProfitUnchangedWithoutALastTrade) {
    // Field 17 is the bid, so this quote has no last trade and the profit keeps its starting
    // value.
    auto row = RowWithQuote("XYZ", {{17, 44.5}});
    row->SetPositionSize(10);
    row->SetEntryPrice(40);
    row->UpdateProfit();
    EXPECT_EQ(row->GetProfit(), kNoValue);

    CQuoteItem noQuote(kOwner);
    noQuote.SetPositionSize(10);
    noQuote.SetEntryPrice(40);
    noQuote.UpdateProfit();
    { const feed::QuoteLock lock(noQuote.GetQuoteHandle()); }  // nothing to lock without a handle
    EXPECT_EQ(noQuote.GetProfit(), kNoValue);
}

TEST_F(QuoteItemTest, ProfitFollowsOnlyLastTradeChangesOfAPosition) {
    struct Case {
        double size;
        double entry;
        std::map<int32_t, double> update;
        bool updates;
    };
    const std::vector<Case> cases = {
        {100, 50, {{11, 51}}, true},
        {100, 50, {{17, 49}}, false},  // the bid alone leaves the last trade
        {100, kNoValue, {{11, 51}}, false},
        {0, 50, {{11, 51}}, false},
    };
    for (const Case& c : cases) {
        // The profit starts as kNoValue and is not worked out before the update, so a value
        // afterwards comes from UpdateProfitIfChanged.
        auto row = RowWithQuote("XYZ", {{11, 50}, {17, 49.9}});
        row->SetPositionSize(c.size);
        row->SetEntryPrice(c.entry);
        zebfake::UpdateQuote("XYZ", c.update);
        row->UpdateProfitIfChanged();
        EXPECT_EQ(row->GetProfit() != kNoValue, c.updates) << c.size << " " << c.entry;
    }
}

TEST_F(QuoteItemTest, FlashesEndAtTheirDeadline) {
    CQuoteItem row(kOwner);
    // Past 2^32 ms, where a 32-bit tick count would have wrapped.
    const uint64_t t = (uint64_t{1} << 32) + 500;
    row.SetFlash(2, t + 3000);
    row.SetFlash(5, t + 1000);
    row.SetFlash(2, t + 4000);  // a second change extends the first flash
    EXPECT_TRUE(row.IsFlashing(2));
    EXPECT_TRUE(row.IsFlashing(5));
    EXPECT_FALSE(row.IsFlashing(3));

    // The result tells whether a flash ended in this call. One ends at its deadline, not a
    // millisecond after: column 5 is still lit at t + 999 and off at t + 1000. At t + 3000 nothing
    // ends, since column 2 now runs to t + 4000.
    EXPECT_FALSE(row.ExpireFlashes(t + 999));
    EXPECT_TRUE(row.ExpireFlashes(t + 1000));
    EXPECT_FALSE(row.IsFlashing(5));
    EXPECT_FALSE(row.ExpireFlashes(t + 3000));
    EXPECT_TRUE(row.IsFlashing(2));
    EXPECT_TRUE(row.ExpireFlashes(t + 4000));
    EXPECT_FALSE(row.IsFlashing(2));
}

TEST_F(QuoteItemTest, FlashOnAPinnedClockEndsOnTheFirstTickAtOrAfterItsDeadline) {
    platform::SetMonotonicMillisecondsForTesting(10'000);
    CQuoteItem row(kOwner);
    row.SetFlash(0, platform::MonotonicMilliseconds() + 3000);
    // The deadline is 10,000 + 3000 = 13,000, so the tick at 12,999 still falls short by one.
    std::vector<uint64_t> ticks = {11'000, 12'000, 12'999, 13'000};
    std::vector<bool> ended;
    for (uint64_t tick : ticks) {
        platform::SetMonotonicMillisecondsForTesting(tick);
        ended.push_back(row.ExpireFlashes(platform::MonotonicMilliseconds()));
    }
    // The clock is shared by the whole process; without this the tests that follow would run at
    // 13,000.
    platform::SetMonotonicMillisecondsForTesting(std::nullopt);
    EXPECT_EQ(ended, (std::vector<bool>{false, false, false, true}));
}

TEST_F(QuoteItemTest, ReleaseGivesBackTheQuoteAndTheSubscription) {
    RecordingRouter router;
    SetSeriesRouter(&router);
    auto* series = reinterpret_cast<CDataSeries*>(0x1000);  // only passed back, never read
    {
        auto row = RowWithQuote("XYZ", {{11, 1}});
        row->SetSeries(series);
        EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 1);
        row->Release();
        EXPECT_EQ(row->GetQuoteHandle(), 0u);
        EXPECT_EQ(row->GetSeries(), nullptr);
        EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 0);
        ASSERT_EQ(router.released.size(), 1u);
        EXPECT_EQ(router.released[0], std::make_pair(series, kOwner));
        row->Release();  // twice is nothing
        EXPECT_EQ(router.released.size(), 1u);
    }
    {
        // Built in a block of its own so that it is destroyed while the router still stands to
        // record it.
        auto row = RowWithQuote("ABC", {{11, 1}});
        row->SetSeries(series);
    }  // a row dropped without Release gives back both as well
    EXPECT_EQ(zebfake::QuoteHandleCount("ABC"), 0);
    EXPECT_EQ(router.released.size(), 2u);
    // The router lives on this test's stack, so the pointer to it must go before it does.
    SetSeriesRouter(nullptr);
}

TEST(QuoteItemIdTest, RowIdsAreUniqueAndStable) {
    CQuoteItem a(kOwner);
    CQuoteItem b(kOwner);
    const uint64_t id = a.GetRowId();
    a.SetSymbol("XYZ");
    a.SetSymbol("ABC");
    EXPECT_EQ(a.GetRowId(), id);
    EXPECT_NE(b.GetRowId(), id);
}

class QuoteItemFileTest : public TaggedRecordTest {};

TEST_F(QuoteItemFileTest, SaveWritesSymbolAndPositionGroups) {
    CQuoteItem row(kOwner);
    row.SetSymbol("XYZ");
    row.SetPositionType(2);
    row.SetPositionSize(-100);
    row.SetEntryPrice(50.25);
    row.SetPositionWord(7);
    // The position is a group inside the row's group. The same bytes serve for saving and loading,
    // so a tag changed in both directions alike still fails, where a mere round trip would pass.
    const auto expected = TaggedBytes()
                              .Begin()
                              .String(102, "XYZ")
                              .Begin()
                              .Int(198, 2)
                              .Double(289, -100)
                              .Double(275, 50.25)
                              .Int(276, 7)
                              .End()
                              .End()
                              .Get();
    EXPECT_EQ(Saved(row), expected);

    CQuoteItem loaded(kOwner);
    Load(expected, loaded);
    EXPECT_EQ(loaded.GetSymbol(), "XYZ");
    EXPECT_EQ(loaded.GetPositionType(), 2);
    EXPECT_EQ(loaded.GetPositionSize(), -100);
    EXPECT_EQ(loaded.GetEntryPrice(), 50.25);
    EXPECT_EQ(loaded.GetPositionWord(), 7);
}

TEST_F(QuoteItemFileTest, LoadTakesPositionItemsInAnyOrderAndSkipsOthers) {
    // Unknown items stand both before the symbol and inside the position group, so the reader must
    // step over a whole item to find the next one.
    const auto bytes = TaggedBytes()
                           .Begin()
                           .Int(999, 1)
                           .String(102, "ABC")
                           .Begin()
                           .Int(276, 3)
                           .Double(275, 12.5)
                           .String(500, "unknown")
                           .Int(198, 1)
                           .Int(289, 5)  // of the wrong type: the size keeps its value
                           .End()
                           .End()
                           .Get();
    CQuoteItem row(kOwner);
    Load(bytes, row);
    EXPECT_EQ(row.GetSymbol(), "ABC");
    EXPECT_EQ(row.GetPositionWord(), 3);
    EXPECT_EQ(row.GetEntryPrice(), 12.5);
    EXPECT_EQ(row.GetPositionType(), 1);
    EXPECT_EQ(row.GetPositionSize(), 0);
}

}  // namespace
