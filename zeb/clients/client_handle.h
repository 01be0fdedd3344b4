#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "zeb/zeb.h"

namespace zeb {

class CZebClientOwner;

// Told only to the adapter's own followers of a quote (a bar series, a level-2 book) when the
// service answered its header request with "unknown security"; the program's handles never hear
// it, and keep waiting for a completion as before.
inline constexpr std::int32_t kReasonUnknownSecurity = -1;

// One client's handle on a quote, level-2 book or option chain (its owner): what the owner calls
// back for it. The program's handles call the program's callback with their user value; a book
// or bar series that follows a quote holds a handle whose listener updates it.
class CZebClientHandle {
public:
    // Called with the handle and the reason (ZEB_REASON_*), on the thread that calls back.
    using Listener = std::function<void(const CZebClientHandle& handle, std::int32_t reason)>;

    CZebClientHandle(std::shared_ptr<CZebClientOwner> owner, Listener listener)
        : m_owner(std::move(owner)), m_listener(std::move(listener)) {}

    // A listener calling the program's callback with user for the program's reasons; none for a
    // null callback.
    static Listener ProgramCallback(ZEBDataCallback callback, std::uint32_t user) {
        if (callback == nullptr) return nullptr;
        return [callback, user](const CZebClientHandle& handle, std::int32_t reason) {
            if (reason != kReasonUnknownSecurity) callback(handle.Id(), reason, user);
        };
    }

    // The id the handle table gave it; set once, before the owner lists it.
    std::uint32_t Id() const { return m_id; }
    void SetId(std::uint32_t id) { m_id = id; }

    const std::shared_ptr<CZebClientOwner>& Owner() const { return m_owner; }

    // Calls the listener unless the handle was released meanwhile: a round of callbacks works
    // from a copy of the owner's handles, and a callback may release any of them. A release on
    // another thread doesn't wait for a call already under way, which may still finish after it.
    void Notify(std::int32_t reason) const {
        if (m_live.load() && m_listener) m_listener(*this, reason);
    }

    // From now on Notify calls nobody; under the owner's lock, as the handle leaves it.
    void Silence() { m_live.store(false); }

private:
    const std::shared_ptr<CZebClientOwner> m_owner;
    const Listener m_listener;
    std::uint32_t m_id = 0;
    std::atomic<bool> m_live{true};
};

}  // namespace zeb
