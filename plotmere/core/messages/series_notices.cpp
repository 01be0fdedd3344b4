/*
 * Keeps one process-wide pointer to the notices in use, with a do-nothing object behind it.
 */
#include "plotmere/core/messages/series_notices.h"

namespace {

class DroppedNotices final : public ISeriesNotices {
public:
    void Post(SeriesClient, uint32_t, const CDataSeries*) override {}
    void Discard(const CDataSeries*) override {}
    SeriesClient AddClient(Handler) override { return kNoSeriesClient; }
};

DroppedNotices g_dropped;
ISeriesNotices* g_notices = &g_dropped;

}  // namespace

ISeriesNotices& GetSeriesNotices() {
    return *g_notices;
}

void SetSeriesNotices(ISeriesNotices* notices) {
    // Null selects the default, so g_notices is never null and the getter can dereference it
    // unchecked.
    g_notices = notices ? notices : &g_dropped;
}
