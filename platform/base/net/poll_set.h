#pragma once

#include <cstddef>
#include <vector>

#include "platform/base/net/tcp_socket.h"
#include "platform/base/wake_event.h"

namespace platform {

// Waits for readiness on a set of sockets and wake events. Build the set with Add, Wait, then
// ask per entry; Clear before the next round.
class PollSet {
public:
    // Returns the entry's index.
    size_t Add(SocketHandle handle, bool wantRead, bool wantWrite);
    // Watches the event for being signalled (it reads as readable until consumed).
    size_t Add(const WakeEvent& event) { return Add(event.Handle(), true, false); }
    void Clear() { m_entries.clear(); }
    size_t Size() const { return m_entries.size(); }

    // Number of ready entries, 0 on time-out, -1 on failure. A negative
    // time-out waits without limit.
    int Wait(int timeoutMs);

    bool IsReadable(size_t index) const;
    bool IsWritable(size_t index) const;
    // Error, hang-up or an invalid handle.
    bool HasFailed(size_t index) const;

private:
    struct Entry {
        SocketHandle handle;
        short wanted;
        short ready;
    };
    std::vector<Entry> m_entries;
};

}  // namespace platform
