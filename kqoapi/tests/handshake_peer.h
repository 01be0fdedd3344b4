#pragma once

#include <string>
#include <thread>

#include "kqoapi/monitor/handshake.h"
#include "kqoapi/tests/socket_fixture.h"

namespace kqoapi::testing {

// Serves one handshake on its own thread: takes one connection, reads the hello and answers
// with the given bytes (nothing when empty); the accepted socket then carries what the library
// sends.
class HandshakePeer {
public:
    explicit HandshakePeer(Bytes answer)
        : m_thread([this, answer] {
              m_socket = m_far.Accept(5000);
              m_hello = ReadBytes(m_socket, kHelloSize, 5000);
              if (!answer.empty()) m_socket.WriteAll(answer.data(), answer.size(), 3000);
          }) {}
    ~HandshakePeer() { Join(); }
    HandshakePeer(const HandshakePeer&) = delete;
    HandshakePeer& operator=(const HandshakePeer&) = delete;

    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }
    std::uint16_t Port() const { return m_far.Port(); }
    const Bytes& Hello() {
        Join();
        return m_hello;
    }
    platform::TcpSocket& Socket() {
        Join();
        return m_socket;
    }

private:
    LoopbackPeer m_far;
    platform::TcpSocket m_socket;
    Bytes m_hello;
    std::thread m_thread;
};

// A peer that answers the hello with a plain grant of the given version text.
class GrantingPeer : public HandshakePeer {
public:
    explicit GrantingPeer(const std::string& version = "Version 1.7.6.0")
        : HandshakePeer(WireMessage(952, 0, 0, {0, 4242, 0, 0, 0}, version)) {}
};

}  // namespace kqoapi::testing
