/*
 * Checks that both waits of a connect, for the socket and for the service's grant, end in -1905
 * and drop the peer. The real timeouts are cut to 200 ms, and a listener that stops accepting or a
 * peer that stays silent makes each one run out.
 */
#include <gtest/gtest.h>

#include <string>

#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/tests/handshake_peer.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {
namespace {

using ConnectWaitTest = SocketFixture;

// Compares whole trace texts, so the trailing blank and newline count.
bool HasText(const std::string& wanted) {
    for (const std::string& text : TraceCapture::Texts()) {
        if (text == wanted) return true;
    }
    return false;
}

// A listener whose accept queue is full lets a further connect hang half-way.
TEST_F(ConnectWaitTest, ConnectThatNeverCompletesTimesOutAndDropsThePeer) {
    Connection().connectTimeoutMs = 200;
    platform::TcpListener full;
    // Backlog 0 leaves room for a single waiting connection, and nothing here accepts it.
    ASSERT_TRUE(full.Listen("127.0.0.1", 0, 0));
    const int first = bMonitorSocketCreate(m_context, true);
    ASSERT_GE(first, 0);
    const int status = bMonitorConnectSocket(m_context, first, LoopbackAddress(), full.Port());
    // A loopback connect may complete at once; otherwise wait, so that the first socket surely
    // holds the queue's place before the second one tries.
    if (status == kConnectInProgress) {
        ASSERT_EQ(bMonitorSocketWaitReadability(m_context, first), 0);
    }

    const int second = bMonitorSocketCreate(m_context, true);
    ASSERT_GE(second, 0);
    ASSERT_EQ(bMonitorConnectSocket(m_context, second, LoopbackAddress(), full.Port()),
              kConnectInProgress);
    EXPECT_EQ(bMonitorSocketWaitReadability(m_context, second), -1905);
    EXPECT_EQ(Peer(second).socket, -1);
    EXPECT_TRUE(HasText("bMonitorSocketWaitReadability: !!! Timeout (0.200 sec) on peer " +
                        std::to_string(second) + " \n"));
}

// A service that takes the hello and never grants.
TEST_F(ConnectWaitTest, GrantThatNeverComesTimesOutAndDropsThePeer) {
    Connection().grantTimeoutMs = 200;
    // An empty script: the connection succeeds but no answer follows, so only the grant timeout
    // can end the call.
    HandshakePeer silent({});
    const int result = bMonitorConnectListeningPeer(m_context, LoopbackAddress(), silent.Port(), 0);
    EXPECT_EQ(result, -1905);
    EXPECT_EQ(m_context->livePeers, 0);
}

}  // namespace
}  // namespace kqoapi::testing
