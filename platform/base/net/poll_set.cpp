/*
 * Collects handles with the events wanted of them and asks poll about all at once. Wait stores the
 * outcome in the entries, where the queries look it up by the index Add returned.
 */
#include "platform/base/net/poll_set.h"

#include <poll.h>
#include <cerrno>

namespace platform {

size_t PollSet::Add(SocketHandle handle, bool wantRead, bool wantWrite) {
    short wanted = 0;
    if (wantRead) wanted |= POLLIN;
    if (wantWrite) wanted |= POLLOUT;
    m_entries.push_back({handle, wanted, 0});
    return m_entries.size() - 1;
}

int PollSet::Wait(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.reserve(m_entries.size());
    for (const Entry& entry : m_entries) fds.push_back({entry.handle, entry.wanted, 0});
    int ready;
    do {
        ready = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A time-out or failure clears every entry, so no result of an earlier round lingers.
    for (size_t i = 0; i < fds.size(); ++i) m_entries[i].ready = ready > 0 ? fds[i].revents : 0;
    return ready;
}

bool PollSet::IsReadable(size_t index) const {
    return (m_entries[index].ready & POLLIN) != 0;
}

bool PollSet::IsWritable(size_t index) const {
    return (m_entries[index].ready & POLLOUT) != 0;
}

// poll reports these three events unasked, so Add doesn't request them.
bool PollSet::HasFailed(size_t index) const {
    return (m_entries[index].ready & (POLLERR | POLLHUP | POLLNVAL)) != 0;
}

}  // namespace platform
