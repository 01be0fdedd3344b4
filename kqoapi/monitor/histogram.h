#pragma once

#include <cstdint>

namespace kqoapi {

// A chart of per-second values through the trace: 32 rows, one column a second, with a
// total and the largest value.
void PrintHistogram(const long* values, long seconds, std::int64_t start);

inline constexpr int kHistogramSeconds = 60;

// Bytes received per second over a minute.
struct ReceiveHistogram {
    long bytes[kHistogramSeconds] = {};
    std::int64_t start = 0;  // second of slot 0; 0 before the first count
};

// The process's receive histogram.
ReceiveHistogram& ReceivedBytesHistogram();

// Adds bytes to the slot of second `now`. A minute after its start, or when the clock went
// back before it, the histogram is printed and started again at `now`.
void CountReceivedBytes(ReceiveHistogram& histogram, long bytes, std::int64_t now);

}  // namespace kqoapi
