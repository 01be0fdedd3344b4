/*
 * Holds the services mask in an atomic, so threads can read it without a lock; the intraday test
 * is false while the mask is 0.
 */
#include "plotmere/core/series/feed_services.h"

#include <atomic>

#include "plotmere/core/feed/feed_codes.h"

namespace {

std::atomic<uint32_t> g_feedServices{0};

}  // namespace

uint32_t GetFeedServices() {
    return g_feedServices.load();
}

void SetFeedServices(uint32_t mask) {
    g_feedServices.store(mask);
}

bool FeedHasIntradayBars() {
    return (GetFeedServices() & feed::kServiceBars) != 0;
}
