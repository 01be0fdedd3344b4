#pragma once

#include <cstdint>
#include <string>

#include "platform/base/net/tcp_socket.h"

namespace platform {

// A non-blocking listening IPv4 socket.
class TcpListener {
public:
    TcpListener() = default;
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // host is a dotted IPv4 address; port 0 picks a free ephemeral port.
    bool Listen(const std::string& host, uint16_t port, int backlog = 16);
    // The bound port (useful after Listen with port 0).
    uint16_t Port() const;
    // The next pending connection, or an invalid socket when none is waiting.
    TcpSocket Accept();
    // False for a moment after Accept found no descriptor left for a waiting
    // connection: the listener stays readable then, and a loop that polled it
    // anyway would spin. The connection waits in the backlog meanwhile.
    bool Accepting() const;

    bool IsValid() const { return m_handle != kNoSocket; }
    SocketHandle Handle() const { return m_handle; }
    void Close();

private:
    SocketHandle m_handle = kNoSocket;
    uint64_t m_pausedUntilMs = 0;
};

}  // namespace platform
