/*
 * Wraps the ZEB library's level-2 calls: a book owns its handle, and entries are copied out as
 * plain values while a Level2Lock holds the book still.
 */
#include "plotmere/feed/level2_book.h"

#include <cstring>

#include "zeb/zeb.h"

namespace feed {

namespace {

// A null entry from the feed becomes nullopt. The source is copied into its own string, so the
// result does not point into the feed's data.
std::optional<Level2Entry> BookEntryOf(const L2_DATA* data) {
    if (data == nullptr) return std::nullopt;
    // The source is NUL-padded, without a terminator when it fills its field.
    return Level2Entry{data->id, data->flags,
                       std::string(data->source, strnlen(data->source, sizeof data->source)),
                       data->price, data->size};
}

}  // namespace

Level2Book::Level2Book(uint32_t id) : handle_(id, ZEBL2Release) {}

Level2Book Level2Book::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return Level2Book(ZEBL2Create(symbol.c_str(), callback, user));
}

void Level2Book::Init() const {
    // An empty book has id 0 and makes no call here.
    if (Id() != 0) ZEBL2Init(Id());
}

int32_t Level2Book::BidCount() const {
    return ZEBL2BidCount(Id());
}

int32_t Level2Book::AskCount() const {
    return ZEBL2AskCount(Id());
}

std::optional<Level2Entry> Level2Book::Bid(int32_t index) const {
    return BookEntryOf(ZEBL2Bid(Id(), index));
}

std::optional<Level2Entry> Level2Book::Ask(int32_t index) const {
    return BookEntryOf(ZEBL2Ask(Id(), index));
}

Level2Lock::Level2Lock(const Level2Book& book) : lock_(book.Id(), ZEBL2Lock, ZEBL2Unlock) {}

}  // namespace feed
