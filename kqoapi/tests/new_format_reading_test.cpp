#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/newformat/new_format_reply.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/tests/new_format_bytes.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

Bytes DataMessage() {
    const Bytes record =
        DataRecord((std::int64_t{1} << 32) + 2, 0, 0, 1,
                   {DataField(7, 108, NetDouble(12.5)), DataField(5, 5823, Hex("00 00 03 E8"))});
    return NewFormatWire(1213, {0}, 0, DataPayload(1, 1, {record}));
}

// The three replies of a custom VWAP monitor as an application reads them: typed, sized and
// read into a record of exactly the size asked for.
TEST_F(ReplyReadingTest, CustomVwapRepliesThroughTheExports) {
    Send(NewFormatWire(1209, {5}, 2, Hex(kStartedResponseHex)));
    ASSERT_EQ(WaitForKind(), 76);
    ASSERT_EQ(kqo_sizeof_nextmsg(m_context), 40);
    ASSERT_EQ(Read(40), 76);
    EXPECT_EQ(Word(0), 5);
    EXPECT_EQ(Word(12), 1);

    const Bytes data = DataMessage();
    Send(data);
    ASSERT_EQ(WaitForKind(), 78);
    const int size = kqo_sizeof_nextmsg(m_context);
    EXPECT_EQ(size, 4 * static_cast<int>(data.size()) + 16);
    ASSERT_EQ(Read(size), 78);
    EXPECT_EQ(Word(12), 1);
    EXPECT_EQ(ReadHostDouble(m_record.data() + Word(Word(16) + 20) + 16), 12.5);

    Send(NewFormatWire(1211, {6}, 2,
                       Hex("30 80 A0 80 30 80 A0 80 80 01 00 00 00 00 00 00 00 00 00")));
    ASSERT_EQ(WaitForKind(), 77);
    ASSERT_EQ(kqo_sizeof_nextmsg(m_context), 16);
    ASSERT_EQ(Read(16), 77);
    EXPECT_EQ(Word(0), 6);
}

// A classic frame shorter than any header can't be framed: the first read drops it with what
// is buffered behind it and says so once, and the connection's next message is read as usual.
TEST_F(ReplyReadingTest, AFrameTooShortForAnyHeaderIsDroppedNotStuck) {
    for (const bool sizedFirst : {false, true}) {
        Bytes shortFrame = WireMessage(kTypeReply, 1, 5);
        shortFrame.resize(20);
        WriteNetworkWord(shortFrame.data() + 4, 20);
        Send(shortFrame);
        const int result = sizedFirst ? kqo_sizeof_nextmsg(m_context) : Read();
        EXPECT_EQ(result, -1994) << sizedFirst;
        EXPECT_NE(m_context->Peers()[LivePeer(m_context)].flags & kPeerBroken, 0u);
        m_context->Peers()[LivePeer(m_context)].flags &= ~kPeerBroken;
        Send(WireMessage(953, -1, 41));
        EXPECT_EQ(Read(), 9) << sizedFirst;
        EXPECT_EQ(Word(0), 41);
    }
}

// Damaged and random new-format messages from the network, read into records of the reported
// size or smaller: every one is taken and answered, under the sanitizers' watch.
TEST_F(ReplyReadingTest, RandomNewFormatMessagesAreReadSafely) {
    std::mt19937 random(1213);
    const Bytes valid[] = {NewFormatWire(1209, {5}, 2, Hex(kStartedResponseHex)), DataMessage(),
                           NewFormatWire(1211, {6}, 2, Hex("30 80 A0 80 30 80 00 00 00 00 00 00"))};
    for (int round = 0; round < 300; ++round) {
        Bytes message = valid[random() % std::size(valid)];
        if (round % 4 == 0) {
            message.resize(8 + random() % 120);
            for (std::size_t i = 8; i < message.size(); ++i)
                message[i] = static_cast<unsigned char>(random());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                message[8 + random() % (message.size() - 8)] = static_cast<unsigned char>(random());
        }
        WriteNetworkWord(message.data() + 4, static_cast<std::int32_t>(message.size()));
        Send(message);
        ASSERT_NE(WaitForKind(), 0) << "round " << round;
        const int reported = kqo_sizeof_nextmsg(m_context);
        ASSERT_GE(reported, 16) << "round " << round;
        const int size = round % 3 == 0 ? 16 + static_cast<int>(random() % reported) : reported;
        const auto record = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        const int result = kqo_rcvdata(m_context, record.get(), size);
        ASSERT_TRUE(result == 76 || result == 77 || result == 78 || result == 9 ||
                    result == -1931 || result == -1994)
            << "round " << round << ": " << result;
    }
}

// The decoder straight over many more random messages than a socket carries in a test's time.
TEST(NewFormatReplyRandomInput, DecodesOrRefusesEveryMessage) {
    std::mt19937 random(1209);
    const Bytes valid[] = {NewFormatWire(1209, {5}, 2, Hex(kStartedResponseHex)), DataMessage()};
    for (int round = 0; round < 20000; ++round) {
        Bytes message = valid[random() % std::size(valid)];
        if (round % 5 == 0) {
            message.resize(random() % 96);
            for (unsigned char& octet : message) octet = static_cast<unsigned char>(random());
        } else {
            for (int flips = 1 + random() % 4; flips > 0; --flips)
                message[random() % message.size()] = static_cast<unsigned char>(random());
        }
        const long length = static_cast<long>(message.size());
        const int reported = NewFormatReplySize(message.data(), length);
        ASSERT_GE(reported, 16);
        const int size = std::min(reported, 1 << 16);
        const auto record = std::make_unique<unsigned char[]>(static_cast<std::size_t>(size));
        const int result = decodeNewFormatReply(message.data(), length, record.get(), size);
        ASSERT_TRUE(result == 76 || result == 77 || result == 78 || result == 9 ||
                    result == -1931 || result == -1994)
            << "round " << round << ": " << result;
        if (result == -1931) {
            ASSERT_LT(size, reported) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace kqoapi::testing
