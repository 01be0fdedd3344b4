#pragma once

#include <atomic>
#include <cstdint>

namespace OstraneLP {

// The library's atomic words. Every operation is sequentially consistent.
struct ctqs_AtomicUtil {
    using Int = std::atomic<int>;
    using Int64 = std::atomic<std::int64_t>;
    // 0 free, 0xFF taken.
    using SpinLock = std::atomic<unsigned char>;

    static int swapInt(Int* word, int value) { return word->exchange(value); }
    static int getInt(const Int& word) { return word.load(); }
    static int addAndFetch(Int* word, int n) { return word->fetch_add(n) + n; }
    // Stores value only when the word holds expected; returns the previous value.
    static int testAndSwapInt(Int* word, int expected, int value) {
        word->compare_exchange_strong(expected, value);
        return expected;
    }

    static std::int64_t swapInt64(Int64* word, std::int64_t value) { return word->exchange(value); }
    static std::int64_t getInt64(const Int64& word) { return word.load(); }
    static std::int64_t addInt64Nv(Int64* word, std::int64_t n) { return word->fetch_add(n) + n; }
    static std::int64_t testAndSwapInt64(Int64* word, std::int64_t expected, std::int64_t value) {
        word->compare_exchange_strong(expected, value);
        return expected;
    }

    static void spinLock(SpinLock* lock);
    // 0 when taken within retries polls of a held lock, non-zero when not.
    static int spinTryLock(SpinLock* lock, int retries);
    static void spinUnlock(SpinLock* lock) { lock->exchange(0); }
};

}  // namespace OstraneLP
