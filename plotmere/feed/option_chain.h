#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plotmere/core/feed/feed_codes.h"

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
    ~OptionChain();
    OptionChain(OptionChain&& other) noexcept;
    OptionChain& operator=(OptionChain&& other) noexcept;
    OptionChain(const OptionChain&) = delete;
    OptionChain& operator=(const OptionChain&) = delete;

    // Empty when the feed has no chain for the symbol.
    static OptionChain Create(const std::string& symbol, DataCallback callback, uint32_t user);

    uint32_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Init() const;
    void Reset();

    // Read under an OptionChainLock.
    int32_t CallCount() const;
    int32_t PutCount() const;
    // Nothing outside 0..count-1.
    std::optional<OptionEntry> Call(int32_t index) const;
    std::optional<OptionEntry> Put(int32_t index) const;

private:
    explicit OptionChain(uint32_t id) : id_(id) {}

    uint32_t id_ = 0;
};

// Holds a chain's lock for a scope; an empty chain takes none. Recursive.
class OptionChainLock {
public:
    explicit OptionChainLock(const OptionChain& chain);
    ~OptionChainLock();
    OptionChainLock(const OptionChainLock&) = delete;
    OptionChainLock& operator=(const OptionChainLock&) = delete;

private:
    uint32_t id_;
};

}  // namespace feed
