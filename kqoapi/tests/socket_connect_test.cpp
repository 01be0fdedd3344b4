/*
 * Tests how a peer connection is set up: choosing a local port, taking a slot, connecting directly
 * or through a SOCKS server, asking a resolver for the server's address, and reading the version
 * from a grant. The bind tests swap in a fake bind, while the others talk to loopback listeners. A
 * SOCKS connection moves through states kept in the peer's flags: greeting, server replies, hello,
 * then the grant that ends the handshake. The tests drive these steps by hand, waiting for the
 * socket to become ready before each call.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/monitor/connect_peer.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/socks.h"
#include "kqoapi/monitor/socks_reply.h"
#include "kqoapi/monitor/version_text.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {
namespace {

// Binds that only record the ports tried and refuse the ones listed.
struct FakeBinds {
    // The lists are static so that the static Attempt can reach them. They outlive a test, so
    // BindTest clears them in SetUp.
    static std::vector<int>& Tried() {
        static std::vector<int> tried;
        return tried;
    }
    static std::set<int>& Refused() {
        static std::set<int> refused;
        return refused;
    }
    static int Attempt(int, std::uint32_t, std::uint16_t port) {
        Tried().push_back(port);
        // An entry of -1 refuses every port; otherwise only listed ports fail. The result is an
        // errno value, with 0 for success.
        return Refused().count(port) != 0 || Refused().count(-1) != 0 ? EADDRINUSE : 0;
    }
};

class BindTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeBinds::Tried().clear();
        FakeBinds::Refused().clear();
        SetBindAttempt(FakeBinds::Attempt);
        // The rotation is kept between calls and so between tests; without this reset the expected
        // port numbers would depend on which tests ran before.
        ResetBindRotation();
    }
    void TearDown() override {
        // Takes the fake out again, so that later tests don't bind through it.
        SetBindAttempt(nullptr);
        ResetBindRotation();
    }
    // A fresh socket handle; bind failures close it, so each bind gets its own.
    static int Socket() {
        int error = 0;
        return platform::OpenStreamSocket(&error);
    }
    static void Close(int socket, int port) {
        // Port 0 means the bind failed and has already closed the handle. Closing it again could
        // hit a handle that was reused in the meantime.
        if (port != 0) platform::CloseSocketHandle(socket);
    }
    TraceCapture m_capture;
};

TEST_F(BindTest, InRangeRotatesPastThePortBoundLast) {
    // With the two lowest ports refused, the search goes 8195, 8196, 8197 and stops at the first
    // that binds. The next call starts one above it, at 8198.
    FakeBinds::Refused() = {8195, 8196};
    int socket = Socket();
    int port = bMonitorSocketBindInRange(socket);
    Close(socket, port);
    EXPECT_EQ(port, 8197);
    EXPECT_EQ(FakeBinds::Tried(), (std::vector<int>{8195, 8196, 8197}));

    FakeBinds::Tried().clear();
    socket = Socket();
    port = bMonitorSocketBindInRange(socket);
    Close(socket, port);
    EXPECT_EQ(port, 8198);

    // A whole round of refusals closes the socket and starts the next round at the bottom.
    FakeBinds::Refused() = {-1};
    FakeBinds::Tried().clear();
    EXPECT_EQ(bMonitorSocketBindInRange(Socket()), 0);
    // The range holds 2000 ports, 8195 to 10194. This round runs from 8199 up to 10194, which is
    // 1996 ports, then wraps to 8195 and ends at 8198, the port bound last.
    ASSERT_EQ(FakeBinds::Tried().size(), 2000u);
    EXPECT_EQ(FakeBinds::Tried().front(), 8199);
    EXPECT_EQ(FakeBinds::Tried().back(), 8198);
    EXPECT_EQ(TraceCapture::Texts().back(),
              "bMonitorSocketBindInRange: !!! Failed to bind to Addr=0x00000000 Port=8198 \n");
    FakeBinds::Refused().clear();
    FakeBinds::Tried().clear();
    socket = Socket();
    Close(socket, bMonitorSocketBindInRange(socket));
    // After a failed round the search doesn't go on from 8199 but starts again at the lowest port.
    EXPECT_EQ(FakeBinds::Tried().front(), 8195);
}

TEST_F(BindTest, OutOfRangeStartsAboveTheRange) {
    // 10195 is the first port above the range of 2000 that starts at 8195.
    FakeBinds::Refused() = {10195};
    int socket = Socket();
    int port = bMonitorSocketBindOutOfRange(socket);
    Close(socket, port);
    EXPECT_EQ(port, 10196);
    // The offset becomes the number of attempts made.
    FakeBinds::Refused().clear();
    FakeBinds::Tried().clear();
    socket = Socket();
    port = bMonitorSocketBindOutOfRange(socket);
    Close(socket, port);
    // The first call needed two attempts, 10195 and 10196, so the second starts at 10195 + 2.
    EXPECT_EQ(port, 10197);
}

using SocketCreateTest = SocketFixture;

TEST_F(SocketCreateTest, NewSocketsTakeSlotsUntilTheTableIsFull) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(bMonitorSocketCreate(m_context, true), i);
        EXPECT_EQ(Peer(i).flags, kPeerNotConnected);
        // Each new socket moves the port rotation on by one, so slot and port rise together.
        EXPECT_EQ(Peer(i).localPort, 8195 + i);
    }
    EXPECT_EQ(bMonitorSocketCreate(m_context, true), -1998);
    // Comparing the result of rfind from position 0 with 0 tests for a prefix, so the rest of the
    // trace line is left open.
    EXPECT_EQ(TraceCapture::Texts().back().rfind(
                  "bMonitorSocketCreate: !!! Failed getting new peer index for socket", 0),
              0u);
    EXPECT_EQ(m_context->livePeers, 4);
}

class SocksTest : public SocketFixture {
protected:
    void SetUp() override {
        // The base class has to run first, because the lines below change the context and
        // connection it sets up.
        SocketFixture::SetUp();
        m_context->port = 40000;  // SOCKS is for contexts with a port of their own
        Connection().socks[0].address = LoopbackAddress();
        Connection().socksPort = m_socks.Port();
    }
    static std::uint32_t Address(unsigned char a, unsigned char b, unsigned char c,
                                 unsigned char d) {
        // Copying the bytes in order gives an address in network order on any machine.
        const unsigned char bytes[4] = {a, b, c, d};
        std::uint32_t address;
        std::memcpy(&address, bytes, 4);
        return address;
    }
    LoopbackPeer m_socks;
};

TEST_F(SocksTest, RemotePeerIsReachedThroughTheSocksServer) {
    const int slot = bMonitorConnectPeerAsynch(m_context, Address(127, 0, 0, 2), 5555);
    ASSERT_GE(slot, 0);
    platform::TcpSocket server = m_socks.Accept();
    ASSERT_TRUE(server.IsValid());
    // The connect doesn't wait, so it may or may not be complete on return. If the greeting is
    // still owed, the socket must first become writable; otherwise it has been sent already.
    if ((Peer(slot).flags & kPeerSocksGreeting) != 0) {
        platform::PollSet poll;
        poll.Add(Peer(slot).socket, false, true);
        ASSERT_EQ(poll.Wait(2000), 1);
        ASSERT_EQ(SocksSendGreeting(m_context, slot), 0);
    }
    // A SOCKS version 5 greeting that offers one method, 0x00, meaning no authentication.
    EXPECT_EQ(ReadBytes(server, 3), (Bytes{0x05, 0x01, 0x00}));
    EXPECT_EQ(Peer(slot).flags, kPeerSocksGreeted);
    EXPECT_EQ(Peer(slot).port, 5555);
    EXPECT_EQ(Peer(slot).address, Address(127, 0, 0, 2));
    // With the greeting out there is nothing left to write, so the socket is watched for the
    // server's reply only.
    EXPECT_FALSE(SocketListHas(Global().writeMask, Peer(slot).socket));
    EXPECT_TRUE(SocketListHas(Global().selectMask, Peer(slot).socket));
}

// Plays the SOCKS server and, behind it, the comm service: greeting, method, connect request,
// success, then hello and grant on the same connection.
class SocksServerThread {
public:
    // The thread starts in the initializer list and uses the other members at once. They are
    // declared before m_thread, so they are already constructed. The listener is captured by
    // reference and must outlive the thread.
    SocksServerThread(LoopbackPeer& socks, Bytes method)
        : m_thread([this, &socks, method] {
              m_socket = socks.Accept(3000);
              m_greeting = ReadBytes(m_socket, 3, 3000);
              m_socket.WriteAll(method.data(), method.size(), 3000);
              // With another method the client is refused, so no connect request will follow and
              // the thread ends with the socket still open.
              if (method != Bytes{0x05, 0x00}) return;
              m_request = ReadBytes(m_socket, 10, 3000);
              const Bytes granted = {0x05, 0x00, 0x00, 0x01, 10, 1, 2, 3, 0x1F, 0x90};
              m_socket.WriteAll(granted.data(), granted.size(), 3000);
              m_hello = ReadBytes(m_socket, 112, 3000);
              const Bytes grant = WireMessage(952, 0, 0, {0, 99, 0, 0, 0}, "Version 1.17.0.0");
              m_socket.WriteAll(grant.data(), grant.size(), 3000);
          }) {}
    // Joining before the members are destroyed keeps the thread from writing to them after their
    // end, also when an assertion leaves the test early.
    ~SocksServerThread() { Join(); }
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }

    platform::TcpSocket m_socket;
    Bytes m_greeting, m_request, m_hello;

private:
    std::thread m_thread;
};

TEST_F(SocksTest, HandshakeCompletesThroughTheSocksServer) {
    SocksServerThread server(m_socks, {0x05, 0x00});
    const int slot = bMonitorConnectPeerAsynch(m_context, Address(127, 0, 0, 2), 5555);
    ASSERT_GE(slot, 0);
    if ((Peer(slot).flags & kPeerSocksGreeting) != 0) {
        platform::PollSet poll;
        poll.Add(Peer(slot).socket, false, true);
        ASSERT_EQ(poll.Wait(2000), 1);
        ASSERT_EQ(SocksSendGreeting(m_context, slot), 0);
    }
    // Each readable socket moves the state on by a reply: first the chosen method, then the result
    // of the connect request. Once the SOCKS flags are gone the hello has been sent.
    while ((Peer(slot).flags & kPeerSocksStates) != 0) {
        ASSERT_TRUE(WaitReadable(Peer(slot).socket, 3000));
        ASSERT_EQ(SocksContinue(m_context, slot, 0), 0);
    }
    EXPECT_EQ(Peer(slot).flags, kPeerHelloSent);
    unsigned char grant[kGrantBufferSize];
    ASSERT_EQ(bMonitorWaitGrant(m_context, slot, grant, sizeof grant), 0);
    ASSERT_EQ(bMonitorHandshakeFinish(m_context, slot, grant), 0);
    // The thread fills in the received bytes, so it must be finished before they are compared.
    server.Join();

    EXPECT_EQ(server.m_greeting, (Bytes{0x05, 0x01, 0x00}));
    // Version 5, command 1 for connect, a reserved zero, type 1 for IPv4, then the target address
    // and port 5555 as 0x15 0xB3.
    EXPECT_EQ(server.m_request, (Bytes{0x05, 0x01, 0x00, 0x01, 127, 0, 0, 2, 0x15, 0xB3}));
    ASSERT_EQ(server.m_hello.size(), 112u);
    EXPECT_EQ(ReadNetworkWord(server.m_hello.data()), 951);
    EXPECT_EQ(ReadNetworkWord(server.m_hello.data() + 20), 5555);
    EXPECT_EQ(Peer(slot).flags, kPeerHandshakeDone | kPeerServer);
    EXPECT_EQ(Peer(slot).remotePid, 99);
    EXPECT_EQ(Peer(slot).blockingSend, 0);  // a context with its own port queues its sends
}

TEST_F(SocksTest, RefusingSocksServerDropsThePeerAndSwitchesServers) {
    // Method 0xFF is the SOCKS answer that none of the offered methods is acceptable.
    SocksServerThread server(m_socks, {0x05, 0xFF});
    const int slot = bMonitorConnectPeerAsynch(m_context, Address(127, 0, 0, 2), 5555);
    ASSERT_GE(slot, 0);
    if ((Peer(slot).flags & kPeerSocksGreeting) != 0) {
        platform::PollSet poll;
        poll.Add(Peer(slot).socket, false, true);
        ASSERT_EQ(poll.Wait(2000), 1);
        ASSERT_EQ(SocksSendGreeting(m_context, slot), 0);
    }
    int result = 0;
    // Stops on an error and also once the peer has lost its socket, since there would be nothing
    // left to wait on.
    while (result == 0 && Peer(slot).socket != -1) {
        ASSERT_TRUE(WaitReadable(Peer(slot).socket, 3000));
        result = SocksContinue(m_context, slot, 0);
    }
    EXPECT_EQ(result, -1905);
    EXPECT_EQ(Peer(slot).socket, -1);
    // The index moves from 0 to 1, so the next attempt uses another configured server.
    EXPECT_EQ(m_context->socksIndex, 1);
}

TEST_F(SocksTest, LocalPeerIsNeverReachedThroughSocks) {
    LoopbackPeer target;
    const int slot = bMonitorConnectPeerAsynch(m_context, LoopbackAddress(), target.Port());
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(target.Accept().IsValid());
    // The listener must see no connection, so this accept is meant to time out; a short wait keeps
    // the test quick.
    EXPECT_FALSE(m_socks.Accept(100).IsValid());
    EXPECT_EQ(Peer(slot).flags, kPeerConnectIssued);
}

TEST_F(SocksTest, ClientOnlyContextsConnectDirectly) {
    // Overrides the port set in SetUp. With this value the SOCKS server is left aside even though
    // it is still configured.
    m_context->port = kClientOnlyPort;
    LoopbackPeer target;
    // 127.0.0.2 reaches the loopback listener too; only SOCKS would take it elsewhere.
    const int slot = bMonitorConnectPeerAsynch(m_context, Address(127, 0, 0, 2), target.Port());
    ASSERT_GE(slot, 0);
    EXPECT_FALSE(m_socks.Accept(100).IsValid());
    EXPECT_FALSE(SocketListHas(Global().selectMask, Peer(slot).socket));
}

TEST_F(SocksTest, UnknownSocksAddressIsAskedOfTheResolver) {
    Connection().socks[0].address = kUnknownAddress;
    std::strcpy(Connection().socks[0].name, "socks.example");
    LoopbackPeer resolver;
    platform::TcpSocket resolverEnd;
    // The resolver's connection takes slot 0, which is why the peer created next is expected in
    // slot 1.
    m_context->resolverPeer = ConnectedSlot(resolver, &resolverEnd);

    const int slot = bMonitorConnectPeerAsynch(m_context, Address(10, 1, 2, 3), 8194);
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(Peer(slot).flags, kPeerSocksResolving);
    const Bytes request = ReadBytes(resolverEnd, 102);
    ASSERT_EQ(request.size(), 102u);
    EXPECT_EQ(ReadNetworkWord(request.data()), kTypeResolverRequest);
    // The 88-byte header, 13 characters of name and the terminator make 102 bytes.
    EXPECT_EQ(ReadNetworkWord(request.data() + 4), 88 + 13 + 1);
    // The request id carries the waiting peer's slot, 1, combined with kSocksResolveFlag.
    EXPECT_EQ(ReadNetworkWord(request.data() + 8), 1 | kSocksResolveFlag);
    EXPECT_STREQ(reinterpret_cast<const char*>(request.data() + 88), "socks.example");

    // Without a resolver the address can't be found, so the connect fails and must not leave slot
    // 2 occupied.
    m_context->resolverPeer = -1;
    EXPECT_EQ(bMonitorConnectPeerAsynch(m_context, Address(10, 1, 2, 3), 8194), -1905);
    EXPECT_EQ(TraceCapture::Texts().back(),
              "StartSocks: Unable to start name resolution for socks server socks.example.\n");
    EXPECT_EQ(Peer(2).socket, -1);
}

TEST_F(SocksTest, ResolverNamesUpTo255Characters) {
    LoopbackPeer resolver;
    platform::TcpSocket resolverEnd;
    // The arguments are valid, but no resolver peer has been set yet, which has its own code,
    // -1907.
    EXPECT_EQ(bMonitorResolverRequest(m_context, 9, "host"), -1907);
    m_context->resolverPeer = ConnectedSlot(resolver, &resolverEnd);

    const std::string longest(255, 'n');
    EXPECT_EQ(bMonitorResolverRequest(m_context, 9, longest.c_str()), 0);
    const Bytes request = ReadBytes(resolverEnd, 344);
    // The longest name gives 88 + 255 + 1 = 344 bytes, with the terminator as the last byte; one
    // more character is refused with -1967.
    ASSERT_EQ(request.size(), 344u);
    EXPECT_EQ(ReadNetworkWord(request.data() + 4), 344);
    EXPECT_EQ(ReadNetworkWord(request.data() + 8), 9);
    EXPECT_EQ(request.back(), 0);

    EXPECT_EQ(bMonitorResolverRequest(m_context, 9, std::string(256, 'n').c_str()), -1967);
    EXPECT_EQ(bMonitorResolverRequest(m_context, 9, nullptr), -1996);
    EXPECT_EQ(bMonitorResolverRequest(nullptr, 9, "host"), -1996);
}

TEST(VersionTextTest, GrantDescriptions) {
    // Without the exact prefix "Version " the result is 1.6.2.0. With it, a major of 0 or a
    // missing, negative or too large minor falls back to 1.17.0.0. The last two parts are more
    // lenient: one that is missing or negative counts as 0, so 2.1.-3.4 gives 2.1.0.4.
    struct Case {
        const char* text;
        std::int32_t version;
    } cases[] = {
        {"Version 1.9.0.5", PeerVersion(1, 9, 0, 5)},
        {"Version 1.17.0.0|0|0", PeerVersion(1, 17, 0, 0)},
        {"Version 2", PeerVersion(1, 17, 0, 0)},
        {"Version 0.5.1.1", PeerVersion(1, 17, 0, 0)},
        {"Version 1.-1.0.0", PeerVersion(1, 17, 0, 0)},
        {"Version 2.1", PeerVersion(2, 1, 0, 0)},
        {"Version 2.1.-3.4", PeerVersion(2, 1, 0, 4)},
        {"Version 1.300.0.0", PeerVersion(1, 17, 0, 0)},
        {"Grant", PeerVersion(1, 6, 2, 0)},
        {"version 1.9.0.0", PeerVersion(1, 6, 2, 0)},
        {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bMonitorVersionFromText(c.text), c.version) << (c.text ? c.text : "null");
    }
}

// Descriptions come off the wire without a terminating NUL; only their 32 bytes are read.
TEST(VersionTextTest, RandomDescriptionsAreReadWithinTheirBytes) {
    // A fixed seed makes the texts the same on each run, so a failure can be repeated.
    std::mt19937 random(1523);
    for (int round = 0; round < 5000; ++round) {
        // A heap block of exactly 32 bytes, so a read past the description leaves the allocation
        // and a memory checker can catch it.
        auto* text = new char[32];
        std::memcpy(text, "Version ", 8);
        const char alphabet[] = "0123456789.-|x";
        // The size less one leaves out the alphabet's own NUL, so the description has no
        // terminator at all.
        for (int i = 8; i < 32; ++i) text[i] = alphabet[random() % (sizeof alphabet - 1)];
        const std::int32_t version = bMonitorVersionFromText(text);
        // Zero is the result for empty or null text, so a description with the prefix must give
        // some version, however garbled the rest is.
        EXPECT_NE(version, 0);
        delete[] text;
    }
}

}  // namespace
}  // namespace kqoapi::testing
