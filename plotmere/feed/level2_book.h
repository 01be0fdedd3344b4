#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/feed/owned_handle.h"

namespace feed {

// One entry of a book side as the feed holds it.
struct Level2Entry {
    uint32_t id = 0;  // 0xFFFFFFFF for the entry built from the quote
    int32_t flags = 0;
    std::string source;
    double price = 0;
    int32_t size = 0;
};

// One level-2 book of the feed, owned: released when the owner goes.
class Level2Book {
public:
    Level2Book() = default;

    // The feed calls back (id, reason, user) from its own thread once the
    // book is initialised; empty when the feed has no such book.
    static Level2Book Create(const std::string& symbol, DataCallback callback, uint32_t user);

    uint32_t Id() const { return handle_.Id(); }
    explicit operator bool() const { return Id() != 0; }
    void Init() const;
    void Reset() { handle_.Reset(); }

    // Read under a Level2Lock, so that the sides belong to one update.
    int32_t BidCount() const;
    int32_t AskCount() const;
    // Nothing outside 0..count-1.
    std::optional<Level2Entry> Bid(int32_t index) const;
    std::optional<Level2Entry> Ask(int32_t index) const;

private:
    explicit Level2Book(uint32_t id);

    OwnedHandle handle_;
};

// Holds a book's lock for a scope; an empty book takes none. Recursive.
class Level2Lock {
public:
    explicit Level2Lock(const Level2Book& book);

private:
    HandleLock lock_;
};

}  // namespace feed
