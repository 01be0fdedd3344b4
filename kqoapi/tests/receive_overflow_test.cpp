/*
 * Sends real bytes over loopback connections to check two side effects of receiving. While the
 * rest of an oversized message is skipped, its header is picked out of the passing bytes and a
 * notice about it may go to manager peers. Received bytes are also counted in a process-wide
 * histogram with one slot for a second, printed and started again after a minute or when the clock
 * goes back. The histogram tests move the clock themselves, so no real minute has to pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "kqoapi/monitor/histogram.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {
namespace {

constexpr std::int32_t kNoticeCode = -2177;

class ReceiveOverflowTest : public SocketFixture {
protected:
    // Receives until the oversized message of `slot` has gone by.
    void SkipAll(int slot) {
        // One receive may take just part of the bytes, and the wait lets more arrive. The 100
        // rounds keep a skip that makes no progress from looping for ever.
        for (int i = 0; i < 100 && Peer(slot).skipBytes > 0; ++i) {
            ASSERT_GE(bMonitorReceive(m_context, slot), 0);
            WaitReadable(Peer(slot).socket, 100);
        }
        EXPECT_EQ(Peer(slot).skipBytes, 0);
    }
};

// The first words of a message cut off earlier arrive while it is skipped: its owner is told,
// and when the peer is no plain client every manager peer too.
TEST_F(ReceiveOverflowTest, SkippedHeaderIsNoticedToManagersOfANonClientPeer) {
    struct Case {
        std::uint32_t skippingFlags;
        bool managerTold;
    };
    // The same bytes from two kinds of peer: a server's lost message is told to the manager, a
    // plain client's isn't.
    for (const Case& c :
         {Case{kPeerHandshakeDone | kPeerServer, true}, Case{kPeerHandshakeDone, false}}) {
        LoopbackPeer skippingFar;
        LoopbackPeer managerFar;
        platform::TcpSocket skippingEnd;
        platform::TcpSocket managerEnd;
        const int skipping = ConnectedSlot(skippingFar, &skippingEnd);
        const int manager = ConnectedSlot(managerFar, &managerEnd);
        Peer(skipping).flags = c.skippingFlags;
        Peer(manager).flags = kPeerHandshakeDone | kPeerManager;
        // Old enough for full headers on the wire.
        Peer(manager).peerVersion = PeerVersion(1, 7, 6, 0);
        // The state in the middle of a skip: 200 bytes still to pass and none of the header
        // collected yet, so it is read from the bytes sent below.
        Peer(skipping).skipBytes = 200;
        Peer(skipping).partialCount = 0;

        Bytes rest = WireMessage(965, 4, 77);
        // Padded to exactly the bytes to be skipped, so the skip ends with the message.
        rest.resize(200, 0);
        ASSERT_TRUE(skippingEnd.WriteAll(rest.data(), rest.size(), 2000));
        SkipAll(skipping);

        // Silence can be shown only by waiting, so that case waits a shorter 200 ms.
        const Bytes notice = ReadBytes(managerEnd, kMsgHeaderSize, c.managerTold ? 2000 : 200);
        if (!c.managerTold) {
            EXPECT_TRUE(notice.empty());
        } else {
            ASSERT_EQ(notice.size(), static_cast<std::size_t>(kMsgHeaderSize));
            // A 956 that carries the skipped message's request id, 77, and at offset 36 the notice
            // code.
            EXPECT_EQ(ReadNetworkWord(notice.data()), 956);
            EXPECT_EQ(ReadNetworkWord(notice.data() + 8), 77);
            EXPECT_EQ(ReadNetworkWord(notice.data() + 36), kNoticeCode);
        }
        // Both peers are dropped so that the next case starts with fresh connections.
        bMonitorCleanSocketException(m_context, skipping);
        bMonitorCleanSocketException(m_context, manager);
    }
}

// A global, because the clock function set below captures nothing.
std::int64_t g_now = TraceCapture::kNow;

class HistogramTest : public ReceiveOverflowTest {
protected:
    void SetUp() override {
        ReceiveOverflowTest::SetUp();
        g_now = TraceCapture::kNow;
        SetNowFunction([] { return g_now; });
        // Receives are counted while this bit is set; the last test clears it.
        SetLibraryTraceBits(0x40000);
        // The histogram outlives a test, so it is cleared here and again in TearDown.
        ReceivedBytesHistogram() = ReceiveHistogram{};
        m_slot = ConnectedSlot(m_far, &m_accepted);
    }
    void TearDown() override {
        ReceivedBytesHistogram() = ReceiveHistogram{};
        ReceiveOverflowTest::TearDown();
    }
    // Sends `n` bytes to the slot at second `now` and receives them.
    void ReceiveAt(std::int64_t now, std::size_t n) {
        g_now = now;
        const Bytes bytes(n, 0);
        ASSERT_TRUE(m_accepted.WriteAll(bytes.data(), bytes.size(), 2000));
        long got = 0;
        // The stream may hand over the bytes in pieces. The clock stands still meanwhile, so they
        // count in the same second.
        for (int i = 0; i < 100 && got < static_cast<long>(n); ++i) {
            ASSERT_TRUE(WaitReadable(Peer(m_slot).socket, 2000));
            const int result = bMonitorReceive(m_context, m_slot);
            ASSERT_GE(result, 0);
            got += result;
        }
        ASSERT_EQ(got, static_cast<long>(n));
        // Taken out of the buffer so the next bytes land behind nothing.
        Peer(m_slot).receiveBuffer->read = Peer(m_slot).receiveBuffer->write;
    }
    // Whether a trace line holds the text; the lines' time prefixes follow the moved clock.
    static bool Traced(const std::string& text) {
        for (const std::string& line : TraceCapture::Lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    static bool Printed() { return Traced("PrintHistogram at"); }
    LoopbackPeer m_far;
    platform::TcpSocket m_accepted;
    int m_slot = -1;
};

// Slots count from the first receive, so bytes at +2 go to slot 2. At +60 the old minute is
// printed first, 100 + 40 = 140, and the 8 new bytes open slot 0 of the next.
TEST_F(HistogramTest, BytesAreCountedPerSecondAndPrintedAfterAMinute) {
    ReceiveAt(TraceCapture::kNow, 100);
    ReceiveAt(TraceCapture::kNow + 2, 40);
    const ReceiveHistogram& histogram = ReceivedBytesHistogram();
    EXPECT_EQ(histogram.start, TraceCapture::kNow);
    EXPECT_EQ(histogram.bytes[0], 100);
    EXPECT_EQ(histogram.bytes[2], 40);
    EXPECT_FALSE(Printed());

    ReceiveAt(TraceCapture::kNow + 60, 8);
    EXPECT_TRUE(Printed());
    EXPECT_TRUE(Traced(" Total     :    140 (in 60 sec.), Max/sec=100\n"));
    EXPECT_EQ(histogram.start, TraceCapture::kNow + 60);
    EXPECT_EQ(histogram.bytes[0], 8);
}

TEST_F(HistogramTest, ClockSetBackStartsAgainInsteadOfCountingInFrontOfTheSlots) {
    ReceiveAt(TraceCapture::kNow, 100);
    // Five seconds before the start would be slot -5, so the counts are printed and begun anew at
    // the earlier time.
    ReceiveAt(TraceCapture::kNow - 5, 30);
    EXPECT_TRUE(Printed());
    const ReceiveHistogram& histogram = ReceivedBytesHistogram();
    EXPECT_EQ(histogram.start, TraceCapture::kNow - 5);
    EXPECT_EQ(histogram.bytes[0], 30);
}

TEST_F(HistogramTest, NothingIsCountedWithoutTheTraceBit) {
    SetLibraryTraceBits(0);
    ReceiveAt(TraceCapture::kNow, 100);
    // A start of 0 means that no count was begun, although the bytes were received.
    EXPECT_EQ(ReceivedBytesHistogram().start, 0);
}

}  // namespace
}  // namespace kqoapi::testing
