#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"
#include "plotmere/server/protocol/reply_reader.h"

// The receiver's bytes from its socket: each read waits for the socket or
// for the stop event, whichever comes first, so a shut-down never waits on a
// quiet server.
class SocketByteSource final : public ByteSource {
public:
    SocketByteSource(platform::TcpSocket& socket, const platform::WakeEvent& stop)
        : m_socket(socket), m_stop(stop) {}

    // 0 when the socket closed or failed, or the stop event is signalled.
    size_t Read(uint8_t* buffer, size_t size) override;

private:
    platform::TcpSocket& m_socket;
    const platform::WakeEvent& m_stop;
};

// Waits until the socket can be read (or, with `write`, written) or the stop
// event is signalled; false on the stop, a failure or after timeoutMs (a
// negative time-out waits without limit).
bool WaitForSocket(const platform::TcpSocket& socket, const platform::WakeEvent& stop, bool write,
                   int32_t timeoutMs);
