#pragma once

#include <cstdint>
#include <functional>

class CDataSeries;

// Whoever holds a series and hears its notices (kWmSeriesUpdate with a
// kSeries* code): in the program a window's handle, 0 for none. The model
// keeps it as a plain id; only the notices below turn it into a message.
using SeriesClient = uint32_t;
inline constexpr SeriesClient kNoSeriesClient = 0;

// How the series cache tells its clients that a series loaded, failed or
// changed. The program posts window messages (plotmere/core_ui/notices);
// without it the notices go nowhere, which is all a tool that reads series
// without windows needs.
class ISeriesNotices {
public:
    virtual ~ISeriesNotices() = default;
    // Queues the notice for the client, to be heard later on the interface
    // thread; callable from any thread. Nothing for a client that has gone.
    virtual void Post(SeriesClient client, uint32_t notice, const CDataSeries* series) = 0;
    // Withdraws the notices still queued about a series that is going away.
    virtual void Discard(const CDataSeries* series) = 0;
    // A client that is no window: the notices posted to it reach the handler
    // on the interface thread. kNoSeriesClient where nothing can deliver them.
    using Handler = std::function<void(uint32_t notice, const CDataSeries* series)>;
    virtual SeriesClient AddClient(Handler handler) = 0;
};

// The program's notices, installed by the layer above at start-up; the
// default drops every notice.
ISeriesNotices& GetSeriesNotices();
void SetSeriesNotices(ISeriesNotices* notices);
