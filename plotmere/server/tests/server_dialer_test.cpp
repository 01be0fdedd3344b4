/*
 * Checks both ways ServerDialer opens a socket, straight to a loopback listener and through a
 * SOCKS4 proxy. The proxy is a StubProxy whose thread reads the request and answers with a chosen
 * reply code, so refusal and grant are played out over real sockets. One socket pointer and one
 * list of notes run through the proxy cases in turn, so their order matters: the checks for null
 * and for empty notes have to come before the granting proxy.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/net/ipv4_text.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/wake_event.h"
#include "plotmere/server/connection/server_dialer.h"
#include "plotmere/server/tests/socks_proxies.h"

// The connection's sockets opened without a connection: straight to a
// listener, or through a stub SOCKS4 proxy.
namespace server_test {
namespace {

constexpr uint32_t kTimeoutMs = 2000;

uint32_t Loopback() {
    uint32_t address = 0;
    EXPECT_TRUE(ServerDialer::Resolve("127.0.0.1", &address));
    return address;
}

// Reads a SOCKS4 request with an empty user id and answers with `code`
// (90 granted, 91 refused).
StubProxy::Serve Socks4Answering(uint8_t code) {
    return [code](platform::TcpSocket& client, const std::atomic<bool>&) {
        // Nine bytes: version, command, two of port, four of address and the zero that ends an
        // empty user id. A longer user id would leave bytes unread.
        uint8_t request[9];
        if (!ReadExactly(client, request, sizeof request)) return;
        WriteBytes(client, {0, code, 0, 0, 0, 0, 0, 0});
    };
}

ProxySettings Socks4At(uint16_t port) {
    return {1, ProxySettings::kSocks4, "127.0.0.1", port, 0, "", ""};
}

TEST(ServerDialer, OpensASocketToAListenerAndNoneWhereNobodyListens) {
    platform::WakeEvent stop;
    const ServerDialer dialer(stop, kTimeoutMs);
    EXPECT_EQ(platform::FormatDottedIPv4(Loopback()), "127.0.0.1");
    platform::TcpListener listener;
    ASSERT_TRUE(listener.Listen("127.0.0.1", 0));
    const std::shared_ptr<platform::TcpSocket> socket = dialer.Open(Loopback(), listener.Port());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->PeerPort(), listener.Port());
    // FreeLoopbackPort closes its own listener before returning, so this connect finds nobody
    // there.
    EXPECT_EQ(dialer.Open(Loopback(), FreeLoopbackPort()), nullptr);
}

TEST(ServerDialer, AProxyLeadsOnOnlyWhenItGrantsTheTarget) {
    platform::WakeEvent stop;
    const ServerDialer dialer(stop, kTimeoutMs);
    const ProxyTarget target{Loopback(), 3990};
    std::shared_ptr<platform::TcpSocket> socket;
    std::vector<std::string> notes;

    // A port out of range or a proxy nobody runs: no connection, nothing to say.
    for (const int32_t port : {0, 70000, static_cast<int32_t>(FreeLoopbackPort())}) {
        SCOPED_TRACE(port);
        ProxySettings proxy = Socks4At(0);
        // Set apart from Socks4At, whose uint16_t parameter would turn 70000 into 4464, a valid
        // port.
        proxy.port = port;
        EXPECT_EQ(dialer.OpenThroughProxy(proxy, target, &socket, notes),
                  ProxyResult::kNoConnection);
    }
    EXPECT_EQ(socket, nullptr);
    EXPECT_TRUE(notes.empty());

    {
        StubProxy refusing(Socks4Answering(91));
        EXPECT_EQ(dialer.OpenThroughProxy(Socks4At(refusing.Port()), target, &socket, notes),
                  ProxyResult::kRequestFailed);
        EXPECT_EQ(socket, nullptr);
        EXPECT_EQ(notes, std::vector<std::string>{"SOCKS4: Byte[1] = 91 instead of 90"});
    }
    StubProxy granting(Socks4Answering(90));
    EXPECT_EQ(dialer.OpenThroughProxy(Socks4At(granting.Port()), target, &socket, notes),
              ProxyResult::kReady);
    ASSERT_NE(socket, nullptr);
    // The peer is the proxy's port, not the target's 3990, as the stub grants without connecting
    // onward.
    EXPECT_EQ(socket->PeerPort(), granting.Port());
}

}  // namespace
}  // namespace server_test
