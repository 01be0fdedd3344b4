/*
 * Turns the program's bar-series calls into work on CZebBarSeries objects, which the program knows
 * only by 32-bit handles. Each getter looks its handle up first and answers 0 when it names no
 * series. The lookup gives a shared_ptr, so a series released on another thread meanwhile stays
 * alive until the getter returns.
 */
#include <memory>

#include "zeb/adapter/held_locks.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_series_clients.h"
#include "zeb/connection/vendor_values.h"
#include "zeb/text/bounded_copy.h"
#include "zeb/zeb.h"

namespace {

using zeb::CZebBarSeries;

// The series a handle names; null for any other handle.
std::shared_ptr<CZebBarSeries> FindSeries(uint32_t handle) {
    return zeb::TheAdapter().BarSeriesHandles().Find(handle);
}

}  // namespace

extern "C" {

uint32_t ZEBBSCreate(const char* symbol, const char* interval, int32_t sessionStart,
                     int32_t sessionEnd, int32_t barCount, ZEBDataCallback callback,
                     uint32_t user) {
    return zeb::CreateBarSeries(zeb::TheAdapter(), symbol, interval, sessionStart, sessionEnd,
                                barCount, callback, user);
}

void ZEBBSRelease(uint32_t handle) {
    zeb::ReleaseBarSeries(zeb::TheAdapter(), handle);
}

void ZEBBSLock(uint32_t handle) {
    const auto series = FindSeries(handle);
    if (series) zeb::HeldLocks::Enter(handle, series, series->Mutex());
}

void ZEBBSUnlock(uint32_t handle) {
    // The handle isn't looked up here, so one that was released since ZEBBSLock still reaches
    // HeldLocks.
    zeb::HeldLocks::Leave(handle);
}

int32_t ZEBBSGetBarCount(uint32_t handle) {
    const auto series = FindSeries(handle);
    return series ? series->Bars().Count() : 0;
}

int32_t ZEBBSGetTime(uint32_t handle, int32_t bar, int32_t* time) {
    const auto series = FindSeries(handle);
    if (!series || time == nullptr) return 0;
    return series->Bars().Time(bar, *time) ? 1 : 0;
}

int32_t ZEBBSGetRecord(uint32_t handle, int32_t bar, int32_t column, double* value) {
    const auto series = FindSeries(handle);
    // Only the column is checked here; bar goes to Value as given. These early returns leave
    // *value unwritten, whereas a value that is missing from the record is stored as ZEB_NO_VALUE
    // before 0 is returned.
    if (!series || value == nullptr || column < 0 || column >= zeb::kBarColumns) return 0;
    *value = series->Bars().Value(bar, column);
    return zeb::HasValue(*value) ? 1 : 0;
}

int32_t ZEBBSGetExpr(uint32_t handle, char* buffer, int32_t length) {
    const auto series = FindSeries(handle);
    if (!series) return 0;
    zeb::CopyBounded(series->Expression(), buffer, length);
    return 1;
}

int32_t ZEBBSGetTitle(uint32_t handle, char* buffer, int32_t length) {
    const auto series = FindSeries(handle);
    if (!series) return 0;
    zeb::CopyBounded(series->Title(), buffer, length);
    return 1;
}

}  // extern "C"
