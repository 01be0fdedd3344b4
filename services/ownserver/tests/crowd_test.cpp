#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/testing/descriptor_exhaustion.h"
#include "platform/base/testing/eventually.h"
#include "services/ownserver/tests/server_fixture.h"

// Connections that never log on, clients that ask much and read nothing, and
// a process out of descriptors: none of them keeps a real logon out.

namespace ownserver::test {
namespace {

// A seasonality answer of 20000 records, some 640 KB: more than the server
// queues for a client before it serves that client no further.
constexpr const char* kHeavyRequest = "4001,RSEA,PLMT,,1/3/1950,12/31/2025";

std::vector<std::unique_ptr<LineClient>> Connect(uint16_t port, int count) {
    std::vector<std::unique_ptr<LineClient>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<LineClient>());
        EXPECT_TRUE(clients.back()->Connect(port)) << i;
    }
    return clients;
}

bool Answered(LineClient& client) {
    return client.Request("DBR", "9,SGS,PLMT") &&
           client.Receive(30000).body == "9,0,1,0,1,PLMT/PLOTMERE LABS,";
}

// The clock moves only as the test moves it, so no time-out closes the idle
// crowd: a newcomer at the limit takes the place of the oldest connection that
// has not logged on once that one's grace is over, and a logged-on client
// keeps its place however many follow.
TEST_F(ServerTest, IdleConnectionsNeverLockOutALogon) {
    StartServer();
    const auto idle = Connect(m_server->Port(), 300);
    // The crowd takes every place before the clock moves, however slow the
    // accepts: otherwise a late part of it starts its grace only when the
    // logon does, and the newcomers below find too few places to take.
    ASSERT_TRUE(platform::testing::Eventually(
        [&] { return m_server->Connections() == ServerConfig{}.maxClients; }, std::chrono::seconds(30)));
    LineClient good;
    ASSERT_TRUE(good.Connect(m_server->Port()));
    ASSERT_TRUE(good.LogOn());
    std::string reply;
    for (int grace = 0; grace < 6 && reply.empty(); ++grace) {
        m_steadyMs += ServerConfig{}.logonGraceMs;
        reply = good.Receive(1000).code;
    }
    ASSERT_EQ(reply, "LRE");
    ASSERT_EQ(good.Receive().code, "XZD");
    EXPECT_LT(m_steadyMs, ServerConfig{}.idleTimeoutMs);
    const auto more = Connect(m_server->Port(), 300);
    EXPECT_TRUE(Answered(good));
    EXPECT_TRUE(idle.front()->Closed());
}

// A connection that stays silent is closed after the idle time; one that
// talks but never logs on, after the logon time. A logged-on one stays.
TEST_F(ServerTest, ConnectionsThatDoNotLogOnAreClosedInTime) {
    ServerConfig config;
    config.idleTimeoutMs = 1000;
    config.logonTimeoutMs = 3000;
    StartServer(config);
    LineClient silent, talker, good;
    ASSERT_TRUE(silent.Connect(m_server->Port()));
    ASSERT_TRUE(talker.Connect(m_server->Port()));
    LogOn(good);
    // Each line is heard before the clock moves on.
    const auto talk = [&](int64_t steadyMs) {
        const size_t logged = m_server->Log().Entries().size();
        ASSERT_TRUE(talker.Request("DBR", "1,SGS,PLMT"));
        platform::testing::Eventually([&] { return m_server->Log().Entries().size() != logged; },
                                      std::chrono::seconds(5));
        m_steadyMs = steadyMs;
    };
    talk(1900);
    talk(2800);
    EXPECT_TRUE(silent.Closed());
    EXPECT_FALSE(talker.Closed(100));
    talk(3700);
    talk(4000);
    EXPECT_TRUE(talker.Closed());
    m_steadyMs = 100000;
    EXPECT_TRUE(Answered(good));
}

// Clients that ask for heavy answers and never read are served one slice at a
// time and then not at all until they read: a logon that comes after them is
// answered first, and so is its request.
TEST_F(ServerTest, ClientsThatAskMuchAndNeverReadDelayNobody) {
    StartServer();
    std::vector<std::unique_ptr<LineClient>> hogs;
    for (int i = 0; i < 20; ++i) {
        hogs.push_back(std::make_unique<LineClient>());
        LogOn(*hogs.back());
    }
    std::string burst;
    for (int request = 0; request < 30; ++request)
        burst += "DBR,0/,0/," + std::string(kHeavyRequest) + "\r";
    for (auto& hog : hogs) ASSERT_TRUE(hog->SendRaw(burst));
    LineClient good;
    LogOn(good);
    EXPECT_TRUE(Answered(good));
}

// With every place held by logged-on clients, the one that has gone longest
// without reading what is queued for it makes room; while all of them read, a
// newcomer waits, and takes the place of one that leaves.
TEST_F(ServerTest, AtTheLimitAClientThatDoesNotReadMakesRoom) {
    ServerConfig config;
    config.maxClients = 2;
    StartServer(config, LongReplay());
    auto reader = std::make_unique<LineClient>();
    LineClient stuck, newcomer, waiting;
    LogOn(*reader);
    LogOn(stuck);
    // Far more than the sockets between them hold: the server is left holding
    // answers, and once it holds enough it serves the client no more.
    std::string burst;
    for (int request = 0; request < 300; ++request)
        burst += "DBR,0/,0/," + std::to_string(request) + ",RQD,PLMT,D,,5000\r";
    stuck.Socket().WriteAll(burst.data(), burst.size(), 200);
    // Until then the newcomer waits in the backlog; a loaded machine takes a
    // while to fill the sockets.
    ASSERT_TRUE(newcomer.Connect(m_server->Port()));
    ASSERT_TRUE(newcomer.LogOn());
    EXPECT_EQ(newcomer.Receive(30000).code, "LRE");
    EXPECT_EQ(newcomer.Receive().code, "XZD");
    EXPECT_TRUE(stuck.Closed());
    EXPECT_TRUE(Answered(*reader));
    ASSERT_TRUE(waiting.Connect(m_server->Port()));
    ASSERT_TRUE(waiting.LogOn());
    EXPECT_TRUE(waiting.Silent());
    reader.reset();
    EXPECT_EQ(waiting.Receive().code, "LRE");
    EXPECT_EQ(waiting.Receive().code, "XZD");
    EXPECT_TRUE(Answered(newcomer));
    EXPECT_TRUE(Answered(waiting));
}

// Out of descriptors, a waiting connection leaves the listener readable; the
// server leaves it alone for a moment rather than spin, then takes the
// connection once a descriptor is free.
TEST_F(ServerTest, OutOfDescriptorsTheServerWaitsInsteadOfSpinning) {
    StartServer();
    LineClient waiting;
    const auto cpuMs = platform::CpuMillisecondsWhileOutOfDescriptors(
        [&] { return waiting.Connect(m_server->Port()); }, 1000);
    ASSERT_TRUE(cpuMs);
    // A spinning loop takes the whole second.
    EXPECT_LT(*cpuMs, 100);
    ASSERT_TRUE(waiting.LogOn());
    EXPECT_EQ(waiting.Receive().code, "LRE");
}

}  // namespace
}  // namespace ownserver::test
