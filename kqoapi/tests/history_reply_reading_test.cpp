/*
 * Sends history replies in three encodings of the same three points and checks that they decode
 * alike. Encoding 0 lists the dates and then the values, 2 interleaves them in 16-byte points, and
 * 1 is the interleaved form after LZW compression. The tests also cover a record too small for all
 * points and bodies that cannot be decoded.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/lzw_reference_compressor.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

struct Point {
    std::int32_t date;
    double value;
};

// The values include a fraction, a negative and a large number, so a swapped byte order would
// show.
const Point kPoints[] = {{20260101, 1.5}, {20260102, -2.25}, {20260105, 1e6}};

Bytes HistoryReplyReadingNetDouble(double value) {
    WireRecord w(8);
    w.Double(0, value);
    return w.bytes;
}

// Dates first, then values (compression 0), or interleaved 16-byte points (1 and 2).
Bytes Points(int compression) {
    Bytes out;
    if (compression == 0) {
        for (const Point& p : kPoints) Net(out, {p.date});
        for (const Point& p : kPoints) {
            const Bytes v = HistoryReplyReadingNetDouble(p.value);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }
    for (const Point& p : kPoints) {
        // The zero word fills each point to 16 bytes and puts the value at offset 8.
        Net(out, {p.date, 0});
        const Bytes v = HistoryReplyReadingNetDouble(p.value);
        out.insert(out.end(), v.begin(), v.end());
    }
    return compression == 1 ? LzwCompress(out) : out;
}

Bytes HistoryBody(int compression) {
    Bytes body;
    Net(body, {3, compression});
    const Bytes points = Points(compression);
    body.insert(body.end(), points.begin(), points.end());
    return body;
}

TEST_F(ReplyReadingTest, HistoryPointsInEveryCompression) {
    for (int compression : {0, 1, 2}) {
        SCOPED_TRACE(compression);
        Send(WithBody(WireMessage(kTypeReply, 28, 100), HistoryBody(compression)));
        // 16 bytes of header plus three points of 16 make 64.
        ASSERT_EQ(Read(64), 28);
        EXPECT_EQ(Word(12), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Word(16 + 16 * i), kPoints[i].date);
            EXPECT_EQ(Word(20 + 16 * i), 0);
            EXPECT_EQ(HostDouble(m_record.data(), 24 + 16 * i), kPoints[i].value);
        }
    }
}

TEST_F(ReplyReadingTest, HistoryKeepsWhatTheRecordHolds) {
    for (int compression : {0, 1, 2}) {
        SCOPED_TRACE(compression);
        Send(WithBody(WireMessage(kTypeReply, 28, 101), HistoryBody(compression)));
        // 48 bytes hold two points. Unlike a header reply, this is no error: the count drops to 2
        // and the first points are kept.
        ASSERT_EQ(Read(48), 28);
        EXPECT_EQ(Word(12), 2);
        EXPECT_EQ(HostDouble(m_record.data(), 40), kPoints[1].value);
    }
    Bytes plain;
    // Kind 8 has no compression word; the dates follow the count directly.
    Net(plain, {3});
    const Bytes points = Points(0);
    plain.insert(plain.end(), points.begin(), points.end());
    Send(WithBody(WireMessage(kTypeReply, 8, 102), plain));
    ASSERT_EQ(Read(64), 8);
    EXPECT_EQ(Word(12), 3);
    EXPECT_EQ(Word(48), kPoints[2].date);
}

TEST_F(ReplyReadingTest, HistoryFailures) {
    Bytes third = HistoryBody(2);
    // Overwrites the compression word with 3, which is none of the three encodings used above.
    WriteNetworkWord(third.data() + 4, 3);
    Send(WithBody(WireMessage(kTypeReply, 28, 103), third));
    EXPECT_EQ(Read(), -1997);
    Bytes damaged = HistoryBody(1);
    // Keeps the two leading words and a single compressed byte; the 0xFF bytes then stand in for
    // the rest of the stream.
    damaged.resize(9);
    damaged.push_back(0xFF);
    damaged.push_back(0xFF);
    damaged.push_back(0xFF);
    Send(WithBody(WireMessage(kTypeReply, 28, 104), damaged));
    EXPECT_EQ(Read(), -1997);
    Bytes cut = HistoryBody(0);
    // Three points need 12 + 24 = 36 bytes in this encoding, but only 28 are left, so the count no
    // longer fits the body.
    cut.resize(cut.size() - 8);
    Send(WithBody(WireMessage(kTypeReply, 28, 105), cut));
    EXPECT_EQ(Read(), -1917);
}

}  // namespace
}  // namespace kqoapi::testing
