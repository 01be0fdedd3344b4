#pragma once

#include <cstdint>
#include <functional>

#include "plotmere/server/protocol/request_lines.h"

// The keys of new series-cache entries, 1 to kLastRequestKey and round
// again, passing over keys still in use: a reply names its series by the key
// alone, so two live entries must never share one.
class RequestKeyCounter {
public:
    explicit RequestKeyCounter(int32_t first = 1) : m_next(first) {}

    // The next key `inUse` says is free; 0 when every key is in use.
    int32_t Next(const std::function<bool(int32_t)>& inUse);

private:
    int32_t m_next;
};
