#pragma once

#include <string>
#include <thread>

#include "kqoapi/monitor/handshake.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {

// A peer that takes one connection on its own thread, reads the hello and answers with a plain
// grant of the given version text; the accepted socket then carries what the library sends.
class GrantingPeer {
public:
    explicit GrantingPeer(const std::string& version = "Version 1.7.6.0")
        : m_thread([this, version] {
              m_socket = m_far.Accept(5000);
              ReadBytes(m_socket, kHelloSize, 5000);
              const Bytes grant = WireMessage(952, 0, 0, {0, 4242, 0, 0, 0}, version);
              m_socket.WriteAll(grant.data(), grant.size(), 3000);
          }) {}
    ~GrantingPeer() { Join(); }
    GrantingPeer(const GrantingPeer&) = delete;
    GrantingPeer& operator=(const GrantingPeer&) = delete;

    std::uint16_t Port() const { return m_far.Port(); }
    platform::TcpSocket& Socket() {
        Join();
        return m_socket;
    }

private:
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }

    LoopbackPeer m_far;
    platform::TcpSocket m_socket;
    std::thread m_thread;
};

}  // namespace kqoapi::testing
