#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/base/testing/descriptor_exhaustion.h"
#include "services/kqocomm/tests/costly_requests.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/kqocomm/tests/service_fixture.h"
#include "services/market/generated_market.h"

// Connections that never say hello, clients that ask much and read nothing,
// and a process out of descriptors: none of them keeps a real client waiting.

namespace kqocomm::test {
namespace {

bool Answered(RawClient& client) {
    return client.Send(TenHeaders(77)) && client.Receive(30000).size() == kTenHeadersReplySize;
}

// The clock moves only as the test moves it, a grace at a time: a newcomer at
// the limit takes the place of the oldest connection without its hello once
// that one's grace is over, so a client behind a silent crowd three times the
// limit is greeted after three graces, without waiting for their time-out.
TEST_F(ServiceTest, SilentConnectionsNeverLockOutAClient) {
    StartService();
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 100; ++i) {
        silent.push_back(std::make_unique<RawClient>());
        ASSERT_TRUE(silent.back()->Connect(m_service->Port()));
    }
    RawClient good;
    ASSERT_TRUE(good.Connect(m_service->Port()));
    ASSERT_TRUE(good.Send(RawClient::Hello(m_service->Port(), good.LocalPort())));
    std::vector<uint8_t> grant;
    for (int grace = 0; grace < 6 && grant.empty(); ++grace) {
        m_steadyMs += HelloGraceMs(ServiceConfig{});
        grant = good.ReceiveGrant(1000);
    }
    EXPECT_EQ(grant.size(), 100u);
    EXPECT_LT(m_steadyMs, ServiceConfig{}.helloTimeoutMs);
    EXPECT_TRUE(Answered(good));
    EXPECT_TRUE(silent.front()->Closed());
}

// A connection without its hello is asked for it, then closed once the hello
// time is over; a granted client stays.
TEST_F(ServiceTest, ConnectionsWithoutHelloAreClosedInTime) {
    ServiceConfig config;
    config.helloTimeoutMs = 2000;
    StartService(config);
    RawClient silent, halfHello, good;
    ASSERT_TRUE(silent.Connect(m_service->Port()));
    ASSERT_TRUE(halfHello.Connect(m_service->Port()));
    const std::vector<uint8_t> hello = RawClient::Hello(m_service->Port(), halfHello.LocalPort());
    ASSERT_TRUE(halfHello.Send({hello.begin(), hello.begin() + 40}));
    // Connections are taken in order: once the last has its grant, the
    // others have been taken too.
    Greet(good);
    m_steadyMs = 2900;
    EXPECT_FALSE(silent.Closed(200));
    m_steadyMs = 3000;
    EXPECT_TRUE(silent.Closed());
    EXPECT_TRUE(halfHello.Closed());
    EXPECT_TRUE(Answered(good));
}

// Clients that ask for heavy replies and never read are served a slice at a
// time, turn by turn, and not at all once too much waits for them: a client
// that comes after them has its grant and its answer first.
TEST_F(ServiceTest, ClientsThatAskMuchAndNeverReadDelayNobody) {
    StartService({},
                 std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{5, 1.0}));
    std::vector<std::unique_ptr<RawClient>> hogs;
    for (int i = 0; i < 10; ++i) {
        hogs.push_back(std::make_unique<RawClient>());
        Greet(*hogs.back());
    }
    std::vector<uint8_t> burst;
    for (int32_t request = 1; request <= 5; ++request) {
        const std::vector<uint8_t> heavy = HeavyHistory(request);
        burst.insert(burst.end(), heavy.begin(), heavy.end());
    }
    for (auto& hog : hogs) ASSERT_TRUE(hog->Send(burst));
    RawClient good;
    EXPECT_EQ(Greet(good).size(), 100u);
    EXPECT_TRUE(Answered(good));
}

// A hundred clients that ask much and never read, all at once: those beyond
// the limit take the places of those that have not said hello yet, those
// left are served a slice at a time, and as soon as one of them stops
// reading, a client that comes after them takes its place and has its grant
// and its answer. The grant comes in well under a second in an optimised
// build; the bound leaves room for the sanitizers on a loaded machine and
// still tells fair serving from the old loop, which kept a newcomer 8-22 s.
// The hogs keep their receive buffers small: a system that gives sockets
// megabytes by default would otherwise take all their replies, and hogs
// whose replies all went out count as clients that read.
TEST_F(ServiceTest, AHundredClientsThatNeverReadKeepNobodyOut) {
    StartService();
    std::vector<std::unique_ptr<RawClient>> hogs;
    for (int i = 0; i < 100; ++i) {
        hogs.push_back(std::make_unique<RawClient>());
        RawClient& hog = *hogs.back();
        ASSERT_TRUE(hog.Connect(m_service->Port(), 5000, 64 * 1024));
        std::vector<uint8_t> all = RawClient::Hello(m_service->Port(), hog.LocalPort());
        const std::vector<uint8_t> burst = ManyHeaders(1600);
        all.insert(all.end(), burst.begin(), burst.end());
        // One displaced while it sends may find the connection closed.
        hog.Send(all);
    }
    RawClient good;
    ASSERT_TRUE(good.Connect(m_service->Port()));
    ASSERT_TRUE(good.Send(RawClient::Hello(m_service->Port(), good.LocalPort())));
    EXPECT_EQ(good.ReceiveGrant(5000).size(), 100u);
    EXPECT_TRUE(Answered(good));
}

// With every place held by granted clients, the one that has gone longest
// without reading what is queued for it makes room; while all of them read, a
// newcomer waits, and takes the place of one that leaves.
TEST_F(ServiceTest, AtTheLimitAClientThatDoesNotReadMakesRoom) {
    ServiceConfig config;
    config.maxClients = 2;
    StartService(config);
    auto reader = std::make_unique<RawClient>();
    RawClient stuck, newcomer, waiting;
    Greet(*reader);
    Greet(stuck);
    // Far more than the sockets between them hold: the service is left holding
    // replies, and once it holds enough it serves the client no more.
    ASSERT_TRUE(stuck.Send(ManyHeaders(5000)));
    // It is behind once the sockets between them are full, which a loaded
    // machine takes a while to fill.
    ASSERT_TRUE(newcomer.Connect(m_service->Port()));
    ASSERT_TRUE(newcomer.Send(RawClient::Hello(m_service->Port(), newcomer.LocalPort())));
    EXPECT_EQ(newcomer.ReceiveGrant(30000).size(), 100u);
    EXPECT_TRUE(stuck.Closed());
    EXPECT_TRUE(Answered(*reader));
    ASSERT_TRUE(waiting.Connect(m_service->Port()));
    ASSERT_TRUE(waiting.Send(RawClient::Hello(m_service->Port(), waiting.LocalPort())));
    EXPECT_TRUE(waiting.ReceiveGrant(300).empty());
    reader.reset();
    EXPECT_EQ(waiting.ReceiveGrant().size(), 100u);
    EXPECT_TRUE(Answered(newcomer));
    EXPECT_TRUE(Answered(waiting));
}

// Out of descriptors, a waiting connection leaves the listener readable; the
// service leaves it alone for a moment rather than spin, then takes the
// connection once a descriptor is free.
TEST_F(ServiceTest, OutOfDescriptorsTheServiceWaitsInsteadOfSpinning) {
    StartService();
    RawClient waiting;
    const auto cpuMs = platform::CpuMillisecondsWhileOutOfDescriptors(
        [&] { return waiting.Connect(m_service->Port()); }, 1000);
    ASSERT_TRUE(cpuMs);
    // A spinning loop takes the whole second.
    EXPECT_LT(*cpuMs, 100);
    ASSERT_TRUE(waiting.Send(RawClient::Hello(m_service->Port(), waiting.LocalPort())));
    EXPECT_EQ(waiting.ReceiveGrant().size(), 100u);
}

}  // namespace
}  // namespace kqocomm::test
