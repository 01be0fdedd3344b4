#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

#include "fuzz/fuzz_input.h"
#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_buffer_kind.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/peer_version.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi::fuzz {

// Peer versions around every switch of the wire codec: unknown, full headers, the first
// compact one, the legacy service rewrites below 1.8.4, 1.8.5 and 1.10, 2.0.0.0 (rewritten),
// and a current one.
inline constexpr std::int32_t kPeerVersions[] = {
    0,
    PeerVersion(1, 7, 6, 0),
    PeerVersion(1, 7, 7, 0),
    PeerVersion(1, 8, 0, 0),
    PeerVersion(1, 8, 4, 0),
    PeerVersion(1, 9, 9, 0),
    PeerVersion(1, 10, 0, 0),
    PeerVersion(2, 0, 0, 0),
    PeerVersion(2, 1, 0, 0),
};

inline std::int32_t PeerVersionOf(FuzzInput& input) {
    return kPeerVersions[input.Below(std::size(kPeerVersions))];
}

// The flag when on, else none.
inline std::uint32_t FlagIf(bool on, std::uint32_t flag) {
    return on ? flag : 0;
}

// A pinned clock and no trace output, for the whole process: what a harness sees must not
// depend on the hour, and failure traces would only slow it down.
inline void QuietLibrary() {
    SetNowFunction([] { return std::int64_t{1781000000}; });
    SetErrorHandler([](const char*) {});
}

// A client-only context with one peer on a socket whose far end is closed at once: the peer's
// receive buffer holds the given bytes, and a read of the socket past them finds the
// connection closed, as when a service sent those bytes and hung up.
class BufferedPeer {
public:
    BufferedPeer(std::int32_t peerVersion, std::uint32_t flags) {
        m_context = bMonitorCreate(kClientOnlyPort, "fuzz", kConnectPeerCapacity);
        int ends[2];
        if (m_context == nullptr || ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
        ::close(ends[1]);
        m_slot = bMonitorTakePeerSlot(m_context, ends[0]);
        if (m_slot < 0 || bMonitorInitPeer(m_context, m_slot, ends[0]) != 0) {
            // The slot, if any, holds the socket now; the context's destruction closes it.
            if (m_slot < 0) ::close(ends[0]);
            m_slot = -1;
            return;
        }
        bPeer& peer = m_context->Peers()[m_slot];
        peer.peerVersion = peerVersion;
        peer.flags = flags;
        peer.port = 8194;
    }
    // Closes the socket if the library hasn't.
    ~BufferedPeer() { bMonitorDestroy(m_context); }
    BufferedPeer(const BufferedPeer&) = delete;
    BufferedPeer& operator=(const BufferedPeer&) = delete;

    bool Ready() const { return m_slot >= 0; }
    bMonitor* Context() const { return m_context; }
    int Slot() const { return m_slot; }

    // Appends wire bytes to the peer's receive buffer; false when it can't take them.
    bool Receive(std::span<const std::uint8_t> bytes) {
        if (bytes.empty()) return true;
        BufferRecord& buffer = *m_context->Peers()[m_slot].receiveBuffer;
        const long size = static_cast<long>(bytes.size());
        if (buffer.capacity - (buffer.write - buffer.start) < size &&
            BufferGrow(BufferPeerKind::Client, &buffer, BufferPending(buffer) + size) != 0) {
            return false;
        }
        if (buffer.capacity - (buffer.write - buffer.start) < size) return false;
        std::memcpy(buffer.write, bytes.data(), bytes.size());
        buffer.write += size;
        return true;
    }

private:
    bMonitor* m_context = nullptr;
    int m_slot = -1;
};

}  // namespace kqoapi::fuzz
