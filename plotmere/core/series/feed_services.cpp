#include "plotmere/core/series/feed_services.h"

#include <atomic>

#include "zeb/zeb.h"

namespace {

std::atomic<uint32_t> g_services{0};

}  // namespace

uint32_t GetFeedServices() {
    return g_services.load();
}

void SetFeedServices(uint32_t mask) {
    g_services.store(mask);
}

bool FeedHasIntradayBars() {
    return (GetFeedServices() & ZEB_SERVICE_BARS) != 0;
}
