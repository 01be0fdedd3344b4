/*
 * Feeds hand-built reply bytes to IntradayTickDecoder and reads the items it writes back by byte
 * offset. The tests build records with WireRecord, run DecodeAll over an item buffer they own, and
 * check the returned item count, or -1917 when the body ends inside a record. The first decoder
 * flag selects 8-byte compact records, the second gives each tick a cc entry. Strings found while
 * decoding land in shared state outside the decoder, so the fixture clears that state before a
 * test runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "kqoapi/api/small_exports.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/intraday_ticks.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/received_strings.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi {
namespace {

using testing::HostDouble;
using testing::HostInt;
using testing::WireRecord;
using Bytes = std::vector<unsigned char>;

class IntradayTicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Received strings and cc state outlive a decoder, so without this reset the string checks
        // could see what an earlier test left behind.
        GetReceivedStrings() = ReceivedStrings{};
        GetCcState() = CcState{};
    }
};

// Builds the plain 16-byte form. A record with 255 in byte 8 is read as the longer extended form
// instead.
WireRecord Tick(std::int32_t time, float price, std::uint32_t w, std::int32_t size) {
    WireRecord r(kIntradayTickSize);
    r.Word(0, time).Float(4, price).Word(8, w).Word(12, size);
    return r;
}

// The top four bits of the event word choose the tick type. Bits 5 to 14 go to the extra field:
// the second row puts 0x2A there, and its bit 26 adds 0x400 and turns type 3 into 30. A size of 0
// comes out as kMissingInt in the 0x2 row, and the 0x8 row drops its size of 9.
TEST_F(IntradayTicksTest, EventsMapToTickTypes) {
    struct Case {
        std::uint32_t w;
        std::int32_t size;
        std::int32_t type, outSize, extra;
    };
    const Case cases[] = {
        {0x10000000, 5, 3, 5, 0},
        {0x10000000 | (1u << 26) | (0x2Au << 5), 5, 30, 5, 0x400 | 0x2A},
        {0x20000000 | (0x3FFu << 5), 0, 29, kMissingInt, 0x3FF},
        {0x30000000, 1, 35, 1, 0},
        {0x40000000, 100, 1, 100, 0},
        {0x50000000, 1, 5, 1, 0},
        {0x60000000, 1, 4, 1, 0},
        {0x70000000, 1, 153, 1, 0},
        {0x80000000, 9, 6, kMissingInt, 0},
        {0x90000000, 1, 32, 1, 0},
        {0xA0000000, 1, 31, 1, 0},
    };
    for (const auto& c : cases) {
        const WireRecord r = Tick(36000, 12.1f, c.w, c.size);
        unsigned char item[kTickItemSize];
        IntradayTickDecoder decoder(false, false);
        ASSERT_EQ(decoder.DecodeAll(r.bytes.data(), r.bytes.size(), item, 1), 1) << std::hex << c.w;
        EXPECT_EQ(HostInt(item, 4), c.type);
        EXPECT_EQ(HostInt(item, 16), 36000);
        // Widening 12.1f directly gives about 12.1000004, so this equality holds only because the
        // decoder cleans the float to its short decimal value.
        EXPECT_EQ(HostDouble(item, 24), 12.1);
        EXPECT_EQ(HostInt(item, 32), c.outSize);
        EXPECT_EQ(HostInt(item, 36), c.extra) << std::hex << c.w;
    }
    // Event groups without a tick type are skipped, which gives a count of 0 and not an error
    // code.
    for (const std::uint32_t none : {0x00000000u, 0xB0000000u, 0xF0000000u}) {
        const WireRecord r = Tick(1, 1.0f, none, 1);
        unsigned char item[kTickItemSize];
        IntradayTickDecoder decoder(false, false);
        EXPECT_EQ(decoder.DecodeAll(r.bytes.data(), r.bytes.size(), item, 1), 0);
    }
}

// A compact record is a code word and a value word. Codes 7 and 66 carry integers, code 9 a float,
// and code 67 only changes the time given to later items, so five records yield three items.
TEST_F(IntradayTicksTest, CompactRecordsCarryTheCurrentTime) {
    Bytes body;
    testing::WireRecord r(8 * 5);
    r.Word(0, 7).Word(4, 5000);      // before any time: time 0
    r.Word(8, 67).Word(12, 34200);   // sets the time, no item
    r.Word(16, 9).Float(20, 10.1f);  // cleaned float
    r.Word(24, 99).Word(28, 1);      // no item
    r.Word(32, 66).Word(36, -7);
    unsigned char items[4 * kTickItemSize];
    IntradayTickDecoder decoder(true, false);
    ASSERT_EQ(decoder.DecodeAll(r.bytes.data(), r.bytes.size(), items, 4), 3);
    EXPECT_EQ(HostInt(items, 4), 7);
    EXPECT_EQ(HostInt(items, 16), 0);
    EXPECT_EQ(HostDouble(items, 24), 5000.0);
    EXPECT_EQ(HostInt(items + 40, 4), 9);
    EXPECT_EQ(HostInt(items + 40, 16), 34200);
    EXPECT_EQ(HostDouble(items + 40, 24), 10.1);
    EXPECT_EQ(HostDouble(items + 80, 24), -7.0);
    // 37 of 40 bytes leave the fifth record cut, and the whole call fails although four good
    // records come first.
    EXPECT_EQ(decoder.DecodeAll(r.bytes.data(), r.bytes.size() - 3, items, 4), -1917);
}

// An extended record is 20 bytes plus the number of 4-byte words in byte 17: here 20 + 4 * 4 = 36.
// The words hold two 8-byte entries, each starting with its own length of 2 words. The entry
// numbered 337 reaches the cc strings, the one numbered 9488 the ec strings.
TEST_F(IntradayTicksTest, ExtendedRecordsFeedTheReceivedStrings) {
    WireRecord first(20 + 16);
    // Byte 17 lies inside the word written at 16, so it has to be set after that word.
    first.Word(0, 100).Float(4, 2.5f).Byte(8, 255).Word(12, 10).Word(16, 0x40000000).Byte(17, 4);
    first.Byte(20, 2).Byte(21, 4).Short(22, 337).Text(24, "ABC");  // NUL-padded
    first.Byte(28, 2).Byte(29, 1).Short(30, 9488).Text(32, "Z");
    WireRecord second(20);
    second.Byte(8, 255).Byte(16, 255);
    Bytes body = first.bytes;
    body.insert(body.end(), second.bytes.begin(), second.bytes.end());
    unsigned char items[2 * kTickItemSize];
    IntradayTickDecoder decoder(false, false);
    ASSERT_EQ(decoder.DecodeAll(body.data(), body.size(), items, 2), 1);
    EXPECT_EQ(HostInt(items, 4), 1);
    EXPECT_EQ(HostInt(items, 32), 10);
    EXPECT_STREQ(kqo_retrieveecstrings(), "Z ");
    const auto* area = static_cast<const unsigned char*>(kqo_retrieveccstrings());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(HostInt(area, 0), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(area + 4), "ABC");
    EXPECT_EQ(HostInt(area, 8), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(area + 12), "");

    // Five words would need 40 bytes, and only the first record's 36 are passed.
    body[17] = 5;  // one extra word more than present
    EXPECT_EQ(decoder.DecodeAll(body.data(), 36, items, 2), -1917);
}

// With the feature on, even a plain record without strings leaves an entry: -2002 and an empty
// text.
TEST_F(IntradayTicksTest, CcStringsFeatureGivesOneEntryATick) {
    const WireRecord r = Tick(1, 1.0f, 0x40000000, 1);
    unsigned char item[kTickItemSize];
    IntradayTickDecoder decoder(false, true);
    ASSERT_EQ(decoder.DecodeAll(r.bytes.data(), r.bytes.size(), item, 1), 1);
    const auto* area = static_cast<const unsigned char*>(kqo_retrieveccstrings());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(HostInt(area, 0), -2002);
    EXPECT_EQ(area[4], 0);
}

TEST_F(IntradayTicksTest, ItemsStopAtTheLimit) {
    Bytes body;
    for (int i = 0; i < 5; ++i) {
        const WireRecord r = Tick(i, 1.0f, 0x40000000, 1);
        body.insert(body.end(), r.bytes.begin(), r.bytes.end());
    }
    // The extra byte behind three items would show a write of the fourth.
    Bytes items(3 * kTickItemSize + 1, 0xEE);
    IntradayTickDecoder decoder(false, false);
    EXPECT_EQ(decoder.DecodeAll(body.data(), body.size(), items.data(), 3), 3);
    EXPECT_EQ(items.back(), 0xEE);
}

TEST_F(IntradayTicksTest, RandomRecordsNeverCrash) {
    std::mt19937 random(20261212);
    Bytes items(8 * kTickItemSize);
    for (int round = 0; round < 3000; ++round) {
        Bytes body(random() % 120);
        for (auto& b : body) b = static_cast<unsigned char>(random());
        // Chance alone would pick the extended form about once in 256 bodies, so half of the
        // longer ones are forced into it.
        if (body.size() > 16 && random() % 2 == 0) body[8] = 255;
        IntradayTickDecoder decoder(random() % 3 == 0, random() % 2 == 0);
        const int count = decoder.DecodeAll(body.data(), body.size(), items.data(), 8);
        // Negative error results are acceptable for damaged bodies; only the item limit must hold.
        ASSERT_LE(count, 8);
        if (round % 50 == 0) GetReceivedStrings() = ReceivedStrings{};
    }
}

}  // namespace
}  // namespace kqoapi
