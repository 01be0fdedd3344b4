#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "zeb/clients/client_owner.h"
#include "zeb/zeb.h"

namespace zeb {

// An option chain: calls and puts for one symbol, with the handles and lock every family has.
// This adapter has no source for chains, so both lists stay empty and clients are never called.
class CZebOptionChain : public CZebClientOwner {
public:
    explicit CZebOptionChain(std::string symbol);

    // Under the lock.
    std::int32_t CallCount() const { return static_cast<std::int32_t>(m_calls.size()); }
    std::int32_t PutCount() const { return static_cast<std::int32_t>(m_puts.size()); }
    // The entry at index (0 to count - 1); null outside.
    OPTION_DATA* Call(std::int32_t index) const;
    OPTION_DATA* Put(std::int32_t index) const;

private:
    // An entry owns its two texts.
    struct FreeOption {
        void operator()(OPTION_DATA* option) const;
    };
    using Option = std::unique_ptr<OPTION_DATA, FreeOption>;

    static OPTION_DATA* EntryAt(const std::vector<Option>& entries, std::int32_t index);

    std::vector<Option> m_calls;
    std::vector<Option> m_puts;
};

}  // namespace zeb
