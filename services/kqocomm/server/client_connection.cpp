/*
 * Unsent bytes are the tail of outbox from outboxStart on, so a partial write only moves an index;
 * Queue appends, Flush drains until the socket would block, and WriteFailed settles a failed
 * Flush.
 */
#include "services/kqocomm/server/client_connection.h"

namespace kqocomm {

void ClientConnection::Queue(std::span<const uint8_t> bytes) {
    if (unreachable) return;
    if (outboxStart > 0 && outboxStart == outbox.size()) {
        outbox.clear();
        outboxStart = 0;
    }
    outbox.insert(outbox.end(), bytes.begin(), bytes.end());
}

bool ClientConnection::Flush() {
    while (Queued() > 0) {
        const platform::IoResult result = socket.Write(outbox.data() + outboxStart, Queued());
        if (result.status == platform::IoStatus::WouldBlock) break;
        if (result.status != platform::IoStatus::Ok) return false;
        outboxStart += result.bytes;
    }
    if (outboxStart == outbox.size()) {
        outbox.clear();
        outboxStart = 0;
    } else if (outboxStart > (1u << 20)) {
        // Moving the unsent tail costs a copy, so it waits until over 1 MiB is sent; without it,
        // outbox would keep growing for a client that never fully catches up.
        outbox.erase(outbox.begin(), outbox.begin() + static_cast<std::ptrdiff_t>(outboxStart));
        outboxStart = 0;
    }
    return true;
}

void ClientConnection::WriteFailed() {
    if (closeAfterFlush) {
        closing = true;
        return;
    }
    unreachable = true;
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<uint8_t>().swap(outbox);
    // Left above 0 with outbox empty, this would make the unsigned subtraction in Queued() wrap to
    // a huge count.
    outboxStart = 0;
    std::vector<uint8_t>().swap(tickBody);
}

}  // namespace kqocomm
