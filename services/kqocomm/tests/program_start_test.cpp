#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/process/spawned_process.h"
#include "platform/base/testing/eventually.h"
#include "services/kqocomm/tests/raw_client.h"

namespace kqocomm {
namespace {

using test::RawClient;

uint16_t FreePort() {
    platform::TcpListener probe;
    if (!probe.Listen("127.0.0.1", 0)) return 0;
    return probe.Port();
}

// The program starts without arguments, listens on the port its environment
// names, greets a client and leaves on the exit message.
TEST(ProgramStart, ListensWithoutArgumentsAndExitsOnRequest) {
    const uint16_t port = FreePort();
    ASSERT_NE(port, 0);
    const auto folder =
        std::filesystem::temp_directory_path() / ("kqocomm_start_" + std::to_string(port));
    std::filesystem::create_directories(folder);
    // Replay mode from the configuration file.
    std::ofstream(folder / "replay.txt") << "security|ACME Stock|ACME FROM FILE\n";
    std::ofstream(folder / "kqocomm.conf")
        << "data_file = " << (folder / "replay.txt").string() << "\n";
    platform::SpawnedProcess program;
    ASSERT_TRUE(program.Start(KQOCOMM_EXECUTABLE, {},
                              {{"KQOCOMM_PORT", std::to_string(port)},
                               {"KQOCOMM_CONFIG", (folder / "kqocomm.conf").string()}}));
    RawClient client;
    // Retried, not timed: a loaded build machine may be slow to start it.
    // A program started under the sanitizers on a loaded machine takes a while to listen.
    bool connected = false;
    platform::testing::Eventually(
        [&] { return (connected = client.Connect(port, 1000)) || !program.IsRunning(); },
        std::chrono::seconds(60));
    ASSERT_TRUE(connected);
    ASSERT_TRUE(client.Send(RawClient::Hello(port, client.LocalPort())));
    const std::vector<uint8_t> grant = client.ReceiveGrant();
    ASSERT_EQ(grant.size(), 100u);
    EXPECT_EQ(grant[3], 0xb8);
    std::vector<uint8_t> headerBody = test::Hex("00 00 00 01 00 00 00 00 00 00 00 01");
    test::AppendText(headerBody, "ACME Stock");
    ASSERT_TRUE(client.Send(RawClient::Request(38, 1, headerBody)));
    const std::vector<uint8_t> header = client.Receive();
    ASSERT_EQ(header.size(), 24u + 4u + 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data() + 24 + 4 + 28)),
              "ACME FROM FILE");
    ASSERT_TRUE(client.Send(RawClient::Admin(990, 10)));
    EXPECT_EQ(program.WaitForExit(20000), 0);
    // It installed the field table clients need beside its configuration.
    EXPECT_TRUE(std::filesystem::exists(folder / "fieldtable.dat"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kqocomm
