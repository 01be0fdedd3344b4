/*
 * Checks the decoding of whole lists of header records into one caller-supplied record. Items
 * start 16 bytes in, and extended items are followed by an extension area that they refer to by
 * offset. The return value is the item count, -1931 when the record is too small or -1917 when the
 * body does not fit its claims. A final run feeds random bodies to both decoders.
 */
#include <gtest/gtest.h>

#include <random>

#include "kqoapi/reply/extended_header_item.h"
#include "kqoapi/reply/header_item.h"
#include "kqoapi/reply/header_reply_items.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/tests/reply_bytes.h"

namespace kqoapi {
namespace {

using testing::HostDouble;
using testing::HostInt;
using testing::WireRecord;
using Bytes = std::vector<unsigned char>;

// Places the records back to back without padding, so a reader finds the next one only by the size
// of the one before.
Bytes Join(const std::vector<WireRecord>& records) {
    Bytes out;
    for (const auto& r : records) out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    return out;
}

WireRecord Header(float last) {
    WireRecord w(kWireHeaderSize);
    w.Float(20, 1.0f).Float(72, last).Byte(76, 64);
    return w;
}

TEST(HeaderReplyItemsTest, ThreeHeaderItemsNeedExactlyTheirBuffer) {
    const Bytes body = Join({Header(1.0f), Header(2.0f), Header(3.0f)});
    // 16 bytes of record header plus three items of 224 make exactly 688.
    Bytes record(688);
    EXPECT_EQ(DecodeHeaderReplyItems(body.data(), body.size(), 3, 0, record.data(), 688), 3);
    EXPECT_EQ(HostDouble(record.data(), 16 + 224 * 2 + 32), 3.0);
    EXPECT_EQ(DecodeHeaderReplyItems(body.data(), body.size(), 3, 0, record.data(), 687), -1931);
    // Four items would need 16 + 4 * 224 = 912 bytes, so 2000 is enough and the failure comes from
    // the body, which holds three.
    EXPECT_EQ(DecodeHeaderReplyItems(body.data(), body.size(), 4, 0, record.data(), 2000), -1917);
    EXPECT_EQ(DecodeHeaderReplyItems(body.data(), body.size(), -1, 0, record.data(), 2000), -1917);
}

TEST(HeaderReplyItemsTest, ExtendedRecordsOfMixedVersionsAndTheirExtensions) {
    WireRecord later(320);
    // Word 4 carries the version and word 256 the record's own length. The plain first record sets
    // neither.
    later.Word(4, 10).Word(256, 320).Word(260, 1).Float(20, 1.0f).Float(72, 7.5f);
    later.Float(316, 4.25f);
    WireRecord first = Header(2.0f);
    first.Float(172, 2.5f);
    const Bytes body = Join({first, later});
    // Each item takes 576 bytes: 336 for the item and 240 reserved for its extension.
    Bytes record(576 * 2 + 16);
    ASSERT_EQ(DecodeExtendedHeaderReplyItems(38, body.data(), body.size(), 2, 0, record.data(),
                                             static_cast<long>(record.size())),
              2);
    // In the plain record this price comes from wire offset 172 and not from the 2.0 at 72. The
    // later version takes it from 72, giving 7.5 below.
    EXPECT_EQ(HostDouble(record.data(), 16 + 56), 2.5);
    EXPECT_EQ(HostInt(record.data(), 16 + 312), 0);
    const unsigned char* second = record.data() + 16 + 336;
    EXPECT_EQ(HostDouble(second, 56), 7.5);
    const std::int32_t extension = HostInt(second, 304);
    // Extensions start behind both items, at 16 + 672, and the second one skips the first item's
    // 240 bytes. The offset is therefore 928, although the first record is a plain one.
    EXPECT_EQ(extension, 16 + 336 * 2 + 240);
    EXPECT_EQ(HostInt(record.data(), extension), 10);
    EXPECT_EQ(HostDouble(record.data(), extension + 208), 4.25);
    // One byte less fails even so, because the full 576 bytes are required for each item.
    EXPECT_EQ(DecodeExtendedHeaderReplyItems(38, body.data(), body.size(), 2, 0, record.data(),
                                             static_cast<long>(record.size()) - 1),
              -1931);
    // The second record declares 320 bytes but only 319 remain.
    EXPECT_EQ(DecodeExtendedHeaderReplyItems(38, body.data(), body.size() - 1, 2, 0, record.data(),
                                             static_cast<long>(record.size())),
              -1917);
}

TEST(HeaderReplyItemsTest, KindEightySevenGetsItsGapAtThreeForty) {
    WireRecord w(352);
    // The double starts at 340, which is no multiple of 8, and the float at 348 ends exactly at
    // byte 352.
    w.Word(4, 14).Word(256, 352).Float(20, 1.0f).Double(340, 6.5e9).Float(348, 0.25f);
    Bytes record(576 + 16);
    ASSERT_EQ(DecodeExtendedHeaderReplyItems(87, w.bytes.data(), w.bytes.size(), 1, 0,
                                             record.data(), static_cast<long>(record.size())),
              1);
    const std::int32_t extension = HostInt(record.data(), 16 + 304);
    EXPECT_EQ(HostDouble(record.data(), extension + 224), 6.5e9);
    EXPECT_EQ(HostDouble(record.data(), extension + 232), 0.25);
    // Length word and body shrink together, so they still agree and only the version's minimum
    // size can fail.
    w.Word(256, 351);  // too short for version 14 once widened
    w.bytes.resize(351);
    EXPECT_EQ(DecodeExtendedHeaderReplyItems(87, w.bytes.data(), w.bytes.size(), 1, 0,
                                             record.data(), static_cast<long>(record.size())),
              -1917);
}

TEST(HeaderReplyItemsTest, RandomRecordsNeverCrash) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20261212);
    for (int round = 0; round < 3000; ++round) {
        Bytes body(random() % 1200);
        for (auto& b : body) b = static_cast<unsigned char>(random());
        // More than 260 bytes are needed because the length word at 256 to 259 is partly
        // overwritten here. Its last byte stays random, which gives lengths from 0 to 511, and
        // versions run from 0 to 19.
        if (body.size() > 260 && random() % 2 == 0) {
            // Plausible versions and lengths reach the later layouts.
            body[4] = body[5] = body[6] = 0;
            body[7] = static_cast<unsigned char>(random() % 20);
            body[256] = body[257] = 0;
            body[258] = static_cast<unsigned char>(random() % 2);
        }
        const auto n = static_cast<std::int32_t>(random() % 5);
        // Room for five items while n is at most 4, so the record size never ends a round early.
        // Results are ignored: returning at all is the test.
        Bytes record(576 * 5 + 16);
        const auto size = static_cast<long>(record.size());
        for (const int kind : {38, 87}) {
            DecodeExtendedHeaderReplyItems(kind, body.data(), body.size(), n, 3600, record.data(),
                                           size);
        }
        DecodeHeaderReplyItems(body.data(), body.size(), n, -3600, record.data(), size);
    }
}

}  // namespace
}  // namespace kqoapi
