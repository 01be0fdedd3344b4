/*
 * Checks how messages from a test peer become the records that kqo_rcvdata fills. Most tests send
 * a wire message over loopback, poll until a kind comes back, then look at words by byte offset:
 * as a rule the request id at 0, the kind or status at 8, a count or byte length at 12 and the
 * content from 16. Read fills the record with 0xEE beforehand, so bytes the library left alone can
 * be recognised. The last test skips the socket and hands random bodies straight to the two
 * decoders.
 */
#include <gtest/gtest.h>

#include <random>

#include "kqoapi/api/reply_exports.h"
#include "kqoapi/reply/status_reply.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

TEST_F(ReplyReadingTest, ArgumentsAreCheckedFirst) {
    unsigned char record[16];
    EXPECT_EQ(kqo_rcvdata(nullptr, record, 16), -1907);
    EXPECT_EQ(kqo_rcvdata(m_context, nullptr, 16), -1931);
    // The 16-byte head alone is the smallest record accepted. With nothing waiting, a valid call
    // gives 0 rather than an error.
    EXPECT_EQ(kqo_rcvdata(m_context, record, 15), -1931);
    EXPECT_EQ(kqo_rcvdata(m_context, record, 16), 0);
}

TEST_F(ReplyReadingTest, RefusedConnectionBecomesAStatusRecord) {
    // Status -205 overrides kind 1: the caller gets status kind 9 with reason -2189 and one
    // 28-byte item behind the head.
    Send(WireMessage(kTypeReply, 1, 33, {3}, {}, -205));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(0), 33);
    EXPECT_EQ(Word(4), 9);
    EXPECT_EQ(Word(8), -2189);
    EXPECT_EQ(Word(12), 1);
    const unsigned char loopback[4] = {127, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&m_record[16], loopback, 4), 0);
    EXPECT_EQ(std::memcmp(&m_record[36], loopback, 4), 0);
    // ORing the words checks at once that each of them is zero.
    EXPECT_EQ(Word(20) | Word(24) | Word(28) | Word(32) | Word(40), 0);
    // A record without room for the item gets nothing.
    Send(WireMessage(kTypeReply, 1, 33, {3}, {}, -205));
    // Head and item need 16 + 28 = 44 bytes, so 43 is one short.
    EXPECT_EQ(Read(43), -1931);
}

TEST_F(ReplyReadingTest, UnknownRequestRefusalAndPassedThroughMessage) {
    Send(WireMessage(953, -1, 41));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(0), 41);
    EXPECT_EQ(Word(8), -2001);
    EXPECT_EQ(Word(12), 0);

    Send(WireMessage(1066, 0, 42, {0x01020304, 5}));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(0), 42);
    EXPECT_EQ(Word(8), -2168);
    EXPECT_EQ(Word(12), 1);
    // The body word arrives converted to host order.
    EXPECT_EQ(Word(16), 0x01020304);
    // Too large for the record: dropped, nothing for the caller.
    Send(WireMessage(1066, 0, 43, {1, 2}));
    Send(WireMessage(953, -1, 44));
    // The 8 body bytes would need a 24-byte record. The dropped message yields 0, so Read polls on
    // and stops at the refusal for request 44, which fits in 16 bytes.
    EXPECT_EQ(Read(23), 9);
    EXPECT_EQ(Word(0), 44);
}

TEST_F(ReplyReadingTest, ClientInfoQuestionIsDecodedAndAnswered) {
    Bytes body;
    // The body is two words, a 6-byte text with its ending zero and 16 raw bytes, 30 in all, which
    // word 12 reports. The text lands at 16 + 8 = 24.
    Net(body, {77, 88});
    Raw(body, "hello", 6);
    Raw(body, "0123456789abcdef", 16);
    Send(WithBody(WireMessage(954, 9, 55), body));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(0), 55);
    EXPECT_EQ(Word(12), static_cast<std::int32_t>(body.size()));
    EXPECT_EQ(Word(16), 77);
    EXPECT_EQ(Word(20), 88);
    EXPECT_EQ(Text(24), "hello");
    // Reading the question also makes the library send a request of service 17 under the
    // question's id.
    const WireRequest answer = NextRequest();
    ASSERT_GE(answer.bytes.size(), kMsgHeaderSize);
    EXPECT_EQ(answer.ServiceCode(), 17);
    EXPECT_EQ(answer.RequestId(), 55);
}

TEST_F(ReplyReadingTest, CommNoticesCopyTheirWordsByStatus) {
    Send(WireMessage(956, 9, 60, {1, 2, 3, 4, 5}, {}, -2177));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(8), -2177);
    EXPECT_EQ(Word(12), 20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Word(16 + 4 * i), i + 1);

    // Two address entries are claimed, one is carried: only that one is copied.
    Send(WireMessage(957, 9, 61, {1, 2, 2, 10, 11, 12, 13}, {}, -2189));
    ASSERT_EQ(Read(), 9);
    // The body is 3 words plus 4 for the one entry. The claimed count at 24 is lowered from 2 to
    // 1, the entry fills offsets 28 to 43, and the fill at 44 shows that nothing follows.
    EXPECT_EQ(Word(12), 1);
    EXPECT_EQ(Word(24), 1);
    EXPECT_EQ(Word(28), 10);
    EXPECT_EQ(Word(40), 13);
    EXPECT_EQ(Word(44), static_cast<std::int32_t>(0xEEEEEEEE));
}

TEST_F(ReplyReadingTest, OtherStatusMessagesAndNoData) {
    Send(WireMessage(970, 9, 62, {7, 8}));
    ASSERT_EQ(Read(), 9);
    // The record carries the library's own request id, and the message's id moves to word 8. The
    // body is copied unconverted, hence the network read below.
    EXPECT_EQ(Word(0), kLibraryRequestId);
    EXPECT_EQ(Word(8), 62);
    EXPECT_EQ(Word(12), 8);
    EXPECT_EQ(ReadNetworkWord(&m_record[16]), 7);

    // With status -31 the length is 0 and the body is not copied, so the fill survives.
    Send(WireMessage(970, 9, 63, {7, 8}, {}, -31));
    ASSERT_EQ(Read(), 9);
    EXPECT_EQ(Word(12), 0);
    EXPECT_EQ(Word(16), static_cast<std::int32_t>(0xEEEEEEEE));
}

TEST_F(ReplyReadingTest, SmallKindsAndTheCatchAll) {
    struct Case {
        std::int32_t kind, requestId, status;
    };
    // Each message is sent with id 70, so a row with kLibraryRequestId shows the id being
    // replaced. Only kind 17 is sent with a nonzero status; the others follow from the kind.
    const Case cases[] = {{6, 70, 0},
                          {17, 70, 3},
                          {29, kLibraryRequestId, 18},
                          {-9, kLibraryRequestId, -9},
                          {-2, 70, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Send(WireMessage(kTypeReply, c.kind, 70, {}, {}, c.kind == 17 ? 3 : 0));
        ASSERT_EQ(Read(), c.kind);
        EXPECT_EQ(Word(0), c.requestId);
        EXPECT_EQ(Word(8), c.status);
        EXPECT_EQ(Word(12), 0);
    }
    Send(WireMessage(kTypeReply, 500, 71, {1, 2, 3}));
    ASSERT_EQ(Read(), 500);
    EXPECT_EQ(Word(8), 500);
    EXPECT_EQ(Word(12), 1);
    // The third body word sits at 16 + 8 = 24, still in network order, so the whole record takes
    // 28 bytes.
    EXPECT_EQ(ReadNetworkWord(&m_record[24]), 3);
    // The catch-all copies only into a record of the size it was given by sizing.
    Send(WireMessage(kTypeReply, 500, 72, {1, 2, 3}));
    EXPECT_EQ(Read(27), -1931);
    Send(WireMessage(kTypeReply, 500, 73, {1, 2, 3}, {}, -31));
    ASSERT_EQ(Read(), 500);
    EXPECT_EQ(Word(12), 0);
}

// Status and error bodies come from the network: any bytes, any record size, never a write
// past the record (the sanitizers watch the exact-size buffers).
TEST(StatusReplyRandomInput, NeverWritesPastTheRecord) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(1141);
    const std::int32_t types[] = {954, 956, 957, 970};
    const std::int32_t statuses[] = {0, -31, -2189, -2177, -2195, -4002, -4003, 5};
    for (int i = 0; i < 4000; ++i) {
        // Lengths from 0 to 79 include bodies that end in the middle of a word.
        const long bodyLength = static_cast<long>(random() % 80);
        Bytes message(static_cast<std::size_t>(kMsgHeaderSize + bodyLength));
        for (auto& byte : message) byte = static_cast<unsigned char>(random());
        // Only the body stays random. The header is overwritten with a true length and with the
        // fields that choose the decoding path.
        MsgHeader header = NewMsgHeader();
        header.type = types[random() % 4];
        header.requestId = kLibraryRequestId;
        header.identity[0] = statuses[random() % 8];
        header.serviceCode = random() % 2 == 0 ? 9 : -1;
        header.length = static_cast<std::int32_t>(message.size());
        StoreMsgHeader(message.data(), header);
        Bytes record(16 + random() % 100);
        ReplyRecord reply(record.data(), static_cast<long>(record.size()));
        const long length = static_cast<long>(message.size());
        const int result = header.serviceCode == 9
                               ? DecodeStatusReply(nullptr, message.data(), length, reply)
                               : DecodeErrorReply(nullptr, message.data(), length, reply);
        EXPECT_TRUE(result == 0 || result == -1931);
    }
}

}  // namespace
}  // namespace kqoapi::testing
