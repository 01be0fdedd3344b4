#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace enable::session {

// A map that keeps the most recently used entries up to a capacity, forgetting the least
// recently used beyond it. Each key is stored once. Not locked: its owner serialises the calls.
template <class Key, class Value, class Hash>
class RecentCache {
public:
    explicit RecentCache(std::size_t capacity) : m_capacity(capacity) {}

    // The value of key, now the most recent; null when it isn't kept.
    const Value* Find(const Key& key) {
        const auto found = m_entries.find(key);
        if (found == m_entries.end()) return nullptr;
        m_order.splice(m_order.begin(), m_order, found->second.place);
        return &found->second.value;
    }

    // Keeps value under key as the most recent, replacing what the key held.
    void Put(Key key, Value value) {
        auto [entry, added] = m_entries.try_emplace(std::move(key));
        entry->second.value = std::move(value);
        if (!added) {
            m_order.splice(m_order.begin(), m_order, entry->second.place);
            return;
        }
        m_order.push_front(&entry->first);
        entry->second.place = m_order.begin();
        if (m_entries.size() > m_capacity) {
            m_entries.erase(m_entries.find(*m_order.back()));
            m_order.pop_back();
        }
    }

    void Clear() {
        m_order.clear();
        m_entries.clear();
    }

private:
    using Order = std::list<const Key*>;  // most recent first; the keys live in m_entries
    struct Entry {
        Value value;
        typename Order::iterator place;
    };
    std::size_t m_capacity;
    Order m_order;
    std::unordered_map<Key, Entry, Hash> m_entries;
};

}  // namespace enable::session
