/*
 * Checks how feature replies, kind 22, set up the cc table and the companion types, and how later
 * replies use them. Small builders assemble a body from a count and its entries; after Read, the
 * tests look at the 20-byte record and at the state behind GetTickFeatures and GetCcState. That
 * state outlives a single reply: companion lists take turns from one delivery to the next, and
 * monitor keys and tick texts depend on a table that came earlier.
 */
#include <gtest/gtest.h>

#include "kqoapi/api/tick_iterator_exports.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/tests/reply_reading_peer.h"
#include "kqoapi/tests/tick_bytes.h"

namespace kqoapi::testing {
namespace {

// Has to fit in one byte, because the table stores it as one.
constexpr std::int32_t kMonitorId = 5;

// A cc table of one level, the low byte of a tick's first word (its monitor id): id 5 reads
// "BID".
Bytes OneLevelTable() {
    Bytes table;
    Net(table, {1, 0, 0, 0xFF, 1, 0});
    // The text is padded with a blank to four bytes; the smart tick delivers it as "BID" without
    // the blank.
    Raw(table, "BID ", 4);
    table.push_back(kMonitorId);
    Net(table, {0});
    return table;
}

// A feature entry whose data is a byte block: feature 1 takes its cc table so.
Bytes BlockEntry(std::int32_t feature, const Bytes& block) {
    Bytes entry;
    // The second word gives the form of the entry: 0 for a byte block, whose length follows, and 1
    // for lists, whose number follows.
    Net(entry, {feature, 0, static_cast<std::int64_t>(block.size())});
    entry.insert(entry.end(), block.begin(), block.end());
    return entry;
}

Bytes CcTableEntry(const Bytes& table) {
    return BlockEntry(1, table);
}

// Feature 2's lists: {kind, length, pairs}; kind 1 reads the first word of each pair.
Bytes CompanionEntry(std::initializer_list<std::initializer_list<std::int64_t>> lists) {
    Bytes entry;
    Net(entry, {2, 1, static_cast<std::int64_t>(lists.size())});
    for (const auto& list : lists) Net(entry, list);
    return entry;
}

// The count is passed separately from the entries so that a test can make the two disagree.
Bytes FeatureBody(std::int32_t count, std::initializer_list<Bytes> entries) {
    Bytes body;
    Net(body, {count});
    for (const Bytes& e : entries) body.insert(body.end(), e.begin(), e.end());
    return body;
}

TEST_F(ReplyReadingTest, FeaturesDeliverTheCcTableAndTheCompanionTypes) {
    const Bytes body = FeatureBody(
        2, {CcTableEntry(OneLevelTable()), CompanionEntry({{1, 2, 11, 0, 12, 0}, {2, 1, 0, 30}})});
    Send(WithBody(WireMessage(kTypeReply, 22, 60), body));
    ASSERT_EQ(Read(20), 22);
    EXPECT_EQ(Word(8), 0);
    EXPECT_EQ(Word(12), 1);
    // One bit for each feature taken: 1 for the cc table and 2 for the companion types, so 3 for
    // both.
    EXPECT_EQ(Word(16), 3);
    EXPECT_TRUE(GetTickFeatures().ccStrings);
    EXPECT_EQ(GetCcState().table, OneLevelTable());
    // List {1, 2, 11, 0, 12, 0} is kind 1 with two pairs, and their first words give 11 and 12.
    // The kind 2 list gives 30, the second word of its pair.
    EXPECT_EQ(GetTickFeatures().companionTypes, (std::vector<std::int32_t>{11, 12}));
    // The next delivery takes the next list, the one after it the first again.
    const Bytes again = FeatureBody(1, {CompanionEntry({{1, 2, 11, 0, 12, 0}, {2, 1, 0, 30}})});
    Send(WithBody(WireMessage(kTypeReply, 22, 61), again));
    ASSERT_EQ(Read(20), 22);
    EXPECT_EQ(Word(16), 2);
    EXPECT_EQ(GetTickFeatures().companionTypes, (std::vector<std::int32_t>{30}));
    Send(WithBody(WireMessage(kTypeReply, 22, 62), again));
    ASSERT_EQ(Read(20), 22);
    EXPECT_EQ(GetTickFeatures().companionTypes, (std::vector<std::int32_t>{11, 12}));
    Send(WithBody(WireMessage(kTypeReply, 22, 63), body));
    EXPECT_EQ(Read(19), -1931);
}

// With the table delivered, a monitor's key is kept and its bids get their text.
TEST_F(ReplyReadingTest, CcTextsFollowTheFeatureThroughMonitorAndTicks) {
    Send(
        WithBody(WireMessage(kTypeReply, 22, 64), FeatureBody(1, {CcTableEntry(OneLevelTable())})));
    ASSERT_EQ(Read(20), 22);
    // The three words after the monitor id become its key.
    Send(WireMessage(kTypeReply, 50, 65, {1, kMonitorId, 7, 8, 9, 0}));
    ASSERT_EQ(Read(), 50);
    ASSERT_TRUE(GetCcState().keys.contains(kMonitorId));
    EXPECT_EQ(GetCcState().keys[kMonitorId], (CcKey{7, 8, 9}));

    Send(WithBody(WireMessage(kTypeReply, 4, 66), Concat({TickBytes(kMonitorId, 2, 10.5, 1, 60)})));
    ASSERT_EQ(WaitForKind(), 4);
    ASSERT_EQ(Read(kqo_sizeof_nextmsg(m_context)), 4);
    TickIterator it;
    kqo_tickiterator_init(&it, m_record.data());
    // The tick has to be fetched first, since the smart ticks counted next belong to it.
    ASSERT_NE(kqo_tickiterator_getNextTick(&it), nullptr);
    ASSERT_EQ(kqo_tickiterator_getNumSmartTicks(&it), 1);
    const auto* smart = static_cast<const unsigned char*>(it.smartTick);
    EXPECT_EQ(ReadHostWord(smart), 953);
    EXPECT_EQ(ReadHostWord(smart + 4), kSmartText);
    EXPECT_STREQ(reinterpret_cast<const char*>(smart + kSmartTickHeadSize), "BID");
}

// Errors come at two levels. A bad count or a body that is too small fails the whole read, while a
// bad entry still gives a record with -1917 as its status and the bits of the features taken
// before it, as the byte block case shows with 1.
TEST_F(ReplyReadingTest, FeatureCountsAndEntriesAreCheckedAgainstTheBody) {
    struct Case {
        const char* name;
        Bytes body;
        int result;
        std::int32_t status;
        std::int32_t enabled;
    };
    const Bytes table = CcTableEntry(OneLevelTable());
    Bytes cut = table;
    cut.resize(cut.size() - 1);
    const Case cases[] = {
        {"more entries than bytes", FeatureBody(3, {table}), -1917, 0, 0},
        {"negative count", FeatureBody(-1, {table}), -1917, 0, 0},
        {"body of 22 bytes", FeatureBody(1, {Bytes(18, 0)}), -1917, 0, 0},
        {"entry cut short", FeatureBody(1, {cut}), 22, -1917, 0},
        {"feature 2 as a byte block", FeatureBody(2, {table, BlockEntry(2, Bytes(11, 0))}), 22,
         -1917, 1},
        {"empty list", FeatureBody(1, {CompanionEntry({{1, 0}})}), 22, -1917, 0},
        {"unknown list kind", FeatureBody(1, {CompanionEntry({{3, 1, 5, 6}})}), 22, -1917, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(WithBody(WireMessage(kTypeReply, 22, 67), c.body));
        ASSERT_EQ(Read(), c.result);
        // A failed read has no new record whose words could be compared.
        if (c.result < 0) continue;
        EXPECT_EQ(Word(8), c.status);
        EXPECT_EQ(Word(16), c.enabled);
    }
    // No features at all is a valid reply.
    Send(WireMessage(kTypeReply, 22, 68, {0}));
    ASSERT_EQ(Read(), 22);
    EXPECT_EQ(Word(12), 0);
}

}  // namespace
}  // namespace kqoapi::testing
