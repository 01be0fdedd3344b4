/*
 * Moves and gives back feed handles, zeroing the id left behind so that one owner at most returns
 * it.
 */
#include "plotmere/feed/owned_handle.h"

#include <utility>

namespace feed {

OwnedHandle::OwnedHandle(OwnedHandle&& other) noexcept
    : id_(std::exchange(other.id_, 0)), giveBack_(other.giveBack_) {}

OwnedHandle& OwnedHandle::operator=(OwnedHandle&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
        giveBack_ = other.giveBack_;
    }
    return *this;
}

uint32_t OwnedHandle::Take() {
    return std::exchange(id_, 0);
}

void OwnedHandle::Reset() {
    // The id is cleared before the call, so a repeated or nested Reset finds 0 and does nothing.
    if (const uint32_t id = std::exchange(id_, 0)) giveBack_(id);
}

}  // namespace feed
