#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/process/spawned_process.h"

namespace ownserver::testing {

// The real ownserver program on a free loopback port, with a configuration
// file of the test's own in a temporary folder; for tests of clients that
// want the program itself rather than the in-process server. The path to the
// program comes from the build (a test target gets it as a definition).
class OwnServerProgram {
public:
    ~OwnServerProgram() {
        m_process.Kill();
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    // Writes `configText` as the configuration, starts the program and waits
    // (retrying for up to about ten seconds, as a loaded machine starts
    // programs slowly) until it accepts a connection.
    bool Start(const std::string& executable, const std::string& configText = "") {
        m_folder = std::filesystem::temp_directory_path() /
                   ("ownserver_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(ConfigPath()) << configText;
        m_port = FreePort();
        if (m_port == 0) return false;
        if (!m_process.Start(executable, {},
                             {{"OWNSERVER_PORT", std::to_string(m_port)},
                              {"OWNSERVER_HOST", "127.0.0.1"},
                              {"OWNSERVER_CONFIG", ConfigPath()}}))
            return false;
        for (int attempt = 0; attempt < 200 && m_process.IsRunning(); ++attempt) {
            if (platform::TcpSocket::ConnectLoopback(m_port, 500).IsValid()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    uint16_t Port() const { return m_port; }
    std::string ConfigPath() const { return (m_folder / "ownserver.conf").string(); }
    const std::filesystem::path& Folder() const { return m_folder; }
    platform::SpawnedProcess& Process() { return m_process; }

private:
    static uint16_t FreePort() {
        platform::TcpListener probe;
        if (!probe.Listen("127.0.0.1", 0)) return 0;
        return probe.Port();
    }

    std::filesystem::path m_folder;
    uint16_t m_port = 0;
    platform::SpawnedProcess m_process;
};

}  // namespace ownserver::testing
