#include "enable/session/session_table.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace enable::session {

struct SessionTable::Impl {
    std::mutex lock;
    std::unordered_map<Handle, std::unique_ptr<SessionState>> sessions;
    Handle next = 1;
    // Counts the sessions removed: a session a thread found stays where it was found until one
    // goes.
    std::atomic<std::uint64_t> removals{0};
};

namespace {

// The session this thread found last, for a host that calls into one session on every bar
// without the table's lock and search.
struct LastFound {
    Handle handle = kNoSession;
    SessionState* state = nullptr;
    std::uint64_t removals = 0;
};
thread_local LastFound t_lastFound;

}  // namespace

SessionTable::SessionTable() : m_impl(std::make_unique<Impl>()) {}

SessionTable& SessionTable::Get() {
    static SessionTable table;
    return table;
}

Handle SessionTable::Add(std::unique_ptr<SessionState> state) {
    const std::lock_guard hold(m_impl->lock);
    Handle handle = m_impl->next;
    while (handle == kNoSession || m_impl->sessions.contains(handle)) ++handle;
    m_impl->next = handle + 1;
    state->handle = handle;
    m_impl->sessions.emplace(handle, std::move(state));
    return handle;
}

SessionState* SessionTable::Find(Handle handle) {
    if (handle != kNoSession && t_lastFound.handle == handle &&
        t_lastFound.removals == m_impl->removals.load(std::memory_order_acquire)) {
        return t_lastFound.state->closed ? nullptr : t_lastFound.state;
    }
    const std::lock_guard hold(m_impl->lock);
    const auto found = m_impl->sessions.find(handle);
    if (found == m_impl->sessions.end()) return nullptr;
    t_lastFound = {handle, found->second.get(), m_impl->removals.load(std::memory_order_relaxed)};
    return found->second->closed ? nullptr : found->second.get();
}

void SessionTable::Remove(Handle handle) {
    std::unique_ptr<SessionState> state;
    {
        const std::lock_guard hold(m_impl->lock);
        const auto found = m_impl->sessions.find(handle);
        if (found == m_impl->sessions.end()) return;
        state = std::move(found->second);
        m_impl->sessions.erase(found);
        m_impl->removals.fetch_add(1, std::memory_order_release);
    }
    // Freed outside the lock: releasing the script's objects may run their owners' code.
}

SessionCall::SessionCall(Handle handle) : m_state(SessionTable::Get().Find(handle)) {
    if (m_state) ++m_state->calls;
}

SessionCall::~SessionCall() {
    if (!m_state) return;
    if (--m_state->calls == 0 && m_state->closed) SessionTable::Get().Remove(m_state->handle);
}

}  // namespace enable::session
