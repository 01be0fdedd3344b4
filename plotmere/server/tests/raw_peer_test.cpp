#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <random>
#include <thread>

#include "plotmere/server/tests/connection_test_support.h"

namespace server_test {
namespace {

class RawPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
        m_connection->SetHostList(m_peer.HostList());
        m_connection->SetNotifyWindow(m_window.Handle());
    }
    void TearDown() override { m_connection->Shutdown(); }

    TestClock m_clock;
    EventWindow m_window;
    RawPeer m_peer;
    std::unique_ptr<CServerConnection> m_connection;
};

TEST_F(RawPeerTest, DataLinesWaitForTheLogonsAnswer) {
    m_connection->QueueRequest(kVerbData, SymbolInfoPayload(4, "PLMT"));
    m_connection->Logon("demo", "demo");
    ASSERT_TRUE(m_peer.Accept());
    EXPECT_EQ(VerbOf(m_peer.ReadLine()), "LIN");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_peer.ReadLine(50), "") << "nothing before the logon is answered";
    ASSERT_TRUE(m_peer.Send(kAcceptedLogon));
    EXPECT_EQ(PayloadOf(m_peer.ReadLine()), "4,SGS,PLMT");
}

TEST_F(RawPeerTest, ShutdownWritesTheLogoutAndSendsNothingAfter) {
    m_connection->Logon("demo", "demo");
    ASSERT_TRUE(m_peer.Accept());
    m_peer.ReadLine();
    ASSERT_TRUE(m_peer.Send(kAcceptedLogon));
    ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn));
    m_connection->Shutdown();
    const std::string logout = m_peer.ReadLine();
    EXPECT_EQ(VerbOf(logout), "LOU");
    EXPECT_EQ(PayloadOf(logout), "");
    EXPECT_NE(m_connection->GetFlags() & CServerConnection::kShuttingDown, 0);
    // No thread is left to send what comes after, and a second call is harmless.
    m_connection->QueueRequest(kVerbData, SymbolInfoPayload(1, "PLMT"));
    m_connection->Shutdown();
    EXPECT_EQ(m_peer.ReadLine(100), "");
}

TEST_F(RawPeerTest, ShutdownReturnsWhileTheSenderIsStuckOnAPeerThatStoppedReading) {
    m_connection->Logon("demo", "demo");
    ASSERT_TRUE(m_peer.Accept());
    m_peer.ReadLine();
    ASSERT_TRUE(m_peer.Send(kAcceptedLogon));
    ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn));
    // Far more than the sockets' buffers hold; the peer reads none of it.
    const std::string payload = "1,SGS," + std::string(8000, 'Z');
    for (int i = 0; i < 4000; ++i) m_connection->QueueRequest(kVerbData, payload);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto started = std::chrono::steady_clock::now();
    m_connection->Shutdown();
    const auto took = std::chrono::steady_clock::now() - started;
    // A shut-down must end within 10 s whatever the peer does; here it waits
    // only for the logout's time-out, which the test timings make short.
    EXPECT_LT(took, std::chrono::seconds(5));
}

// What the receiver hands on, counted.
struct CountingHandlers final : ServerDataHandler, ServerListHandler {
    void OnDataBlock(std::string_view, const DataBlock& block) override {
        ++blocks;
        values += block.values.size();
    }
    void OnDataText(std::string_view, const ListBody& body) override { items += body.items.size(); }
    void OnLoggedOn() override { ++logons; }
    void OnListText(std::string_view, const ListBody& body) override { items += body.items.size(); }
    void OnLoggedOn(bool) override {}

    std::atomic<size_t> blocks{0}, values{0}, items{0}, logons{0};
};

// Replies of every shape with random contents: whole random bytes, known
// heads over random bodies, and blocks with random lengths and bytes.
std::string RandomReplies(std::mt19937& random) {
    static const std::array<const char*, 14> kCodes = {"DSB", "XID", "XSID",  "XS2K", "XSEA",
                                                       "XGS", "XQD", "XRD",   "XRND", "XSL",
                                                       "XZD", "XBD", "XSTAT", "QQQ"};
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> shape(0, 2);
    std::uniform_int_distribution<int> size(0, 600);
    std::string out;
    for (int reply = 0; reply < 8; ++reply) {
        const int n = size(random);
        const int kind = shape(random);
        if (kind != 0) out += std::string(kCodes[random() % kCodes.size()]) + ",1,2|";
        if (kind == 2) {
            out += static_cast<char>(n >> 8);
            out += static_cast<char>(n & 0xFF);
        }
        for (int i = 0; i < n; ++i) {
            // Text bodies read as numbers and separators now and then.
            const int b = byte(random);
            out += kind == 1 && b < 128 ? "0123456789,/,\n"[b % 14] : static_cast<char>(b);
        }
        if (kind == 1) out += '\r';
    }
    return out;
}

TEST_F(RawPeerTest, RandomBytesFromThePeerNeverBreakTheConnection) {
    CountingHandlers handlers;
    m_connection->SetDataHandler(&handlers);
    m_connection->SetListHandler(&handlers);
    std::mt19937 random(20251212);
    m_connection->Logon("demo", "demo");
    for (int round = 0; round < 60; ++round) {
        // Random bytes may look like a refusal: a new logon starts again.
        if (!m_peer.Accept(300)) {
            m_connection->Logon("demo", "demo");
            ASSERT_TRUE(m_peer.Accept()) << round;
        }
        m_peer.ReadLine(2000);
        m_peer.Send(std::string(kAcceptedLogon) + RandomReplies(random));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_peer.Close();
    }
    // Still a working connection after all that.
    if (!m_peer.Accept(300)) {
        m_connection->Logon("demo", "demo");
        ASSERT_TRUE(m_peer.Accept());
    }
    m_peer.ReadLine();
    ASSERT_TRUE(m_peer.Send(std::string(kAcceptedLogon) + "XSTAT,1,2|0,0,1,0,1,Still here\r"));
    EXPECT_TRUE(PumpUntil([&] { return m_connection->GetStatusText() == "Still here"; }));
    EXPECT_GT(handlers.logons.load(), 0u);
}

}  // namespace
}  // namespace server_test
