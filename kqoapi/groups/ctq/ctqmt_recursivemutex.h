#pragma once

#include <mutex>

namespace OstraneLP {

// A lock its holder may take again; it is free for other threads once every
// lock is matched by an unlock.
class ctqmt_RecursiveMutex {
public:
    ctqmt_RecursiveMutex() = default;
    ctqmt_RecursiveMutex(const ctqmt_RecursiveMutex&) = delete;
    ctqmt_RecursiveMutex& operator=(const ctqmt_RecursiveMutex&) = delete;

    void lock() { d_mutex.lock(); }
    // 0 when taken, non-zero when another thread holds the lock.
    int tryLock() { return d_mutex.try_lock() ? 0 : 1; }
    void unlock() { d_mutex.unlock(); }

private:
    std::recursive_mutex d_mutex;
};

}  // namespace OstraneLP
