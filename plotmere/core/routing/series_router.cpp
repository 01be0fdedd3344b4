/*
 * Holds the installed router in an atomic pointer, without owning it, and gives the default answer
 * for routers without pairs.
 */
#include "plotmere/core/routing/series_router.h"

#include <atomic>

namespace {

std::atomic<ISeriesRouter*> g_router{nullptr};

}  // namespace

std::optional<PairToCalculate> ISeriesRouter::CopyPair(const CDataSeries*) {
    return std::nullopt;
}

ISeriesRouter* GetSeriesRouter() {
    return g_router.load();
}

void SetSeriesRouter(ISeriesRouter* router) {
    g_router.store(router);
}
