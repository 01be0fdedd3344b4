#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/process_state_guard.h"
#include "kqoapi/tests/trace_capture.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/process/spawned_process.h"
#include "platform/base/testing/eventually.h"

namespace kqoapi::testing {

using platform::testing::Eventually;

// A loopback port nobody listens on right now; 0 if none could be had.
inline std::uint16_t FreePort() {
    platform::TcpListener probe;
    if (!probe.Listen("127.0.0.1", 0)) return 0;
    return probe.Port();
}

inline bool Accepts(std::uint16_t port) {
    return platform::TcpSocket::ConnectLoopback(port, 500).IsValid();
}

// The stand-in service on a free port of its own, with a registry and its kqocomm.conf in a
// folder of their own; the library's sockets bind ephemeral ports so tests can run side by side.
class StandInServiceTest : public ::testing::Test {
protected:
    // Declared first so it puts the library back after every other member is gone.
    ProcessStateGuard m_processState;

    // The folder, named from `prefix`, the bind hook and the port.
    void PrepareFolder(const std::string& prefix) {
        m_dir = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        SetRegistryFolder(m_dir.string());
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        m_port = FreePort();
        ASSERT_NE(m_port, 0);
    }

    void WriteConfig(const std::string& text) const { std::ofstream(ConfigPath()) << text; }

    // Starts the stand-in and waits until it accepts; with `connect`, connects m_context to it.
    void StartService(bool connect) {
        ASSERT_TRUE(m_service.Start(
            KQOCOMM_EXECUTABLE, {},
            {{"KQOCOMM_PORT", std::to_string(m_port)}, {"KQOCOMM_CONFIG", ConfigPath()}}));
        const bool accepting = Eventually([&] { return Accepts(m_port); });
        if (!connect) {
            ASSERT_TRUE(accepting);
            return;
        }
        // A stand-in that never accepted shows in the failed connect.
        m_context = kqo_connect(m_port);
        ASSERT_NE(m_context, nullptr);
    }

    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
        if (m_service.IsRunning()) m_service.Kill();
        SetBindAttempt(nullptr);
        ResetBindRotation();
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    std::string ConfigPath() const { return (m_dir / "kqocomm.conf").string(); }
    std::string LogPath() const { return (m_dir / "requests.log").string(); }

    std::filesystem::path m_dir;
    std::uint16_t m_port = 0;
    platform::SpawnedProcess m_service;
    bMonitor* m_context = nullptr;
    TraceCapture m_capture;
};

}  // namespace kqoapi::testing
