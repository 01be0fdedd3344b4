#include "plotmere/core/routing/series_router.h"

#include <atomic>

namespace {

std::atomic<ISeriesRouter*> g_router{nullptr};

}  // namespace

ISeriesRouter* GetSeriesRouter() {
    return g_router.load();
}

void SetSeriesRouter(ISeriesRouter* router) {
    g_router.store(router);
}
