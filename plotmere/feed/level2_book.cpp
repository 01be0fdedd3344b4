#include "plotmere/feed/level2_book.h"

#include <cstring>
#include <utility>

#include "zeb/zeb.h"

namespace feed {

namespace {

std::optional<Level2Entry> BookEntryOf(const L2_DATA* data) {
    if (data == nullptr) return std::nullopt;
    // The source is NUL-padded, without a terminator when it fills its field.
    return Level2Entry{data->id, data->flags,
                       std::string(data->source, strnlen(data->source, sizeof data->source)),
                       data->price, data->size};
}

}  // namespace

Level2Book::~Level2Book() {
    Reset();
}

Level2Book::Level2Book(Level2Book&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Level2Book& Level2Book::operator=(Level2Book&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Level2Book Level2Book::Create(const std::string& symbol, DataCallback callback, uint32_t user) {
    return Level2Book(ZEBL2Create(symbol.c_str(), callback, user));
}

void Level2Book::Init() const {
    if (id_ != 0) ZEBL2Init(id_);
}

void Level2Book::Reset() {
    if (const uint32_t id = std::exchange(id_, 0)) ZEBL2Release(id);
}

int32_t Level2Book::BidCount() const {
    return ZEBL2BidCount(id_);
}

int32_t Level2Book::AskCount() const {
    return ZEBL2AskCount(id_);
}

std::optional<Level2Entry> Level2Book::Bid(int32_t index) const {
    return BookEntryOf(ZEBL2Bid(id_, index));
}

std::optional<Level2Entry> Level2Book::Ask(int32_t index) const {
    return BookEntryOf(ZEBL2Ask(id_, index));
}

Level2Lock::Level2Lock(const Level2Book& book) : id_(book.Id()) {
    if (id_ != 0) ZEBL2Lock(id_);
}

Level2Lock::~Level2Lock() {
    if (id_ != 0) ZEBL2Unlock(id_);
}

}  // namespace feed
