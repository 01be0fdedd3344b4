/*
 * Adds up received bytes in one-second slots and writes the minute to the trace as a bar chart
 * when a count falls outside it. Printing hangs on that later count, so a minute followed by
 * silence waits for the next bytes.
 */
#include "kqoapi/monitor/histogram.h"

#include <string>

#include "kqoapi/api/time_print.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr long kRows = 32;

}  // namespace

void PrintHistogram(const long* values, long seconds, std::int64_t start) {
    if (seconds < 0) seconds = 0;
    char started[16];
    TimePrint(static_cast<long>(start), started);
    bTrace2("PrintHistogram at %s for %li sec.: \n", started, seconds);
    long total = 0;
    // Starts at 1 so that a chart of zeros doesn't divide by 0.
    long max = 1;
    for (long j = 0; j < seconds; ++j) {
        total += values[j];
        if (values[j] > max) max = values[j];
    }
    bTrace2("   Total     : %6li (in %li sec.), Max/sec=%li\n", total, seconds, max);
    for (long k = 0; k < kRows; ++k) {
        const long fromBottom = kRows - 1 - k;
        std::string row(static_cast<std::size_t>(seconds), ' ');
        for (long j = 0; j < seconds; ++j) {
            // Half the maximum gives 50 * 31 / 100 + 1 = 16 stars, the maximum all 32, and 0 still
            // one in the bottom row.
            if (fromBottom < values[j] * (kRows - 1) / max + 1)
                row[static_cast<std::size_t>(j)] = '*';
        }
        bTrace2("%6li: %s\n", ((kRows - 1) * max + 15 - k * max) / (kRows - 1), row.c_str());
    }
}

ReceiveHistogram& ReceivedBytesHistogram() {
    static ReceiveHistogram histogram;
    return histogram;
}

void CountReceivedBytes(ReceiveHistogram& histogram, long bytes, std::int64_t now) {
    if (histogram.start == 0) histogram.start = now;
    const std::int64_t second = now - histogram.start;
    // A clock set back would otherwise index in front of the slots.
    if (second < 0 || second >= kHistogramSeconds) {
        PrintHistogram(histogram.bytes, kHistogramSeconds, histogram.start);
        histogram = ReceiveHistogram{};
        histogram.start = now;
    }
    // The difference is taken anew because a restart has moved the start to `now`, which makes the
    // slot 0.
    histogram.bytes[now - histogram.start] += bytes;
}

}  // namespace kqoapi
