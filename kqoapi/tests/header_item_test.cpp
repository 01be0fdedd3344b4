/*
 * Checks how one header record from the wire becomes a host-order item at fixed offsets. The tests
 * begin with a fully populated record, change a few fields and decode again, so each difference in
 * the item traces back to those fields. Prices are multiplied by the record's scale, times are
 * shifted by an offset in seconds, and absent fields become the missing markers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "kqoapi/reply/header_item.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi {
namespace {

using testing::HostDouble;
using testing::HostInt;
using testing::WireRecord;

// A traded security with every price present.
WireRecord TradedRecord() {
    // Each setter takes the wire offset first and then the value. Scale 2.0 at offset 20 makes a
    // scaled field easy to tell from an unscaled one.
    WireRecord w(kWireHeaderSize);
    w.Word(0, 0).Float(20, 2.0f).Word(24, 7).Text(28, "ACME Stock");
    w.Float(60, 10.25f).Float(64, 11.5f).Float(68, 9.75f).Float(72, 0.1f);
    w.Byte(76, 64).Byte(77, 'T').Byte(78, 2).Byte(136, 0x40).Byte(144, 0x40).Byte(128, 64);
    w.Float(80, 10.0f).Float(84, 10.5f).Float(88, 3.0f).Float(92, 4.0f);
    w.Word(96, 11).Word(100, 12).Word(104, 86000).Word(108, 3600).Word(112, 250000);
    w.Word(116, 57600).Float(124, 9.5f).Word(152, 300).Word(156, 400).Word(244, 99);
    w.Word(252, 20261211);
    return w;
}

std::array<unsigned char, kHeaderItemSize> HeaderItemDecode(const WireRecord& w,
                                                            std::int32_t offset = 0) {
    std::array<unsigned char, kHeaderItemSize> item;
    // Prefilling with a nonzero pattern exposes any byte the decoder leaves unwritten.
    item.fill(0xEE);
    DecodeHeaderItem(
        std::span<const unsigned char, kWireHeaderSize>(w.bytes.data(), kWireHeaderSize), item,
        offset);
    return item;
}

TEST(HeaderItemTest, TradedRecordDecodesEveryField) {
    const auto item = HeaderItemDecode(TradedRecord(), 3600);
    const unsigned char* p = item.data();
    EXPECT_EQ(HostInt(p, 0), 0);
    EXPECT_EQ(HostInt(p, 4), 0);
    struct Price {
        int offset;
        double value;
    };
    // Prices are doubled by the scale, such as 10.25 to 20.5, while the 250000 at 96 is not
    // scaled. Offset 40 is missing because byte 76 is 64 here; 0xC0 fills it in a later test.
    const Price prices[] = {
        {8, 20.5},  {16, 23.0},     {24, 19.5},  {32, 0.2}, {40, kMissingDouble},
        {48, 20.0}, {56, 21.0},     {64, 6.0},   {72, 8.0}, {80, 6.0},
        {88, 8.0},  {96, 250000.0}, {104, 19.0}, {112, 2.0}};
    for (const auto& price : prices)
        EXPECT_DOUBLE_EQ(HostDouble(p, price.offset), price.value) << price.offset;
    // An exact comparison: the float 0.1f must be read as decimal 0.1 before scaling. Plain
    // widening would give about 0.1000000015 and a different product.
    EXPECT_EQ(HostDouble(p, 32), 0.1 * 2.0);
    EXPECT_EQ(HostInt(p, 120), 61200);  // 57600 + 3600
    EXPECT_EQ(HostInt(p, 124), 'T');
    EXPECT_EQ(HostInt(p, 128), -1);
    EXPECT_EQ(HostInt(p, 132), 300);
    EXPECT_EQ(HostInt(p, 136), 400);
    for (int offset = 140; offset <= 152; offset += 4) EXPECT_EQ(HostInt(p, offset), kMissingInt);
    EXPECT_EQ(HostInt(p, 156), 1);
    EXPECT_EQ(HostInt(p, 160), 11);
    EXPECT_EQ(HostInt(p, 164), 12);
    EXPECT_EQ(HostInt(p, 168), 3200);  // 86000 + 3600 around midnight
    EXPECT_EQ(HostInt(p, 172), 7200);
    EXPECT_EQ(HostInt(p, 176), 99);
    EXPECT_EQ(HostInt(p, 180), 7);
    EXPECT_STREQ(reinterpret_cast<const char*>(p + 184), "ACME Stock");
    EXPECT_EQ(HostInt(p, 216), 20261211);
}

TEST(HeaderItemTest, AbsentPricesAndCountsAreMissing) {
    WireRecord w = TradedRecord();
    // 63 and 0x3F lie one below the 64 that marks these fields as present in the traded record.
    w.Byte(76, 63).Byte(136, 0x3F).Byte(144, 0).Byte(128, 0).Float(20, 0.0f);
    // Offsets 80 and 84 carry two forms of an absent price, zero and -1073741824, and both must
    // come out as missing.
    w.Float(80, 0.0f).Float(84, -1073741824.0f).Word(112, 0).Word(152, 0).Word(156, 0);
    const auto item = HeaderItemDecode(w);
    const unsigned char* p = item.data();
    for (const int offset : {8, 16, 24, 32, 40, 48, 56, 96, 104}) {
        EXPECT_EQ(HostDouble(p, offset), kMissingDouble) << offset;
    }
    EXPECT_EQ(HostDouble(p, 112), 1.0);  // a scale of 0 means 1
    // With scale 1 the 3.0 at wire offset 88 passes through unchanged, where the traded record
    // gave 6.0.
    EXPECT_EQ(HostDouble(p, 64), 3.0);
    for (const int offset : {120, 124, 128, 132, 136})
        EXPECT_EQ(HostInt(p, offset), kMissingInt) << offset;
}

TEST(HeaderItemTest, SecondLastCopyAndMissingPriceWordNeverScaled) {
    WireRecord w = TradedRecord();
    // The missing price word must be recognised before scaling, or the result would be -2147483648
    // instead of the marker. The neighbouring 12.5 is still doubled to 25.
    w.Byte(76, 0xC0).Float(72, -1073741824.0f).Float(60, 12.5f);
    const auto item = HeaderItemDecode(w);
    EXPECT_EQ(HostDouble(item.data(), 8), 25.0);
    EXPECT_EQ(HostDouble(item.data(), 32), kMissingDouble);
    EXPECT_EQ(HostDouble(item.data(), 40), kMissingDouble);
    w.Float(72, 12.5f);
    EXPECT_EQ(HostDouble(HeaderItemDecode(w).data(), 40), 25.0);
}

TEST(HeaderItemTest, UnknownSecuritySetsOnlyResultAndScale) {
    WireRecord w = TradedRecord();
    w.Word(0, -1);
    const auto item = HeaderItemDecode(w);
    EXPECT_EQ(HostInt(item.data(), 0), -1);
    EXPECT_EQ(HostDouble(item.data(), 112), 2.0);
    // The record still carries prices and text, yet everything outside the result and the scale
    // must be zero. The 0xEE prefill proves that the decoder writes those zeros itself.
    for (int i = 0; i < kHeaderItemSize; ++i) {
        if (i < 4 || (i >= 112 && i < 120)) continue;
        ASSERT_EQ(item[i], 0) << i;
    }
}

TEST(HeaderItemTest, TradeDateMovesWithTheLastTradeTime) {
    WireRecord w = TradedRecord();
    // 86000 + 3600 = 89600 passes midnight by 3200 seconds, so the date advances a day, here
    // across the end of the year. A shifted time within the day leaves the date alone, as in the
    // first test.
    w.Word(116, 86000).Word(252, 20261231);
    const auto item = HeaderItemDecode(w, 3600);
    EXPECT_EQ(HostInt(item.data(), 120), 3200);
    EXPECT_EQ(HostInt(item.data(), 216), 20270101);
}

}  // namespace
}  // namespace kqoapi
