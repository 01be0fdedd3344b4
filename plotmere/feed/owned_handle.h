#pragma once

#include <cstdint>

namespace feed {

// A handle of the feed with the call that gives it back: given back when the
// owner goes, moved but never copied. Id 0 is none.
class OwnedHandle {
public:
    using GiveBack = void (*)(uint32_t id);

    OwnedHandle() = default;
    OwnedHandle(uint32_t id, GiveBack giveBack) : id_(id), giveBack_(giveBack) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept;
    OwnedHandle& operator=(OwnedHandle&& other) noexcept;
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    uint32_t Id() const { return id_; }
    // Stops owning: the caller gives the handle back some other way.
    uint32_t Take();
    void Reset();

private:
    uint32_t id_ = 0;
    GiveBack giveBack_ = nullptr;
};

// Holds the lock of a handle for a scope; id 0 takes none.
class HandleLock {
public:
    using Call = void (*)(uint32_t id);

    HandleLock(uint32_t id, Call lock, Call unlock) : id_(id), unlock_(unlock) {
        if (id_ != 0) lock(id_);
    }
    ~HandleLock() {
        if (id_ != 0) unlock_(id_);
    }
    HandleLock(const HandleLock&) = delete;
    HandleLock& operator=(const HandleLock&) = delete;

private:
    uint32_t id_;
    Call unlock_;
};

}  // namespace feed
