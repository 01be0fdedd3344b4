#include "plotmere/feed/bar_series.h"

#include <utility>

#include "plotmere/feed/model_port.h"
#include "zeb/zeb.h"

namespace feed {

BarSeries::BarSeries(uint32_t adopted) : id_(adopted) {
    if (id_ != 0) InstallModelPort();
}

BarSeries::~BarSeries() {
    Reset();
}

BarSeries::BarSeries(BarSeries&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

BarSeries& BarSeries::operator=(BarSeries&& other) noexcept {
    if (&other != this) {
        Reset();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

BarSeries BarSeries::Create(const std::string& symbol, const std::string& interval,
                            int32_t sessionStart, int32_t sessionEnd, int32_t barCount,
                            DataCallback callback, uint32_t user) {
    // The feed may call back inside the create, and the model's callback
    // reads through its port.
    InstallModelPort();
    return BarSeries(ZEBBSCreate(symbol.c_str(), interval.c_str(), sessionStart, sessionEnd,
                                 barCount, callback, user));
}

uint32_t BarSeries::Release() {
    return std::exchange(id_, 0);
}

void BarSeries::Reset() {
    if (const uint32_t id = std::exchange(id_, 0)) ZEBBSRelease(id);
}

BarSeriesLock::BarSeriesLock(uint32_t id) : id_(id) {
    if (id_ != 0) ZEBBSLock(id_);
}

BarSeriesLock::~BarSeriesLock() {
    if (id_ != 0) ZEBBSUnlock(id_);
}

}  // namespace feed
