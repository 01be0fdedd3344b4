#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/process/current_process.h"
#include "platform/base/process/spawned_process.h"
#include "platform/base/testing/eventually.h"
#include "platform/base/testing/process_cpu_time.h"
#include "services/kqocomm/codec/new_format_frame.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/tests/service_fixture.h"
#include "services/market/generated_market.h"
#include "services/market/scripted_market.h"

// Notices, refusals, the hello prompt and the faults the service commits on purpose, as a raw
// client sees them: golden bytes worked out by hand.

namespace kqocomm {
namespace {

using test::AppendText;
using test::AppendWord;
using test::Hex;
using test::RawClient;
using test::ToHex;

// A request whose reply is one whole message: the extended header of ACME.
std::vector<uint8_t> HeaderRequest(int32_t requestId) {
    std::vector<uint8_t> body = Hex("00 00 00 00 00 00 00 00 00 00 00 01");
    AppendText(body, "ACME Stock");
    return RawClient::Request(38, requestId, body);
}

constexpr size_t kHeaderReplySize = 24 + 4 + 256;

class ServiceFaults : public test::ServiceTest {
protected:
    uint32_t Port() const { return m_service->Port(); }
};

TEST_F(ServiceFaults, NoticesGoldenBytes) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    RawClient client;
    Greet(client);
    const auto pid = static_cast<uint32_t>(platform::CurrentProcessId());

    // 954 with a request id of its own: the address and port, the text, and the record the
    // client sends back {process id, code, 0, 0}.
    Notice admin;
    admin.requestId = 77;
    m_service->SendNotice(admin).wait();
    std::vector<uint8_t> expected = Hex(R"(
        00 00 03 ba 00 00 00 43 00 00 00 4d 00 00 01 00
        ff ff f7 87 00 00 00 09 7f 00 00 01 00 00 00 00
        41 64 6d 69 6e 20 4e 6f 74 69 66 69 63 61 74 69
        6f 6e 00 00 00 00 00 ff ff f7 87 00 00 00 00 00
        00 00 00)");
    PutU32At(expected, 28, Port());
    PutU32At(expected, 51, pid);
    EXPECT_EQ(ToHex(client.Receive()), ToHex(expected));

    // 957, a routing status change: one peer, the service itself, up.
    Notice routing;
    routing.type = kTypeServerNotice;
    routing.code = kNoticeRoutingChange;
    m_service->SendNotice(routing).wait();
    expected = Hex(R"(
        00 00 03 bd 00 00 00 34 c0 00 00 00 00 00 01 00
        ff ff f7 73 00 00 00 09 7f 00 00 01 00 00 00 00
        00 00 00 01 7f 00 00 01 00 00 00 00 00 00 00 01
        00 00 00 00)");
    PutU32At(expected, 28, Port());
    PutU32At(expected, 40, Port());
    PutU32At(expected, 48, pid);
    EXPECT_EQ(ToHex(client.Receive()), ToHex(expected));

    // 956, the user on hold: the address and port only.
    Notice hold;
    hold.type = kTypeCommNotice;
    hold.code = kNoticeUserOnHold;
    m_service->SendNotice(hold).wait();
    expected = Hex(R"(
        00 00 03 bc 00 00 00 20 c0 00 00 00 00 00 01 00
        ff ff f7 7a 00 00 00 09 7f 00 00 01 00 00 00 00)");
    PutU32At(expected, 28, Port());
    EXPECT_EQ(ToHex(client.Receive()), ToHex(expected));

    Notice meter;
    meter.type = kTypeMeterControl;
    m_service->SendNotice(meter).wait();
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 04 2a 00 00 00 20 c0 00 00 00 00 00 01 00
        ff ff f7 88 00 00 00 09 00 00 00 01 00 00 00 00)")));
}

// Notices of the configuration follow every grant, in their order.
TEST_F(ServiceFaults, ConfiguredNoticesFollowTheGrant) {
    ServiceConfig config;
    std::string error;
    const auto path = std::filesystem::temp_directory_path() /
                      ("kqocomm_notices_" + std::to_string(platform::CurrentProcessId()));
    std::ofstream(path) << "notice = 956 -2182\nnotice = 954 -2163 5\n";
    ASSERT_TRUE(LoadServiceConfig(path.string(), &config, &error)) << error;
    std::filesystem::remove(path);
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient client;
    Greet(client);
    const std::vector<uint8_t> hold = client.Receive();
    ASSERT_EQ(hold.size(), 32u);
    EXPECT_EQ(GetI32(hold.data()), 956);
    EXPECT_EQ(GetI32(hold.data() + 16), -2182);
    const std::vector<uint8_t> admin = client.Receive();
    ASSERT_GT(admin.size(), 24u);
    EXPECT_EQ(GetI32(admin.data()), 954);
    EXPECT_EQ(GetI32(admin.data() + 8), 5);
    EXPECT_EQ(GetI32(admin.data() + 16), -2163);
}

// A client that says nothing is asked for its hello (984, in the full header: the service
// does not know its version yet); one that greets in time is not.
TEST_F(ServiceFaults, SilentClientsAreAskedForTheirHello) {
    ServiceConfig config;
    config.helloWaitMs = 200;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient silent;
    ASSERT_TRUE(silent.Connect(m_service->Port()));
    EXPECT_TRUE(silent.Receive(100).empty());
    m_steadyMs += 200;
    std::vector<uint8_t> expected = Hex(R"(
        00 00 03 d8 00 00 00 58 00 00 00 00 00 00 00 00
        7f 00 00 01 00 00 00 00 00 00 00 00 7f 00 00 01
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 ff ff ff ff 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00)");
    PutU32At(expected, 20, silent.LocalPort());
    PutU32At(expected, 32, Port());
    EXPECT_EQ(ToHex(silent.Receive()), ToHex(expected));
    ASSERT_TRUE(silent.Send(RawClient::Hello(m_service->Port(), silent.LocalPort())));
    EXPECT_EQ(silent.Receive().size(), 100u);  // the grant
    EXPECT_TRUE(silent.Receive(100).empty());  // asked once

    RawClient prompt;
    ASSERT_TRUE(prompt.Connect(m_service->Port()));
    ASSERT_TRUE(prompt.Send(RawClient::Hello(m_service->Port(), prompt.LocalPort())));
    EXPECT_EQ(prompt.Receive().size(), 100u);
    m_steadyMs += 1000;
    EXPECT_TRUE(prompt.Receive(100).empty());
}

TEST_F(ServiceFaults, ConfiguredRefusalsGoldenBytes) {
    ServiceConfig config;
    config.refusedCodes = {1};
    config.noDataCodes = {15};
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Request(1, 81, Hex("00 00 00 00"))));
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 b9 00 00 00 18 00 00 00 51 00 00 01 00 00 00 00 00 ff ff ff ff)")));
    ASSERT_TRUE(client.Send(RawClient::Request(15, 82, Hex("00 00 00 00"))));
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 18 00 00 00 52 00 00 01 00 ff ff ff e1 00 00 00 0f)")));
    StopService();

    config = {};
    config.refuseConnections = true;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient refused;
    Greet(refused);
    ASSERT_TRUE(refused.Send(HeaderRequest(83)));
    EXPECT_EQ(ToHex(refused.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 18 00 00 00 53 00 00 01 00 ff ff ff 33 00 00 00 26)")));
}

// A request whose body does not hold what its code promises gets a refusal, whatever the
// code; the connection stays.
TEST_F(ServiceFaults, MalformedRequestsAreRefused) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    RawClient client;
    Greet(client);
    const int32_t codes[] = {1,  2,  3,  5,  7,  8,  13, 14, 15, 16, 22, 28, 30, 37, 38,
                             46, 49, 50, 61, 67, 68, 69, 70, 71, 72, 74, 75, 80, 87, 95};
    int32_t id = 100;
    for (const int32_t code : codes) {
        for (const char* body : {"00 00 7f ff", "41 42 43"}) {
            ASSERT_TRUE(client.Send(RawClient::Request(code, ++id, Hex(body))));
            const std::vector<uint8_t> reply = client.Receive();
            ASSERT_EQ(reply.size(), 24u) << code << " " << body;
            EXPECT_EQ(GetI32(reply.data()), 953) << code << " " << body;
            EXPECT_EQ(GetI32(reply.data() + 8), id);
        }
    }
}

// A drop cuts the next message in the middle and closes; a malformed frame claims a length
// past every message and closes. Once: the next client is served in full.
TEST_F(ServiceFaults, DropAndMalformedGoldenBytesOnce) {
    const std::pair<FaultKind, const char*> cases[] = {
        {FaultKind::Drop, R"(
            00 00 03 c2 00 00 00 58 c0 00 00 00 00 00 01 00
            00 00 00 00 00 00 00 09 00 00 00 00 00 00 00 00
            00 00 00 00 00 00 00 00 00 00 00 00)"},
        {FaultKind::Malformed, R"(
            00 00 03 c2 7f ff ff f0 c0 00 00 00 00 00 01 00
            00 00 00 00 00 00 00 09)"},
    };
    for (const auto& [kind, cut] : cases) {
        ServiceConfig config;
        config.fault.kind = kind;
        config.fault.afterMessages = 2;
        ASSERT_NO_FATAL_FAILURE(StartService(config));
        RawClient client;
        Greet(client);
        ASSERT_TRUE(client.Send(HeaderRequest(1)));
        ASSERT_TRUE(client.Send(HeaderRequest(2)));
        EXPECT_EQ(client.Receive().size(), kHeaderReplySize);
        EXPECT_EQ(client.Receive().size(), kHeaderReplySize);
        EXPECT_TRUE(client.Closed());
        EXPECT_EQ(ToHex(client.Pending()), ToHex(Hex(cut)));

        RawClient next;
        Greet(next);
        for (int32_t id = 3; id <= 5; ++id) {
            ASSERT_TRUE(next.Send(HeaderRequest(id)));
            EXPECT_EQ(next.Receive().size(), kHeaderReplySize);
        }
        StopService();
    }
}

// Repeated, a drop hits every client; by time, it comes when the clock has moved on far
// enough after the grant, with no message to wait for.
TEST_F(ServiceFaults, RepeatedDropsByTime) {
    ServiceConfig config;
    config.fault.kind = FaultKind::Drop;
    config.fault.afterMs = 500;
    config.fault.repeat = true;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient first;
    RawClient second;
    Greet(first);
    Greet(second);
    m_steadyMs += 499;
    ASSERT_TRUE(first.Send(HeaderRequest(1)));
    EXPECT_EQ(first.Receive().size(), kHeaderReplySize);
    m_steadyMs += 1;
    EXPECT_TRUE(first.Closed());
    EXPECT_TRUE(second.Closed());
    EXPECT_EQ(second.Pending().size(), 44u);
}

// A stall holds replies back until its time is over, then delivers them on the same
// connection; repeated, it comes again as many messages after its end.
TEST_F(ServiceFaults, RepeatedStallsDelayThenResume) {
    ServiceConfig config;
    config.fault.kind = FaultKind::Stall;
    config.fault.stallMs = 1000;
    config.fault.afterMessages = 1;
    config.fault.repeat = true;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    RawClient client;
    Greet(client);
    for (int32_t id = 1; id <= 2; ++id) {
        ASSERT_TRUE(client.Send(HeaderRequest(id)));
        EXPECT_TRUE(client.Receive(200).empty()) << id;
        m_steadyMs += 999;
        EXPECT_TRUE(client.Receive(100).empty()) << id;
        m_steadyMs += 1;
        const std::vector<uint8_t> reply = client.Receive();
        ASSERT_EQ(reply.size(), kHeaderReplySize) << id;
        EXPECT_EQ(GetI32(reply.data() + 8), id);
    }
}

// A client that goes away during its stall, or never reads what was queued before its cut,
// is dropped cleanly; the service goes on serving.
TEST_F(ServiceFaults, ClientsGoneMidFaultAreDroppedCleanly) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    {
        RawClient leaving;
        Greet(leaving);
        m_service->InjectFault(FaultKind::Stall, 1000).wait();
        ASSERT_TRUE(leaving.Send(HeaderRequest(1)));
    }
    m_steadyMs += 1000;
    RawClient reader;
    Greet(reader);
    ASSERT_TRUE(reader.Send(HeaderRequest(2)));
    EXPECT_EQ(reader.Receive().size(), kHeaderReplySize);

    RawClient deaf;
    Greet(deaf);
    std::vector<uint8_t> many;
    for (int32_t id = 1; id <= 20000; ++id) {
        const auto request = HeaderRequest(id);
        many.insert(many.end(), request.begin(), request.end());
    }
    ASSERT_TRUE(deaf.Send(many));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    m_service->InjectFault(FaultKind::Drop, 0).wait();
    m_steadyMs += 5000;  // its queue never drains: it is closed once it had long enough
    EXPECT_TRUE(deaf.Closed(10000));
    RawClient later;
    Greet(later);
    ASSERT_TRUE(later.Send(HeaderRequest(3)));
    EXPECT_EQ(later.Receive().size(), kHeaderReplySize);
}

// The replay, telling the test of every pass: the service asks it for live ticks once a pass,
// after serving its clients and before writing to them.
class PassWatchingMarket : public market::ScriptedMarket {
public:
    explicit PassWatchingMarket(std::function<void(int64_t steadyMs)> onPass)
        : ScriptedMarket(Script()), m_onPass(std::move(onPass)) {}

    std::vector<market::MarketTick> AdvanceTo(int64_t steadyMs, int64_t utcSeconds,
                                              const std::vector<std::string>& watched) override {
        m_onPass(steadyMs);
        return ScriptedMarket::AdvanceTo(steadyMs, utcSeconds, watched);
    }

private:
    static market::MarketScript Script() {
        market::MarketScript script;
        std::string error;
        EXPECT_TRUE(market::ParseMarketScript(test::kScript, &script, &error)) << error;
        return script;
    }

    std::function<void(int64_t)> m_onPass;
};

// Tests that act in the middle of a pass. What the market's hook uses outlives the service,
// which the fixture stops first.
class ServicePasses : public ServiceFaults {
protected:
    void StartWatched(const ServiceConfig& config, std::function<void(int64_t)> onPass) {
        StartService(config, std::make_unique<PassWatchingMarket>(std::move(onPass)));
    }

    std::atomic<int64_t> m_stallEndMs{0};
    int m_passesAfterStall = 0;
    std::atomic<bool> m_holdNextPass{false};
    std::promise<void> m_held;
    std::promise<void> m_release;
};

// A client hangs up over an unread reply with a hundred requests still in the service's
// socket, held there by a stall. Once the stall is over the service answers them 32 a pass, and
// the first write after its first slice finds the client unreachable. A fault that comes while
// the rest wait (the plan's drop, due after 40 answers, or a drop injected in the pass after)
// leaves no client that keeps its place: the service waits idle rather than polling a socket
// that can only report its hang-up, the one place is free for the next client, and the plan's
// one drop is kept for a client it can reach.
TEST_F(ServicePasses, AnUnreachableClientLeavesWhicheverFaultComesWhileItsRequestsWait) {
    const struct {
        const char* what;
        bool planned;
    } cases[] = {{"the plan's drop", true}, {"a drop injected", false}};
    for (const auto& fault : cases) {
        SCOPED_TRACE(fault.what);
        m_stallEndMs = INT64_MAX;
        m_passesAfterStall = 0;
        ServiceConfig config;
        config.maxClients = 1;
        if (fault.planned) {
            config.fault.kind = FaultKind::Drop;
            config.fault.afterMessages = 40;
        }
        const bool injected = !fault.planned;
        ASSERT_NO_FATAL_FAILURE(StartWatched(config, [this, injected](int64_t nowMs) {
            // The second pass after the stall has written to it once.
            if (injected && nowMs >= m_stallEndMs && ++m_passesAfterStall == 2)
                m_service->InjectFault(FaultKind::Drop, 0);
        }));
        {
            RawClient leaving;
            Greet(leaving);
            const size_t logged = m_service->Log().Entries().size();
            ASSERT_TRUE(leaving.Send(HeaderRequest(1)));
            ASSERT_TRUE(platform::testing::Eventually(
                [&] { return m_service->Log().Entries().size() == logged + 1; }));
            // The stall also starts its count of messages afresh.
            m_stallEndMs = m_steadyMs + 1000;
            m_service->InjectFault(FaultKind::Stall, 1000).wait();
            std::vector<uint8_t> requests;
            for (uint32_t id = 1; id <= 100; ++id) {
                const std::vector<uint8_t> frame =
                    EncodeNewFormatFrame(kTypeDesubscribe, id, kPayloadBer, Hex("30 80"));
                requests.insert(requests.end(), frame.begin(), frame.end());
            }
            ASSERT_TRUE(leaving.Send(requests));
        }
        m_steadyMs = m_stallEndMs.load();
        const int64_t cpuBefore = platform::ProcessCpuMilliseconds();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        // A spinning loop takes the whole second.
        EXPECT_LT(platform::ProcessCpuMilliseconds() - cpuBefore, 500);
        {
            RawClient next;
            ASSERT_EQ(Greet(next).size(), 100u);
            std::vector<uint8_t> asked;
            for (int32_t id = 1; id <= 40; ++id) {
                const std::vector<uint8_t> request = HeaderRequest(id);
                asked.insert(asked.end(), request.begin(), request.end());
            }
            ASSERT_TRUE(next.Send(asked));
            for (int32_t id = 1; id <= 40; ++id)
                ASSERT_EQ(next.Receive().size(), kHeaderReplySize) << id;
            // The plan's drop follows the fortieth answer: half a message, then the close.
            EXPECT_EQ(next.Closed(fault.planned ? 5000 : 300), fault.planned);
            EXPECT_EQ(next.Pending().size(), fault.planned ? 44u : 0u);
        }
        StopService();
    }
}

// A client resets the connection right after its hello, and the fault plan's drop comes with
// the notice that follows its grant: the grant's write fails on a client dropped on purpose,
// which then goes, leaving its place to the next client.
TEST_F(ServicePasses, AClientDroppedWithItsGrantAndGoneLeavesItsPlace) {
    ServiceConfig config;
    config.maxClients = 1;
    config.helloWaitMs = 100;
    config.notices.push_back({});
    config.fault.kind = FaultKind::Drop;
    config.fault.afterMessages = 1;
    const std::shared_future<void> released = m_release.get_future().share();
    ASSERT_NO_FATAL_FAILURE(StartWatched(config, [this, released](int64_t) {
        if (!m_holdNextPass.exchange(false)) return;
        m_held.set_value();
        released.wait();
    }));
    RawClient gone;
    ASSERT_TRUE(gone.Connect(m_service->Port()));
    // Asked for its hello once the service has taken it.
    ASSERT_TRUE(platform::testing::Eventually([&] {
        m_steadyMs += 100;
        return !gone.Receive(50).empty();
    }));
    // It is gone before the service reads its hello.
    m_holdNextPass = true;
    m_held.get_future().wait();
    const bool sent = gone.Send(RawClient::Hello(m_service->Port(), gone.LocalPort()));
    gone.Reset();
    m_release.set_value();
    ASSERT_TRUE(sent);
    RawClient next;
    EXPECT_EQ(Greet(next).size(), 100u);
}

// The parameter message: this client takes two events a second of a market that makes twenty.
TEST_F(ServiceFaults, ParametersThinAClientsTicks) {
    ServiceConfig config;
    config.ticksPerSecond = 20;
    ASSERT_NO_FATAL_FAILURE(StartService(config, std::make_unique<market::GeneratedMarket>(
                                                     market::GeneratedMarketOptions{5, 20.0})));
    RawClient slow;
    RawClient fast;
    Greet(slow);
    Greet(fast);
    std::vector<uint8_t> parameters = Hex(R"(
        00 00 03 e1 00 00 00 20 c0 00 00 00 00 00 01 00
        00 00 00 00 00 00 00 0a 00 00 00 01 00 00 00 02)");
    ASSERT_TRUE(slow.Send(parameters));
    for (RawClient* client : {&slow, &fast}) {
        ASSERT_TRUE(client->Send(RawClient::Request(50, 1, test::MonitorBody("PMX Index"))));
        ASSERT_EQ(client->Receive().size(), 48u);
    }
    // A second in steps of 10 ms, the service making its passes between them: most see no
    // event, and the slow client's credit grows all the same.
    for (int step = 0; step < 100; ++step) {
        m_steadyMs += 10;
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    const auto events = [](RawClient& client) {
        size_t count = 0;
        for (auto ticks = client.Receive(); !ticks.empty(); ticks = client.Receive(300))
            for (size_t at = 24; at + 20 <= ticks.size(); at += 20) count += ticks[at + 14] != 7;
        return count;
    };
    const size_t slowEvents = events(slow);
    EXPECT_GE(slowEvents, 1u);
    EXPECT_LE(slowEvents, 2u);
    EXPECT_EQ(events(fast), 20u);
    // A parameter the service does not know is passed over; the connection stays.
    PutU32At(parameters, 24, 9);
    ASSERT_TRUE(slow.Send(parameters));
    ASSERT_TRUE(slow.Send(HeaderRequest(7)));
    EXPECT_EQ(slow.Receive().size(), kHeaderReplySize);
}

uint16_t ServiceFaultsFreePort() {
    platform::TcpListener probe;
    return probe.Listen("127.0.0.1", 0) ? probe.Port() : 0;
}

// SIGUSR1 makes the running program commit its configured fault at once; the grant told
// the client whom to signal.
TEST(FaultSignal, SigusrOneCommitsTheConfiguredFault) {
    const uint16_t port = ServiceFaultsFreePort();
    ASSERT_NE(port, 0);
    const auto folder =
        std::filesystem::temp_directory_path() / ("kqocomm_signal_" + std::to_string(port));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "kqocomm.conf") << "fault = malformed\n";
    platform::SpawnedProcess program;
    ASSERT_TRUE(program.Start(KQOCOMM_EXECUTABLE, {},
                              {{"KQOCOMM_PORT", std::to_string(port)},
                               {"KQOCOMM_CONFIG", (folder / "kqocomm.conf").string()}}));
    RawClient client;
    // A program started under the sanitizers on a loaded machine takes a while to listen.
    bool connected = false;
    platform::testing::Eventually(
        [&] { return (connected = client.Connect(port, 1000)) || !program.IsRunning(); },
        std::chrono::seconds(60));
    ASSERT_TRUE(connected);
    ASSERT_TRUE(client.Send(RawClient::Hello(port, client.LocalPort())));
    const std::vector<uint8_t> grant = client.ReceiveGrant();
    ASSERT_EQ(grant.size(), 100u);
    ASSERT_TRUE(program.SendSignal(SIGUSR1));
    EXPECT_TRUE(client.Closed());
    ASSERT_EQ(client.Pending().size(), 24u);
    EXPECT_EQ(GetU32(client.Pending().data() + 4), 0x7FFFFFF0u);
    EXPECT_TRUE(program.IsRunning());
    program.Kill();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kqocomm
