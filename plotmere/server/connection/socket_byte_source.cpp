/*
 * Reads a socket by trying first and waiting only when nothing is there, with the stop event
 * polled beside the socket.
 */
#include "plotmere/server/connection/socket_byte_source.h"

#include "platform/base/net/poll_set.h"

bool WaitForSocket(const platform::TcpSocket& socket, const platform::WakeEvent& stop, bool write,
                   int32_t timeoutMs) {
    platform::PollSet poll;
    const size_t socketEntry = poll.Add(socket.Handle(), !write, write);
    const size_t stopEntry = poll.Add(stop);
    // The stop wins even when the socket is ready too; 0 or less from Wait means nothing became
    // ready.
    if (poll.Wait(timeoutMs) <= 0 || poll.IsReadable(stopEntry)) return false;
    // A failed socket counts as ready: the next call on it reports how.
    return poll.IsReadable(socketEntry) || poll.IsWritable(socketEntry) ||
           poll.HasFailed(socketEntry);
}

size_t SocketByteSource::Read(uint8_t* buffer, size_t size) {
    for (;;) {
        const platform::IoResult result = m_socket.Read(buffer, size);
        if (result.status == platform::IoStatus::Ok) return result.bytes;
        if (result.status != platform::IoStatus::WouldBlock) return 0;
        // No time limit here, since a server may rightly stay quiet.
        if (!WaitForSocket(m_socket, m_stop, false, -1)) return 0;
    }
}
