#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace zeb {

// The next handle id of the run: ids come from one counter shared by every handle table, start
// at 1 and are never given twice, so a stale or foreign handle finds nothing rather than another
// object. 0 once all 2^32 - 1 ids are spent.
std::uint32_t NextHandleId();

// Names the adapter's objects by the 32-bit handles the program holds, never by addresses.
// The table keeps one reference to each object it names. Whoever finds an object keeps it
// alive with a reference of its own for as long as it works on it, so a release on another
// thread, or from a callback inside that very work, frees the object only when its last user
// lets go.
template <typename Object>
class HandleTable {
public:
    // The new handle of object; 0 (and nothing kept) for a null object or when ids are spent.
    std::uint32_t Add(std::shared_ptr<Object> object) {
        if (!object) return 0;
        const std::uint32_t handle = NextHandleId();
        if (handle == 0) return 0;
        std::lock_guard lock(m_mutex);
        m_objects.emplace(handle, std::move(object));
        return handle;
    }

    // The object a handle names; null for 0, a released or a never-given handle.
    std::shared_ptr<Object> Find(std::uint32_t handle) const {
        std::lock_guard lock(m_mutex);
        const auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second;
    }

    // Forgets the handle and gives the object it named (null when none), so the caller can
    // finish the release before letting its reference go.
    std::shared_ptr<Object> Remove(std::uint32_t handle) {
        std::lock_guard lock(m_mutex);
        const auto it = m_objects.find(handle);
        if (it == m_objects.end()) return nullptr;
        std::shared_ptr<Object> object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }

    std::size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

private:
    mutable std::mutex m_mutex;
    std::unordered_map<std::uint32_t, std::shared_ptr<Object>> m_objects;
};

}  // namespace zeb
