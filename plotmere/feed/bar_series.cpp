#include "plotmere/feed/bar_series.h"

#include "plotmere/feed/model_port.h"
#include "zeb/zeb.h"

namespace feed {

BarSeries::BarSeries(uint32_t adopted) : handle_(adopted, ZEBBSRelease) {
    if (adopted != 0) InstallModelPort();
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

BarSeriesLock::BarSeriesLock(uint32_t id) : lock_(id, ZEBBSLock, ZEBBSUnlock) {}

}  // namespace feed
