/*
 * Builds wire ticks, decodes them and checks the record that results. A body goes through
 * TickReplySize first and DecodeTickReply second, since the caller has to supply a record of the
 * computed size. That record is a 16-byte head, then 40-byte items, then one smart block per item,
 * read here at fixed offsets or through the kqo_tickiterator functions. Features, cc state and the
 * sequence counter are shared by all decoding, so the fixture resets them before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "kqoapi/api/tick_iterator_exports.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/tests/tick_bytes.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

using testing::Concat;
using testing::HostDouble;
using testing::HostInt;
using testing::NetBytes;
using testing::TickBytes;
using Bytes = std::vector<unsigned char>;

class TickReplyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The accessors return references to state that outlives a test. Without the reset, a
        // companion type set by one test would add items in the next, and sequence numbers would
        // not start at 1.
        GetTickFeatures() = TickFeatures{};
        GetCcState() = CcState{};
        TickSequence() = 0;
    }

    // Decodes into a record of exactly the reported size.
    Bytes Decode(const Bytes& body, std::int32_t tzOffset = 0) {
        // Both calls get the same body and offset, as the size is computed for that input. The
        // 0xEE fill keeps a byte the decoder leaves unwritten from passing as a zero.
        const long size = TickReplySize(body.data(), body.size(), tzOffset);
        EXPECT_GT(size, 0);
        Bytes record(static_cast<std::size_t>(size), 0xEE);
        count = DecodeTickReply(body.data(), body.size(), tzOffset, record.data(), size);
        return record;
    }

    // With the tick count as index this is the address just past the last item, where the smart
    // blocks start: for two ticks, 16 + 2 * 40 = 96 bytes into the record.
    static const unsigned char* Item(const Bytes& record, int i) {
        return record.data() + kReplyHeadSize + kTickItemSize * i;
    }

    int count = 0;
};

// The header words at offsets 0, 4 and 8 of a smart tick, and its data up to the first zero byte.
// For numeric fields the text is meaningless.
struct SmartSeen {
    std::int32_t id, type, length;
    std::string text;
};

// Every tick's smart ticks, as the iterator hands them out.
std::vector<std::vector<SmartSeen>> Walk(const Bytes& record) {
    std::vector<std::vector<SmartSeen>> ticks;
    TickIterator it;
    kqo_tickiterator_init(&it, record.data());
    while (kqo_tickiterator_getNextTick(&it) != nullptr) {
        auto& seen = ticks.emplace_back();
        EXPECT_EQ(kqo_tickiterator_getNumSmartTicks(&it), it.numSmartTicks);
        // The first smart tick comes from the iterator's field, the later ones from the call. A
        // null field leaves this tick's list empty.
        for (auto* s = static_cast<const unsigned char*>(it.smartTick); s != nullptr;
             s = static_cast<const unsigned char*>(kqo_tickiterator_getNextSmartTick(&it))) {
            seen.push_back({HostInt(s, 0), HostInt(s, 4), HostInt(s, 8),
                            std::string(reinterpret_cast<const char*>(s + 16))});
        }
    }
    return ticks;
}

TEST_F(TickReplyTest, BasicTicksDecodeByType) {
    struct Case {
        int type;
        double price;
        std::int32_t size;
        double value;
        std::int32_t outSize;
        std::int32_t extra;
    };
    // Columns are wire type, price and size, then the expected value, size and extra word. What
    // happens to a size depends on the type: 5 becomes missing for type 6 but 0 for type 9, and
    // type 90 keeps 4 but reports -4 as missing. Type 94 rounds its price to four decimals.
    const Case cases[] = {
        {1, 12.5, 100, 12.5, 100, kMissingInt},
        {1, -0.5, 0, -0.5, kMissingInt, kMissingInt},
        {2, 12.25, 300, 12.25, 300, 0},
        {3, 0.0, 0, 0.0, kMissingInt, 0},
        {6, 11.0, 5, 11.0, kMissingInt, 0},
        {9, 13.0, 5, 13.0, 0, 0},
        {45, 10.0, 5, 10.0, 0, 0},
        {90, 1.0, -4, 1.0, kMissingInt, 0},
        {90, 1.0, 4, 1.0, 4, 0},
        {29, 2.0, 7, 2.0, 7, kMissingInt},
        {94, 1.2345678, 1, 1.2346, 1, 0},
    };
    for (const auto& c : cases) {
        const Bytes record = Decode(Concat({TickBytes(42, c.type, c.price, c.size, 3600)}), 60);
        ASSERT_EQ(count, 1);
        const unsigned char* item = Item(record, 0);
        EXPECT_EQ(HostInt(item, 0), 42);
        EXPECT_EQ(HostInt(item, 4), c.type);
        EXPECT_EQ(HostInt(item, 16), 3660);
        EXPECT_DOUBLE_EQ(HostDouble(item, 24), c.value) << c.type;
        EXPECT_EQ(HostInt(item, 32), c.outSize) << c.type;
        EXPECT_EQ(HostInt(item, 36), c.extra) << c.type;
    }
}

TEST_F(TickReplyTest, WordAndTextTicks) {
    TickBytes volume(1, 7, 0.0, 123456, 10);
    TickBytes flags(2, 48, 1.0, 0, 10);
    flags.r.Byte(12, 0x0C);
    flags.Extra(NetBytes({0x01020304, 0x05060708}), false);
    TickBytes text(3, 155, 0.0, 77, 10);
    text.r.Short(12, 1001).Byte(15, 2);
    text.Extra({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'}, false);
    TickBytes stamp(4, 155, 0.0, 88, 4000);
    stamp.r.Short(12, 1002).Byte(15, 9);
    TickBytes maker(5, 30, 5.0, 3, 10);
    // The word reappears whole at offset 8 of the item. At offset 36, bit 26 has moved down to bit
    // 10 and the bits from 5 up have moved down to 0, which gives 1024 + 341 = 1365.
    maker.Extra(NetBytes({(1u << 26) | (0x155u << 5)}), false);

    const Bytes record = Decode(Concat({volume, flags, text, stamp, maker}));
    ASSERT_EQ(count, 5);
    EXPECT_EQ(HostInt(Item(record, 0), 24), 123456);
    EXPECT_EQ(HostInt(Item(record, 0), 32), 0);
    EXPECT_EQ(HostInt(Item(record, 1), 0), 2);  // the extended bit cleared
    EXPECT_EQ(HostInt(Item(record, 1), 24), 1);
    EXPECT_EQ(HostInt(Item(record, 1), 28), 1);
    EXPECT_EQ(std::memcmp(Item(record, 1) + 32, flags.r.bytes.data() + 24, 8), 0);
    EXPECT_EQ(HostInt(Item(record, 2), 4), 1001);
    // The digit is byte 15, followed by the first 10 of the 12 characters sent. With the
    // terminator that fills 12 bytes and ends right before the int at offset 36.
    EXPECT_STREQ(reinterpret_cast<const char*>(Item(record, 2) + 24), "2ABCDEFGHIJ");
    EXPECT_EQ(HostInt(Item(record, 2), 36), 77);
    EXPECT_EQ(HostInt(Item(record, 3), 24), 4000);
    EXPECT_EQ(HostInt(Item(record, 3), 28), 88);
    EXPECT_EQ(HostInt(Item(record, 3), 32), 9);
    EXPECT_EQ(HostInt(Item(record, 4), 36), 0x400 + 0x155);
    EXPECT_EQ(HostInt(Item(record, 4), 8), static_cast<std::int32_t>((1u << 26) | (0x155u << 5)));
}

TEST_F(TickReplyTest, ZeroTicksGiveAnEmptyIterator) {
    const Bytes record = Decode({});
    EXPECT_EQ(count, 0);
    ASSERT_EQ(record.size(), 16u);
    TickIterator it;
    kqo_tickiterator_init(&it, record.data());
    EXPECT_EQ(it.monitorWord, -1);
    EXPECT_EQ(kqo_tickiterator_getNextTick(&it), nullptr);
    EXPECT_EQ(kqo_tickiterator_getNextSmartTick(&it), nullptr);
    EXPECT_EQ(kqo_tickiterator_getNumSmartTicks(&it), 0);
}

TEST_F(TickReplyTest, TickWithoutSmartFieldsIsFollowedByAnEmptyBlock) {
    const Bytes record = Decode(Concat({TickBytes(1, 2, 1.0, 1, 0), TickBytes(2, 3, 2.0, 1, 0)}));
    ASSERT_EQ(count, 2);
    // An empty block takes 21 bytes: a 4-byte count of 0, then a placeholder with a 16-byte header
    // and one data byte. The total is 16 + 80 + 42 = 138.
    EXPECT_EQ(record.size(), 16u + 2 * 40 + 2 * 21);
    const unsigned char* block = Item(record, 2);
    EXPECT_EQ(HostInt(block, 0), 0);
    EXPECT_EQ(HostInt(block, 4 + 8), 1);
    TickIterator it;
    kqo_tickiterator_init(&it, record.data());
    ASSERT_NE(kqo_tickiterator_getNextTick(&it), nullptr);
    EXPECT_EQ(it.smartTick, nullptr);
    EXPECT_EQ(it.smartTicksReturned, -1);
    // The iterator returns pointers into the record, not copies, so the record must outlive it.
    // Its block pointer still moves past the placeholder, although the count is 0.
    EXPECT_EQ(kqo_tickiterator_getNextTick(&it), Item(record, 1));
    EXPECT_EQ(it.block, block + 21);
    EXPECT_EQ(kqo_tickiterator_getNextTick(&it), nullptr);
    EXPECT_EQ(it.tick, nullptr);
}

// Fields 215 and 173 leave the trade for a second item of type 127, which repeats the price and
// keeps their wire order. Field 400 stays with the trade.
TEST_F(TickReplyTest, TradeSplitsOffItsCorrectionFields) {
    TickBytes trade(9, 1, 12.5, 100, 0);
    trade.Smart(0, {{7, 215, NetBytes({5})}, {2, 400, {'x', 'y'}}, {1, 173, NetBytes({6})}});
    const Bytes record = Decode(Concat({trade}));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(HostInt(Item(record, 0), 4), 1);
    EXPECT_EQ(HostInt(Item(record, 1), 4), 127);
    EXPECT_EQ(HostDouble(Item(record, 1), 24), 12.5);
    const auto smart = Walk(record);
    ASSERT_EQ(smart.size(), 2u);
    ASSERT_EQ(smart[0].size(), 1u);
    EXPECT_EQ(smart[0][0].id, 400);
    EXPECT_EQ(smart[0][0].text, "xy");
    ASSERT_EQ(smart[1].size(), 2u);
    EXPECT_EQ(smart[1][0].id, 215);
    EXPECT_EQ(smart[1][1].id, 173);
    EXPECT_EQ(smart[1][1].type, kSmartWord);
}

TEST_F(TickReplyTest, SmartFieldFormsDecode) {
    TickBytes t(9, 1, 1.0, 1, 0);
    // Eighteen fields go in and fifteen come out: form -100 is dropped, and form 64 stops the list
    // before field 27.
    t.Smart(0, {{1, 10, NetBytes({0xFFFFFFFE})},
                {2, 11, {'a', 'b', 'c'}},
                {5, 12, {0, 0}},
                {6, 13, {0xFF, 0xFE}},
                {7, 14, NetBytes({70000})},
                {9, 15, NetBytes({0x3DCCCCCD})},  // 0.1f
                {10, 16, {0x40, 0x09, 0x21, 0xFB, 0x54, 0x44, 0x2D, 0x18}},
                {11, 17, NetBytes({86000})},
                {12, 18, NetBytes({testing::ToIbm(-118.625)})},
                {13, 19, {1}},
                {13, 20, {7}},
                {15, 21, {0x07, 0xEA, 12, 31}},
                {15, 22, {0xFF, 0xFF, 13, 32}},
                {3, 23, {1, 2, 3}},
                {9, 24, {1}},           // too short for its form
                {-100, 25, {1, 2, 3}},  // skipped
                {64, 26, {}},           // ends the list
                {1, 27, NetBytes({1})}});
    // The offset is there for field 17: 86000 + 3600 = 89600 seconds passes midnight and wraps to
    // 89600 - 86400 = 3200.
    const Bytes record = Decode(Concat({t}), 3600);
    const auto smart = Walk(record);
    ASSERT_EQ(smart.size(), 1u);
    const auto& s = smart[0];
    ASSERT_EQ(s.size(), 15u);
    // Entries vary in length, so entry i is found by adding 16 plus the data length of each one
    // before it, starting behind the 4-byte count.
    auto value = [&](int i) {
        const unsigned char* block = Item(record, 1) + 4;
        for (int k = 0; k < i; ++k) block += 16 + HostInt(block, 8);
        return block + 16;
    };
    EXPECT_EQ(HostInt(value(0), 0), -2);
    EXPECT_EQ(s[0].type, kSmartWord);
    EXPECT_EQ(s[1].text, "abc");
    EXPECT_EQ(s[1].length, 4);
    EXPECT_EQ(HostInt(value(2), 0), kMissingInt);
    EXPECT_EQ(HostInt(value(3), 0), -2);
    EXPECT_EQ(HostInt(value(4), 0), 70000);
    // A plain widening of the float would give about 0.1000000015, which this exact comparison
    // would reject.
    EXPECT_EQ(HostDouble(value(5), 0), 0.1);
    EXPECT_DOUBLE_EQ(HostDouble(value(6), 0), 3.141592653589793);
    EXPECT_EQ(HostInt(value(7), 0), 3200);
    EXPECT_EQ(s[7].type, kSmartTime);
    EXPECT_EQ(HostDouble(value(8), 0), -118.625);
    EXPECT_EQ(s[9].text, "Y");
    EXPECT_EQ(s[10].text, "");
    EXPECT_EQ(s[10].length, 2);
    EXPECT_EQ(s[11].text, "12/31/2026");
    // The ten characters and their terminator need 11 bytes, yet 12 are reported, so the length is
    // not a character count.
    EXPECT_EQ(s[11].length, 12);
    EXPECT_EQ(s[12].text, "0/0/0");
    EXPECT_EQ(s[13].type, kSmartNone);
    EXPECT_EQ(s[13].length, 1);
    EXPECT_EQ(s[14].type, kSmartNone);
    EXPECT_EQ(s[14].id, 24);
}

TEST_F(TickReplyTest, FieldRunningPastTheRecordEndsTheWalk) {
    testing::TraceCapture capture;
    TickBytes t(9, 1, 1.0, 1, 0);
    t.Smart(0, {{1, 10, NetBytes({1})}});
    // The appended field claims 200 data bytes but brings four. The trace reports 204, the claimed
    // data plus the 4-byte field header.
    t.r.bytes.insert(t.r.bytes.end(), {2, 200, 0, 11, 'a', 'b', 'c', 'd'});
    // Byte 21 counts the 4-byte words after the fixed 24 bytes, so it must grow to include the
    // appended field.
    t.r.Byte(21, static_cast<unsigned>((t.r.bytes.size() - 24) / 4));
    const Bytes record = Decode(Concat({t}));
    const auto smart = Walk(record);
    ASSERT_EQ(smart[0].size(), 1u);
    ASSERT_FALSE(testing::TraceCapture::Lines().empty());
    EXPECT_NE(testing::TraceCapture::Lines().back().find(
                  "decodeSmartTick: Invalid Smart Field in Tick! tt=1 offset=36 fieldSize=204"),
              std::string::npos);
}

TEST_F(TickReplyTest, BidAndAskKeepOnlyTheirCcFields) {
    TickBytes bid(1, 2, 1.0, 1, 0);
    bid.Smart(0, {{2, 953, {'Q'}}, {2, 500, {'Z'}}});
    TickBytes ask(2, 3, 1.0, 1, 0);
    ask.Smart(0, {{2, 952, {'Q'}}});
    const auto smart = Walk(Decode(Concat({bid, ask})));
    ASSERT_EQ(smart[0].size(), 1u);
    EXPECT_EQ(smart[0][0].id, 953);
    EXPECT_TRUE(smart[1].empty());
}

// With type 1 listed, field 952 moves from the trade to an extra item of type 157 with the same
// price, and field 600 stays.
TEST_F(TickReplyTest, CompanionTypesGetATypeOneFiftySevenTick) {
    GetTickFeatures().companionTypes = {1};
    TickBytes trade(9, 1, 2.0, 5, 0);
    trade.Smart(0, {{2, 952, {'C'}}, {2, 600, {'D'}}});
    const Bytes record = Decode(Concat({trade}));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(HostInt(Item(record, 1), 4), 157);
    EXPECT_EQ(HostDouble(Item(record, 1), 24), 2.0);
    const auto smart = Walk(record);
    ASSERT_EQ(smart[0].size(), 1u);
    EXPECT_EQ(smart[0][0].id, 600);
    ASSERT_EQ(smart[1].size(), 1u);
    EXPECT_EQ(smart[1][0].id, 952);
}

TEST_F(TickReplyTest, CcFeatureAddsATextTickReportingTheMissingTable) {
    GetTickFeatures().ccStrings = true;
    const Bytes record = Decode(Concat({TickBytes(1, 2, 1.0, 1, 0), TickBytes(2, 1, 1.0, 1, 0)}));
    const unsigned char* block = Item(record, 2);
    EXPECT_EQ(HostInt(block, 0), 1);
    EXPECT_EQ(HostInt(block, 4), 953);
    EXPECT_EQ(HostInt(block, 8), kSmartText);
    // Offset 16 of the block is 4 + 12, the last header word of the first entry, so the code -2002
    // sits in the header and not in the text.
    EXPECT_EQ(HostInt(block, 16), -2002);
    EXPECT_TRUE(Walk(record)[1].empty());
}

TEST_F(TickReplyTest, SmartOnlyAndDepthTicks) {
    TickBytes lone(1, 131, 0.0, 0, 0);
    // A type 131 tick carries its smart field inside the fixed bytes: form 7, length 4 and id 99,
    // then the value at offset 8.
    lone.r.bytes[4] = 7;
    lone.r.bytes[5] = 4;
    lone.r.bytes[6] = 0;
    lone.r.bytes[7] = 99;
    lone.r.Word(8, 1234);
    TickBytes retagged(2, 146, 0.0, 0, 0);
    // The same kind of field header written as one word: form 7, length 4, id 1. Type 146 reports
    // that id as 67.
    retagged.r.Word(4, 0x07040001).Word(8, 55);
    TickBytes depth(3, 156, 0.0, 0, 0);
    depth.r.Short(12, 3);
    depth.Extra(NetBytes({0, 0, testing::ToIbm(10.5), 100, 0, testing::ToIbm(10.75), 0, 0}), false);
    const Bytes record = Decode(Concat({lone, retagged, depth}));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(HostDouble(Item(record, 0), 24), 0.0);
    const auto smart = Walk(record);
    ASSERT_EQ(smart[0].size(), 1u);
    EXPECT_EQ(smart[0][0].id, 99);
    ASSERT_EQ(smart[1].size(), 1u);
    EXPECT_EQ(smart[1][0].id, 67);
    ASSERT_EQ(smart[2].size(), 4u);  // two whole levels of the ask side
    EXPECT_EQ(smart[2][0].type, kSmartDouble);
    EXPECT_EQ(smart[2][1].type, kSmartInt);
    EXPECT_NE(smart[2][0].id, smart[2][2].id);
}

// Tick i gets (i + 1) % 255, so tick 253 has 254, tick 254 has 0 and tick 255 has 1 again. Sizing
// the reply beforehand does not advance the counter, or tick 0 would not get 1.
TEST_F(TickReplyTest, SequenceRunsOneToTwoFiftyFourThenZero) {
    Bytes body;
    for (int i = 0; i < 256; ++i) {
        const Bytes one = Concat({TickBytes(i, 2, 1.0, 1, 0)});
        body.insert(body.end(), one.begin(), one.end());
    }
    const Bytes record = Decode(body);
    ASSERT_EQ(count, 256);
    EXPECT_EQ(Item(record, 0)[8], 1);
    EXPECT_EQ(Item(record, 253)[8], 254);
    EXPECT_EQ(Item(record, 254)[8], 0);
    EXPECT_EQ(Item(record, 255)[8], 1);
    EXPECT_EQ(TickSequence(), 1);
}

TEST_F(TickReplyTest, MalformedBodiesAndSmallRecordsFail) {
    const Bytes good = Concat({TickBytes(1, 2, 1.0, 1, 0)});
    // One body ends a byte early; the other claims three extra words at byte 21 but carries two.
    Bytes cut(good.begin(), good.end() - 1);
    TickBytes longer(1, 1, 1.0, 1, 0);
    longer.Extra(NetBytes({1, 2}), false);
    Bytes overrun = Concat({longer});
    overrun[21] = 3;
    Bytes record(200, 0);
    for (const Bytes& body : {cut, overrun}) {
        EXPECT_EQ(TickReplySize(body.data(), body.size(), 0), -1917);
        EXPECT_EQ(DecodeTickReply(body.data(), body.size(), 0, record.data(), 200), -1917);
    }
    const long size = TickReplySize(good.data(), good.size(), 0);
    EXPECT_EQ(DecodeTickReply(good.data(), good.size(), 0, record.data(), size - 1), -1931);
    EXPECT_EQ(TickSequence(), 0);  // a refused reply consumes no sequence numbers
    EXPECT_EQ(DecodeTickReply(good.data(), good.size(), 0, record.data(), size), 1);
}

TEST_F(TickReplyTest, RandomBodiesNeverCrash) {
    testing::TraceCapture capture;
    GetTickFeatures().ccStrings = true;
    GetTickFeatures().companionTypes = {1, 2};
    std::mt19937 random(20261212);
    const Bytes seed =
        Concat({TickBytes(9, 1, 1.0, 1, 0).Smart(0, {{2, 215, {'a'}}, {7, 9, NetBytes({3})}}),
                TickBytes(3, 156, 1.0, 1, 0).Extra(NetBytes({0, 0, 1, 2, 3, 4}), true),
                TickBytes(1, 131, 1.0, 1, 0)});
    for (int round = 0; round < 3000; ++round) {
        // Even rounds are noise of 0 to 199 bytes. Odd rounds overwrite up to six bytes of a valid
        // body, which keeps most of its structure intact.
        Bytes body = round % 2 == 0 ? Bytes(random() % 200) : seed;
        if (round % 2 == 0) {
            for (auto& b : body) b = static_cast<unsigned char>(random());
        } else {
            for (int flips = 1 + random() % 6; flips > 0; --flips) {
                body[random() % body.size()] = static_cast<unsigned char>(random());
            }
        }
        const long size = TickReplySize(body.data(), body.size(), 0);
        if (size < 0) continue;
        Bytes record(static_cast<std::size_t>(size));
        // A body that the sizing step accepts must also decode into a record of exactly that size.
        ASSERT_GE(DecodeTickReply(body.data(), body.size(), 0, record.data(), size), 0);
        Walk(record);
        testing::TraceCapture::Lines().clear();
    }
}

}  // namespace
}  // namespace kqoapi
