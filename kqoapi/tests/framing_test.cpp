/*
 * Checks how bytes from a peer are cut into messages: sizing, peeking, converting to host form,
 * and dropping what can't be valid. The tests place wire bytes in the receive buffer of peer 0,
 * ask for a size or take a message, and read the outcome from the return value, the peer's flags
 * and the buffer's pointers. The peer's version decides whether a message travels in compact or
 * full form. Tests that reuse the buffer first move its read and write pointers together, which
 * discards pending bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/marshal.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/tests/message_bytes.h"
#include "kqoapi/tests/monitor_fixture.h"

namespace kqoapi {
namespace {

using testing::Bytes;
using testing::Header;
using testing::Host;
using testing::HostMessage;
using testing::Net;
using testing::TraceCapture;

constexpr std::int32_t kCurrent = PeerVersion(1, 8, 0, 0);

class FramingTest : public testing::MonitorFixture {
protected:
    void SetUp() override {
        MakeContext(kConnectPeerCapacity);
        m_peer = &AddPeer(7, kCurrent);
    }

    // Marshals a host message for the peer's present version. The output starts at the host size
    // and shrinks to the size the marshaller returns: a one-word reply goes from 92 bytes to 28 in
    // compact form.
    Bytes Wire(const Bytes& host) {
        Bytes wire(host.size());
        wire.resize(static_cast<std::size_t>(
            bMonitorMarshal(host.data(), wire.data(), m_peer->peerVersion)));
        return wire;
    }

    // A reply of service 1 with one body word.
    Bytes Reply(std::int32_t service = 1, std::int32_t status = 0) {
        MsgHeader header = Header(kTypeReply, service, 42);
        header.identity[0] = status;
        Bytes body;
        return Wire(HostMessage(header, Host(body, {77})));
    }

    long Next() { return bMonitorNextMessageSize(m_context, 0); }

    long Take(Bytes& out) {
        // The 0xEE fill shows afterwards which bytes the call left alone.
        out.assign(1024, 0xEE);
        return bMonitorTakeMessage(m_context, 0, out.data(), static_cast<long>(out.size()));
    }

    bPeer* m_peer = nullptr;
};

TEST_F(FramingTest, SizesOfWholeMessages) {
    EXPECT_EQ(Next(), 0);
    Receive(*m_peer, Reply());
    EXPECT_EQ(Next(), 28 + 64);  // compact: counted at the largest host size

    m_peer->peerVersion = 0;
    Bytes full;
    Net(full, {962, 92});
    full.resize(92);
    m_peer->receiveBuffer->read = m_peer->receiveBuffer->write;
    Receive(*m_peer, full);
    EXPECT_EQ(Next(), 92);
}

TEST_F(FramingTest, FramingThatCannotHoldItsHeaderIsInvalid) {
    // A length is refused when it is less than the header its service needs: 40 is under 60 for
    // service 7 but covers the 28 of service 2, which then counts as 40 + 64 = 104.
    struct Case {
        const char* name;
        std::int32_t service;
        std::int32_t length;
        long expected;
    } cases[] = {{"service 7 keeps a 60-byte header", 7, 40, -1921},
                 {"service 2 has a 28-byte header", 2, 40, 40 + 64},
                 {"below the shortest header", 2, 20, -1921}};
    for (const Case& c : cases) {
        BufferRecord& buffer = *m_peer->receiveBuffer;
        buffer.read = buffer.write = buffer.start;
        Bytes wire;
        Net(wire, {950, c.length, 1, 0x100, 0, c.service});
        wire.resize(static_cast<std::size_t>(c.length > 24 ? c.length : 24));
        Receive(*m_peer, wire);
        EXPECT_EQ(Next(), c.expected) << c.name;
    }
}

TEST_F(FramingTest, ALengthOfZeroOrLessBreaksThePeer) {
    for (std::int32_t length : {0, -5}) {
        m_peer->flags = 0;
        m_peer->receiveBuffer->read = m_peer->receiveBuffer->write;
        Bytes wire;
        Net(wire, {962, length});
        Receive(*m_peer, wire);
        EXPECT_EQ(Next(), 0);
        // Next also returns 0 when nothing is pending, so only the flag tells a broken peer from
        // an idle one.
        EXPECT_NE(m_peer->flags & kPeerBroken, 0u) << length;
    }
}

TEST_F(FramingTest, AnIncompleteMessageMakesRoomForItself) {
    Bytes wire;
    Net(wire, {962, 600});
    wire.resize(100);
    Receive(*m_peer, wire);
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(m_peer->receiveBuffer->capacity, 600);
    EXPECT_EQ(m_peer->receiveBuffer->active, 1);

    // A header still short of 8 bytes waits for 88.
    BufferRecord& buffer = *m_peer->receiveBuffer;
    // With 550 of 600 bytes behind the pointers, 50 are left, less than the 88 a header may take;
    // the five bytes must therefore move to the start.
    buffer.read = buffer.write = buffer.start + 550;
    Receive(*m_peer, Bytes(5, 0));
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(buffer.read, buffer.start);
    EXPECT_EQ(BufferPending(buffer), 5);
}

TEST_F(FramingTest, PeekReadsEitherFormWithoutConsuming) {
    Receive(*m_peer, Reply(61, -150));
    std::int32_t service = 0, status = 0, first = 0;
    EXPECT_EQ(bMonitorPeekMessage(m_context, 0, &service, &status, &first), 92);
    EXPECT_EQ(service, 61);
    EXPECT_EQ(status, -150);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(BufferPending(*m_peer->receiveBuffer), 28);

    // Set before Reply is built, because Wire marshals by this version; the same call now yields
    // the full form.
    m_peer->peerVersion = 0;
    m_peer->receiveBuffer->read = m_peer->receiveBuffer->write;
    Receive(*m_peer, Reply(3, -190));
    EXPECT_EQ(bMonitorPeekMessage(m_context, 0, &service, &status, &first), 92);
    EXPECT_EQ(service, 3);
    EXPECT_EQ(status, -190);
    EXPECT_EQ(first, 77);
}

TEST_F(FramingTest, TakingConvertsCountsAndRewinds) {
    Receive(*m_peer, Reply(1));
    Receive(*m_peer, Reply(3));
    Bytes out;
    ASSERT_EQ(Take(out), 92);
    EXPECT_EQ(LoadMsgHeader(out.data()).serviceCode, 1);
    EXPECT_EQ(BufferPending(*m_peer->receiveBuffer), 28);
    ASSERT_EQ(Take(out), 92);
    Bytes body;
    EXPECT_EQ(Bytes(out.begin() + 88, out.begin() + 92), Host(body, {77}));
    // Taking the last pending message puts the pointers back at the start, leaving the whole
    // capacity for the next receive.
    EXPECT_EQ(m_peer->receiveBuffer->read, m_peer->receiveBuffer->start);
    EXPECT_EQ(m_peer->messageCount, 2);
    EXPECT_EQ(m_peer->receiveCounts[ServiceIndex(1)], 1);
    EXPECT_EQ(m_peer->receiveCounts[ServiceIndex(3)], 1);
    EXPECT_EQ(Take(out), 0);
}

TEST_F(FramingTest, NewFormatMessagesPassAsTheyCame) {
    Bytes wire = {0x01, 0x02, 0x03, 0x04};
    Net(wire, {12});
    wire.insert(wire.end(), {9, 9, 9, 9});
    Receive(*m_peer, wire);
    Bytes out;
    ASSERT_EQ(Take(out), 12);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), wire);
}

TEST_F(FramingTest, AnInvalidMessageIsReportedAndItsBytesDropped) {
    Bytes wire;
    Net(wire, {962, 20, 1, 0});
    // The length says 20 but 40 bytes are pending; all 40 must go, since nothing after a bad
    // length can be framed.
    wire.resize(40);
    Receive(*m_peer, wire);
    Bytes out;
    EXPECT_EQ(Take(out), -1994);
    EXPECT_NE(m_peer->flags & kPeerBroken, 0u);
    EXPECT_EQ(BufferPending(*m_peer->receiveBuffer), 0);
    EXPECT_EQ(m_context->invalidMessages, 1);

    const auto texts = TraceCapture::Texts();
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0], "## INVALID MESSAGE ##\n");
    EXPECT_EQ(texts[1],
              "TRACE FOR IP 255.255.255.255-8194: Client has sent an invalid message "
              "and will be disconnected\n");
    // The 22 characters before the address are fixed; the rest is copied from the actual line
    // because the address may differ between runs.
    EXPECT_EQ(texts[4], "DumpArea: 40 bytes at " + texts[4].substr(22));
    EXPECT_EQ(texts.back(), "## END OF INVALID MESSAGE ##\n");

    const auto sent = Sent(*m_peer);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(LoadMsgHeader(sent[0].data()).identity[0], -2187);
}

TEST_F(FramingTest, ABadCountBreaksThePeer) {
    Bytes body;
    MsgHeader header = Header(kTypeReply, 13, 42);
    Bytes wire = Wire(HostMessage(header, Host(body, {0, 0})));
    // Bytes 24 to 27 are the first body word behind the compact header; setting its two low bytes
    // to 0xFF makes the count 65535.
    wire[24 + 3] = 0xFF;  // count 2001 and more
    wire[24 + 2] = 0xFF;
    Receive(*m_peer, wire);
    Bytes out;
    EXPECT_EQ(Take(out), -1917);
    EXPECT_NE(m_peer->flags & kPeerBroken, 0u);
    EXPECT_EQ(BufferPending(*m_peer->receiveBuffer), 0);
}

TEST_F(FramingTest, APeerOnHoldMaySendOnlyStopRequests) {
    m_peer->flags = kPeerOnHold;
    Receive(*m_peer, Reply(1));
    Bytes out;
    EXPECT_EQ(Take(out), -1973);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[91], 0);
    EXPECT_EQ(out[92], 0xEE);
    EXPECT_TRUE(Sent(*m_peer).empty());  // client-only contexts don't answer with a notice

    Receive(*m_peer, Reply(5));
    // This succeeds only if the refused message was removed from the buffer, as it stood ahead of
    // this one.
    EXPECT_EQ(Take(out), 92);
}

TEST_F(FramingTest, ABufferTooSmallKeepsTheMessage) {
    Receive(*m_peer, Reply());
    Bytes out(50);
    // The 28 wire bytes become 92 in host form, more than 50; the message stays pending so that a
    // larger buffer can take it later.
    EXPECT_EQ(bMonitorTakeMessage(m_context, 0, out.data(), 50), -1931);
    EXPECT_EQ(BufferPending(*m_peer->receiveBuffer), 28);
}

TEST_F(FramingTest, RandomStreamsNeverCrashTheTaker) {
    std::mt19937 random(2026);
    const std::int32_t versions[] = {0, PeerVersion(1, 7, 7, 0), kCurrent};
    const std::int32_t types[] = {950, 962, 951, 986, 997, 1050, 899};
    Bytes out(4096);
    for (int i = 0; i < 3000; ++i) {
        BufferRecord& received = *m_peer->receiveBuffer;
        received.read = received.write = received.start;
        m_peer->sendQueue->read = m_peer->sendQueue->write = m_peer->sendQueue->start;
        m_peer->flags = random() % 8 == 0 ? std::uint32_t{kPeerOnHold} : 0u;
        m_peer->peerVersion = versions[random() % std::size(versions)];
        Bytes stream(random() % 300);
        for (auto& b : stream) b = static_cast<unsigned char>(random() % 4 == 0 ? random() : 0);
        if (stream.size() >= 24 && random() % 3 != 0) {
            Bytes head;
            // The length falls up to 7 bytes short of the stream, so the tail is read as the start
            // of another message.
            Net(head, {types[random() % std::size(types)],
                       static_cast<std::int64_t>(stream.size() - random() % 8),
                       static_cast<std::int64_t>(random()),
                       static_cast<std::int64_t>(random() % 2) * 0x100, 0,
                       static_cast<std::int64_t>(random() % 70)});
            std::copy(head.begin(), head.end(), stream.begin());
        }
        Receive(*m_peer, stream);
        // The cap ends the round even if takes keep succeeding; the test asserts nothing more than
        // getting through.
        for (int taken = 0; taken < 50; ++taken) {
            if (bMonitorTakeMessage(m_context, 0, out.data(), static_cast<long>(out.size())) <= 0) {
                break;
            }
        }
        TraceCapture::Lines().clear();
    }
}

}  // namespace
}  // namespace kqoapi
