#include "platform/base/monotonic_clock.h"

#include <atomic>
#include <chrono>

namespace platform {
namespace {

// UINT64_MAX stands for "not pinned"; a pinned value of that size is no use.
constexpr uint64_t kNotPinned = UINT64_MAX;
std::atomic<uint64_t> g_pinned{kNotPinned};

}  // namespace

uint64_t MonotonicMilliseconds() {
    const uint64_t pinned = g_pinned.load(std::memory_order_relaxed);
    if (pinned != kNotPinned) return pinned;
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SetMonotonicMillisecondsForTesting(std::optional<uint64_t> now) {
    g_pinned.store(now.value_or(kNotPinned), std::memory_order_relaxed);
}

}  // namespace platform
