/*
 * Exercises the receive path over loopback sockets, from bytes read into a peer's buffer to whole
 * messages taken out, and the ways a peer is dropped. Taking removes complete messages and leaves
 * a partial one for later bytes. When a message can't be fitted, the discard step either gives it
 * up and keeps the connection, result -1931, or drops the peer, result -1930. Dropping closes the
 * socket and frees the slot, so tests that go on afterwards connect again. The discard tests put
 * bytes straight into the buffer instead of sending them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "kqoapi/monitor/discard.h"
#include "kqoapi/monitor/disconnect.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/socket_fixture.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi::testing {
namespace {

// A type-965 message of `size` bytes (a multiple of 4, at least 92).
Bytes Filler(std::int32_t requestId, std::size_t size) {
    // The resize changes the message's size, so the length word at offset 4 is written again to
    // match.
    Bytes message = WireMessage(965, 4, requestId);
    message.resize(size, 0);
    WriteNetworkWord(message.data() + 4, static_cast<std::int32_t>(size));
    return message;
}

class ReceiveTest : public SocketFixture {
protected:
    // The request ids of every message that can be taken now.
    std::vector<std::int32_t> TakeAll(int slot) {
        std::vector<std::int32_t> ids;
        // One MiB is ample: the largest message these tests take out is 1000 bytes.
        std::vector<unsigned char> host(1 << 20);
        long size;
        while ((size = bMonitorTakeMessage(m_context, slot, host.data(),
                                           static_cast<long>(host.size()))) > 0) {
            ids.push_back(LoadMsgHeader(host.data()).requestId);
        }
        // Zero means that no whole message is left; a negative value would be an error that ended
        // the loop early.
        EXPECT_EQ(size, 0);
        return ids;
    }

    // Receives until the call reports something other than bytes read, or nothing comes.
    int ReceiveUntilNotBytes(int slot) {
        for (int i = 0; i < 1000; ++i) {
            // A dropped peer has no socket left to read from or wait on.
            if (Peer(slot).socket == -1) return -1;
            const int result = bMonitorReceive(m_context, slot);
            if (result < 0) return result;
            // Zero is an empty poll, not yet the end, so it waits up to two seconds for more
            // before giving up.
            if (result == 0 && !WaitReadable(Peer(slot).socket, 2000)) return 0;
        }
        return 0;
    }
};

// Two whole messages and the first 30 bytes of a 400-byte third go out together. The third must
// stay in the buffer until the other 370 bytes complete it.
TEST_F(ReceiveTest, MessagesAreReceivedAndTakenInOrder) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Bytes stream = WireMessage(962, 1, 31, {5});
    const Bytes second = WireMessage(962, 1, 32, {6});
    const Bytes third = Filler(33, 400);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.begin() + 30);
    ASSERT_TRUE(accepted.WriteAll(stream.data(), stream.size(), 2000));
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));

    long received = 0;
    // TCP keeps no message borders, so the bytes may come in several reads.
    while (received < static_cast<long>(stream.size())) {
        const int n = bMonitorReceive(m_context, slot);
        ASSERT_GE(n, 0);
        received += n;
        if (n == 0) {
            ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));
        }
    }
    EXPECT_EQ(received, static_cast<long>(stream.size()));
    // The 30 bytes of message 33 are not offered as a message, and taking the other two must leave
    // them in place.
    EXPECT_EQ(TakeAll(slot), (std::vector<std::int32_t>{31, 32}));

    ASSERT_TRUE(accepted.WriteAll(third.data() + 30, third.size() - 30, 2000));
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));
    EXPECT_EQ(bMonitorReceive(m_context, slot), 370);
    EXPECT_EQ(TakeAll(slot), (std::vector<std::int32_t>{33}));
    EXPECT_EQ(Peer(slot).bytesReceived, static_cast<long>(stream.size()) + 370);
    EXPECT_EQ(Peer(slot).lastReceiveTime, TraceCapture::kNow);
}

// A context without a port of its own looks for a close on an empty read straight away, so the
// first receive after the close reports it and frees the slot.
TEST_F(ReceiveTest, ClientOnlyContextSeesAClosedPeerAtOnce) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    EXPECT_EQ(bMonitorReceive(m_context, slot), 0);  // open and quiet
    accepted.Close();
    // A close also makes a socket readable, so after this wait it has arrived.
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));
    EXPECT_EQ(bMonitorReceive(m_context, slot), -1930);
    EXPECT_EQ(Peer(slot).socket, -1);
    EXPECT_EQ(m_context->livePeers, 0);
}

// A context with a port of its own polls quietly ten times before it reads to see a close.
TEST_F(ReceiveTest, EleventhEmptyPollProbesAndDropsAClosedPeer) {
    m_context->port = 40000;  // its listener plays no part here
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    accepted.Close();
    // With the close already here, the ten zeros below come from the polling rule and not from
    // timing.
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));
    for (int i = 1; i <= 10; ++i) {
        ASSERT_EQ(bMonitorReceive(m_context, slot), 0) << "poll " << i;
        ASSERT_EQ(Peer(slot).emptyReads, i);
    }
    EXPECT_EQ(bMonitorReceive(m_context, slot), -1930);
    EXPECT_EQ(Peer(slot).socket, -1);
}

TEST_F(ReceiveTest, ThreeMiBMessageDropsAClientPeer) {
    SetLibraryTraceBits(0x80000);
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Bytes huge = Filler(5, 92);
    // The header claims 3145728 bytes, more than the discard accepts. Fewer are sent, 2097152 +
    // 300000 = 2397152, so the message is still incomplete when the peer is dropped.
    WriteNetworkWord(huge.data() + 4, 3 << 20);
    huge.resize((2 << 20) + 300000, 0);
    // Writing and reading have to overlap, since this many bytes could fill the socket buffers and
    // hold the writer up. Its result isn't checked, because the peer may be dropped while it still
    // writes.
    std::thread writer([&accepted, &huge] { accepted.WriteAll(huge.data(), huge.size(), 5000); });

    EXPECT_EQ(ReceiveUntilNotBytes(slot), -1930);
    // The thread uses accepted and huge, so it must end before they do.
    writer.join();
    EXPECT_EQ(Peer(slot).socket, -1);
    EXPECT_EQ(TraceCapture::Texts().back(),
              "DiscardCurrentMessage: 3145728 byte message found in buffer for peer 0. "
              "Disconnecting");
}

// A message within the limit that doesn't fit behind untaken ones is cut off and skipped; the
// messages before and after it arrive whole.
TEST_F(ReceiveTest, MessageBeyondAFullBufferIsSkipped) {
    GetLibrarySizes().clientQueueLimit = 65536;
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Bytes stream;
    std::vector<std::int32_t> before;
    // These 40 messages of 1000 bytes stay untaken and hold 40000 of the 65536 bytes.
    for (int i = 0; i < 40; ++i) {
        const Bytes message = Filler(100 + i, 1000);
        stream.insert(stream.end(), message.begin(), message.end());
        before.push_back(100 + i);
    }
    const Bytes cut = Filler(999, 30000);
    const Bytes after = Filler(1000, 200);
    stream.insert(stream.end(), cut.begin(), cut.end());
    stream.insert(stream.end(), after.begin(), after.end());
    ASSERT_TRUE(accepted.WriteAll(stream.data(), stream.size(), 2000));

    EXPECT_EQ(ReceiveUntilNotBytes(slot), -1931);
    // 65536 - 40000 = 25536 bytes of the cut message had found room, so 30000 - 25536 = 4464 are
    // still to come and be thrown away.
    EXPECT_EQ(Peer(slot).skipBytes, 30000 - (65536 - 40000));
    // The cut message's header had already arrived, so none of it has to be collected from the
    // skipped bytes.
    EXPECT_EQ(Peer(slot).partialCount, kSkippedHeaderBytes);
    // The cut message is gone from the buffer, and taking the 40 makes room for the one that
    // follows it.
    EXPECT_EQ(TakeAll(slot), before);

    // The 4464 skipped bytes must pass first, and then the 200 of the next message must be there
    // in full before it can be taken.
    for (int i = 0; i < 100 && BufferPending(*Peer(slot).receiveBuffer) < 200; ++i) {
        ASSERT_GE(bMonitorReceive(m_context, slot), 0);
        WaitReadable(Peer(slot).socket, 100);
    }
    EXPECT_EQ(Peer(slot).skipBytes, 0);
    EXPECT_EQ(TakeAll(slot), (std::vector<std::int32_t>{1000}));
}

// Keeps a connected peer whose receive buffer the tests fill by hand, so a discard meets exact
// contents that don't depend on how the stream was split.
class DiscardTest : public ReceiveTest {
protected:
    void SetUp() override {
        ReceiveTest::SetUp();
        m_slot = ConnectedSlot(m_far, &m_accepted);
    }
    // Fills the receive buffer with exactly these bytes.
    void Hold(const Bytes& bytes) {
        BufferRecord& buffer = *Peer(m_slot).receiveBuffer;
        // The buffer has to be large enough before the copy, and start is read after the growth
        // because growing may move it.
        ASSERT_EQ(BufferGrow(BufferPeerKind::Client, &buffer, static_cast<long>(bytes.size())), 0);
        std::memcpy(buffer.start, bytes.data(), bytes.size());
        buffer.read = buffer.start;
        buffer.write = buffer.start + bytes.size();
    }
    LoopbackPeer m_far;
    platform::TcpSocket m_accepted;
    int m_slot = -1;
};

// Messages 1 and 2 are followed by the type of a third and one byte of its length. Without a
// length the third can't be skipped, so message 2 is given up instead, and the five bytes move up
// behind message 1, from offset 200 to 100.
TEST_F(DiscardTest, TooLittleOfTheLastMessageGivesUpTheOneBefore) {
    Bytes bytes = Filler(1, 100);
    const Bytes lost = Filler(2, 100);
    bytes.insert(bytes.end(), lost.begin(), lost.end());
    bytes.insert(bytes.end(), {0, 0, 3, 0xC2, 0});  // 5 bytes of a 962
    Hold(bytes);
    EXPECT_EQ(DiscardCurrentMessage(m_context, m_slot), -1931);
    const BufferRecord& buffer = *Peer(m_slot).receiveBuffer;
    ASSERT_EQ(BufferPending(buffer), 105);
    // Message 1 is still in front, with its request id at offset 8.
    EXPECT_EQ(ReadNetworkWord(reinterpret_cast<unsigned char*>(buffer.read) + 8), 1);
    EXPECT_EQ(std::memcmp(buffer.read + 100, bytes.data() + 200, 5), 0);
    // What was given up lay whole in the buffer, so nothing has to be skipped from the socket.
    EXPECT_EQ(Peer(m_slot).skipBytes, 0);
}

TEST_F(DiscardTest, UnframeableMessagesDropThePeer) {
    SetLibraryTraceBits(0x80000);
    // Three headers that give no usable frame: a type of 899, a length of 0, and a length of
    // 0x200001, one byte more than 2 MiB.
    struct Case {
        std::int64_t type;
        std::int64_t length;
        const char* line;
    } cases[] = {
        {899, 100,
         "DiscardCurrentMessage: Invalid message type found in buffer for peer 0. "
         "Disconnecting"},
        {962, 0,
         "DiscardCurrentMessage: Zero byte message found in buffer for peer 0. "
         "Disconnecting"},
        {962, 0x200001,
         "DiscardCurrentMessage: 2097153 byte message found in buffer for peer 0. "
         "Disconnecting"},
    };
    for (const Case& c : cases) {
        // The case before dropped the peer; the new connection takes the freed slot 0 again.
        if (Peer(0).socket == -1) {
            ASSERT_EQ(ConnectedSlot(m_far, &m_accepted), 0);
        }
        Bytes bytes = Filler(1, 100);
        // The bad header stands behind a whole message, so the discard must step over that one to
        // reach it.
        Net(bytes, {c.type, c.length, 7, 0});
        Hold(bytes);
        EXPECT_EQ(DiscardCurrentMessage(m_context, 0), -1930);
        EXPECT_EQ(Peer(0).socket, -1);
        EXPECT_EQ(TraceCapture::Texts().back(), c.line);
    }
}

// Random buffer contents never make the discard read or write outside the buffer.
TEST_F(DiscardTest, RandomBuffersStayInBounds) {
    // A fixed seed gives the same contents on every run, so a failure can be repeated.
    std::mt19937 random(1515);
    // A second client keeps the process's connection count above 0, so drops don't each
    // rewrite the registry.
    platform::TcpSocket keeper;
    ASSERT_EQ(ConnectedSlot(m_far, &keeper), 1);
    for (int round = 0; round < 3000; ++round) {
        if (Peer(0).socket == -1) {
            ASSERT_EQ(ConnectedSlot(m_far, &m_accepted), 0);
        }
        // From 8 to 407 bytes, so there is room for at least one type and length.
        Bytes bytes(8 + random() % 400);
        for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
        // Mostly plausible frames, so the walk goes past the first one.
        for (std::size_t at = 0; at + 8 <= bytes.size() && random() % 4 != 0;) {
            // Frames get lengths of 8 to 127 and types of 900 to 1999. The last may claim more
            // bytes than the buffer holds, as a message cut off would.
            const std::int32_t length = 8 + static_cast<std::int32_t>(random() % 120);
            WriteNetworkWord(bytes.data() + at, 900 + static_cast<std::int32_t>(random() % 1100));
            WriteNetworkWord(bytes.data() + at + 4, length);
            at += static_cast<std::size_t>(length);
        }
        // The round before may have left bytes to skip, which would change what this one starts
        // from.
        Peer(0).skipBytes = 0;
        Hold(bytes);
        const int result = DiscardCurrentMessage(m_context, 0);
        ASSERT_TRUE(result == -1931 || result == -1930) << result;
        // A dropped peer leaves no buffer to check; the next round connects anew.
        if (result == -1930) continue;
        const BufferRecord& buffer = *Peer(0).receiveBuffer;
        ASSERT_LE(buffer.read, buffer.write);
        ASSERT_LE(buffer.write, buffer.start + buffer.capacity);
        // The guards show a write beyond the buffer that the pointer checks above would miss.
        ASSERT_TRUE(BufferGuardsIntact(buffer));
    }
}

// A drop must undo more than the connection: the live count goes down, and the socket leaves the
// write and select masks. Systems reuse socket numbers, so a stale entry could later stand for
// another connection.
TEST_F(ReceiveTest, DroppedPeerIsClosedAndItsSlotFreed) {
    SetLibraryTraceBits(0x80);
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    // Kept here because the drop sets the peer's own field to -1.
    const int socket = Peer(slot).socket;
    SocketListAdd(Global().writeMask, socket);
    SocketListAdd(Global().selectMask, socket);
    bMonitorCleanSocketException(m_context, slot);
    EXPECT_EQ(Peer(slot).socket, -1);
    EXPECT_EQ(m_context->livePeers, 0);
    EXPECT_FALSE(SocketListHas(Global().writeMask, socket));
    EXPECT_FALSE(SocketListHas(Global().selectMask, socket));
    char byte;
    ASSERT_TRUE(WaitReadable(accepted.Handle(), 2000));
    // Seen from the far end, which shows that the connection was really closed and not just
    // forgotten.
    EXPECT_EQ(accepted.Read(&byte, 1).status, platform::IoStatus::Closed);

    bMonitorCleanSocketException(m_context, 7);
    EXPECT_EQ(TraceCapture::Texts().back(),
              "bMonitorCleanSocketException: !!! Invalid peer 7. Exception ignored... \n");
}

// A peer past the handshake gets a 953 message before its socket is closed; one that has come no
// further than the hello is closed without a word.
TEST_F(ReceiveTest, DisconnectSaysSoUnlessInTheHandshake) {
    LoopbackPeer far;
    platform::TcpSocket granted, greeting;
    const int a = ConnectedSlot(far, &granted);
    const int b = ConnectedSlot(far, &greeting);
    Peer(a).flags = kPeerHandshakeDone | kPeerServer;
    Peer(b).flags = kPeerHelloSent;

    bMonitorDisconnectAll(m_context);
    EXPECT_EQ(Peer(a).socket, -1);
    EXPECT_EQ(Peer(b).socket, -1);
    // Asking for 200 bytes and getting 88, a bare header, shows that nothing follows the farewell.
    const Bytes farewell = ReadBytes(granted, 200);
    ASSERT_EQ(farewell.size(), 88u);
    EXPECT_EQ(ReadNetworkWord(farewell.data()), 953);
    EXPECT_EQ(ReadNetworkWord(farewell.data() + 8), -1);
    EXPECT_EQ(ReadNetworkWord(farewell.data() + 52), -1);
    EXPECT_STREQ(reinterpret_cast<const char*>(farewell.data() + 56), "Disconnect");
    EXPECT_TRUE(ReadBytes(greeting, 1).empty());
    // The slot was already freed above, so a second disconnect is an error.
    EXPECT_EQ(bMonitorDisconnectPeer(m_context, a), -1942);
}

}  // namespace
}  // namespace kqoapi::testing
