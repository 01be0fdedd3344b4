#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "zeb/connection/reply_view.h"

namespace zeb {

// The reply kinds the adapter acts on; 28 (extended history) is read and passed over.
enum ReplyKind : int {
    kTickReply = 4,
    kStatusReply = 9,
    kExtendedHistoryReply = 28,
    kTimeSeriesReply = 30,
    kHeaderReply = 38,
    kTickMonitorReply = 50,
    kFullHistoryReply = 61,
};

// Hands each reply the receive thread reads to the family that acts on its kind: quotes take
// headers, monitor replies and ticks, bar series take histories, time series and the refusals of
// their requests. A route runs on the receive thread without the API lock, so it may call the
// program and send requests; it finds its object by the reply's request id and keeps its own
// reference to it while it works. A reply no object matches is passed over and the receive thread
// reads on.
class ReplyDispatcher {
public:
    using Route = std::function<void(const ReplyView& reply)>;
    using PassEnd = std::function<void()>;

    // Sends replies of `kind` to route, replacing an earlier one. Routes are set while the
    // adapter is built, before any connection runs: the receive thread reads them unlocked.
    void SetRoute(int kind, Route route);

    // The route of `kind`; empty when it has none.
    Route RouteOf(int kind) const;

    // Runs the route of `kind` on the reply; false when the kind has none (0, kind 28, the
    // codes of failed reads and every kind nobody reads).
    bool Dispatch(int kind, const ReplyView& reply) const;

    // Runs after each pass of the receive thread, once the replies waiting are dispatched, as a
    // route does (on that thread, without the API lock). Set like the routes.
    void SetPassEnd(PassEnd passEnd);
    void EndPass() const;

private:
    std::vector<std::pair<int, Route>> m_routes;
    PassEnd m_passEnd;
};

}  // namespace zeb
