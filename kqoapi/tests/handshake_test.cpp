/*
 * Checks the connecting side of the handshake against a peer that runs on its own thread. The
 * library connects and sends a hello, the peer answers with prepared bytes, and the grant among
 * them decides the peer's role, its version and the identity values. A service code of 0 in the
 * grant makes a server peer, 17 an identity peer. Reading the hello or the socket joins the peer's
 * thread first, so the tests see complete data.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/handshake_peer.h"
#include "platform/base/process/current_process.h"

namespace kqoapi::testing {
namespace {

// A grant (type 952) of 108 bytes with its five body words.
Bytes Grant(const std::string& description, std::int32_t serviceCode,
            std::initializer_list<std::int64_t> body = {0, 4242, 0, 0, 0}) {
    return WireMessage(952, serviceCode, 0, body, description);
}

using HandshakeTest = SocketFixture;

TEST_F(HandshakeTest, HelloAndGrantMakeAServerPeer) {
    // Set before connecting because the hello carries it at offset 104.
    m_context->identity[2] = 0x01020304;
    HandshakePeer far(Grant("Version 1.17.0.0", 0));
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), far.Port(), 3), 0);

    const Bytes& hello = far.Hello();
    ASSERT_EQ(hello.size(), 112u);
    EXPECT_EQ(ReadNetworkWord(hello.data()), 951);
    EXPECT_EQ(ReadNetworkWord(hello.data() + 4), 112);
    EXPECT_EQ(ReadNetworkWord(hello.data() + 8), 0);
    EXPECT_EQ(ReadNetworkWord(hello.data() + 12), 0);
    EXPECT_EQ(Bytes(hello.begin() + 16, hello.begin() + 20), (Bytes{127, 0, 0, 1}));
    EXPECT_EQ(ReadNetworkWord(hello.data() + 20), far.Port());
    EXPECT_EQ(ReadNetworkWord(hello.data() + 32), 8195);  // the slot's bound port
    EXPECT_EQ(Bytes(hello.begin() + 36, hello.begin() + 52), Bytes(16, 0));
    EXPECT_EQ(ReadNetworkWord(hello.data() + 52), -1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(hello.data() + 56)),
              "Version 1.17.0.0|0|0");
    EXPECT_EQ(ReadNetworkWord(hello.data() + 88), 0);
    EXPECT_EQ(ReadNetworkWord(hello.data() + 92), platform::CurrentProcessId());
    // The last argument of the connect call travels in this word.
    EXPECT_EQ(ReadNetworkWord(hello.data() + 96), 3);
    EXPECT_EQ(ReadNetworkWord(hello.data() + 104), 0x01020304);

    const bPeer& peer = Peer(0);
    // Full equality, so a flag left over from the connect would fail here too.
    EXPECT_EQ(peer.flags, kPeerHandshakeDone | kPeerServer);
    EXPECT_EQ(peer.remotePid, 4242);
    EXPECT_EQ(peer.peerVersion, PeerVersion(1, 17, 0, 0));
    EXPECT_NE(peer.requestTable, nullptr);
    EXPECT_EQ(peer.blockingSend, 1);  // client-only contexts keep writing at once
    EXPECT_TRUE(SocketListHas(Global().selectMask, peer.socket));
    EXPECT_EQ(m_context->lastConnectStatus, 0);
}

TEST_F(HandshakeTest, PeerVersionComesFromTheGrant) {
    const std::string ssl = "bMonitorHandshakeFinish: Server 127.0.0.1:";
    struct Case {
        const char* description;
        std::int32_t version;
        bool sslLine;
    } cases[] = {
        {"Version 2", PeerVersion(1, 17, 0, 0), false},
        {"Grant 1.9", PeerVersion(1, 6, 2, 0), true},
        {"Version 1.9.0.5", PeerVersion(1, 9, 0, 5), true},
        {"Version 1.9.1.0", PeerVersion(1, 9, 1, 0), false},
    };
    for (const Case& c : cases) {
        TraceCapture::Lines().clear();
        HandshakePeer far(Grant(c.description, 0));
        ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), far.Port(), 0), 0);
        far.Join();
        EXPECT_EQ(Peer(0).peerVersion, c.version) << c.description;
        bool wrote = false;
        for (const std::string& line : TraceCapture::Texts()) {
            // Matches only at position 0, so a line counts when it starts with the prefix,
            // whatever port follows.
            wrote = wrote || line.rfind(ssl, 0) == 0;
        }
        EXPECT_EQ(wrote, c.sslLine) << c.description;
        // Frees slot 0, so the next case's peer lands there and Peer(0) shows its version.
        bMonitorCleanSocketException(m_context, 0);
    }
}

TEST_F(HandshakeTest, IdentityGrantKeepsOnlyValuesInRange) {
    // Values 0, 1, 4 and 5 come from body words 0, 1, 3 and 4, and values 2, 3 and 6 from the
    // header's identity words. A value out of range is stored as all ones, except value 3, which
    // becomes 0.
    Bytes grant = Grant("Version 1.17.0.0", 17, {5000, 70000, 0, 999, 1000});
    WriteNetworkWord(grant.data() + 40, 123456);  // identity[1]
    WriteNetworkWord(grant.data() + 44, 16);      // identity[2]
    WriteNetworkWord(grant.data() + 48, 77);      // identity[3]
    HandshakePeer far(grant);
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), far.Port(), 0), 0);
    EXPECT_EQ(Peer(0).flags & (kPeerIdentity | kPeerServer), kPeerIdentity);
    EXPECT_EQ(m_context->identityPeer, 0);
    const std::uint32_t* values = Global().identityValues;
    EXPECT_EQ(values[0], 0xFFFFFFFFu);  // 5000 is above 4095
    EXPECT_EQ(values[1], 0xFFFFFFFFu);  // 70000 is above 65535
    EXPECT_EQ(values[2], 123456u);
    EXPECT_EQ(values[3], 0u);  // 16 is above 15
    EXPECT_EQ(values[4], 999u);
    EXPECT_EQ(values[5], 0xFFFFFFFFu);
    EXPECT_EQ(values[6], 77u);
}

// The identity values of a fresh identity grant go on to every server peer in a type-963 note.
TEST_F(HandshakeTest, IdentityGrantIsPassedToServerPeers) {
    // The server peer must be connected first: the note goes out when the identity grant arrives,
    // to the peers known by then.
    HandshakePeer server(Grant("Version 1.17.0.0", 0));
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), server.Port(), 0), 0);
    HandshakePeer identity(Grant("Version 1.17.0.0", 17, {12, 34, 0, 56, 78}));
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), identity.Port(), 0), 0);

    const Bytes note = ReadBytes(server.Socket(), 24 + 28);  // compact header for 1.17.0.0
    ASSERT_EQ(note.size(), 52u);
    EXPECT_EQ(ReadNetworkWord(note.data()), 963);
    EXPECT_EQ(ReadNetworkWord(note.data() + 8), static_cast<std::int32_t>(0xC0000000));
    EXPECT_EQ(ReadNetworkWord(note.data() + 24), 12);
    EXPECT_EQ(ReadNetworkWord(note.data() + 28), 34);
    // Offsets 40 and 44 are note words 4 and 5, the same places these values have in
    // identityValues.
    EXPECT_EQ(ReadNetworkWord(note.data() + 40), 56);
    EXPECT_EQ(ReadNetworkWord(note.data() + 44), 78);
}

TEST_F(HandshakeTest, DailyConnectRecordsLocalMidnightAndUsesModeOne) {
    HandshakePeer far(Grant("Version 1.17.0.0", 0));
    ASSERT_EQ(bMonitorConnectListeningPeerDaily(m_context, LoopbackAddress(), far.Port()), 0);
    EXPECT_EQ(ReadNetworkWord(far.Hello().data() + 96), 1);
    // Counted from the fixed test clock; a start 0 to 86399 seconds back lies within one day's
    // length.
    const std::int64_t sinceMidnight = TraceCapture::kNow - m_context->dayStart;
    EXPECT_GE(sinceMidnight, 0);
    EXPECT_LT(sinceMidnight, 86400);
}

TEST_F(HandshakeTest, MessagesBeforeTheGrantAreTakenAndPassedOver) {
    Bytes answer = WireMessage(962, 1, 5, {0});
    const Bytes grant = Grant("Version 1.17.0.0", 0);
    // Both messages go out in one write, so the library has to frame the first one and carry on to
    // the grant behind it.
    answer.insert(answer.end(), grant.begin(), grant.end());
    HandshakePeer far(answer);
    const long before = m_context->grantsReceived;
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), far.Port(), 0), 0);
    EXPECT_EQ(m_context->grantsReceived - before, 2);
    EXPECT_EQ(Peer(0).flags & kPeerHandshakeDone, kPeerHandshakeDone);
}

TEST_F(HandshakeTest, PeerThatClosesInsteadOfGrantingIsDropped) {
    HandshakePeer far({});
    // The connect call below blocks while it waits for a grant, so another thread has to close the
    // socket, and it does so only once the hello has been read.
    std::thread closer([&far] { far.Socket().Close(); });
    EXPECT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), far.Port(), 0), -1905);
    closer.join();
    EXPECT_EQ(Peer(0).socket, -1);
    EXPECT_EQ(m_context->livePeers, 0);
}

TEST_F(HandshakeTest, RefusedConnectFails) {
    LoopbackPeer gone;
    const std::uint16_t port = gone.Port();
    // A port that was just listened on and closed has no listener, so the connect is refused.
    gone.Close();
    EXPECT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), port, 0), -1905);
    EXPECT_EQ(Peer(0).socket, -1);
    EXPECT_EQ(m_context->lastConnectStatus, -1905);
    EXPECT_EQ(TraceCapture::Texts().back().rfind(
                  "bMonitorConnectListeningPeer: !!! Failed connecting socket", 0),
              0u);
}

// Two connections of one process: the outcome and identity peer of one leave the other's alone.
TEST_F(HandshakeTest, ConnectOutcomesBelongToTheirContext) {
    HandshakePeer identity(Grant("Version 1.17.0.0", 17));
    ASSERT_EQ(bMonitorConnectListeningPeer(m_context, LoopbackAddress(), identity.Port(), 0), 0);

    bMonitor* other = bMonitorCreate(kClientOnlyPort, "other", 2);
    ASSERT_NE(other, nullptr);
    LoopbackPeer gone;
    const std::uint16_t port = gone.Port();
    gone.Close();
    EXPECT_EQ(bMonitorConnectListeningPeer(other, LoopbackAddress(), port, 0), -1905);
    EXPECT_EQ(other->lastConnectStatus, -1905);
    EXPECT_EQ(other->identityPeer, -1);
    // Destroyed before the last checks, so they also show that tearing down one context leaves the
    // other's values.
    bMonitorDestroy(other);

    EXPECT_EQ(m_context->lastConnectStatus, 0);
    EXPECT_EQ(m_context->identityPeer, 0);
}

}  // namespace
}  // namespace kqoapi::testing
