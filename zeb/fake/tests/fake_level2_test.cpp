/*
 * Drives the book from both ends: clients open handles with the ZEBL2 functions while CompleteBook
 * and UpdateBook act as the feed. Callbacks land in g_calls, which the tests compare with the
 * expected handle, reason and user values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zeb/fake/fake_adapter.h"
#include "zeb/fake/tests/callback_log.h"

namespace {

using zebfake_testing::Call;
using zebfake_testing::g_calls;
constexpr auto OnBook = zebfake_testing::LogCall;

class FakeLevel2 : public testing::Test {
protected:
    void SetUp() override {
        // Both the adapter state and the call log are global, so each test starts by clearing
        // them.
        zebfake::Reset();
        g_calls.clear();
    }
    void TearDown() override { zebfake::Reset(); }

    // Reads a side in index order, which exposes the sorting. The pointer is used without a null
    // test because i stays below the count.
    static std::vector<double> Prices(uint32_t handle, bool bids) {
        std::vector<double> prices;
        const int32_t n = bids ? ZEBL2BidCount(handle) : ZEBL2AskCount(handle);
        for (int32_t i = 0; i < n; ++i) {
            prices.push_back((bids ? ZEBL2Bid(handle, i) : ZEBL2Ask(handle, i))->price);
        }
        return prices;
    }
};

TEST_F(FakeLevel2, AnIncompleteBookIsRequestedAndEmpty) {
    const uint32_t h = ZEBL2Create("IBM", OnBook, 7);
    ASSERT_NE(h, 0u);
    // The book has no data yet, so Init records the request and makes no callback.
    EXPECT_EQ(ZEBL2Init(h), 0);
    EXPECT_TRUE(zebfake::BookRequested("IBM"));
    EXPECT_EQ(ZEBL2BidCount(h), 0);
    EXPECT_EQ(ZEBL2Bid(h, 0), nullptr);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(ZEBL2Create(nullptr, OnBook, 0), 0u);
}

// Handles of a symbol share its book; each side comes sorted, zero prices
// last, and every handle hears completion (2) and each change (3).
TEST_F(FakeLevel2, HandlesShareASortedBookAndHearItsChanges) {
    const uint32_t a = ZEBL2Create("IBM", OnBook, 1);
    const uint32_t b = ZEBL2Create("IBM", OnBook, 2);
    const uint32_t other = ZEBL2Create("MSFT", OnBook, 3);
    EXPECT_EQ(zebfake::BookHandleCount("IBM"), 2);
    zebfake::CompleteBook("IBM", {{1, "ARCA", 9.98, 100}, {2, "NSDQ", 0, 50}, {3, "BRUT", 10, 200}},
                          {{4, "ARCA", 10.05, 100}, {5, "ISLD", 0, 10}, {6, "NSDQ", 10.02, 300}});
    // Handle order decides the call order, and the MSFT handle is not called.
    EXPECT_EQ(g_calls, (std::vector<Call>{{a, 2, 1}, {b, 2, 2}}));
    EXPECT_EQ(Prices(a, true), (std::vector<double>{10, 9.98, 0}));
    EXPECT_EQ(Prices(b, false), (std::vector<double>{10.02, 10.05, 0}));
    EXPECT_EQ(ZEBL2BidCount(other), 0);
    // The ask side has three entries, so 3 is the first index past the end.
    EXPECT_EQ(ZEBL2Ask(a, 3), nullptr);
    EXPECT_EQ(ZEBL2Ask(a, -1), nullptr);

    g_calls.clear();
    EXPECT_EQ(ZEBL2Init(a), 1);
    // Init answers the asking handle alone; b shares the book but hears nothing.
    EXPECT_EQ(g_calls, (std::vector<Call>{{a, 2, 1}}));

    g_calls.clear();
    ZEBL2Release(b);
    // Against the first book, id 1 moves from 9.98 to 9.99, id 3 grows from 200 to 250, id 7 is
    // new and id 2 is gone. Sorted, they stand as 3, 1, 7, which is the order of the flag checks
    // below.
    zebfake::UpdateBook("IBM", {{1, "ARCA", 9.99, 100}, {3, "BRUT", 10, 250}, {7, "EDGX", 9.9, 1}},
                        {});
    EXPECT_EQ(g_calls, (std::vector<Call>{{a, 3, 1}}));
    ZEBL2Lock(a);
    ASSERT_EQ(ZEBL2BidCount(a), 3);
    EXPECT_EQ(ZEBL2Bid(a, 0)->flags, ZEB_L2_SIZE_CHANGED);
    EXPECT_EQ(ZEBL2Bid(a, 1)->flags, ZEB_L2_PRICE_CHANGED);
    EXPECT_EQ(ZEBL2Bid(a, 2)->flags, ZEB_L2_PRICE_CHANGED | ZEB_L2_SIZE_CHANGED);
    // An empty list empties the side; the earlier asks are not carried over.
    EXPECT_EQ(ZEBL2AskCount(a), 0);
    ZEBL2Unlock(a);
}

// A full source field has no terminator: the adapter pads shorter ones.
TEST_F(FakeLevel2, SourcesFillEightBytesPaddedWithNul) {
    const uint32_t h = ZEBL2Create("IBM", OnBook, 1);
    zebfake::CompleteBook("IBM", {{1, "ABCDEFGHIJ", 1, 1}, {2, "AB", 0.5, 1}}, {});
    // The length is passed explicitly because a full field has no NUL to stop at. The last two of
    // the ten letters are cut off.
    EXPECT_EQ(std::string(ZEBL2Bid(h, 0)->source, 8), "ABCDEFGH");
    // The count of 8 keeps the NULs in the expected string, which would otherwise end after AB.
    EXPECT_EQ(std::string(ZEBL2Bid(h, 1)->source, 8), std::string("AB\0\0\0\0\0\0", 8));
}

}  // namespace
