#pragma once

#include "kqoapi/groups/ctq/ctqmt_readerwriterlock.h"

namespace OstraneLP {

// Holds a reader-writer lock for reading for its lifetime.
class ctqmt_ReadLockGuard {
public:
    explicit ctqmt_ReadLockGuard(ctqmt_ReaderWriterLock* lock) : d_lock_p(lock) {
        d_lock_p->lockRead();
    }
    ~ctqmt_ReadLockGuard() { d_lock_p->unlock(); }
    ctqmt_ReadLockGuard(const ctqmt_ReadLockGuard&) = delete;
    ctqmt_ReadLockGuard& operator=(const ctqmt_ReadLockGuard&) = delete;

private:
    ctqmt_ReaderWriterLock* d_lock_p;
};

// Holds a reader-writer lock for writing for its lifetime.
class ctqmt_WriteLockGuard {
public:
    explicit ctqmt_WriteLockGuard(ctqmt_ReaderWriterLock* lock) : d_lock_p(lock) {
        d_lock_p->lockWrite();
    }
    ~ctqmt_WriteLockGuard() { d_lock_p->unlock(); }
    ctqmt_WriteLockGuard(const ctqmt_WriteLockGuard&) = delete;
    ctqmt_WriteLockGuard& operator=(const ctqmt_WriteLockGuard&) = delete;

private:
    ctqmt_ReaderWriterLock* d_lock_p;
};

}  // namespace OstraneLP
