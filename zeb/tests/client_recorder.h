#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zeb/clients/client_handle.h"
#include "zeb/quotes/quote.h"

namespace zeb::testing {

// One callback a handle got: which handle, the reason, and the quote fields marked changed at
// that moment (read under the quote's lock, as the program reads them).
struct Callback {
    std::uint32_t handle;
    std::int32_t reason;
    std::vector<int> changed;
};

// Listeners that record every callback, in order, from any thread.
class ClientRecorder {
public:
    // A listener for a handle on a quote; `tag` names the handle in the record.
    CZebClientHandle::Listener QuoteListener(std::uint32_t tag) {
        return [this, tag](const CZebClientHandle& handle, std::int32_t reason) {
            const auto& quote = static_cast<const CZebQuote&>(*handle.Owner());
            std::vector<int> changed;
            {
                std::lock_guard lock(quote.Mutex());
                for (int field = 0; field < ZEB_QF_COUNT; ++field)
                    if (quote.FieldChanged(field)) changed.push_back(field);
            }
            Add({tag, reason, std::move(changed)});
        };
    }

    // A listener that records only the tag and reason.
    CZebClientHandle::Listener Listener(std::uint32_t tag) {
        return [this, tag](const CZebClientHandle&, std::int32_t reason) {
            Add({tag, reason, {}});
        };
    }

    void Add(Callback callback) {
        std::lock_guard lock(m_mutex);
        m_callbacks.push_back(std::move(callback));
    }
    std::vector<Callback> Callbacks() const {
        std::lock_guard lock(m_mutex);
        return m_callbacks;
    }
    std::size_t Size() const {
        std::lock_guard lock(m_mutex);
        return m_callbacks.size();
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_callbacks.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Callback> m_callbacks;
};

}  // namespace zeb::testing
