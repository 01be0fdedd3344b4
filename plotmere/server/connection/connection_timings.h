#pragma once

#include <cstdint>
#include <functional>

#include "platform/base/monotonic_clock.h"

// The connection's waits and its clock, all of which tests shorten or pin.
struct ConnectionTimings {
    // The watchdog looks every period; a request outstanding with no answer
    // for longer than the reply time-out since the last line was written ends
    // the connection.
    uint32_t watchdogPeriodMs = 30000;
    uint32_t replyTimeoutMs = 30000;
    // Between two failed attempts of the reconnect loop.
    uint32_t reconnectPauseMs = 5000;
    // One connect attempt to one address.
    uint32_t connectTimeoutMs = 10000;
    // The logout written at shut-down or forced logout, when the socket won't
    // take it sooner.
    uint32_t logoutTimeoutMs = 1000;
    // Milliseconds, for the time of the last write and the watchdog's look
    // at it.
    std::function<uint64_t()> clock = platform::MonotonicMilliseconds;
};
