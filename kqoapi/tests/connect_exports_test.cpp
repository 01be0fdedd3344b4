#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/connect/service_port.h"
#include "kqoapi/connect/service_program.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/tests/handshake_peer.h"
#include "kqoapi/tests/stand_in_service.h"
#include "platform/base/net/service_entry.h"

namespace kqoapi::testing {
namespace {

constexpr std::int32_t kRefusedService = 1;  // the stand-in refuses it and stays connected

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Copies the old value, since the pointer from getenv may not survive setenv. The name is kept
    // as a bare pointer and has to outlive the object, as the literals used here do.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset before is removed again rather than left empty, because a reader
    // can tell the two apart.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Collects the pauses that a test's sleep hook is asked for, so retries run without delay. Static
// because the hook is a lambda without captures.
std::vector<int>& Sleeps() {
    static std::vector<int> sleeps;
    return sleeps;
}

int g_lookedUpPort = 0;

// The stand-in, started by the test or by the library, writes every message it receives to
// requests.log.
class ConnectTest : public StandInServiceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrepareFolder("kqoapi_connect_test_"));
        WriteConfig("request_log = " + LogPath() + "\n");
        Sleeps().clear();
        // Tests expect the ids 1 and 2 exactly, whatever ran before them in this process.
        SetNextRequestId(1);
    }

    void TearDown() override {
        // Still set when a test failed before its own stop; the started process would otherwise
        // outlive the test.
        if (m_startedService) StopStartedService();
        ServiceStart() = ServiceStartSettings{};
        SetServicePortLookup(nullptr);
        StandInServiceTest::TearDown();
    }

    // Connects without starting anything and sends the service its exit message.
    void StopStartedService() {
        // Cleared first, so TearDown doesn't try a second time after a test has stopped the
        // service.
        m_startedService = false;
        bMonitor* context = kqo_connect2(m_port);
        if (context == nullptr) return;
        // Service code 10 only gets a message built; type 990, stored over the header's own, is
        // what makes it the exit message.
        unsigned char* exit = BeginRequest(context, 10, kMsgHeaderSize);
        MsgHeader header = LoadMsgHeader(exit);
        header.type = 990;
        StoreMsgHeader(exit, header);
        bMonitorSendRequest(context, exit, -1, -1);
        // bMonitorSendRequest leaves the buffer with its caller, unlike the messages given to
        // FinishRequest in SendRequest.
        bFree(exit);
        kqo_disconnect(context);
    }

    void ConfigureProgram(const std::string& path) {
        RegistryStore().SetString(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "Path",
                                  path);
        // A failed assertion in a helper ends only the helper; the calling test goes on.
        ASSERT_TRUE(RegistryStore().Save());
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(LogPath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Lines of the stand-in's log that contain `text`, once `count` of them are there.
    long LoggedCount(const std::string& text, long count) {
        // Rereads the log until enough lines match and returns the last count, which may be higher
        // or, after a timeout, lower than asked. A count of 0 is met at the first look, so a check
        // for absence must follow a wait for some later line.
        long found = 0;
        Eventually([&] {
            found = 0;
            for (const std::string& line : LogLines()) found += line.find(text) != line.npos;
            return found >= count;
        });
        return found;
    }

    // Sends a header and 8 bytes of body, which the log shows as body=8. The length has to be
    // stored in the header by hand. Returns what FinishRequest gives: the request id, or 0 for
    // service code 4.
    int SendRequest(bMonitor* context, std::int32_t serviceCode) {
        unsigned char* message = BeginRequest(context, serviceCode, kMsgHeaderSize + 8);
        MsgHeader header = LoadMsgHeader(message);
        header.length = kMsgHeaderSize + 8;
        StoreMsgHeader(message, header);
        return FinishRequest(context, message, true);
    }

    bool m_startedService = false;  // a service the library started may still run
};

TEST_F(ConnectTest, ConnectsToTheServiceSendsAndDisconnects) {
    StartService(false);
    g_lookedUpPort = m_port;
    SetServicePortLookup([] { return g_lookedUpPort; });
    bMonitor* context = kqo_connect(0);
    ASSERT_NE(context, nullptr);
    EXPECT_GE(kqo_getsocket(context), 0);
    EXPECT_EQ(kqo_get_server_version(context), PeerVersion(1, 17, 0, 0));
    EXPECT_EQ(kqo_check_connection(context) & kPeerHandshakeDone, kPeerHandshakeDone);

    // Service code 4 gives 0 and uses up no id: the next request is number 1, and the log never
    // shows code 4.
    EXPECT_EQ(SendRequest(context, 4), 0);
    EXPECT_EQ(SendRequest(context, kRefusedService), 1);
    EXPECT_EQ(SendRequest(context, kRefusedService), 2);
    EXPECT_EQ(kqo_disconnect(context), 0);

    // The compact header towards a 1.17 service leaves the "Disconnect" text behind.
    EXPECT_EQ(LoggedCount("type=953 code=-1 id=-1 body=0 ", 1), 1);
    EXPECT_EQ(LoggedCount("type=950 code=1 id=1 body=8", 1), 1);
    EXPECT_EQ(LoggedCount("type=950 code=1 id=2 body=8", 1), 1);
    // The version report goes out under its fixed id 0x7FFFFFFF, which is why the test's own
    // requests still count from 1.
    EXPECT_EQ(LoggedCount("type=950 code=17 id=2147483647 body=80", 1), 1);
    EXPECT_EQ(LoggedCount("code=4 ", 0), 0);
}

TEST_F(ConnectTest, StartsTheServiceWhenRefused) {
    ConfigureProgram(KQOCOMM_EXECUTABLE);
    // Installs no recording hook, since a new process needs real time before it listens.
    ServiceStart() = {200, 50, nullptr};
    // The started process inherits both variables and takes its port and log settings from them,
    // so they must be set before the connect.
    const ScopedEnv port("KQOCOMM_PORT", std::to_string(m_port));
    const ScopedEnv config("KQOCOMM_CONFIG", ConfigPath());
    // Set before the connect, so that TearDown stops the service even if the assertion below ends
    // the test.
    m_startedService = true;
    bMonitor* context = kqo_connect(m_port);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(SendRequest(context, kRefusedService), 1);
    EXPECT_EQ(LoggedCount("type=950 code=1 id=1 ", 1), 1);

    kqo_disconnect(context);
    // The started service is nobody's child to kill: its exit message stops it.
    StopStartedService();
    EXPECT_TRUE(Eventually([&] { return !Accepts(m_port); }));
}

TEST_F(ConnectTest, RetriesEightTimesASecondApartWhenTheServiceNeverListens) {
    // This program exits at once and never opens the port, so each retry is refused.
    ConfigureProgram("/bin/true");
    ServiceStart().sleep = [](int ms) { Sleeps().push_back(ms); };
    EXPECT_EQ(kqo_connect(m_port), nullptr);
    // Eight tries have seven pauses between them, none after the last.
    EXPECT_EQ(Sleeps(), std::vector<int>(7, 1000));
    long failedConnects = 0;
    for (const std::string& text : TraceCapture::Texts())
        failedConnects += text.find("Failed connecting socket") != std::string::npos;
    // The first refused connect, which leads to the start, plus the eight tries after it.
    EXPECT_EQ(failedConnects, 1 + 8);
}

TEST_F(ConnectTest, NoProgramToStartFailsAtOnce) {
    ConfigureProgram((m_dir / "missing").string());
    // Points the search path at the test folder, so an installed kqocomm can't be found in place
    // of the missing one.
    const ScopedEnv path("PATH", m_dir.string());
    ServiceStart().sleep = [](int ms) { Sleeps().push_back(ms); };
    EXPECT_EQ(kqo_connect(m_port), nullptr);
    EXPECT_TRUE(Sleeps().empty());
    EXPECT_EQ(TraceCapture::Texts().back(), "kqo_connect: !!! No kqocomm program to start \n");
}

TEST_F(ConnectTest, PortZeroWithoutServicesEntryTouchesNothing) {
    if (platform::LookUpServicePort("OstraneComm", "tcp") != 0)
        GTEST_SKIP() << "this machine has an OstraneComm services entry";
    // An unchanged allocation count shows that the port is refused before a context is built.
    const MemoryStatistics before = GetMemoryStatistics();
    EXPECT_EQ(kqo_connect(0), nullptr);
    EXPECT_EQ(kqo_connect_asynch(0), nullptr);
    EXPECT_EQ(kqo_connect_remote("127.0.0.1", 0), nullptr);
    // No context was made, so no socket either.
    EXPECT_EQ(GetMemoryStatistics().allocations, before.allocations);
}

TEST_F(ConnectTest, RemoteConnectsTakeOnlyDottedAddresses) {
    StartService(false);
    // This name would normally resolve to the same machine, so the refusal is about its form and
    // not about reachability.
    EXPECT_EQ(kqo_connect_remote("localhost", m_port), nullptr);
    EXPECT_EQ(kqo_connect_remote(nullptr, m_port), nullptr);
    bMonitor* context = kqo_connect_remote("127.0.0.1", m_port);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->identityBlock, 1);
    EXPECT_EQ(kqo_disconnect(context), 0);

    // Asynchronous connects return as soon as the connection is under way.
    context = kqo_connect_remote_asynch("127.0.0.1", m_port);
    ASSERT_NE(context, nullptr);
    EXPECT_GE(kqo_getsocket(context), 0);
    // Version 0 means the peer's side of the handshake hasn't been read yet.
    EXPECT_EQ(kqo_get_server_version(context), 0);
    kqo_disconnect(context);
    context = kqo_connect_asynch(m_port);
    ASSERT_NE(context, nullptr);
    kqo_disconnect(context);
    EXPECT_EQ(kqo_connect_remote_asynch("localhost", m_port), nullptr);
}

TEST_F(ConnectTest, ServerConnectsReportThroughTheirStatus) {
    StartService(false);
    int status = 0;
    // A null address reports -9; a host name and a port where nobody listens both report -8. A
    // successful connect sets 11.
    EXPECT_EQ(kqo_connect_server_user(&status, nullptr, m_port, 1, 2, 3, 4, 5), nullptr);
    EXPECT_EQ(status, -9);
    EXPECT_EQ(kqo_connect_server(&status, "comm.example", m_port), nullptr);
    EXPECT_EQ(status, -8);
    EXPECT_EQ(kqo_connect_server(&status, "127.0.0.1", FreePort()), nullptr);
    EXPECT_EQ(status, -8);

    bMonitor* context = kqo_connect_server_user(&status, "127.0.0.1", m_port, 1, 2, 3, 4, 5);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(status, 11);
    EXPECT_EQ(context->identityBlock, 0);
    // The five user arguments land in entries 1 to 5, and the rest stay 0.
    const std::uint32_t record[10] = {0, 1, 2, 3, 4, 5, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(record, record + 10, context->identityRecord));
    EXPECT_EQ(SendRequest(context, kRefusedService), 1);
    EXPECT_EQ(kqo_disconnect(context), 0);
    // The disconnect is sent last, so once its line is logged, a version report would have been
    // there too and its absence means something.
    EXPECT_EQ(LoggedCount("type=953 ", 1), 1);
    // Server contexts send no version report.
    EXPECT_EQ(LoggedCount("code=17 ", 0), 0);
}

TEST(IdentityExports, IdentifyGivesTheHostAddress) {
    std::string host;
    std::uint32_t address = 0;
    ASSERT_EQ(platform::LocalHostName(&host), 0);
    ASSERT_TRUE(platform::ResolveIPv4(host, &address));
    unsigned char bytes[4];
    std::memcpy(bytes, &address, 4);
    const int expected[4] = {0, ReadNetworkWord(bytes), 0, 0};
    int identity[4] = {9, 9, 9, 9};
    EXPECT_EQ(kqo_identify(0, identity), 0);
    EXPECT_TRUE(std::equal(identity, identity + 4, expected));
    // The test's standard input is no socket: the flag finds no display connection.
    EXPECT_EQ(kqo_identify(1, identity), 0);
    EXPECT_TRUE(std::equal(identity, identity + 4, expected));
    EXPECT_EQ(kqo_identify(0, nullptr), -1996);
}

TEST(IdentityExports, QueriesOnContextsWithoutPeers) {
    EXPECT_EQ(kqo_getsocket(nullptr), -1907);
    EXPECT_EQ(kqo_check_connection(nullptr), -1907);
    EXPECT_EQ(kqo_get_server_version(nullptr), 0);
    EXPECT_EQ(kqo_disconnect(nullptr), -1907);
    EXPECT_EQ(kqo_setuser(nullptr, nullptr), -1907);

    // Without a context the flags are kept for contexts created later, which the 0x80 below
    // confirms. They go back to 0 right after the creation, before an assertion can end the test.
    EXPECT_EQ(kqo_trace_appl(nullptr, 0x80), 0);
    bMonitor* context = bMonitorCreate(kClientOnlyPort, "", kConnectPeerCapacity);
    kqo_trace_appl(nullptr, 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->traceFlags, 0x80u);
    EXPECT_EQ(kqo_getsocket(context), -1945);
    EXPECT_EQ(kqo_get_server_version(context), 0);
    const int identity[4] = {0, 0x0A000001, 7, 0};
    EXPECT_EQ(kqo_setuser(context, identity), 0);
    EXPECT_TRUE(std::equal(identity, identity + 4, context->identity));
    EXPECT_EQ(kqo_setuser(context, nullptr), -1996);
    EXPECT_EQ(kqo_disconnect(context), -1999);
}

}  // namespace
}  // namespace kqoapi::testing
