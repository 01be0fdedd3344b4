#include "plotmere/core/series/default_bar_counts.h"

#include <mutex>

namespace {

std::mutex g_mutex;
DefaultBarCounts g_counts;

}  // namespace

DefaultBarCounts GetDefaultBarCounts() {
    std::lock_guard lock(g_mutex);
    return g_counts;
}

void SetDefaultBarCounts(const DefaultBarCounts& counts) {
    std::lock_guard lock(g_mutex);
    g_counts = counts;
}
