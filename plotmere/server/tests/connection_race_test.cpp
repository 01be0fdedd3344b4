/*
 * Uses one connection from several threads at once: lines queued while the server drops it,
 * shutdown at varied moments, and replies pushed while they are read. Each test gets its
 * connection from Connect and ends with Shutdown; the server, clock and window belong to the
 * fixture and so outlive it. The checks hold for any interleaving, such as no line arriving twice,
 * so they don't depend on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "plotmere/server/tests/connection_test_support.h"

// The connection's threads against the GUI thread's calls, also run under
// ThreadSanitizer (tools/tsan-tests.sh).
namespace server_test {
namespace {

class ConnectionRace : public ::testing::Test {
protected:
    void SetUp() override { m_server = std::make_unique<ServerRunner>(); }
    std::unique_ptr<CServerConnection> Connect() {
        // The short watchdog period, 5 ms, lets its work overlap with the calls under test.
        auto connection = std::make_unique<CServerConnection>(TestTimings(m_clock, 5));
        connection->SetHostList(m_server->HostList());
        connection->SetNotifyWindow(m_window.Handle());
        return connection;
    }

    TestClock m_clock;
    EventWindow m_window;
    std::unique_ptr<ServerRunner> m_server;
};

TEST_F(ConnectionRace, LinesQueuedFromManyThreadsWhileTheServerDropsTheConnection) {
    const auto connection = Connect();
    connection->Logon("demo", "demo");
    ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn));
    std::atomic<bool> queueing{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                // Thread t uses the ids from t * 1000 to t * 1000 + 299, so all 1200 payloads
                // differ and a repeated one means a line was sent twice.
                connection->QueueRequest(kVerbData, SymbolInfoPayload(t * 1000 + i, "PLMT"));
                if (i % 50 == 0) std::this_thread::yield();
            }
        });
    }
    // The results are ignored; the calls are there to read the connection's state while other
    // threads change it.
    std::thread readers([&] {
        while (queueing) {
            connection->GetStatusText();
            connection->GetOutstandingRequests();
            connection->GetConnectedServer();
            connection->IsLoggedOn();
        }
    });
    for (int drop = 0; drop < 3; ++drop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_server->Server().DropConnections();
    }
    for (std::thread& thread : threads) thread.join();
    // Every line not yet written goes out after the last re-logon.
    ASSERT_TRUE(PumpUntil(
        [&] { return connection->IsLoggedOn() && connection->GetOutstandingRequests() == 0; }));
    // The flag has to be cleared before the join, or the reader loop would never end.
    queueing = false;
    readers.join();
    connection->Shutdown();
    // A line is written whole once: none arrives twice.
    std::set<std::string> seen;
    for (const std::string& line : m_server->Lines()) {
        // Other verbs are skipped, since the logon line rightly comes again after a drop.
        if (VerbOf(line) != "DBR") continue;
        EXPECT_TRUE(seen.insert(PayloadOf(line)).second) << line;
    }
}

TEST_F(ConnectionRace, ShutdownAtAnyMoment) {
    for (int round = 0; round < 20; ++round) {
        const auto connection = Connect();
        connection->Logon("demo", "demo");
        connection->QueueRequest(kVerbData, SymbolInfoPayload(round, "PLMT"));
        // The pause grows from 0 to 9.5 ms over the rounds, so Shutdown meets different stages of
        // connecting and logging on. Rounds 0 and 12 have both a drop and a forced logout.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 500));
        if (round % 3 == 0) m_server->Server().DropConnections();
        if (round % 4 == 0) m_server->Server().PushForcedLogout();
        connection->Shutdown();
        EXPECT_NE(connection->GetFlags() & CServerConnection::kShuttingDown, 0);
    }
}

TEST_F(ConnectionRace, PushedRepliesWhileTheGuiReadsThem) {
    const auto connection = Connect();
    EventWindow watcher;
    connection->AddWatcher(watcher.Handle());
    connection->Logon("demo", "demo");
    ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn));
    std::thread pusher([&] {
        for (int i = 0; i < 50; ++i) {
            m_server->Server().PushMessage("message " + std::to_string(i));
            m_server->Server().PushStatus("status " + std::to_string(i));
            m_server->Server().PushBreadth();
        }
    });
    size_t popped = 0;
    PumpUntil([&] {
        while (connection->PopServerMessage()) ++popped;
        connection->GetMarketNumbers();
        connection->GetStatusText();
        return popped == 50;
    });
    pusher.join();
    EXPECT_EQ(popped, 50u);
    // "status 49" is pushed after the last message, so it may still be on its way when all 50
    // messages have been popped.
    EXPECT_TRUE(PumpUntil([&] { return connection->GetStatusText() == "status 49"; }));
    connection->RemoveWatcher(watcher.Handle());
    connection->Shutdown();
}

}  // namespace
}  // namespace server_test
