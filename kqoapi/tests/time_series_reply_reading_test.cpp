/*
 * Sends kind-30 and kind-75 replies through the peer and checks the decoded record, a 240-byte
 * head followed by 40-byte ticks. The two builders give successive ticks a time, price and last
 * word that each grow by one, so a value read back tells which tick it came from.
 */
#include <gtest/gtest.h>

#include "kqoapi/tests/lzw_reference_compressor.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

constexpr std::uint32_t kTrade = 0x40000000;

// A kind-30 body: count, two words, the 272-byte header area, then 16-byte trade ticks.
Bytes TimeSeriesBody(int compression, std::uint32_t flags, int ticks) {
    Bytes body;
    Net(body, {ticks, 0, 0});
    WireRecord area(272);
    area.Float(20, 1.0f).Float(72, 9.5f).Byte(76, 64).Word(264, compression).Word(268, flags);
    body.insert(body.end(), area.bytes.begin(), area.bytes.end());
    Bytes data;
    for (int i = 0; i < ticks; ++i) {
        WireRecord tick(16);
        tick.Word(0, 36000 + i).Float(4, 10.0f + i).Word(8, kTrade).Word(12, 100 + i);
        data.insert(data.end(), tick.bytes.begin(), tick.bytes.end());
    }
    // Only the ticks are compressed. The header area stays plain, as it holds the compression word
    // the reader needs first.
    if (compression == 1) data = LzwCompress(data);
    body.insert(body.end(), data.begin(), data.end());
    return body;
}

TEST_F(ReplyReadingTest, TimeSeriesHeaderAndTicksPlainAndCompressed) {
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        Send(WithBody(WireMessage(kTypeReply, 30, 150), TimeSeriesBody(compression, 0, 3)));
        // Three ticks were sent, but the record has room for two, so the count at offset 12 is 2.
        ASSERT_EQ(Read(240 + 2 * 40), 30);
        EXPECT_EQ(Word(12), 2);
        EXPECT_EQ(HostDouble(m_record.data(), 16 + 32), 9.5);
        EXPECT_EQ(Word(240 + 16), 36000);
        EXPECT_EQ(HostDouble(m_record.data(), 240 + 40 + 24), 11.0);
        EXPECT_EQ(Word(240 + 40 + 32), 101);
    }
}

TEST_F(ReplyReadingTest, TimeSeriesShiftsTimesUnlessTheServiceDid) {
    m_context->timeZoneOffset = 3600;
    Send(WithBody(WireMessage(kTypeReply, 30, 151), TimeSeriesBody(0, 0, 1)));
    ASSERT_EQ(Read(), 30);
    EXPECT_EQ(Word(240 + 16), 39600);
    // With flag 0x100 the connection's offset is not added, so 36000 stays instead of becoming
    // 39600.
    Send(WithBody(WireMessage(kTypeReply, 30, 152), TimeSeriesBody(0, 0x100, 1)));
    ASSERT_EQ(Read(), 30);
    EXPECT_EQ(Word(240 + 16), 36000);
    m_context->timeZoneOffset = 0;
}

TEST_F(ReplyReadingTest, TimeSeriesFailures) {
    Send(WithBody(WireMessage(kTypeReply, 30, 153), TimeSeriesBody(2, 0, 1)));
    EXPECT_EQ(Read(), -1997);
    Send(WithBody(WireMessage(kTypeReply, 30, 154), TimeSeriesBody(0, 0, 1)));
    // One byte less than the 240-byte head is refused outright.
    EXPECT_EQ(Read(239), -1931);
    Send(WireMessage(kTypeReply, 7, 155, {1, 2}));
    EXPECT_EQ(Read(), -1917);
}

// The count is separate from the ticks so that a test can claim more than the body carries. The
// two floats and the byte sit 8 bytes later than in a kind-30 header area.
Bytes RawTickBody(std::int32_t count, int ticks) {
    WireRecord head(272);
    head.Short(0, 272).Float(8 + 20, 1.0f).Float(8 + 72, 4.5f).Byte(8 + 76, 64);
    head.Word(264, 0).Word(268, count);
    Bytes body = head.bytes;
    for (int i = 0; i < ticks; ++i) {
        WireRecord tick(16);
        tick.Word(0, 36000 + i).Float(4, 10.0f + i).Word(8, kTrade).Word(12, 100 + i);
        body.insert(body.end(), tick.bytes.begin(), tick.bytes.end());
    }
    return body;
}

TEST_F(ReplyReadingTest, RawTicksWithTheirHeader) {
    Send(WithBody(WireMessage(kTypeReply, 75, 160), RawTickBody(2, 2)));
    ASSERT_EQ(WaitForKind(), 75);
    // The announced size allows 48 bytes per tick, 336 in all, although the decoded ticks lie 40
    // apart.
    EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 2 * 48 + 240);
    ASSERT_EQ(Read(2 * 48 + 240), 75);
    EXPECT_EQ(Word(12), 2);
    EXPECT_EQ(HostDouble(m_record.data(), 16 + 32), 4.5);
    EXPECT_EQ(Word(240 + 40 + 16), 36001);
    // A count beyond the ticks carried decodes what is there, never past the message.
    Send(WithBody(WireMessage(kTypeReply, 75, 161), RawTickBody(5, 1)));
    ASSERT_EQ(Read(), 75);
    EXPECT_EQ(Word(12), 1);
}

}  // namespace
}  // namespace kqoapi::testing
