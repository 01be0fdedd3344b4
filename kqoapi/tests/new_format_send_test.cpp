#include <gtest/gtest.h>

#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/service_properties.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/newformat/new_format_send.h"
#include "kqoapi/tests/new_format_bytes.h"
#include "kqoapi/tests/socket_fixture.h"
#include "platform/base/net/socket_calls.h"

namespace kqoapi::testing {
namespace {

const unsigned char kPayload[] = {'A', 'B', 'C', 'D', 'E'};

class NewFormatSendTest : public SocketFixture {
protected:
    void SetUp() override {
        SocketFixture::SetUp();
        setNextNewFormatRequestId(1);
    }

    int Send() { return sendNewFormatRequest(m_context, 1208, 0, kPayload, sizeof kPayload); }
};

// A server context names its user by its identity record; what the peer had queued goes out
// first, and the message after it whole, its five-octet payload padded with three blanks.
TEST_F(NewFormatSendTest, QueuedBytesGoFirstThenTheWholeMessage) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    m_context->identityBlock = 0;
    for (int i = 0; i < 10; ++i) m_context->identityRecord[i] = i < 6 ? 10 + i : 0;
    Peer(slot).blockingSend = 0;
    const Bytes classic = HostMessage(Header(950, 2, 11), Bytes(4, 0));
    ASSERT_EQ(bMonitorSend(m_context, classic.data(), slot, 1, -1, -1), 92);
    ASSERT_EQ(BufferPending(*Peer(slot).sendQueue), 92);
    SetCurrentContext(nullptr);

    ASSERT_EQ(Send(), 1);
    EXPECT_EQ(Peer(slot).blockingSend, 1);
    EXPECT_EQ(Peer(slot).sendCounts[ServiceIndex(0)], 1);
    EXPECT_EQ(CurrentContext(), m_context);
    EXPECT_EQ(BufferPending(*Peer(slot).sendQueue), 0);

    const Bytes first = ReadBytes(accepted, 92);
    ASSERT_EQ(first.size(), 92u);
    EXPECT_EQ(ReadNetworkWord(first.data() + 8), 11);
    Bytes segments = Segment(1042, {10, 11, 12, 13, 14, 15, 0, 0, 0, 0});
    const auto* address = reinterpret_cast<const unsigned char*>(&Peer(slot).address);
    const Bytes from = Segment(1, {0x7F000001, ReadNetworkWord(address), -1, Peer(slot).port});
    segments.insert(segments.end(), from.begin(), from.end());
    const Bytes expected = NewFormatWire(1208, {1}, 2, Bytes(kPayload, kPayload + 5), segments);
    EXPECT_EQ(ReadBytes(accepted, expected.size()), expected);
    EXPECT_EQ(Bytes(expected.end() - 3, expected.end()), Bytes(3, ' '));

    EXPECT_EQ(Send(), 2);
}

TEST_F(NewFormatSendTest, WithoutALivePeerNothingGoesAndNoIdIsTaken) {
    EXPECT_EQ(Send(), -1905);
    EXPECT_EQ(sendNewFormatRequest(nullptr, 1208, 0, kPayload, 5), -1907);
    LoopbackPeer far;
    platform::TcpSocket accepted;
    ConnectedSlot(far, &accepted);
    EXPECT_EQ(sendNewFormatRequest(m_context, 1208, 0, nullptr, 5), -1996);
    EXPECT_EQ(sendNewFormatRequest(m_context, 1208, 0, kPayload, -1), -1996);
    EXPECT_EQ(Send(), 1);
}

// A send that can't be completed drops the peer: the part that went can't be followed by the
// rest, so no later message may follow it on that stream.
TEST_F(NewFormatSendTest, AFailedSendDropsThePeer) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    accepted.SetLinger(true, 0);
    accepted.Close();  // a reset
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));
    EXPECT_EQ(Send(), -1986);
    EXPECT_EQ(LivePeer(m_context), -1999);
}

TEST_F(NewFormatSendTest, APeerThatTakesNothingTimesOutAndIsDropped) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    // A small fixed window: a system that gives sockets megabytes would
    // otherwise keep opening it, and what waits would go out after all.
    ASSERT_EQ(platform::SetSocketReceiveBuffer(accepted.Handle(), 64 * 1024), 0);
    Peer(slot).blockingSend = 0;
    // Fill the connection until the socket takes no more.
    for (int i = 0; i < 64 && BufferPending(*Peer(slot).sendQueue) == 0; ++i) {
        const Bytes big = HostMessage(Header(950, 2, i + 1), Bytes(1000000, 0));
        ASSERT_GT(bMonitorSend(m_context, big.data(), slot, 1, -1, -1), 0);
        ASSERT_EQ(bMonitorFlushPeer(m_context, slot), 0);
    }
    ASSERT_GT(BufferPending(*Peer(slot).sendQueue), 0);
    Connection().blockingSendTimeoutMs = 200;
    EXPECT_EQ(Send(), -1938);
    EXPECT_EQ(LivePeer(m_context), -1999);
}

}  // namespace
}  // namespace kqoapi::testing
