/*
 * Runs the service as a separate process on a port of its own, with its settings in a temporary
 * folder shared by the whole test program. Start writes the configuration, installs, launches and
 * then polls the port. Shutdown works by port as well as by process, because a client may have
 * started a replacement that this object holds no handle to.
 */
#include "zeb/tests/stand_in_service.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/tests/scoped_env.h"
#include "services/kqocomm/codec/msg_header.h"
#include "zeb/tests/status_log.h"

namespace zeb::testing {
namespace {

class PrivateConfigFolder : public ::testing::Environment {
public:
    void SetUp() override {
        std::filesystem::create_directories(ConfigFolder());
        m_variable = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", ConfigFolder().c_str());
    }
    void TearDown() override {
        // The override is dropped before its folder is deleted. A failed deletion is ignored and
        // fails no test.
        m_variable.reset();
        std::error_code ignored;
        std::filesystem::remove_all(ConfigFolder(), ignored);
    }

private:
    std::unique_ptr<ScopedEnv> m_variable;
};

// Registered during static initialization, so it is in place before the tests run; GoogleTest owns
// and deletes the object.
[[maybe_unused]] ::testing::Environment* const g_configFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateConfigFolder);

// Binding port 0 lets the system choose; a return of 0 means failure.
std::uint16_t FreePort() {
    platform::TcpListener probe;
    if (!probe.Listen("127.0.0.1", 0)) return 0;
    return probe.Port();
}

}  // namespace

std::filesystem::path ConfigFolder() {
    // Chosen once on first use, so every caller gets the same path.
    static const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("zeb_config_" + std::to_string(std::random_device{}()));
    return folder;
}

bool StandInService::Start() {
    m_port = FreePort();
    if (m_port == 0) return false;
    const std::filesystem::path serviceFolder = ConfigFolder() / "kqocomm";
    std::filesystem::create_directories(serviceFolder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // installer starts.
    std::ofstream(serviceFolder / "kqocomm.conf") << "port = " << m_port << "\n";
    platform::SpawnedProcess install;
    if (!install.Start(KQOCOMM_EXECUTABLE, {"--install"}, {}) || install.WaitForExit(20000) != 0)
        return false;
    if (!m_process.Start(KQOCOMM_EXECUTABLE, {}, {})) return false;
    // Retried, not timed: a loaded machine may be slow to start it.
    return Eventually([&] {
        return platform::TcpSocket::ConnectLoopback(m_port, 500).IsValid();
    });
}

void StandInService::Kill() {
    if (m_process.IsRunning()) m_process.Kill();
}

void StandInService::Shutdown() {
    Kill();
    // Without a port, Start never got as far as launching anything.
    if (m_port == 0) return;
    AskToExit();
    EXPECT_TRUE(
        Eventually([&] { return !platform::TcpSocket::ConnectLoopback(m_port, 500).IsValid(); }));
}

void StandInService::AskToExit() {
    platform::TcpSocket socket = platform::TcpSocket::ConnectLoopback(m_port, 500);
    if (!socket.IsValid()) return;
    // A hello first: the service closes a connection that begins with anything else.
    kqocomm::MsgHeader hello;
    hello.type = kqocomm::kTypeHello;
    hello.requestId = 0;
    hello.SetDescription("Version 1.17.0.0|0|0");
    const std::vector<std::uint8_t> helloBody(24, 0);
    kqocomm::MsgHeader exit;
    exit.type = kqocomm::kTypeExit;
    exit.requestId = 0;
    // Both messages go over one connection in this order. Write results are ignored, as Shutdown
    // judges success by the port refusing connections.
    for (const auto& message :
         {kqocomm::EncodeMessage(hello, helloBody, false), kqocomm::EncodeMessage(exit, {}, false)})
        socket.WriteAll(message.data(), message.size(), 2000);
}

}  // namespace zeb::testing
