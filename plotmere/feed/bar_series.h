#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/feed/owned_handle.h"

namespace feed {

// One bar series of the feed, owned: released when the owner goes. Empty (id
// 0) when the feed refused it or after the handle was handed on.
class BarSeries {
public:
    BarSeries() = default;
    // Takes over a handle the feed gave out; 0 is an empty series.
    explicit BarSeries(uint32_t adopted);

    // The interval is the feed's text ("D", "W", "M" or minutes), the session
    // seconds after midnight. The feed may call back (id, reason, user) before
    // this returns, and asks for the history at once.
    static BarSeries Create(const std::string& symbol, const std::string& interval,
                            int32_t sessionStart, int32_t sessionEnd, int32_t barCount,
                            DataCallback callback, uint32_t user);

    uint32_t Id() const { return handle_.Id(); }
    explicit operator bool() const { return Id() != 0; }
    // Hands the handle to an owner that releases it otherwise (a series of
    // the model); the series is empty afterwards.
    uint32_t Release() { return handle_.Take(); }
    void Reset() { handle_.Reset(); }

private:
    OwnedHandle handle_;
};

// Holds a bar series' lock for a scope; id 0 takes none. Recursive, and
// taken before any quote's lock.
class BarSeriesLock {
public:
    explicit BarSeriesLock(uint32_t id);

private:
    HandleLock lock_;
};

}  // namespace feed
