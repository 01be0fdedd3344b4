#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/reply/identity_refresh.h"
#include "kqoapi/tests/handshake_peer.h"
#include "kqoapi/tests/reply_reading_peer.h"
#include "platform/base/testing/eventually.h"

namespace kqoapi::testing {
namespace {

// Contexts of the server connect exports, whose requests carry an identity record, on an
// in-test peer that plays the service.
class ServerContextTest : public ::testing::Test {
protected:
    testing::ProcessStateGuard m_processState;

    void SetUp() override {
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        SetNextRequestId(1);
    }
    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
    }

    // Sends the message and reads it once it has come: a message of kind 0 or one the library
    // answers itself reads as 0, so its arrival is told by its size.
    int Read(platform::TcpSocket& peer, const Bytes& message) {
        EXPECT_TRUE(peer.WriteAll(message.data(), message.size(), 3000));
        platform::testing::Eventually([&] { return kqo_sizeof_nextmsg(m_context) != 0; },
                                      std::chrono::seconds(2));
        m_record.assign(512, 0xEE);
        return kqo_rcvdata(m_context, m_record.data(), static_cast<int>(m_record.size()));
    }

    std::int32_t Word(long offset) const { return ReadHostWord(m_record.data() + offset); }

    static WireRequest NextMessage(platform::TcpSocket& peer) {
        Bytes head = ReadBytes(peer, 8);
        if (head.size() < 8) return {head};
        const Bytes rest = ReadBytes(peer, ReadNetworkWord(head.data() + 4) - 8);
        head.insert(head.end(), rest.begin(), rest.end());
        return {head};
    }

    // The five identity words a request's trailer carries behind the record's first word.
    static std::vector<std::int32_t> TrailerIdentity(const WireRequest& request) {
        const long entry = request.TrailerOffset() + 8;
        std::vector<std::int32_t> words;
        for (int i = 1; i <= 5; ++i) words.push_back(request.Word(entry + 4 + 4 * i));
        return words;
    }

    TraceCapture m_capture;
    bMonitor* m_context = nullptr;
    Bytes m_record;
};

// Peer flags carrying tail element 10 among others: its five words.
Bytes IdentityTail(std::initializer_list<std::int64_t> words) {
    Bytes tail;
    Net(tail, {4 + 8 + 20 + 4 + 20, 2});
    Net(tail, {0x00030004, 99});
    Net(tail, {0x000A0014});
    Net(tail, words);
    return tail;
}

Bytes PeerFlags(std::int32_t flags, std::int32_t status, const Bytes& body) {
    return WithBody(WireMessage(983, flags, 0, {}, {}, status), body);
}

TEST_F(ServerContextTest, PeerFlagsRefreshTheIdentityOfLaterRequests) {
    GrantingPeer peer;
    int status = 0;
    m_context = kqo_connect_server_user(&status, "127.0.0.1", peer.Port(), 11, 12, 13, 14, 15);
    ASSERT_NE(m_context, nullptr);
    platform::TcpSocket& far = peer.Socket();
    const char security[32] = "IBM Stock";
    ASSERT_EQ(kqo_getheaderx(m_context, 0, 0, 1, security), 1);
    EXPECT_EQ(TrailerIdentity(NextMessage(far)), (std::vector<std::int32_t>{11, 12, 13, 14, 15}));

    EXPECT_EQ(Read(far, PeerFlags(kRefreshIdentityFlag, 88, IdentityTail({21, 22, 23, 24, 25}))),
              0);
    ASSERT_EQ(kqo_getheaderx(m_context, 0, 0, 1, security), 2);
    EXPECT_EQ(TrailerIdentity(NextMessage(far)), (std::vector<std::int32_t>{21, 22, 23, 24, 25}));

    // Without the bit, with the tail elsewhere or without element 10 they are bare status
    // messages, and the identity stays.
    struct Case {
        const char* name;
        Bytes message;
    };
    Bytes noElement = IdentityTail({1, 2, 3, 4, 5});
    WriteNetworkWord(&noElement[16], 0x00090014);
    const Case cases[] = {
        {"no refresh bit", PeerFlags(0, 88, IdentityTail({1, 2, 3, 4, 5}))},
        {"status word not 88", PeerFlags(kRefreshIdentityFlag, 96, IdentityTail({1, 2, 3, 4, 5}))},
        {"no element 10", PeerFlags(kRefreshIdentityFlag, 88, noElement)},
        {"119 bytes", PeerFlags(kRefreshIdentityFlag, 88, Bytes(31, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Read(far, c.message), 9);
        EXPECT_EQ(Word(0), kLibraryRequestId);
        EXPECT_EQ(Word(12), 0);
    }
    ASSERT_EQ(kqo_getheaderx(m_context, 0, 0, 1, security), 3);
    EXPECT_EQ(TrailerIdentity(NextMessage(far)), (std::vector<std::int32_t>{21, 22, 23, 24, 25}));
}

// Contexts of the local connect exports carry the process's identity block instead: nothing
// of theirs to refresh.
TEST_F(ServerContextTest, LocalContextsTakePeerFlagsAsStatus) {
    GrantingPeer peer;
    m_context = kqo_connect2(peer.Port());
    ASSERT_NE(m_context, nullptr);
    EXPECT_EQ(
        Read(peer.Socket(), PeerFlags(kRefreshIdentityFlag, 88, IdentityTail({1, 2, 3, 4, 5}))), 9);
}

// While the asynchronous connect is under way the service may ask for the handshake again:
// the hello goes out once more, marked as a resend, and the grant finishes the handshake.
TEST_F(ServerContextTest, HandshakeAgainSendsTheHelloAndTheGrantFinishesIt) {
    LoopbackPeer far;
    int status = -1;
    m_context = kqo_connect_server_user_asynch(&status, "127.0.0.1", far.Port(), 1, 2, 3, 4, 5);
    ASSERT_NE(m_context, nullptr);
    EXPECT_EQ(status, 0);
    platform::TcpSocket accepted = far.Accept();
    ASSERT_TRUE(accepted.IsValid());
    ASSERT_NE(m_context->Peers()[0].flags & kPeerConnectIssued, 0u);

    ASSERT_EQ(Read(accepted, WireMessage(984, 0, 0)), -3);
    EXPECT_EQ(Word(8), -6);
    const WireRequest hello = NextMessage(accepted);
    ASSERT_EQ(hello.bytes.size(), static_cast<std::size_t>(kHelloSize));
    EXPECT_EQ(hello.Type(), 951);
    EXPECT_EQ(hello.Word(96), kHelloResend);
    EXPECT_EQ(m_context->Peers()[0].flags & kPeerConnectIssued, 0u);

    EXPECT_EQ(Read(accepted, WireMessage(952, 0, 0, {0, 4242, 0, 0, 0}, "Version 1.17.0.0")), 0);
    const std::uint32_t flags = m_context->Peers()[0].flags;
    EXPECT_NE(flags & kPeerHandshakeDone, 0u);
    EXPECT_NE(flags & kPeerServer, 0u);
    EXPECT_EQ(kqo_get_server_version(m_context), 0x01110000);

    // Once the handshake is done, a 984 is a reply like any other.
    ASSERT_EQ(Read(accepted, WireMessage(984, 500, 7, {1})), 500);
    EXPECT_TRUE(!WaitReadable(accepted.Handle(), 100));
}

// A grant on a peer whose handshake is done (the handshake repeated, or a peer's stray one)
// keeps the table of the requests outstanding on it.
TEST_F(ServerContextTest, AGrantAgainKeepsTheRequestsOutstanding) {
    GrantingPeer peer;
    int status = 0;
    m_context = kqo_connect_server_user(&status, "127.0.0.1", peer.Port(), 11, 12, 13, 14, 15);
    ASSERT_NE(m_context, nullptr);
    const HashMap* table = m_context->Peers()[0].requestTable;
    ASSERT_NE(table, nullptr);
    const char security[32] = "IBM Stock";
    ASSERT_EQ(kqo_getheaderx(m_context, 0, 0, 1, security), 1);

    Read(peer.Socket(), WireMessage(952, 0, 0, {0, 4242, 0, 0, 0}, "Version 1.17.0.0"));
    EXPECT_EQ(m_context->Peers()[0].requestTable, table);
}

}  // namespace
}  // namespace kqoapi::testing
