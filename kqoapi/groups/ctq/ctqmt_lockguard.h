#pragma once

namespace OstraneLP {

// Holds a ctqmt_Mutex or ctqmt_RecursiveMutex for its lifetime.
template <class LOCK>
class ctqmt_LockGuard {
public:
    explicit ctqmt_LockGuard(LOCK* lock) : d_lock_p(lock) { d_lock_p->lock(); }
    ~ctqmt_LockGuard() { d_lock_p->unlock(); }
    ctqmt_LockGuard(const ctqmt_LockGuard&) = delete;
    ctqmt_LockGuard& operator=(const ctqmt_LockGuard&) = delete;

private:
    LOCK* d_lock_p;
};

}  // namespace OstraneLP
