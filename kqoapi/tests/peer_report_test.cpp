/*
 * Checks the text reports on peers: the line for one peer, the table, the detailed report with its
 * counters, and a histogram of values per second. The tests set the fields of made-up peers
 * directly, call the report and compare the text. The line formatter returns its text, while the
 * printing functions write to the trace, where TraceCapture collects it. Columns must stay in
 * place, so the blanks are compared too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/monitor/histogram.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/tests/monitor_fixture.h"

namespace kqoapi {
namespace {

using testing::TraceCapture;

// The octets are copied in memory order, so the value holds them in network order whatever the
// machine's own order is.
std::uint32_t Address(unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
    const unsigned char bytes[4] = {a, b, c, d};
    std::uint32_t address;
    std::memcpy(&address, bytes, sizeof address);
    return address;
}

class PeerReportTest : public testing::MonitorFixture {
protected:
    void SetUp() override { MakeContext(4); }
};

// The address field is 32 wide: 8 characters and 24 blanks. A connect time of 0 prints no time,
// and the 12 is the age in seconds of the last receive; the older send, 30 seconds back, isn't
// shown.
TEST_F(PeerReportTest, ThePeerLineHasItsColumns) {
    bPeer& peer = AddPeer(7, 0);
    peer.address = Address(10, 1, 2, 3);
    peer.serialNumber = 5;
    peer.remotePid = 4321;
    peer.connectTime = 0;
    peer.sendCounts[ServiceIndex(1)] = 3;
    peer.messageCount = 4;
    peer.lastSendTime = TraceCapture::kNow - 30;
    peer.lastReceiveTime = TraceCapture::kNow - 12;
    peer.requestCount = 3;
    peer.requestAllowance = 100;
    peer.tickLost = 1;
    peer.dataLost = 2;
    peer.monitorCount = 6;
    peer.asid = 7;
    peer.uuid = 8;
    peer.commServer = 1;
    EXPECT_EQ(FormatPeerLine(m_context, 0),
              "10.1.2.3" + std::string(24, ' ') +
                  "         5   8194     4321     7                 3        4    12     3/      "
                  "100        1      2   0/ 0    6     7        8 DesktopApi CommServer\n");
}

// 0xFFFFFFFF stands for no original address. A different one is put in front with an equals sign,
// unless it is the loopback address. Where two flags are set one name wins: TickPipe over Listen,
// and Unknown over a file peer.
TEST_F(PeerReportTest, SpecialPeersAreNamed) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t address;
        std::uint32_t original;
        const char* column;
        const char* port;
        const char* pid;
    } cases[] = {
        {0, Address(10, 0, 0, 1), 0xFFFFFFFF, "10.0.0.1 ", " 8194", "    4321"},
        {0, Address(10, 0, 0, 1), Address(10, 0, 0, 2), "10.0.0.2=10.0.0.1 ", " 8194", "    4321"},
        {0, Address(10, 0, 0, 1), Address(127, 0, 0, 1), "10.0.0.1 ", " 8194", "    4321"},
        {0, Address(127, 0, 0, 1), 0xFFFFFFFF, "Local Peer ", " 8194", "    4321"},
        {kPeerListening, Address(127, 0, 0, 1), 0xFFFFFFFF, "Listen ", " 8194", "    4321"},
        {kPeerTickPipe | kPeerListening, 0, 0xFFFFFFFF, "TickPipe ", "  n/a", "     n/a"},
        {kPeerMessageQueue, 0, 0xFFFFFFFF, "MsgQueue ", " 8194", "     n/a"},
        {kPeerFile | kPeerDbServer, 0, 0xFFFFFFFF, "DBserver ", "  n/a", "     n/a"},
        {kPeerNotConnected | kPeerFile, 0, 0xFFFFFFFF, "Unknown ", "  n/a", "     n/a"},
        {kPeerManager, 0, 0xFFFFFFFF, "0.0.0.0 ", "  Mgr", "    4321"},
    };
    bPeer& peer = AddPeer(7, 0);
    peer.remotePid = 4321;
    for (const Case& c : cases) {
        peer.flags = c.flags;
        peer.address = c.address;
        peer.originalAddress = c.original;
        const std::string line = FormatPeerLine(m_context, 0);
        // A search limited to position 0 tests how the line starts; the blank that closes the name
        // keeps a longer one from matching.
        EXPECT_EQ(line.rfind(c.column, 0), 0u) << line;
        // The port takes five columns from 44, the process id eight from 50.
        EXPECT_EQ(line.substr(44, 5), c.port) << line;
        EXPECT_EQ(line.substr(50, 8), c.pid) << line;
    }
    // 70000 is past the largest port, 65535, and -1 is no process id, so both fields fill with
    // question marks.
    peer.flags = 0;
    peer.port = 70000;
    peer.remotePid = -1;
    const std::string line = FormatPeerLine(m_context, 0);
    EXPECT_EQ(line.substr(44, 14), " ???? ????????");
}

TEST_F(PeerReportTest, TheTableListsConnectedOrFlaggedSlots) {
    AddPeer(7, 0);
    bPeer& unconnected = AddPeer(8, 0);
    // With no local port and no flag set here the slot is left out, though the title still counts
    // three peers.
    unconnected.localPort = 0;
    bPeer& flagged = AddPeer(9, 0, kPeerHelloSent);
    flagged.localPort = 0;
    bMonitorPrintPeerTable(m_context);
    const auto texts = TraceCapture::Texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].rfind("*** PEER CONNECTION TABLE (3 peers, 4 max) at ", 0), 0u);
    EXPECT_EQ(texts[1].rfind("#### Address     ", 0), 0u);
    EXPECT_EQ(texts[2].rfind("   0 ", 0), 0u);
    // The second line listed is slot 2: slots keep their own numbers when one is passed over.
    EXPECT_EQ(texts[3].rfind("   2 ", 0), 0u);
    EXPECT_EQ(texts[4], "*** PEER TABLE END *** \n");
}

TEST_F(PeerReportTest, ThePeerReportListsItsCounters) {
    bPeer& peer = AddPeer(7, 0);
    peer.receiveCounts[ServiceIndex(61)] = 12;
    peer.sendCounts[ServiceIndex(-2)] = 3;
    bMonitorPrintPeerData(m_context, 0);
    const auto texts = TraceCapture::Texts();
    // Two lines are taken from the output itself, so they may hold anything. Counters at zero
    // aren't listed, and a negative service code has its place through ServiceIndex.
    const std::vector<std::string> expected = {
        "\n*** START PEER 0 REPORT***\n\n",
        texts[1],
        texts[2],
        "*** RECEIVE COUNTERS ***\n",
        "SvcCode  61:       12 \n",
        "*** SEND COUNTERS ***\n",
        "SvcCode  -2:        3 \n",
        "*** REQUESTS FROM ***\n",
        "*** REQUESTS TO ***\n",
        "*** SERIAL NUMBERS(0) ***\n",
        "\n*** END PEER 0 REPORT***\n\n",
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(PeerReportTest, AReportForABadSlotSaysSoAndNothingElse) {
    // The fixture has four slots, 0 to 3, so 4 is the first one outside.
    bMonitorPrintPeerData(m_context, 4);
    EXPECT_EQ(
        TraceCapture::Texts(),
        std::vector<std::string>{"bMonitorPrintPeerData: Wrong peer 4. Should be 0<PeerNum<4 \n"});
}

// The rows run from the largest value, 3, down to 0. The value 1 is a third of that, so its star
// first appears in row 21; row 20 still has a blank there, although both rows are labelled 1.
TEST_F(PeerReportTest, TheHistogramScalesToTheLargestSecond) {
    const long values[] = {1, 3, 0};
    PrintHistogram(values, 2, 0);
    const auto texts = TraceCapture::Texts();
    ASSERT_EQ(texts.size(), 2u + 32u);
    EXPECT_EQ(texts[0], "PrintHistogram at          for 2 sec.: \n");
    EXPECT_EQ(texts[1], "   Total     :      4 (in 2 sec.), Max/sec=3\n");
    EXPECT_EQ(texts[2], "     3:  *\n");
    EXPECT_EQ(texts[2 + 20], "     1:  *\n");
    EXPECT_EQ(texts[2 + 21], "     1: **\n");
    EXPECT_EQ(texts[2 + 31], "     0: **\n");
}

}  // namespace
}  // namespace kqoapi
