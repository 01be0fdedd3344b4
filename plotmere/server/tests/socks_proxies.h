#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/poll_set.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/process/spawned_process.h"

// Real SOCKS servers on loopback for the proxy path, and stubs of the test's
// own for what a real one won't do (dribble, hang up).
namespace server_test {

// A free loopback port, nobody listening on it once this returns.
inline uint16_t FreeLoopbackPort() {
    platform::TcpListener probe;
    if (!probe.Listen("127.0.0.1", 0)) return 0;
    return probe.Port();
}

// The program's full path from PATH and the usual system folders; empty
// when it is not installed (tools/install-deps.sh installs it).
inline std::string FindProgram(const std::string& name) {
    std::vector<std::string> folders{"/usr/sbin", "/usr/bin", "/sbin", "/bin"};
    if (const char* path = std::getenv("PATH")) {
        std::string text = path;
        for (size_t at = 0; at <= text.size();) {
            const size_t end = std::min(text.find(':', at), text.size());
            folders.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// danted or microsocks in the foreground on a free loopback port, with its
// configuration and log in a temporary folder; killed with the object.
class SocksProgram {
public:
    ~SocksProgram() {
        m_process.Kill();
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
    }

    // Dante with these rules after the common part: its clients come from
    // loopback and reach loopback; `socksMethod` "none" or "username".
    bool StartDante(const std::string& rules, const std::string& socksMethod = "none") {
        const std::string program = FindProgram("danted");
        if (!Prepare(program)) return false;
        const std::filesystem::path config = m_folder / "danted.conf";
        std::ofstream(config) << "logoutput: " << (m_folder / "danted.log").string() << "\n"
                              << "internal: 127.0.0.1 port = " << m_port << "\n"
                              << "external: 127.0.0.1\n"
                              << "clientmethod: none\n"
                              << "socksmethod: " << socksMethod << "\n"
                              << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
                              << rules;
        return Launch(program, {"-f", config.string(), "-p", (m_folder / "danted.pid").string()});
    }

    // microsocks asking for this user name and password.
    bool StartMicroSocks(const std::string& user, const std::string& password) {
        const std::string program = FindProgram("microsocks");
        if (!Prepare(program)) return false;
        return Launch(program, {"-i", "127.0.0.1", "-p", std::to_string(m_port), "-u", user, "-P",
                                password});
    }

    uint16_t Port() const { return m_port; }

private:
    bool Prepare(const std::string& program) {
        EXPECT_FALSE(program.empty()) << "not installed; run tools/install-deps.sh";
        if (program.empty()) return false;
        m_folder = std::filesystem::temp_directory_path() /
                   ("socks_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_folder);
        m_port = FreeLoopbackPort();
        return m_port != 0;
    }

    // Starts it and waits (up to about ten seconds on a loaded machine)
    // until it accepts connections.
    bool Launch(const std::string& program, const std::vector<std::string>& arguments) {
        if (!m_process.Start(program, arguments, {})) return false;
        for (int attempt = 0; attempt < 200 && m_process.IsRunning(); ++attempt) {
            if (platform::TcpSocket::ConnectLoopback(m_port, 500).IsValid()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << program << " did not start";
        return false;
    }

    std::filesystem::path m_folder;
    uint16_t m_port = 0;
    platform::SpawnedProcess m_process;
};

// Blocking reads and writes on a stub's socket, bounded in time.
inline bool ReadExactly(platform::TcpSocket& socket, uint8_t* buffer, size_t size,
                        int timeoutMs = 5000) {
    size_t done = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (done < size) {
        const platform::IoResult r = socket.Read(buffer + done, size - done);
        if (r.status == platform::IoStatus::Ok) {
            done += r.bytes;
            continue;
        }
        if (r.status != platform::IoStatus::WouldBlock ||
            std::chrono::steady_clock::now() > deadline)
            return false;
        platform::PollSet poll;
        poll.Add(socket.Handle(), true, false);
        poll.Wait(20);
    }
    return true;
}

inline bool WriteBytes(platform::TcpSocket& socket, const std::vector<uint8_t>& bytes) {
    return socket.WriteAll(bytes.data(), bytes.size(), 5000);
}

// Writes one byte at a time with a pause between, as a slow proxy might.
inline bool Dribble(platform::TcpSocket& socket, const std::vector<uint8_t>& bytes) {
    for (const uint8_t byte : bytes) {
        if (!socket.WriteAll(&byte, 1, 5000)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Passes bytes both ways until either end closes or the stop is asked.
inline void Relay(platform::TcpSocket& a, platform::TcpSocket& b, const std::atomic<bool>& stop) {
    uint8_t buffer[4096];
    while (!stop) {
        platform::PollSet poll;
        const size_t ia = poll.Add(a.Handle(), true, false);
        const size_t ib = poll.Add(b.Handle(), true, false);
        if (poll.Wait(50) <= 0) continue;
        for (const auto& [from, to, index] :
             {std::tuple{&a, &b, ia}, std::tuple{&b, &a, ib}}) {
            if (!poll.IsReadable(index) && !poll.HasFailed(index)) continue;
            const platform::IoResult r = from->Read(buffer, sizeof buffer);
            if (r.status == platform::IoStatus::WouldBlock) continue;
            if (r.status != platform::IoStatus::Ok || !to->WriteAll(buffer, r.bytes, 5000)) return;
        }
    }
}

// A SOCKS server of the test's own: each connection goes to `serve` on the
// stub's thread, one at a time, until the stub is destroyed.
class StubProxy {
public:
    using Serve = std::function<void(platform::TcpSocket& client, const std::atomic<bool>& stop)>;

    explicit StubProxy(Serve serve) : m_serve(std::move(serve)) {
        EXPECT_TRUE(m_listener.Listen("127.0.0.1", 0));
        m_thread = std::thread([this] { Run(); });
    }
    ~StubProxy() {
        m_stop = true;
        m_thread.join();
    }

    uint16_t Port() const { return m_listener.Port(); }
    int Accepted() const { return m_accepted.load(); }

private:
    void Run() {
        while (!m_stop) {
            platform::PollSet poll;
            poll.Add(m_listener.Handle(), true, false);
            if (poll.Wait(20) <= 0) continue;
            platform::TcpSocket client = m_listener.Accept();
            if (!client.IsValid()) continue;
            ++m_accepted;
            m_serve(client, m_stop);
        }
    }

    platform::TcpListener m_listener;
    Serve m_serve;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

}  // namespace server_test
