#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/feed/owned_handle.h"

namespace feed {

// One option of a chain: its symbol and description.
struct OptionEntry {
    std::string symbol;
    std::string description;
};

// One option chain of the feed, owned: released when the owner goes.
class OptionChain {
public:
    OptionChain() = default;

    // Empty when the feed has no chain for the symbol.
    static OptionChain Create(const std::string& symbol, DataCallback callback, uint32_t user);

    uint32_t Id() const { return handle_.Id(); }
    explicit operator bool() const { return Id() != 0; }
    void Init() const;
    void Reset() { handle_.Reset(); }

    // Read under an OptionChainLock.
    int32_t CallCount() const;
    int32_t PutCount() const;
    // Nothing outside 0..count-1.
    std::optional<OptionEntry> Call(int32_t index) const;
    std::optional<OptionEntry> Put(int32_t index) const;

private:
    explicit OptionChain(uint32_t id);

    OwnedHandle handle_;
};

// Holds a chain's lock for a scope; an empty chain takes none. Recursive.
class OptionChainLock {
public:
    explicit OptionChainLock(const OptionChain& chain);

private:
    HandleLock lock_;
};

}  // namespace feed
