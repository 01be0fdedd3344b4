/*
 * Hands out keys in a circle from m_next, trying each possible key at most once per call.
 */
#include "plotmere/server/routing/request_key_counter.h"

int32_t RequestKeyCounter::Next(const std::function<bool(int32_t)>& inUse) {
    for (int32_t tried = 0; tried < kLastRequestKey; ++tried) {
        // Wraps after the last key and also brings an out-of-range first key back to 1.
        if (m_next < 1 || m_next > kLastRequestKey) m_next = 1;
        const int32_t key = m_next++;
        if (!inUse(key)) return key;
    }
    return 0;
}
