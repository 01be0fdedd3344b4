/*
 * Checks how the service's port is found through the registry store, with the service running,
 * started on demand, or not startable. The fixture gives each test a store in a folder of its own
 * and answers the running check from g_running, which each test sets before it asks for a port.
 * ExchangePortOnTermServer may start a program and wait for its port, while
 * ReadPortOfRunningService is also asked with no service running.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <thread>

#include "kqoapi/connect/service_program.h"
#include "kqoapi/connect/term_server_port.h"
#include "kqoapi/registry/port_exchange.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/trace_capture.h"
#include "platform/base/file_lock.h"

namespace kqoapi::testing {
namespace {

// What the running check reports: 1 lets the stored port be read, 0 makes the exchange start a
// program, -1 yields port 0 from both calls.
int g_running = 0;

class TermServerPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("kqoapi_term_port_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        SetRegistryFolder(m_dir.string());
        SetServiceRunningCheck([] { return g_running; });
    }

    void TearDown() override {
        SetServiceRunningCheck(nullptr);
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
    TraceCapture m_capture;
};

TEST_F(TermServerPortTest, RunningServiceHasItsPortRead) {
    g_running = 1;
    ASSERT_EQ(bMonitorWritePortOnTermServer(9123), 1);
    EXPECT_EQ(ExchangePortOnTermServer(), 9123);
    EXPECT_EQ(ReadPortOfRunningService(), 9123);
    // 9123 is still in the store, so the zeros below come from the check's answer and not from a
    // missing port.
    g_running = -1;
    EXPECT_EQ(ExchangePortOnTermServer(), 0);
    EXPECT_EQ(ReadPortOfRunningService(), 0);
    g_running = 0;
    EXPECT_EQ(ReadPortOfRunningService(), 0);
}

// The started service announces its port through the store; here a thread plays its part.
TEST_F(TermServerPortTest, StartedServiceIsAwaitedUntilItWritesItsPort) {
    g_running = 0;
    ASSERT_EQ(bMonitorWritePortOnTermServer(4444), 1);
    platform::ProfileStore& store = RegistryStore();
    store.SetString(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "Path", "/bin/true");
    ASSERT_TRUE(store.Save());
    // /bin/true exits without writing anything, so this thread supplies the port, sharing only the
    // store's file with the caller. The 200 ms leave time for 4444 to be cleared first; a port
    // written before that could be cleared with it.
    std::thread service([dir = m_dir] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        platform::ProfileStore other((dir / "kqoapi-registry.ini").string());
        other.SetInt(RegistrySection(RegistryRoot::CurrentUser, kKqoCommParametersKey), "Port",
                     9555);
        other.Save();
    });
    // The stale port is cleared first, so only the new service's port is taken.
    EXPECT_EQ(ExchangePortOnTermServer(), 9555);
    // Must be joined before the test returns: destroying a joinable thread ends the process, and
    // TearDown removes the folder it writes to.
    service.join();
}

TEST_F(TermServerPortTest, NoProgramToStartGivesPortZero) {
    g_running = 0;
    // Copied to a string, since setenv may invalidate the pointer getenv returned.
    const char* path = std::getenv("PATH");
    const std::string saved = path == nullptr ? "" : path;
    ::setenv("PATH", m_dir.c_str(), 1);
    EXPECT_EQ(ExchangePortOnTermServer(), 0);
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(bMonitorReadPortOnTermServer(), 0);
}

}  // namespace
}  // namespace kqoapi::testing
