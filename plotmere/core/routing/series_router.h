#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plotmere/core/messages/series_notices.h"
#include "plotmere/core/pairs/pair_to_calculate.h"

class CDataSeries;

// What windows ask of the connection that routes series requests to the
// maker's server or the data feed. Windows hold series only as client
// references through these calls; the router's series cache owns them.
class ISeriesRouter {
public:
    virtual ~ISeriesRouter() = default;

    // Finds or starts the series and adds the window as a client; null when
    // the symbol is refused. The window hears 0x81F5 when the series loads or
    // fails (at once when it already did).
    virtual CDataSeries* GetSeries(const std::string& symbol, int32_t interval,
                                   int32_t sessionStart, int32_t sessionEnd, int32_t barCount,
                                   SeriesClient client, bool seasonal) = 0;
    // Drops one reference of the window; nothing for a series not cached.
    virtual void ReleaseSeries(CDataSeries* series, SeriesClient client) = 0;
    // Asks the server to fill the named arrays, added from firstArrayIndex on.
    virtual void RequestFieldValues(CDataSeries* series, int32_t firstArrayIndex,
                                    const std::vector<std::string>& names) = 0;
    // For a pair series the cache holds: a copy of the pair it was built
    // from and each leg's last close, each read under the cache's lock (and
    // the leg's locks in their order), none held on return. None for any
    // other series, and from a router that builds no pairs.
    virtual std::optional<PairToCalculate> CopyPair(const CDataSeries* series);
};

// The program's one router (the server connection), set at start-up; tests
// set their own. Null until set.
ISeriesRouter* GetSeriesRouter();
void SetSeriesRouter(ISeriesRouter* router);
