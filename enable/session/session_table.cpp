#include "enable/session/session_table.h"

#include <mutex>
#include <unordered_map>

namespace enable::session {

struct SessionTable::Impl {
    std::mutex lock;
    std::unordered_map<Handle, std::unique_ptr<SessionState>> sessions;
    Handle next = 1;
};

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
    const std::lock_guard hold(m_impl->lock);
    const auto found = m_impl->sessions.find(handle);
    if (found == m_impl->sessions.end() || found->second->closed) return nullptr;
    return found->second.get();
}

void SessionTable::Remove(Handle handle) {
    std::unique_ptr<SessionState> state;
    {
        const std::lock_guard hold(m_impl->lock);
        const auto found = m_impl->sessions.find(handle);
        if (found == m_impl->sessions.end()) return;
        state = std::move(found->second);
        m_impl->sessions.erase(found);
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
