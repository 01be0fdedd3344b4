/*
 * Runs a connection against a test server and checks what each side sees: the lines the server
 * receives, and the events, flags and texts the connection gives out. A test calls Make to build
 * both, then usually LogOn, then makes the server misbehave or push something and waits for the
 * matching event. Waiting is done by pumping messages until a condition holds; short sleeps are
 * used where the point is that nothing more happens. Time-outs follow the test clock, which a test
 * moves by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/server/tests/connection_test_support.h"

namespace server_test {
namespace {


class ConnectionTest : public ::testing::Test {
protected:
    // Calling it again destroys the old server before the old connection is replaced, so tests
    // that loop over Make shut the connection down at the end of each round. The default watchdog
    // period of a minute keeps heartbeats out of short tests.
    void Make(ownserver::ServerConfig config = {}, uint32_t watchdogPeriodMs = 60000) {
        m_server = std::make_unique<ServerRunner>(std::move(config));
        m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock, watchdogPeriodMs));
        m_connection->SetHostList(m_server->HostList());
        m_connection->SetProgramVersion({1, 2, 3});
        m_connection->SetNotifyWindow(m_window.Handle());
    }
    // The number is the total of logged-on events since the window's list was last cleared, so a
    // second logon in the same test has to wait for 2.
    void LogOn(size_t logons = 1) {
        ASSERT_EQ(m_connection->Logon("demo", "demo"), 1);
        ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn, logons));
    }
    // Waits until the server has received `count` lines.
    bool ServerGot(size_t count) {
        // The logon counts as one of the lines.
        return PumpUntil([&] { return m_server->Lines().size() >= count; });
    }
    void TearDown() override {
        // There is no connection if a test ended before making one.
        if (m_connection) m_connection->Shutdown();
    }

    TestClock m_clock;
    EventWindow m_window;
    std::unique_ptr<ServerRunner> m_server;
    std::unique_ptr<CServerConnection> m_connection;
};

TEST_F(ConnectionTest, LogonIsAcceptedWithTheVersionsStanding) {
    struct Case {
        const char* latest;
        const char* oldest;
        platform::ui::LPARAM standing;
    };
    // The program calls itself 1.2.3. It is up to date at the same latest version (1), behind but
    // still allowed (2), or below the oldest allowed (3). In the last case the program is newer
    // than the latest, and that gives 1 even though the oldest is 9.9.9.
    for (const Case& c : {Case{"1.2.3", "1.0.0", 1}, Case{"1.2.4", "1.2.3", 2},
                          Case{"2.0.0", "1.3.0", 3}, Case{"1.2.2", "9.9.9", 1}}) {
        SCOPED_TRACE(c.latest);
        ownserver::ServerConfig config;
        config.latestVersion = c.latest;
        config.oldestVersion = c.oldest;
        config.upgradeUrl = "http://127.0.0.1:3991/upgrade/Fetchwell";
        config.statusText = "Welcome";
        Make(config);
        // Without this the logged-on event of the round before would satisfy the wait at once.
        m_window.events.clear();
        LogOn();
        EXPECT_EQ(m_window.Last(kConnectionLoggedOn)->lParam, c.standing);
        EXPECT_EQ(m_connection->GetFlags(),
                  CServerConnection::kConnected | CServerConnection::kLoggedOn);
        EXPECT_EQ(m_connection->GetStatusText(), "Welcome");
        EXPECT_EQ(m_connection->GetUpgradeAddress(), "http://127.0.0.1:3991/upgrade/Fetchwell");
        EXPECT_EQ(m_connection->GetDisplayText(0), CServerConnection::kWebAddress);
        EXPECT_EQ(m_connection->GetConnectedServer(),
                  (ServerAddress{"127.0.0.1", m_server->Port()}));
        // The logon counts as a request until it is answered, so 0 shows that its reply was
        // matched.
        EXPECT_EQ(m_connection->GetOutstandingRequests(), 0);
        const std::vector<std::string> lines = m_server->Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(VerbOf(lines[0]), "LIN");
        EXPECT_EQ(PayloadOf(lines[0]), "demo,demo,1.2.3,2,Ostrane");
        m_connection->Shutdown();
    }
}

TEST_F(ConnectionTest, TheEnvelopeEchoesBothEndsOnceConnected) {
    Make();
    // Queued before the first connect: both ends unknown.
    m_connection->QueueRequest(kVerbData, SymbolInfoPayload(1, "PLMT"));
    LogOn();
    ASSERT_TRUE(ServerGot(2));
    const std::vector<std::string> lines = m_server->Lines();
    EXPECT_EQ(lines[0].rfind("LIN,", 0), 0u) << "the logon goes first";
    // The envelope is fixed when the line is queued, so both ends stay empty although the line is
    // written after the connection is up. The logon overtakes it.
    EXPECT_EQ(lines[1], "DBR,0/,0/,1,SGS,PLMT");
    const std::string port = std::to_string(m_server->Port());
    EXPECT_NE(lines[0].find("/127.0.0.1," + port + "/127.0.0.1,demo"), std::string::npos)
        << lines[0];
}

TEST_F(ConnectionTest, LinesArriveWholeAndInOrder) {
    Make();
    LogOn();
    std::vector<std::string> sent;
    // The padding runs through 0, 300 and so on up to 1800 characters, so long and short lines
    // alternate.
    for (int i = 0; i < 2000; ++i) {
        // Long lines fill the socket's buffer, so writes come back partial.
        const std::string payload = std::to_string(i) + ",SGS,PLMT" + std::string(i % 7 * 300, 'x');
        sent.push_back(payload);
        m_connection->QueueRequest(kVerbData, payload);
    }
    ASSERT_TRUE(ServerGot(1 + sent.size()));
    const std::vector<std::string> lines = m_server->Lines();
    // ServerGot accepts more lines than asked for; the exact count rules out repeated ones.
    ASSERT_EQ(lines.size(), 1 + sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(PayloadOf(lines[1 + i]), sent[i]) << i;
    // Every answer (no data for the long names) completed its request.
    EXPECT_TRUE(PumpUntil([&] { return m_connection->GetOutstandingRequests() == 0; }));
}

TEST_F(ConnectionTest, RefusedCredentialsAreNotSentAgainByAReconnect) {
    Make();
    // A return of 1 means the attempt was started. The refusal comes later, as an event.
    ASSERT_EQ(m_connection->Logon("demo", "wrong"), 1);
    ASSERT_TRUE(m_window.WaitFor(kConnectionRefused));
    // The server closes; the loss is told, and nobody reconnects.
    ASSERT_TRUE(m_window.WaitFor(kConnectionLost));
    // Leaves time for an unwanted reconnect, which would show as a second logon line.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_server->Lines().size(), 1u);
    EXPECT_EQ(m_connection->GetFlags(), 0);
    EXPECT_EQ(m_connection->GetOutstandingRequests(), 0);
    // The next logon brings new credentials.
    LogOn();
    EXPECT_EQ(PayloadOf(m_server->Lines().back()), "demo,demo,1.2.3,2,Ostrane");
}

TEST_F(ConnectionTest, CredentialsTheLineCannotCarryAreRefusedBeforeAnyLine) {
    Make();
    // A comma would split the payload's fields, and control characters don't belong in a text
    // line. Logon returns 0 for these without starting to connect.
    for (const auto& [user, password] : {std::pair<std::string, std::string>{"de,mo", "demo"},
                                         {"demo", "de\rmo"},
                                         {"demo", std::string("de\0mo", 5)},
                                         {"de\x1fmo", "demo"}}) {
        EXPECT_EQ(m_connection->Logon(user, password), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(m_connection->IsConnected());
    EXPECT_TRUE(m_server->Lines().empty());
}

TEST_F(ConnectionTest, NoReachableServerTellsTheNotifyWindow) {
    Make();
    // The port is noted while the server runs and used once it has stopped, so nothing is expected
    // to listen there.
    const uint16_t closed = m_server->Port();
    m_server->Server().Stop();
    m_connection->SetHostList("127.0.0.1:" + std::to_string(closed) +
                              ",localhost:" + std::to_string(closed));
    EXPECT_EQ(m_connection->Logon("demo", "demo"), 1);
    ASSERT_TRUE(m_window.WaitFor(kConnectionNoServer));
    EXPECT_FALSE(m_connection->IsConnected());
    // Two addresses fail but one event is told, after the whole list has been tried.
    EXPECT_EQ(m_window.Codes(), std::vector<uint32_t>{kConnectionNoServer});
}

TEST_F(ConnectionTest, ARestartedServerGetsTheReLogonFirstAndEveryQueuedLineOnce) {
    Make();
    LogOn();
    // The number of the first connection separates its lines from those sent after the restart.
    const int firstConnection = m_server->Entries().front().connection;
    m_server->Server().Stop();
    ASSERT_TRUE(m_window.WaitFor(kConnectionLost));
    std::vector<std::string> queued;
    for (int key = 1; key <= 5; ++key) {
        queued.push_back(SymbolInfoPayload(key, "PLMT"));
        m_connection->QueueRequest(kVerbData, queued.back());
    }
    // A few attempts fail against the closed port before it listens again.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(m_server->Server().Restart());
    ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn, 2));
    // Seven lines in all: the first logon, the second logon and the five queued requests.
    ASSERT_TRUE(ServerGot(1 + 1 + queued.size()));
    std::vector<std::string> again;
    for (const ownserver::LoggedLine& entry : m_server->Entries()) {
        if (entry.connection != firstConnection) again.push_back(entry.line);
    }
    ASSERT_EQ(again.size(), 1 + queued.size());
    EXPECT_EQ(VerbOf(again[0]), "LIN");
    // The re-logon uses the kept credentials without another call to Logon. Its payload has 3
    // where the first logon had 2, and lacks the last field.
    EXPECT_EQ(PayloadOf(again[0]), "demo,demo,1.2.3,3");
    for (size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(PayloadOf(again[1 + i]), queued[i]);
    EXPECT_EQ(m_window.Codes(),
              (std::vector<uint32_t>{kConnectionLoggedOn, kConnectionLost, kConnectionLoggedOn}));
}

TEST_F(ConnectionTest, AWithheldReplyTimesOutAndAnIdleLineOnlyBeats) {
    // The watchdog wakes every 20 ms of real time, but it judges silence by the test clock.
    Make({}, 20);
    LogOn();
    // Idle: nothing outstanding however long it has been quiet.
    m_clock.now += 120'000;
    // Several beats are awaited so that the watchdog has surely looked at the moved clock before
    // the absence of a time-out is checked.
    ASSERT_TRUE(m_window.WaitFor(kConnectionHeartbeat, 3));
    EXPECT_EQ(m_window.CountOf(kConnectionTimedOut), 0u);

    m_server->Server().WithholdReplies(true);
    m_connection->QueueRequest(kVerbData, SymbolInfoPayload(1, "PLMT"));
    ASSERT_TRUE(PumpUntil([&] { return m_connection->GetOutstandingRequests() == 1; }));
    // Just inside the time-out the watchdog still only beats.
    const size_t beats = m_window.CountOf(kConnectionHeartbeat);
    // A silence of exactly 30,000 ms is still accepted; one more millisecond makes the time-out.
    // The beats seen so far are counted first, so that three new ones are required.
    m_clock.now += 30'000;
    ASSERT_TRUE(m_window.WaitFor(kConnectionHeartbeat, beats + 3));
    EXPECT_EQ(m_window.CountOf(kConnectionTimedOut), 0u);
    m_clock.now += 1;
    ASSERT_TRUE(m_window.WaitFor(kConnectionTimedOut));
    // A time-out is told to the window but doesn't drop the connection by itself.
    EXPECT_EQ(m_window.CountOf(kConnectionLost), 0u);
}

TEST_F(ConnectionTest, ForcedLogoutStaysDownUntilTheNextLogon) {
    Make();
    LogOn();
    m_server->Server().PushForcedLogout();
    ASSERT_TRUE(m_window.WaitFor(kConnectionLost));
    EXPECT_EQ(m_connection->GetFlags(), 0);
    EXPECT_EQ(m_connection->GetConnectedServer(), ServerAddress{});
    // Unlike after an ordinary loss, no reconnect may follow. The pause gives one time to appear,
    // and the logon lines are then counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(m_connection->IsConnected());
    size_t logons = 0;
    for (const std::string& line : m_server->Lines()) logons += VerbOf(line) == "LIN" ? 1 : 0;
    EXPECT_EQ(logons, 1u);
    EXPECT_EQ(m_window.Codes(), (std::vector<uint32_t>{kConnectionLoggedOn, kConnectionLost}));
    LogOn(2);
}

TEST_F(ConnectionTest, ForcedExitLogsOutAndTellsTheFrameToClose) {
    Make();
    LogOn();
    m_server->Server().PushForcedExit();
    ASSERT_TRUE(m_window.WaitFor(kConnectionLost));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The condition is never true, so messages are pumped until the limit runs out and a late
    // extra event would be in the list compared below.
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(m_window.Codes(),
              (std::vector<uint32_t>{kConnectionLoggedOn, kConnectionForcedExit, kConnectionLost}));
    EXPECT_FALSE(m_connection->IsConnected());
}

TEST_F(ConnectionTest, ServerMessagesStatusAndMarketNumbers) {
    Make();
    EventWindow watcher;
    m_connection->AddWatcher(watcher.Handle());
    LogOn();
    // The logon is followed by the market numbers.
    ASSERT_TRUE(PumpUntil([&] { return watcher.CountOf(1, kWmServerNumbers) == 1; }));
    const CServerConnection::MarketNumbers numbers = m_connection->GetMarketNumbers();
    // The one stock the server knows falls into one of the three counts, whichever that is.
    EXPECT_EQ(numbers.first[0] + numbers.first[1] + numbers.first[2], 1) << "one stock";

    m_server->Server().PushMessage("Maintenance tonight.\nBack at 6.");
    m_server->Server().PushMessage("Second");
    ASSERT_TRUE(m_window.WaitFor(kConnectionServerMessage, 2));
    // Messages come out oldest first with their line breaks kept, and an empty queue gives
    // nullopt.
    EXPECT_EQ(m_connection->PopServerMessage(), "Maintenance tonight.\nBack at 6.");
    EXPECT_EQ(m_connection->PopServerMessage(), "Second");
    EXPECT_EQ(m_connection->PopServerMessage(), std::nullopt);

    // The status is the whole rest of the reply, so commas in it must not cut it short.
    m_server->Server().PushStatus("Delayed, with commas, 15 min");
    ASSERT_TRUE(
        PumpUntil([&] { return m_connection->GetStatusText() == "Delayed, with commas, 15 min"; }));

    m_connection->RemoveWatcher(watcher.Handle());
    m_server->Server().PushBreadth();
    // This message follows the breadth on the same connection. Once it has arrived the breadth has
    // been handled too, so an unchanged count shows that the removed watcher was not told.
    m_server->Server().PushMessage("after");
    ASSERT_TRUE(m_window.WaitFor(kConnectionServerMessage, 3));
    EXPECT_EQ(watcher.CountOf(1, kWmServerNumbers), 1u);
}

TEST_F(ConnectionTest, BrokenRepliesAreReportedAndNeverCrash) {
    struct Case {
        ownserver::FaultyReply fault;
        bool resets;
    };
    // A reply whose structure can't be relied on resets the connection, since the start of the
    // next reply is then unknown. Text that is merely too long is cut, and the connection goes on.
    for (const Case& c : {Case{ownserver::FaultyReply::MalformedText, true},
                          Case{ownserver::FaultyReply::OverLongText, false},
                          Case{ownserver::FaultyReply::TruncatedBlock, true},
                          Case{ownserver::FaultyReply::CountsPastLength, true}}) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        Make();
        m_window.events.clear();
        LogOn();
        m_server->Server().SendFaultyReply(c.fault, 7);
        ASSERT_TRUE(m_window.WaitFor(kConnectionServerError));
        EXPECT_NE(m_connection->GetServerError().find("server"), std::string::npos)
            << m_connection->GetServerError();
        if (c.resets) {
            // Reset and logged on again.
            ASSERT_TRUE(m_window.WaitFor(kConnectionLoggedOn, 2));
            EXPECT_EQ(m_window.CountOf(kConnectionLost), 1u);
        } else {
            // The cut message is kept and the connection stays.
            ASSERT_TRUE(m_window.WaitFor(kConnectionServerMessage));
            const std::optional<std::string> message = m_connection->PopServerMessage();
            ASSERT_TRUE(message.has_value());
            // The limit applies to the whole body, and 10 characters of that are its head, so the
            // message is shorter by as much.
            EXPECT_EQ(message->size(), kTextBodyMax - 10) << "the body's head is not the message";
            EXPECT_EQ(m_window.CountOf(kConnectionLost), 0u);
            EXPECT_TRUE(m_connection->IsLoggedOn());
        }
        m_connection->Shutdown();
    }
}

TEST_F(ConnectionTest, PurgeFreesOnlySeriesWithoutClients) {
    // Built without Make: purging works on the cache alone and needs neither a server nor a logon.
    m_connection = std::make_unique<CServerConnection>(TestTimings(m_clock));
    CSeriesCache& cache = m_connection->GetSeriesCache();
    cache.Add("PLMT", -1, 0, 0, 7, 510);
    CSeriesCacheEntry* held = cache.Add("PLMT", -2, 0, 0, 8, 416);
    held->AddClient(m_window.Handle());
    m_connection->PurgeUnusedSeries();
    ASSERT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(cache.GetAt(0), held);
}

}  // namespace
}  // namespace server_test
