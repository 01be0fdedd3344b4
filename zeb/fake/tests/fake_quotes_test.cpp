/*
 * Checks quotes through the public calls: clients create handles and read fields, while
 * CompleteQuote and UpdateQuote supply the data. Expected callbacks are read from g_calls as
 * handle, reason and user, with reason 2 for completion and 3 for an update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zeb/fake/fake_adapter.h"
#include "zeb/fake/tests/callback_log.h"

namespace {

using zebfake_testing::Call;
using zebfake_testing::g_calls;
constexpr auto OnQuote = zebfake_testing::LogCall;

class FakeQuotes : public testing::Test {
protected:
    void SetUp() override {
        zebfake::Reset();
        g_calls.clear();
    }
    void TearDown() override { zebfake::Reset(); }

    // The numbers are chosen for the conversions: 1 on a close of 50 is 2 percent, the volume has
    // a fraction to lose, and the trade time lies one day plus 01:02:03 after zero.
    static zebfake::QuoteData Ibm() {
        return {"Intl Business Machines",
                {{ZEB_QF_LAST, 51},
                 {ZEB_QF_PREV_CLOSE, 50},
                 {ZEB_QF_NET_CHANGE, 1},
                 {ZEB_QF_VOLUME, 123456.7},
                 {ZEB_QF_TRADE_TIME, 86400 + 3723}},
                {{ZEB_QF_TEXT1, "NYSE"}}};
    }
};

TEST_F(FakeQuotes, IncompleteQuoteOffersOnlyItsSymbol) {
    const uint32_t h = ZEBQCreate("IBM", OnQuote, 5);
    EXPECT_EQ(ZEBQInit(h), 0);
    EXPECT_TRUE(zebfake::QuoteRequested("IBM"));
    EXPECT_EQ(ZEBQIsComplete(h), 0);
    // A value the adapter would not write, so the check below shows that a refused read leaves the
    // output alone.
    double d = 42;
    EXPECT_EQ(ZEBQGetFieldDouble(h, ZEB_QF_LAST, &d), 0);
    EXPECT_EQ(d, 42) << "nothing stored before completion";
    char text[8] = {};
    // Length 7 leaves the eighth byte at its initial zero, so the text is terminated for the
    // comparison in any case.
    EXPECT_EQ(ZEBQGetFieldString(h, ZEB_QF_SYMBOL, text, 7), 1);
    EXPECT_STREQ(text, "IBM");
    EXPECT_EQ(ZEBQGetFieldString(h, ZEB_QF_NAME, text, 7), 0);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(FakeQuotes, CompletionCallsEveryHandleAndServesFields) {
    const uint32_t a = ZEBQCreate("IBM", OnQuote, 1);
    const uint32_t b = ZEBQCreate("IBM", OnQuote, 2);
    // The symbol is the key of a case-sensitive map, so this handle gets a quote of its own and no
    // callback.
    const uint32_t other = ZEBQCreate("ibm", OnQuote, 3);
    zebfake::CompleteQuote("IBM", Ibm());
    EXPECT_EQ(g_calls, (std::vector<Call>{{a, 2, 1}, {b, 2, 2}}));
    EXPECT_EQ(ZEBQIsComplete(other), 0) << "symbols differ by case";

    double d = 0;
    EXPECT_EQ(ZEBQGetFieldDouble(a, ZEB_QF_PERCENT_CHANGE, &d), 1);
    EXPECT_DOUBLE_EQ(d, 2.0);
    // The data gives ZEB_QF_LAST alone; SetValues copied its 51 to the last trade.
    EXPECT_EQ(ZEBQGetFieldDouble(a, ZEB_QF_LAST_TRADE, &d), 1);
    EXPECT_EQ(d, 51);
    EXPECT_EQ(ZEBQGetFieldDouble(a, ZEB_QF_BID, &d), 0);
    // On a complete quote a field without data overwrites the output with the marker, unlike the
    // refused read before completion.
    EXPECT_EQ(d, ZEB_NO_VALUE);
    EXPECT_EQ(ZEBQGetFieldDouble(a, 22, &d), 0);
    uint32_t w = 0;
    EXPECT_EQ(ZEBQGetFieldDWORD(a, ZEB_QF_VOLUME, &w), 1);
    EXPECT_EQ(w, 123456u);
    // A price is not among the fields served as integers.
    EXPECT_EQ(ZEBQGetFieldDWORD(a, ZEB_QF_LAST, &w), 0);
    char text[9];
    EXPECT_EQ(ZEBQGetFieldString(a, ZEB_QF_TRADE_TIME, text, 9), 1);
    // 90123 seconds lose the whole day of 86400, and the remaining 3723 are formatted.
    EXPECT_EQ(std::string(text, 8), "01:02:03");
    char small[3] = {'x', 'x', 'x'};
    EXPECT_EQ(ZEBQGetFieldString(a, ZEB_QF_TEXT1, small, 2), 1);
    // Two bytes of NYSE fit, no terminator is added, and the third x shows that nothing is written
    // past the length.
    EXPECT_EQ(std::string(small, 3), "NYx") << "bounded copy, untouched beyond";
}

TEST_F(FakeQuotes, UpdatesMarkOnlyTheirFieldsAndInitOfACompleteQuoteMarksAll) {
    const uint32_t h = ZEBQCreate("IBM", OnQuote, 0);
    zebfake::CompleteQuote("IBM", Ibm());
    zebfake::UpdateQuote("IBM", {{ZEB_QF_BID, 50.5}});
    EXPECT_EQ(g_calls.back(), (Call{h, 3, 0}));
    EXPECT_EQ(ZEBQFieldChanged(h, ZEB_QF_BID), 1);
    // Completion had marked this field; the update cleared all flags before marking the bid.
    EXPECT_EQ(ZEBQFieldChanged(h, ZEB_QF_LAST), 0);

    g_calls.clear();
    EXPECT_EQ(ZEBQInit(h), 1);
    EXPECT_EQ(g_calls, (std::vector<Call>{{h, 2, 0}}));
    // Init marks the fields that hold no data as well.
    for (int32_t f = 0; f < ZEB_QF_COUNT; ++f) EXPECT_EQ(ZEBQFieldChanged(h, f), 1) << f;
}

TEST_F(FakeQuotes, ReleaseRemovesOnlyThatHandle) {
    const uint32_t a = ZEBQCreate("IBM", OnQuote, 0);
    const uint32_t b = ZEBQCreate("IBM", nullptr, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 2);
    ZEBQRelease(a);
    // The count drops by one because the other handle keeps its own entry on the shared quote.
    EXPECT_EQ(zebfake::QuoteHandleCount("IBM"), 1);
    zebfake::CompleteQuote("IBM", Ibm());
    // The handle with a callback is released and the remaining one has none, so completion has
    // nobody to call.
    EXPECT_TRUE(g_calls.empty()) << "a null callback is skipped";
    EXPECT_EQ(ZEBQIsComplete(a), 0) << "released handle";
}

TEST_F(FakeQuotes, ServicesMaskIsSettable) {
    // 7 is the value State starts with.
    EXPECT_EQ(ZEBGetServices(), 7u);
    zebfake::SetServices(1);
    EXPECT_EQ(ZEBGetServices(), 1u);
}

}  // namespace
