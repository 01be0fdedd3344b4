#pragma once

#include <mutex>

namespace OstraneLP {

// A plain, non-recursive lock.
class ctqmt_Mutex {
public:
    ctqmt_Mutex() = default;
    ctqmt_Mutex(const ctqmt_Mutex&) = delete;
    ctqmt_Mutex& operator=(const ctqmt_Mutex&) = delete;

    void lock() { d_mutex.lock(); }
    // 0 when taken, non-zero when another thread holds the lock.
    int tryLock() { return d_mutex.try_lock() ? 0 : 1; }
    void unlock() { d_mutex.unlock(); }

private:
    friend class ctqmt_Condition;
    std::mutex d_mutex;
};

}  // namespace OstraneLP
