/*
 * Checks the owning feed handles against the fake adapter, whose handle counts reveal a release
 * that is missing or comes too early. The quote, book and chain tests let an owner leave its scope
 * and then expect a count of zero; the bar series is handed over and released through the model's
 * port instead. Data is planted in the fake first and then read back through the wrappers or the
 * port.
 */
#include <gtest/gtest.h>

#include <utility>

#include "plotmere/core/feed/feed_port.h"
#include "plotmere/feed/bar_series.h"
#include "plotmere/feed/level2_book.h"
#include "plotmere/feed/option_chain.h"
#include "plotmere/feed/quote.h"
#include "zeb/fake/fake_adapter.h"

namespace {

class FeedHandles : public ::testing::Test {
protected:
    // The fake is driven through free functions whose state all tests share, so it is cleared
    // before and after each one.
    void SetUp() override { zebfake::Reset(); }
    void TearDown() override { zebfake::Reset(); }
};

TEST_F(FeedHandles, QuoteIsReleasedByItsLastOwnerOnly) {
    {
        feed::Quote quote = feed::Quote::Create("XYZ", nullptr, 0);
        ASSERT_TRUE(quote);
        feed::Quote moved = std::move(quote);
        EXPECT_FALSE(quote);
        EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 1);
        // Brings the count to two, so the assignment below must bring it back to one: a leak would
        // leave 2, and releasing the moved handle as well would leave 0.
        feed::Quote other = feed::Quote::Create("XYZ", nullptr, 0);
        other = std::move(moved);  // the quote other held goes now
        EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 1);
    }
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 0);

    feed::Quote handed = feed::Quote::Create("XYZ", nullptr, 0);
    // Release gives up ownership without returning the handle, so the count stays at 1 until
    // adopted takes the id and resets.
    const uint32_t id = handed.Release();
    EXPECT_FALSE(handed);
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 1);
    feed::Quote adopted(id);
    adopted.Reset();
    EXPECT_EQ(zebfake::QuoteHandleCount("XYZ"), 0);
}

TEST_F(FeedHandles, QuoteFieldsReadWhatTheFeedHolds) {
    feed::Quote quote = feed::Quote::Create("XYZ", nullptr, 0);
    // Holds just the id, so the same object sees the values that arrive later.
    const feed::QuoteFields fields(quote.Id());
    EXPECT_FALSE(fields.IsComplete());
    zebfake::CompleteQuote("XYZ", {"Xyz Corp", {{feed::kFieldLastTrade, 12.5}}, {}});
    // Declared after quote and so destroyed before it: the unlock comes ahead of the release.
    const feed::QuoteLock lock(quote.Id());
    double last = 0;
    EXPECT_TRUE(fields.Read(feed::kFieldLastTrade, last));
    EXPECT_EQ(last, 12.5);
    EXPECT_TRUE(fields.Changed(feed::kFieldLastTrade));
    EXPECT_TRUE(fields.IsComplete());
    char symbol[8] = {};
    // One byte less than the buffer keeps its last zero in place, so the text is terminated even
    // if the field fills the whole length.
    EXPECT_TRUE(fields.Read(feed::kFieldSymbol, symbol, sizeof symbol - 1));
    EXPECT_STREQ(symbol, "XYZ");
    EXPECT_FALSE(feed::QuoteFields(0).Read(feed::kFieldLastTrade, last));
}

TEST_F(FeedHandles, BarSeriesReachesTheModelThroughItsPort) {
    // The second bar has its time, 200, in first place and its close, 3, in fifth; both are read
    // back below.
    zebfake::SetHistory("XYZ", "Xyz Corp", {{100, 1, 3, 0.5, 2, 10}, {200, 2, 4, 1.5, 3, 20}});
    feed::BarSeries bars = feed::BarSeries::Create("XYZ", "D", 0, 0, 10, nullptr, 0);
    ASSERT_TRUE(bars);
    zebfake::LoadHistory(bars.Id());
    IFeedPort& port = GetFeedPort();
    {
        // The inner scope ends the lock before the series is released.
        const feed::BarSeriesLock lock(bars.Id());
        EXPECT_EQ(port.BarCount(bars.Id()), 2);
        int32_t time = 0;
        EXPECT_TRUE(port.BarTime(bars.Id(), 1, time));
        EXPECT_EQ(time, 200);
        double close = 0;
        EXPECT_TRUE(port.BarValue(bars.Id(), 1, feed::kBarClose, close));
        EXPECT_EQ(close, 3);
        // Bars count from 0, so index 2 is one past the last of two.
        EXPECT_FALSE(port.BarValue(bars.Id(), 2, feed::kBarClose, close));
        EXPECT_EQ(port.BarTitle(bars.Id()), "Xyz Corp");
    }
    // Ownership is given up first; otherwise bars would return the handle a second time when it
    // goes.
    const uint32_t id = bars.Release();
    port.ReleaseBars(id);
    EXPECT_TRUE(zebfake::BarSeriesHandles("XYZ").empty());
}

TEST_F(FeedHandles, Level2BookReadsBothSidesAndReleases) {
    {
        feed::Level2Book book = feed::Level2Book::Create("XYZ", nullptr, 0);
        ASSERT_TRUE(book);
        book.Init();
        zebfake::CompleteBook("XYZ", {{1, "LONGSOURCE", 10.5, 300}}, {{2, "ARCA", 11, 100}});
        EXPECT_EQ(zebfake::BookHandleCount("XYZ"), 1);
        const feed::Level2Lock lock(book);
        ASSERT_EQ(book.BidCount(), 1);
        ASSERT_EQ(book.AskCount(), 1);
        const auto bid = book.Bid(0);
        ASSERT_TRUE(bid);
        EXPECT_EQ(bid->source, "LONGSOUR");  // a full field has no terminator
        EXPECT_EQ(bid->price, 10.5);
        EXPECT_EQ(bid->size, 300);
        EXPECT_EQ(book.Ask(0)->source, "ARCA");
        EXPECT_FALSE(book.Bid(1));
        EXPECT_FALSE(book.Ask(-1));
    }
    EXPECT_EQ(zebfake::BookHandleCount("XYZ"), 0);
}

TEST_F(FeedHandles, OptionChainIsReleasedWithItsOwner) {
    {
        feed::OptionChain chain = feed::OptionChain::Create("XYZ", nullptr, 0);
        ASSERT_TRUE(chain);
        const feed::OptionChainLock lock(chain);
        EXPECT_EQ(chain.CallCount(), 0);
        // No options were planted, so even index 0 is out of range.
        EXPECT_FALSE(chain.Put(0));
        EXPECT_EQ(zebfake::ChainHandleCount(), 1);
    }
    EXPECT_EQ(zebfake::ChainHandleCount(), 0);
}

}  // namespace
