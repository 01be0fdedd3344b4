#pragma once

#include <string>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/routing/series_router.h"

// A router over a series cache and the in-memory feed: a new series gets a
// feed bar series and, when asked, a live quote, whose callbacks go to the
// cache by entry id, as the server connection will do. With the feed off,
// entries wait for a test to fill them as a server reply would.
class TestSeriesRouter : public ISeriesRouter {
public:
    struct FieldRequest {
        CDataSeries* series;
        int32_t firstArrayIndex;
        std::vector<std::string> names;
    };

    TestSeriesRouter();
    ~TestSeriesRouter() override;

    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t barCount, SeriesClient client,
                           bool seasonal) override;
    void ReleaseSeries(CDataSeries* series, SeriesClient client) override;
    void RequestFieldValues(CDataSeries* series, int32_t firstArrayIndex,
                            const std::vector<std::string>& names) override;

    CSeriesCache cache;
    bool useFeed = true;
    bool useQuotes = false;
    std::vector<FieldRequest> fieldRequests;

private:
    void StartFeed(CSeriesCacheEntry& entry);

    int32_t nextKey_ = 0;
};
