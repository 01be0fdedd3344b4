#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zeb {

// One family's objects as the adapter lists them, in the order they were made: replies find
// their object here by a linear search (the lists stay short: one entry per symbol or series).
// What a search finds comes back as a reference of the caller's own, which keeps the object
// alive while the caller works on it even if it is removed meanwhile.
template <typename Object>
class ObjectList {
public:
    void Add(std::shared_ptr<Object> object) {
        std::lock_guard lock(m_mutex);
        m_objects.push_back(std::move(object));
    }

    // False when the object isn't listed.
    bool Remove(const Object* object) {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_objects.begin(), m_objects.end(),
                                     [object](const auto& listed) { return listed.get() == object; });
        if (it == m_objects.end()) return false;
        m_objects.erase(it);
        return true;
    }

    // The first object `match` accepts, or null. match runs under the list's lock, so it
    // must only read what the object keeps fixed or guards itself, and call nobody.
    template <typename Match>
    std::shared_ptr<Object> Find(Match match) const {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_objects.begin(), m_objects.end(),
                                     [&](const auto& listed) { return match(*listed); });
        return it == m_objects.end() ? nullptr : *it;
    }

    // The first object `match` accepts, else the one make() gives, appended; one step under
    // the list's lock, so two threads asking for the same object share one.
    template <typename Match, typename Make>
    std::shared_ptr<Object> FindOrAdd(Match match, Make make) {
        std::lock_guard lock(m_mutex);
        const auto it = std::find_if(m_objects.begin(), m_objects.end(),
                                     [&](const auto& listed) { return match(*listed); });
        if (it != m_objects.end()) return *it;
        m_objects.push_back(make());
        return m_objects.back();
    }

    // Every object listed now, in order, each with a reference of the caller's own.
    std::vector<std::shared_ptr<Object>> All() const {
        std::lock_guard lock(m_mutex);
        return m_objects;
    }

    std::size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_objects.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Object>> m_objects;
};

}  // namespace zeb
