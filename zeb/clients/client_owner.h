#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "zeb/clients/client_handle.h"

namespace zeb {

// What quotes, level-2 books and option chains share: one object per symbol text (compared
// case-sensitively), the recursive lock the program enters through any of its handles, and the
// client handles. An owner is retired, under its lock, when its last handle leaves; a retired
// owner is never found for a new handle, so a create racing the last release makes a new one.
class CZebClientOwner {
public:
    explicit CZebClientOwner(std::string symbol) : m_symbol(std::move(symbol)) {}
    virtual ~CZebClientOwner() = default;
    CZebClientOwner(const CZebClientOwner&) = delete;
    CZebClientOwner& operator=(const CZebClientOwner&) = delete;

    const std::string& Symbol() const { return m_symbol; }

    // Recursive: the program may enter it again from a callback, and the adapter's own reads
    // take it inside the program's ZEBQLock.
    std::recursive_mutex& Mutex() const { return m_mutex; }

    // Readable without the lock, written under it.
    bool Retired() const { return m_retired.load(); }

    // The rest under the lock.
    void Retire() { m_retired.store(true); }
    void AddClient(const std::shared_ptr<CZebClientHandle>& handle) {
        m_clients.push_back({handle.get(), handle});
    }
    // Removes handle; the number of handles left.
    std::size_t RemoveClient(const CZebClientHandle& handle) {
        std::erase_if(m_clients, [&](const Client& listed) { return listed.address == &handle; });
        return m_clients.size();
    }
    std::size_t ClientCount() const { return m_clients.size(); }
    // The handles to call back, copied so that the round runs outside the lock (or survives a
    // callback that releases handles).
    std::vector<std::shared_ptr<CZebClientHandle>> Clients() const {
        std::vector<std::shared_ptr<CZebClientHandle>> clients;
        clients.reserve(m_clients.size());
        for (const Client& client : m_clients)
            if (auto handle = client.handle.lock()) clients.push_back(std::move(handle));
        return clients;
    }

private:
    // A handle keeps its owner alive, not the other way round: whoever holds the handle (the
    // handle table, a book following its quote) decides how long it lives.
    struct Client {
        const CZebClientHandle* address;
        std::weak_ptr<CZebClientHandle> handle;
    };

    const std::string m_symbol;
    mutable std::recursive_mutex m_mutex;
    std::atomic<bool> m_retired{false};
    std::vector<Client> m_clients;
};

// Calls every handle of a round with reason.
inline void NotifyAll(const std::vector<std::shared_ptr<CZebClientHandle>>& clients,
                      std::int32_t reason) {
    for (const auto& client : clients) client->Notify(reason);
}

}  // namespace zeb
