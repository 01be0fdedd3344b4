/*
 * Checks how replies carrying full histories are unpacked into the caller's record. TwoSecurities
 * builds the network body, with the points optionally compressed, and the tests read back counts,
 * tables, pointers and points. In the host record 24 bytes of head come first, then three words
 * for each security and field, then points of 16 bytes.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/lzw_reference_compressor.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

Bytes NetDouble(double value) {
    WireRecord w(8);
    w.Double(0, value);
    return w.bytes;
}

// Two securities of one field: the first without points, the second with two; kind 61 carries
// a mask word.
Bytes TwoSecurities(std::int32_t kind, int compression, std::uint32_t mask = 0) {
    Bytes body;
    Net(body, {2, compression, 2, 1});
    if (kind != 46) Net(body, {mask});
    Net(body, {0, 0, 0, 2});
    Bytes points;
    Net(points, {20260101, 0});
    const Bytes a = NetDouble(1.5);
    points.insert(points.end(), a.begin(), a.end());
    Net(points, {20260102, 0});
    const Bytes b = NetDouble(2.5);
    points.insert(points.end(), b.begin(), b.end());
    // Only the points are compressed; the words before them stay plain, so the compression can be
    // read first.
    if (compression == 1) points = LzwCompress(points);
    body.insert(body.end(), points.begin(), points.end());
    return body;
}

TEST_F(ReplyReadingTest, FullHistoryTablesPointersAndPoints) {
    for (int compression : {1, 2}) {
        SCOPED_TRACE(compression);
        Send(WithBody(WireMessage(kTypeReply, 61, 110), TwoSecurities(61, compression)));
        ASSERT_EQ(Read(), 61);
        EXPECT_EQ(Word(12), 2 * 3 + 2 + 2);
        EXPECT_EQ(Word(16), 2);
        EXPECT_EQ(Word(20), 1);
        EXPECT_EQ(Word(24) | Word(28) | Word(32), 0);
        EXPECT_EQ(Word(36), 2);
        // 24 + 4 * 2 * 3 = 48 is the offset of the first point; the second starts at 64 and its
        // value lies 8 further on, at 72.
        const int items = 24 + 4 * 2 * 3;
        EXPECT_EQ(Word(40), 0) << "a security without points has no pointer";
        EXPECT_EQ(Word(44), items);
        EXPECT_EQ(Word(items), 20260101);
        EXPECT_EQ(HostDouble(m_record.data(), items + 24), 2.5);
    }
}

TEST_F(ReplyReadingTest, FullHistoryRawFieldsAndLimits) {
    // Field 0 raw: its bytes arrive as they are kept.
    Send(WithBody(WireMessage(kTypeReply, 95, 111), TwoSecurities(95, 2, 1)));
    ASSERT_EQ(Read(), 95);
    const int items = 24 + 4 * 2 * 3;
    const Bytes raw = NetDouble(1.5);
    // Compared with the wire bytes, since a raw value isn't turned into host form.
    EXPECT_EQ(std::memcmp(&m_record[items + 8], raw.data(), 8), 0);

    // Room for one point only; the last pointer then points at the end and is cleared.
    Send(WithBody(WireMessage(kTypeReply, 46, 112), TwoSecurities(46, 2)));
    ASSERT_EQ(Read(items + 16), 46);
    EXPECT_EQ(Word(12), 2 * 3 + 1 + 2);
    EXPECT_EQ(Word(44), items);
    Send(WithBody(WireMessage(kTypeReply, 46, 113), TwoSecurities(46, 2)));
    // 47 bytes can't hold even the head and tables, so the read fails instead of being cut short
    // like the one above.
    EXPECT_EQ(Read(items - 1), -1931);

    Send(WithBody(WireMessage(kTypeReply, 61, 114), TwoSecurities(61, 3)));
    EXPECT_EQ(Read(), -1997);
    // A status of -31 in the header leaves the counts at 0 although the body still holds two
    // points.
    Send(WithBody(WireMessage(kTypeReply, 61, 115, {}, {}, -31), TwoSecurities(61, 2)));
    ASSERT_EQ(Read(), 61);
    EXPECT_EQ(Word(12) | Word(16) | Word(20), 0);
}

}  // namespace
}  // namespace kqoapi::testing
