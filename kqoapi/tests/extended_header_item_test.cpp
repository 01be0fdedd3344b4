/*
 * Checks how an extended header record is decoded into an item and its extension. Builders place
 * values at wire offsets, Decode sizes the record and decodes it, and the tests compare host
 * values at the output offsets. The version at byte 4 selects the layout: below 2 it is the fixed
 * 256 bytes without an extension, and above 14 it is treated as 14. From version 2 on, the word at
 * 256 gives the length and the presence bits at 260 decide which prices are delivered.
 */
#include <gtest/gtest.h>

#include <array>

#include "kqoapi/reply/extended_header_item.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi {
namespace {

using testing::HostDouble;
using testing::HostInt;
using testing::WireRecord;

// The decoder only stores this value, at item byte 304, when there is an extension; a version 0
// item has 0 there.
constexpr std::int32_t kExtensionOffset = 16 + 336;

WireRecord VersionZeroRecord() {
    WireRecord w(256);
    w.Float(20, 1.0f).Text(28, "ACME").Float(60, 10.0f).Float(72, 12.5f).Byte(76, 64);
    w.Float(80, 12.0f).Float(84, 13.0f).Word(108, 86000).Word(116, 36000);
    w.Float(160, 10.5f).Float(164, 13.5f).Float(168, 9.5f).Float(172, 12.25f);
    w.Float(176, 12.125f).Float(180, 12.75f).Float(184, 0.1f).Float(188, 2.0f);
    w.Word(192, 5000).Word(196, 100).Word(200, 7).Word(204, 8);
    // The words at 208 and 252 hold different dates so that a test can tell which of them ends up
    // at item bytes 296 and 300.
    w.Word(208, 20261210).Word(252, 20261231).Word(212, 1).Word(216, 2).Word(220, 3).Word(224, 4);
    return w;
}

// Both buffers start as zeroes, and they stay so when the length check fails, because the decoder
// isn't called then.
struct Decoded {
    int result;
    std::array<unsigned char, kExtendedHeaderItemSize> item{};
    std::array<unsigned char, kHeaderExtensionSize> extension{};
};

// The length has to be settled first, as the decoder takes it as given. A negative length is
// itself the error code and becomes the result.
Decoded Decode(const WireRecord& w, std::int32_t tzOffset = 0) {
    Decoded d;
    const long length = ExtendedRecordLength(w.bytes.data(), w.bytes.size());
    d.result = length < 0
                   ? static_cast<int>(length)
                   : DecodeExtendedHeaderItem(w.bytes.data(), length, d.item.data(),
                                              d.extension.data(), kExtensionOffset, tzOffset);
    return d;
}

TEST(ExtendedHeaderItemTest, VersionZeroPairsRecordAndHeaderPrices) {
    const Decoded d = Decode(VersionZeroRecord(), 3600);
    ASSERT_EQ(d.result, 0);
    const unsigned char* x = d.item.data();
    struct Price {
        int offset;
        double value;
    };
    // Most prices come in pairs, one from the record's own part and one from the header part: item
    // byte 8 takes wire byte 160 (10.5) and byte 16 takes wire byte 60 (10.0). Item byte 32 is
    // missing because the builder sets no header price at wire byte 64.
    const Price prices[] = {{8, 10.5},  {16, 10.0},   {24, 13.5}, {32, kMissingDouble}, {56, 12.25},
                            {64, 12.5}, {80, 12.125}, {88, 12.0}, {96, 12.75},          {104, 13.0},
                            {112, 0.1}, {128, 2.0},   {176, 1.0}};
    // The comparison is exact, so 0.1f must arrive as the double 0.1; plain widening would give
    // about 0.100000001.
    for (const auto& p : prices) EXPECT_EQ(HostDouble(x, p.offset), p.value) << p.offset;
    // 36000 + 3600, the offset passed to Decode. The other time becomes 86000 + 3600 = 89600, past
    // the 86400 seconds of a day, which is why its date below moves on.
    EXPECT_EQ(HostInt(x, 184), 39600);
    EXPECT_EQ(HostInt(x, 196), 7);
    EXPECT_EQ(HostInt(x, 204), 8);
    EXPECT_EQ(HostInt(x, 232), 5000);
    EXPECT_EQ(HostInt(x, 240), 100);
    EXPECT_EQ(HostInt(x, 236), 0);  // traded: a zero count stays 0
    EXPECT_STREQ(reinterpret_cast<const char*>(x + 264), "ACME");
    EXPECT_EQ(HostInt(x, 296), 20261210);  // the header part reads the word at 208
    EXPECT_EQ(HostInt(x, 300), 20270101);  // 252 moved with time B (86000 + 3600)
    EXPECT_EQ(HostInt(x, 304), 0);
    EXPECT_EQ(HostInt(x, 312), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(HostInt(x, 316 + 4 * i), i + 1);
}

TEST(ExtendedHeaderItemTest, UntradedSecurityCountsOfZeroAreMissing) {
    WireRecord w = VersionZeroRecord();
    // With byte 76 cleared and this price at 172, zero counts decode as missing. In the base
    // record, where neither holds, the zero count at item byte 236 stays 0.
    w.Byte(76, 0).Float(172, -1073741824.0f).Word(192, 0).Word(196, 0);
    const Decoded d = Decode(w);
    EXPECT_EQ(HostInt(d.item.data(), 232), kMissingInt);
    EXPECT_EQ(HostInt(d.item.data(), 240), kMissingInt);
    EXPECT_EQ(HostInt(d.item.data(), 236), kMissingInt);
}

// Fills the fields that versions from 2 on share. The caller still has to set the presence word at
// 260 and, for higher versions, the fields past byte 303.
WireRecord LaterRecord(int version, int length) {
    WireRecord w(static_cast<std::size_t>(length));
    w.Word(4, version).Word(256, length).Float(20, 1.0f).Float(60, 10.0f).Float(72, 12.5f);
    w.Float(64, 14.0f).Float(68, 9.0f).Float(80, 12.0f).Float(84, 13.0f);
    w.Word(264, 20261211).Word(268, 9000).Word(272, 50).Byte(214, 77);
    w.Float(276, 1.5f).Float(280, 2.5f).Float(284, 3.5f).Float(288, 4.5f).Float(300, 0.1f);
    return w;
}

TEST(ExtendedHeaderItemTest, VersionTwoTakesEveryPriceAndHonoursPresence) {
    WireRecord w = LaterRecord(2, 304);
    w.Word(260, 1 | 4);  // no bid side
    const Decoded d = Decode(w);
    ASSERT_EQ(d.result, 0);
    const unsigned char* x = d.item.data();
    // There is no separate record price in this layout, so both halves of the pair take wire byte
    // 60.
    EXPECT_EQ(HostDouble(x, 8), 10.0);
    EXPECT_EQ(HostDouble(x, 16), 10.0);
    EXPECT_EQ(HostDouble(x, 24), 14.0);
    EXPECT_EQ(HostDouble(x, 56), 12.5);
    EXPECT_EQ(HostDouble(x, 64), 12.5);
    EXPECT_EQ(HostDouble(x, 80), 12.0);
    // With bit 2 clear the header half is missing, although wire byte 80 holds 12.0 and item byte
    // 80 still delivers it.
    EXPECT_EQ(HostDouble(x, 88), kMissingDouble);
    EXPECT_EQ(HostDouble(x, 96), 13.0);
    EXPECT_EQ(HostDouble(x, 104), 13.0);
    EXPECT_EQ(HostInt(x, 200), kMissingInt);
    EXPECT_EQ(HostInt(x, 232), 9000);
    EXPECT_EQ(HostInt(x, 240), 50);
    EXPECT_EQ(HostInt(x, 300), 20261211);
    // The item tells its reader where the extension lies and how large it is.
    EXPECT_EQ(HostInt(x, 304), kExtensionOffset);
    EXPECT_EQ(HostInt(x, 312), kHeaderExtensionSize);
    const unsigned char* e = d.extension.data();
    EXPECT_EQ(HostInt(e, 0), 2);
    EXPECT_EQ(HostDouble(e, 72), 0.1);
    EXPECT_EQ(HostDouble(e, 8), 1.5);
    EXPECT_EQ(HostDouble(e, 56), 4.5);
    EXPECT_EQ(HostDouble(e, 16), kMissingDouble);
    EXPECT_EQ(e[200], 77);
    // Wire byte 352, the source of this value in version 14, lies beyond a 304-byte record.
    EXPECT_EQ(HostDouble(e, 232), kMissingDouble);

    // The prices are still in the record; clearing the presence bits alone makes them missing.
    w.Word(260, 0);
    const Decoded none = Decode(w);
    for (const int offset : {16, 32, 48, 64})
        EXPECT_EQ(HostDouble(none.item.data(), offset), kMissingDouble);
    EXPECT_EQ(HostInt(none.item.data(), 208), kMissingInt);
}

TEST(ExtendedHeaderItemTest, VersionAboveFourteenDecodesAsFourteen) {
    // 360 bytes cover the version 14 fields, which end at byte 355. The extension then reports 14
    // and not the 20 that was sent.
    WireRecord w = LaterRecord(20, 360);
    w.Word(260, 1 | 2 | 4 | 8 | 0x20 | 0x80 | 0x100).Float(304, 11.0f).Float(308, 12.0f);
    w.Float(312, 13.0f).Float(316, 14.0f).Float(240, 1.23456f).Short(232, -3).Short(234, 4);
    w.Byte(332, 1).Byte(333, 2).Byte(334, 3).Byte(335, 4).Byte(336, 5).Double(344, 2.5e9);
    w.Float(352, 0.1f);
    const Decoded d = Decode(w);
    ASSERT_EQ(d.result, 0);
    const unsigned char* e = d.extension.data();
    EXPECT_EQ(HostInt(e, 0), 14);
    EXPECT_EQ(HostDouble(e, 224), 2.5e9);
    EXPECT_EQ(HostDouble(e, 232), 0.1);
    // Wire bytes 332 to 336 don't land as one run: 332 and 334 go to 216 and 218, but 335 and 336
    // go to 220 and 221.
    EXPECT_EQ(e[220], 4);
    EXPECT_EQ(e[221], 5);
    EXPECT_EQ(e[216], 1);
    EXPECT_EQ(e[218], 3);
    EXPECT_EQ(HostDouble(e, 208), 14.0);
    EXPECT_EQ(HostInt(e, 196), 1);
    std::int16_t first;
    std::memcpy(&first, e + 192, 2);
    EXPECT_EQ(first, -3);
    // 1.23456 is rounded to four decimals, and the same value fills the next double as well.
    EXPECT_EQ(HostDouble(e, 176), 1.2346);
    EXPECT_EQ(HostDouble(e, 184), 1.2346);
    EXPECT_EQ(HostDouble(e, 160), 13.0);
    EXPECT_EQ(HostInt(e, 152), 1);
    EXPECT_EQ(HostDouble(e, 136), 12.0);
    EXPECT_EQ(HostDouble(e, 80), 11.0);
    EXPECT_EQ(HostInt(e, 128), 3);
    // Presence bit 8 moves the bid and the ask into the extension.
    EXPECT_EQ(HostDouble(e, 96), 12.0);
    EXPECT_EQ(HostDouble(e, 112), 13.0);
    EXPECT_EQ(HostDouble(d.item.data(), 80), kMissingDouble);
    EXPECT_EQ(HostDouble(d.item.data(), 104), kMissingDouble);
}

TEST(ExtendedHeaderItemTest, RecordsShorterThanTheirFieldsAreRefused) {
    struct Case {
        int version;
        int length;
        std::size_t present;
        int result;
    };
    const Case cases[] = {
        {0, 256, 255, -1917},   // cut short of the 256 bytes
        {2, 300, 300, -1917},   // version 2 reaches byte 303
        {2, 304, 303, -1917},   // claims more than is present
        {14, 355, 355, -1917},  // version 14 reaches byte 355
        {3, 100, 400, -1917},   // a length below the fixed part
        {-5, 0, 256, 0},        // versions below 2 are the 256-byte layout
    };
    for (const auto& c : cases) {
        // The buffer starts with at least 264 bytes so that the length word at 256 can be written,
        // and is cut to the case's size afterwards. In the 255 and 256 byte cases that cut removes
        // the length word.
        WireRecord w(std::max<std::size_t>(c.present, 264));
        w.Word(4, c.version).Word(256, c.length);
        w.bytes.resize(c.present);
        EXPECT_EQ(Decode(w).result, c.result) << c.version << " " << c.length;
    }
}

}  // namespace
}  // namespace kqoapi
