/*
 * Follows an outgoing message through a peer's send queue, using loopback sockets so that the far
 * end can check the actual bytes. A test connects one or more slots, clears blockingSend so that
 * sends wait in the queue, calls bMonitorSend and then bMonitorFlushPeer to push the queued bytes
 * to the socket. Peers, masks, counters and captured trace lines are shared state reached through
 * the fixture, and slot numbers follow the order of connecting. The later tests cover
 * bMonitorSendRequest, which picks the peer itself, numbers requests and can append a stamp before
 * sending.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/net/winsock_errors.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {
namespace {

// A host-form request of type 950, service 2, with `bodyBytes` of zero body.
Bytes SendQueueRequest(std::int32_t requestId, std::size_t bodyBytes = 4, std::int32_t type = 950) {
    // The 88-byte header counts towards the message length, so the default body of 4 gives 92 and
    // a body of 40 gives 128; these are the values bMonitorSend returns.
    return HostMessage(Header(type, 2, requestId), Bytes(bodyBytes, 0));
}

using SendQueueTest = SocketFixture;

TEST_F(SendQueueTest, MessagesWaitInTheirPeersQueueUntilFlushed) {
    LoopbackPeer far;
    platform::TcpSocket first, second;
    const int a = ConnectedSlot(far, &first);
    const int b = ConnectedSlot(far, &second);
    // A connected slot starts with blockingSend at 1, which would write each message at once. It
    // must be cleared before the first send for the queue to hold anything.
    Peer(a).blockingSend = 0;
    Peer(b).blockingSend = 0;

    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(11).data(), a, 1, -1, -1), 92);
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(12, 40).data(), a, 1, -1, -1), 128);
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(21).data(), b, 1, -1, -1), 92);
    // The two messages for a add up to 220 bytes; the 92 bytes for b wait in b's own queue and
    // don't show here.
    EXPECT_EQ(BufferPending(*Peer(a).sendQueue), 92 + 128);
    // Pending bytes put the socket in the write mask, and the flush that empties the queue takes
    // it out again.
    EXPECT_TRUE(SocketListHas(Global().writeMask, Peer(a).socket));
    // Success here means running into the timeout, so the wait is kept short.
    EXPECT_FALSE(WaitReadable(first.Handle(), 50));
    // The count per service goes up when a message is queued, before any of it is written.
    EXPECT_EQ(Peer(a).sendCounts[ServiceIndex(2)], 2);

    ASSERT_EQ(bMonitorFlushPeer(m_context, a), 0);
    ASSERT_EQ(bMonitorFlushPeer(m_context, b), 0);
    const Bytes toA = ReadBytes(first, 92 + 128);
    const Bytes toB = ReadBytes(second, 92);
    ASSERT_EQ(toA.size(), 92u + 128u);
    ASSERT_EQ(toB.size(), 92u);
    // Peers of unknown version get the full header: type, length and request id in network order.
    EXPECT_EQ(ReadNetworkWord(toA.data()), 950);
    EXPECT_EQ(ReadNetworkWord(toA.data() + 8), 11);
    // The second message follows the first without padding, so its header starts at 92, with its
    // own length at 4 and its request id at 8.
    EXPECT_EQ(ReadNetworkWord(toA.data() + 92 + 4), 128);
    EXPECT_EQ(ReadNetworkWord(toA.data() + 92 + 8), 12);
    EXPECT_EQ(ReadNetworkWord(toB.data() + 8), 21);
    EXPECT_EQ(BufferPending(*Peer(a).sendQueue), 0);
    EXPECT_FALSE(SocketListHas(Global().writeMask, Peer(a).socket));
    EXPECT_EQ(Peer(a).bytesSent, 220);
    EXPECT_EQ(Peer(a).lastError, -1);
}

TEST_F(SendQueueTest, BlockingPeersAndQueueZeroAreWrittenAtOnce) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    EXPECT_EQ(Peer(slot).blockingSend, 1);  // set by the connect
    // Queue 2 would hold the message, but blockingSend is still 1, so it goes to the socket
    // without a flush.
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(1).data(), slot, 2, -1, -1), 92);
    Peer(slot).blockingSend = 0;
    // With blockingSend cleared, the queue number is what makes this message bypass the queue.
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(2).data(), slot, kSendNowQueue, -1, -1), 92);
    EXPECT_EQ(BufferPending(*Peer(slot).sendQueue), 0);
    const Bytes wire = ReadBytes(accepted, 184);
    ASSERT_EQ(wire.size(), 184u);
    EXPECT_EQ(ReadNetworkWord(wire.data() + 92 + 8), 2);
}

TEST_F(SendQueueTest, BadArgumentsAreRefused) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    const Bytes message = SendQueueRequest(1);
    Bytes shortMessage = message;
    // The word at offset 4 is the message length. A length of 40 is below the 88 bytes of the
    // header, so the message is refused although its buffer is long enough.
    WriteHostWord(shortMessage.data() + 4, 40);
    // Each row spoils one argument and keeps the others valid, so a code can be tied to its cause:
    // -1940 for the queue or the message, -1942 for the slot, -1907 for the context.
    struct Case {
        bMonitor* context;
        const void* message;
        int slot;
        int queue;
        int expected;
    } cases[] = {
        {m_context, message.data(), slot, 3, -1940},
        {m_context, message.data(), slot, -1, -1940},
        {m_context, nullptr, slot, 1, -1940},
        {m_context, shortMessage.data(), slot, 1, -1940},
        {m_context, message.data(), -1, 1, -1942},
        {m_context, message.data(), 3, 1, -1942},  // a free slot
        {nullptr, message.data(), slot, 1, -1907},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bMonitorSend(c.context, c.message, c.slot, c.queue, -1, -1), c.expected)
            << "slot " << c.slot << " queue " << c.queue;
    }
    // Slot 3 exists but is free, while slot 9 lies past the end of the four-slot table. The flush
    // answers both with the same code.
    EXPECT_EQ(bMonitorFlushPeer(m_context, 3), -1981);
    EXPECT_EQ(bMonitorFlushPeer(m_context, 9), -1981);
}

// The owner of a lost request hears of it in a notice its version knows (956, code -2178).
TEST_F(SendQueueTest, OverflowLosesTheMessageAndTellsItsOwner) {
    GetLibrarySizes().clientQueueLimit = 4096;
    LoopbackPeer far;
    platform::TcpSocket ownerEnd, targetEnd;
    const int owner = ConnectedSlot(far, &ownerEnd);
    const int target = ConnectedSlot(far, &targetEnd);
    // The version picks the header form: at 1.17 the notice has a 24-byte header, not the 88-byte
    // one sent to a peer of unknown version.
    Peer(owner).peerVersion = PeerVersion(1, 17, 0, 0);
    // The owner keeps its blockingSend of 1, so its notice can be read below without a flush.
    Peer(target).blockingSend = 0;
    Peer(target).flags |= kPeerTraceLosses;

    // The global counter may already hold losses from earlier sends, so the check is made against
    // its value before the loop.
    const long lostBefore = Global().lostMessages;
    int sent = 0;
    int result = 0;
    // The last two arguments name the owner's slot and its request id. They matter when the
    // message is lost: 77 comes back as the request id of the notice.
    while ((result = bMonitorSend(m_context, SendQueueRequest(sent + 1, 900).data(), target, 2,
                                  owner, 77)) > 0) {
        ++sent;
    }
    // Four messages take 3952 bytes and a fifth would need 4940, above the limit of 4096. The loop
    // ends on this refusal, so exactly one message is lost.
    EXPECT_EQ(result, -1939);
    EXPECT_EQ(sent, 4);  // 988 bytes each, with the room test's margins, within 4096
    EXPECT_LE(Peer(target).sendQueue->capacity, 4096);
    EXPECT_EQ(Peer(target).lossCount, 1);
    EXPECT_EQ(Global().lostMessages, lostBefore + 1);
    EXPECT_EQ(TraceCapture::Texts().back(),
              "bMonitorSend: !!! Overflow to peer 1 queue 2. Lost 988 bytes message. \n");

    const Bytes notice = ReadBytes(ownerEnd, 24 + 12);
    ASSERT_EQ(notice.size(), 36u);
    EXPECT_EQ(ReadNetworkWord(notice.data()), 956);
    EXPECT_EQ(ReadNetworkWord(notice.data() + 8), 77);
    EXPECT_EQ(ReadNetworkWord(notice.data() + 16), -2178);
    EXPECT_EQ(ReadNetworkWord(notice.data() + 24 + 8), 2);  // the queue number
    // Both slots are connected to the same listener, so this port doesn't tell target and owner
    // apart.
    EXPECT_EQ(ReadNetworkWord(notice.data() + 24 + 4), far.Port());

    // The peer stays and takes messages again once its queue drains.
    ASSERT_EQ(bMonitorFlushPeer(m_context, target), 0);
    EXPECT_EQ(ReadBytes(targetEnd, 4 * 988).size(), 4u * 988u);
    EXPECT_EQ(bMonitorSend(m_context, SendQueueRequest(9, 900).data(), target, 2, owner, 77), 988);
}

// Partly written messages stay queued; what the socket took and what follows later make whole
// messages on the far side.
TEST_F(SendQueueTest, WouldBlockKeepsTheUnsentBytes) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Peer(slot).blockingSend = 0;
    const std::size_t body = 1000000;
    long queued = 0;
    // The far end reads nothing yet, so the socket buffers fill up and a flush leaves bytes
    // behind. The cap of 64 rounds keeps the loop finite; if it is reached, the check for pending
    // bytes after the loop fails.
    for (int i = 0; i < 64 && BufferPending(*Peer(slot).sendQueue) == 0; ++i) {
        ASSERT_GT(bMonitorSend(m_context, SendQueueRequest(i + 1, body).data(), slot, 1, -1, -1),
                  0);
        // Counts whole messages, whether or not they are fully written, and so gives the number of
        // bytes the far end must receive in the end.
        queued += static_cast<long>(kMsgHeaderSize + body);
        // A flush that can't write everything still returns 0; the remainder shows only in
        // BufferPending.
        ASSERT_EQ(bMonitorFlushPeer(m_context, slot), 0);
    }
    ASSERT_GT(BufferPending(*Peer(slot).sendQueue), 0);
    // The socket took part of the last message; the next try finds it full.
    for (int i = 0; i < 10 && Peer(slot).lastError != kWsaEwouldblock; ++i) {
        // A partial write need not report an error, so the flush is repeated until the socket
        // refuses a write outright.
        ASSERT_EQ(bMonitorFlushPeer(m_context, slot), 0);
    }
    EXPECT_EQ(Peer(slot).lastError, kWsaEwouldblock);
    EXPECT_GT(BufferPending(*Peer(slot).sendQueue), 0);
    // A full socket is a passing state and must not mark the peer broken, unlike the reset tested
    // further down.
    EXPECT_EQ(Peer(slot).flags & kPeerBroken, 0u);

    Bytes wire;
    // Reading makes room in the socket and the flush fills it again, so the two have to alternate.
    // Without the flush the far end would run dry while bytes still wait in the queue.
    while (wire.size() < static_cast<std::size_t>(queued)) {
        const Bytes more = ReadBytes(accepted, static_cast<std::size_t>(queued) - wire.size(), 200);
        wire.insert(wire.end(), more.begin(), more.end());
        ASSERT_EQ(bMonitorFlushPeer(m_context, slot), 0);
        // Nothing arrived and nothing is queued, so bytes are missing. Leaving here lets the size
        // check fail instead of looping forever.
        if (more.empty() && BufferPending(*Peer(slot).sendQueue) == 0) break;
    }
    ASSERT_EQ(wire.size(), static_cast<std::size_t>(queued));
    // Messages start 1,000,088 bytes apart. Finding the type and the next id at each step shows
    // that the partial writes neither lost nor doubled bytes between headers.
    for (std::size_t at = 0, id = 1; at < wire.size(); at += kMsgHeaderSize + body, ++id) {
        EXPECT_EQ(ReadNetworkWord(wire.data() + at), 950);
        EXPECT_EQ(ReadNetworkWord(wire.data() + at + 8), static_cast<std::int32_t>(id));
    }
}

TEST_F(SendQueueTest, ResetPeerIsMarkedBroken) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Peer(slot).blockingSend = 0;
    // Linger with a time of zero makes the close drop the connection with a reset, so it has to be
    // set before Close.
    accepted.SetLinger(true, 0);
    accepted.Close();  // a reset, not an orderly close
    // The reset must have arrived before the flush; otherwise the write could still succeed and
    // the error would not show.
    ASSERT_TRUE(WaitReadable(Peer(slot).socket, 2000));

    // Queueing doesn't write to the socket, so this send still succeeds and the reset comes to
    // light in the flush.
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(1).data(), slot, 1, -1, -1), 92);
    EXPECT_EQ(bMonitorFlushPeer(m_context, slot), -1983);
    EXPECT_NE(Peer(slot).flags & kPeerBroken, 0u);
    EXPECT_EQ(Peer(slot).lastError, kWsaEconnreset);
    EXPECT_NE(Peer(slot).socket, -1);  // dropped by the caller's next clean-up
}

TEST_F(SendQueueTest, FillThresholdsOfTheQueue) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    Peer(slot).blockingSend = 0;
    // The thresholds are shares of the capacity, so it is fixed at 1000 bytes: 80 % is 800 and 20
    // % is 200.
    ASSERT_EQ(BufferGrow(BufferPeerKind::Client, Peer(slot).sendQueue, 1000), 0);
    const long capacity = Peer(slot).sendQueue->capacity;
    ASSERT_EQ(capacity, 1000);

    // 850 of 1000 bytes pending: above the warning level, the flag stays.
    Peer(slot).flags |= kPeerSendQueueWarned;
    // Moving the write position stands in for 758 pending bytes. They are not flushed, so their
    // content doesn't matter, and the 92-byte message brings the total to 850.
    Peer(slot).sendQueue->write += 850 - 92;
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(1, 4).data(), slot, 1, -1, -1), 92);
    EXPECT_NE(Peer(slot).flags & kPeerSendQueueWarned, 0u);

    // 100 pending, 188 after the send: below 80 % the flag goes, below 20 % an idle queue
    // shrinks to what it holds and a header more.
    Peer(slot).sendQueue->read += 850 - 100;
    // Puts the last resize further into the past, so that the queue counts as idle and may shrink.
    Peer(slot).sendQueue->resizeTime -= 3;
    // An empty body leaves the bare 88-byte header, so 188 bytes are pending, 18.8 % of 1000. The
    // queue then shrinks to 188 + 88 = 276 bytes.
    ASSERT_EQ(bMonitorSend(m_context, SendQueueRequest(2, 0).data(), slot, 1, -1, -1), 88);
    EXPECT_EQ(Peer(slot).flags & kPeerSendQueueWarned, 0u);
    EXPECT_EQ(Peer(slot).sendQueue->capacity, 100 + 88 + 88);
}

TEST(RequestIdTest, CounterSkipsItsReservedIds) {
    // After 0x7FFFFFFD the counter leaves out 0x7FFFFFFE and 0x7FFFFFFF and restarts at 1, not at
    // 0, because a request id of 0 marks a request that still needs a number.
    SetNextRequestId(0x7FFFFFFC);
    EXPECT_EQ(NextRequestId(), 0x7FFFFFFC);
    EXPECT_EQ(NextRequestId(), 0x7FFFFFFD);
    EXPECT_EQ(NextRequestId(), 1);
    EXPECT_EQ(NextRequestId(), 2);
}

TEST_F(SendQueueTest, RequestsAreNumberedAndStamped) {
    LoopbackPeer far;
    platform::TcpSocket accepted;
    const int slot = ConnectedSlot(far, &accepted);
    SetNextRequestId(41);

    EXPECT_EQ(bMonitorSendRequest(m_context, SendQueueRequest(0).data(), -1, -1), slot);
    // The two reserved ids go out unchanged and use up no number, which is why the last request
    // gets 42 right after 41.
    EXPECT_EQ(bMonitorSendRequest(m_context, SendQueueRequest(0x7FFFFFFE).data(), -1, -1), slot);
    EXPECT_EQ(bMonitorSendRequest(m_context, SendQueueRequest(0x7FFFFFFF).data(), -1, -1), slot);
    EXPECT_EQ(bMonitorSendRequest(m_context, SendQueueRequest(5, 4, 962).data(), -1, -1), slot);
    Bytes stamped = SendQueueRequest(0, 4, 1037);
    // The stamp is appended behind the 92 bytes of the message, so the buffer needs spare room
    // past them.
    stamped.resize(stamped.size() + kStampItemRoom);
    EXPECT_EQ(bMonitorSendRequest(m_context, stamped.data(), -1, -1), slot);

    // The message of 92 bytes is followed by a trailer head of 8, an item word of 4 and a stamp of
    // 136, 240 bytes in all.
    const long stampedLength = 92 + 8 + 4 + 136;
    const Bytes wire = ReadBytes(accepted, 4 * 92 + stampedLength);
    ASSERT_EQ(wire.size(), static_cast<std::size_t>(4 * 92 + stampedLength));
    EXPECT_EQ(ReadNetworkWord(wire.data() + 8), 41);
    EXPECT_EQ(ReadNetworkWord(wire.data() + 92 + 8), 0x7FFFFFFE);
    EXPECT_EQ(ReadNetworkWord(wire.data() + 184 + 8), 0x7FFFFFFF);
    EXPECT_EQ(ReadNetworkWord(wire.data() + 276 + 8), 5);  // replies aren't numbered
    const unsigned char* request = wire.data() + 368;
    EXPECT_EQ(ReadNetworkWord(request + 8), 42);
    EXPECT_EQ(ReadNetworkWord(request + 4), stampedLength);
    // Trailer at 92: head {length after the first word, entries}, then tag 16 of 136 bytes.
    EXPECT_EQ(ReadNetworkWord(request + 36), 92);
    // The trailer's length leaves out its own word: 4 bytes for the entry count and 140 for the
    // item, made up of its 4-byte word and 136 bytes of stamp.
    EXPECT_EQ(ReadNetworkWord(request + 92), 4 + 140);
    EXPECT_EQ(ReadNetworkWord(request + 96), 1);
    // The item word holds the tag in its upper 16 bits and the size in its lower 16.
    EXPECT_EQ(ReadNetworkWord(request + 100), 16 << 16 | 136);
    const unsigned char* stamp = request + 104;
    EXPECT_EQ(ReadNetworkWord(stamp + 84), static_cast<std::int32_t>(TraceCapture::kNow));
    EXPECT_EQ(ReadNetworkWord(stamp + 124), 0);
    // The peer's address is already kept in network order, so it is compared as raw bytes; reading
    // it as a network word would swap it on a little-endian machine.
    EXPECT_EQ(std::memcmp(stamp + 128, &Peer(slot).address, 4), 0);
    EXPECT_EQ(ReadNetworkWord(stamp + 132), far.Port());
}

TEST_F(SendQueueTest, RequestWithoutLivePeer) {
    // This test connects no slot, so there is no peer to choose and the request fails with -1905.
    EXPECT_EQ(bMonitorSendRequest(m_context, SendQueueRequest(0).data(), -1, -1), -1905);
}

}  // namespace
}  // namespace kqoapi::testing
