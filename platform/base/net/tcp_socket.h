#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A socket handle as the operating system numbers it; -1 means none.
using SocketHandle = int;
constexpr SocketHandle kNoSocket = -1;

enum class IoStatus { Ok, WouldBlock, Closed, Error };

struct IoResult {
    IoStatus status = IoStatus::Error;
    size_t bytes = 0;
};

enum class ConnectStatus { Connected, InProgress, Failed };

// A connected (or connecting) IPv4 stream socket. It is non-blocking from
// creation: reads and writes report WouldBlock instead of waiting, and a
// connect may report InProgress, to be completed by FinishConnect once a poll
// finds the socket writable.
class TcpSocket {
public:
    TcpSocket() = default;
    explicit TcpSocket(SocketHandle handle) : m_handle(handle) {}
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A new unconnected socket; invalid when the system refuses one.
    static TcpSocket Create();
    // Connects to 127.0.0.1, waiting at most timeoutMs; invalid on failure. A
    // receive buffer of more than 0 bytes is set before the connect, so it
    // bounds the window the peer may fill however the system sizes buffers.
    static TcpSocket ConnectLoopback(uint16_t port, int timeoutMs, int receiveBufferBytes = 0);

    // host is a dotted IPv4 address.
    ConnectStatus Connect(const std::string& host, uint16_t port);
    // True when a connect reported InProgress has since succeeded.
    bool FinishConnect();

    IoResult Read(void* buffer, size_t size);
    // Never raises SIGPIPE: a peer that went away gives Closed.
    IoResult Write(const void* data, size_t size);

    // Binds the local end before a connect; port 0 lets the system choose.
    bool Bind(const std::string& host, uint16_t port);
    bool SetNoDelay(bool on);
    // A fixed size the system does not grow: what the peer has not taken
    // beyond it stays with the caller.
    bool SetSendBuffer(int bytes);
    bool SetKeepAlive(bool on);
    // On with 0 seconds: Close resets the connection instead of lingering.
    bool SetLinger(bool on, int seconds);
    // Blocks until all bytes are written or the peer fails; for simple clients.
    bool WriteAll(const void* data, size_t size, int timeoutMs);

    uint16_t LocalPort() const;
    // The local IPv4 address as four bytes in network order; 0 when unbound.
    uint32_t LocalAddressBytes() const;
    // The peer's IPv4 address as four bytes in network order, and its port.
    uint32_t PeerAddressBytes() const;
    uint16_t PeerPort() const;

    // Ends the connection both ways without closing the handle: a thread
    // waiting on the socket in another call wakes and sees it closed, while
    // the handle stays the same until Close (so it can't be reused meanwhile).
    void Shutdown();

    bool IsValid() const { return m_handle != kNoSocket; }
    SocketHandle Handle() const { return m_handle; }
    void Close();

private:
    SocketHandle m_handle = kNoSocket;
};

}  // namespace platform
