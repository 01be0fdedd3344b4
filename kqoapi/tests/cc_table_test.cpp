/*
 * Builds code tables byte by byte and checks the text that CcTable decodes from a tick's condition
 * words. Node and TwoLevelTable write the table layout; the tests then walk it with matching and
 * unmatched codes, damage it in known and random places, and finally run it through
 * DecodeTickReply. That last path reads process-wide feature and table state, which its test sets
 * and resets.
 */
#include <gtest/gtest.h>

#include <random>

#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/tests/tick_bytes.h"

namespace kqoapi {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::NetBytes;

// Appends one 13-byte node: child count, four text bytes, code, and the number of nodes below it,
// which lets a search step over the whole subtree. The array type admits only four-character
// literals, embedded zeros included.
void Node(Bytes& out, int children, const char (&text)[5], int code, int below) {
    const Bytes head = NetBytes({static_cast<std::uint32_t>(children)});
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), text, text + 4);
    out.push_back(static_cast<unsigned char>(code));
    const Bytes tail = NetBytes({static_cast<std::uint32_t>(below)});
    out.insert(out.end(), tail.begin(), tail.end());
}

// Two levels: the low byte of word 0, then bits 8 to 11 of word 1.
Bytes TwoLevelTable() {
    // The 32-byte header holds the level count, a word index, shift and mask for each level, and
    // the number of top nodes. Nodes follow depth first, so reaching Q means skipping the two
    // below AB.
    Bytes t = NetBytes({2, 0, 0, 0xFF, 1, 8, 0xF, 2});
    Node(t, 2, "AB  ", 1, 2);
    Node(t, 0, "XYZW", 3, 0);
    Node(t, 0, "C   ", 4, 0);
    Node(t, 0, "Q\0\0\0", 2, 0);
    return t;
}

TEST(CcTableTest, DescendsThroughMatchingCodes) {
    const Bytes table = TwoLevelTable();
    struct Case {
        std::uint32_t w0, w1;
        const char* text;
    };
    // 0x300 shifted by 8 and masked with 0xF is 3, which picks XYZW under AB; 5 matches no child,
    // so the text stops at AB. 0x102 masked with 0xFF is 2 and finds Q. No match at the top is
    // still a success, with empty text.
    const Case cases[] = {{1, 0x300, "AB,XYZW"}, {1, 0x400, "AB,C"}, {1, 0x500, "AB"},
                          {2, 0x300, "Q"},       {0x102, 0, "Q"},    {9, 0, ""}};
    for (const auto& c : cases) {
        const std::uint32_t words[4] = {c.w0, c.w1, 0, 0};
        std::string text = "stale";
        EXPECT_EQ(CcTable(table).Decode(words, 4, text), 0);
        EXPECT_EQ(text, c.text) << c.w0 << " " << c.w1;
    }
}

TEST(CcTableTest, MalformedTablesGiveTheirErrorAndNoText) {
    Bytes cut = TwoLevelTable();
    cut.resize(cut.size() - 5);  // the last node cut short
    Bytes huge = TwoLevelTable();
    huge[4 + 24 + 4 + 12] = 0x7F;  // the first node claims far more nodes below it
    Bytes noLevels = NetBytes({0, 1});
    struct Case {
        Bytes table;
        std::uint32_t firstWord;
        int wordCount;
        int result;
    };
    // A shift of 32 is refused along with missing levels and a short header. First word 2 makes
    // the search pass AB to reach the damage; the last case matches AB and then lacks word 1 for
    // the second level.
    const Case cases[] = {
        {noLevels, 1, 1, -994}, {Bytes{1, 2}, 1, 1, -994}, {NetBytes({1, 0, 32, 1, 1}), 1, 1, -994},
        {cut, 2, 2, -995},      {huge, 2, 2, -996},        {TwoLevelTable(), 1, 1, -997}};
    for (const auto& c : cases) {
        std::string text;
        const std::uint32_t w[2] = {c.firstWord, 0x300};
        EXPECT_EQ(CcTable(c.table).Decode(w, c.wordCount, text), c.result);
        EXPECT_TRUE(text.empty());
    }
}

TEST(CcTableTest, MonitoredTickCarriesItsTextUnderItsKey) {
    GetTickFeatures() = TickFeatures{};
    GetTickFeatures().ccStrings = true;
    GetCcState() = CcState{};
    GetCcState().table = TwoLevelTable();
    // Only tick 7 gets a key; tick 8 has neither a key nor extra words, so its block carries -2002
    // instead of text.
    GetCcState().keys[7] = {1, 2, 3};
    testing::TickBytes bid(7, 2, 1.0, 5, 0);
    bid.Extra(NetBytes({1, 0x400}), false);
    testing::TickBytes unkeyed(8, 3, 1.0, 5, 0);
    const Bytes body = testing::Concat({bid, unkeyed});
    const long size = TickReplySize(body.data(), body.size(), 0);
    Bytes record(static_cast<std::size_t>(size));
    ASSERT_EQ(DecodeTickReply(body.data(), body.size(), 0, record.data(), size), 2);
    const unsigned char* block = record.data() + 16 + 80;
    EXPECT_EQ(testing::HostInt(block, 4), 953);
    EXPECT_EQ(testing::HostInt(block, 16), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(block + 20), "AB,C");
    // The first block ends after its 4 and 16 bytes and the 5 of "AB,C" with its terminator, and
    // the next one follows unpadded.
    const unsigned char* second = block + 4 + 16 + 5;
    EXPECT_EQ(testing::HostInt(second, 4), 954);
    EXPECT_EQ(testing::HostInt(second, 16), -2002);
    GetCcState() = CcState{};
    GetTickFeatures() = TickFeatures{};
}

TEST(CcTableTest, RandomTablesNeverCrash) {
    std::mt19937 random(20261212);
    const Bytes valid = TwoLevelTable();
    // Even rounds use pure noise of 0 to 119 bytes; odd rounds overwrite one to four bytes of a
    // valid table, which gets the search deeper. The fixed seed makes a failure repeatable.
    for (int round = 0; round < 3000; ++round) {
        Bytes table = valid;
        if (round % 2 == 0) {
            table.resize(random() % 120);
            for (auto& b : table) b = static_cast<unsigned char>(random());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips) {
                table[random() % table.size()] = static_cast<unsigned char>(random());
            }
        }
        const std::uint32_t words[4] = {static_cast<std::uint32_t>(random()), 0x300, 1, 2};
        std::string text;
        CcTable(table).Decode(words, 4, text);
        ASSERT_LE(text.size(), CcTable::kMaxText);
    }
}

}  // namespace
}  // namespace kqoapi
