/*
 * Keeps the program-wide counts behind a mutex; the whole struct is copied under it, so readers
 * never see a half-made change.
 */
#include "plotmere/core/series/default_bar_counts.h"

#include <mutex>

namespace {

std::mutex g_barCountsMutex;
DefaultBarCounts g_counts;

}  // namespace

DefaultBarCounts GetDefaultBarCounts() {
    std::lock_guard lock(g_barCountsMutex);
    return g_counts;
}

void SetDefaultBarCounts(const DefaultBarCounts& counts) {
    std::lock_guard lock(g_barCountsMutex);
    g_counts = counts;
}
