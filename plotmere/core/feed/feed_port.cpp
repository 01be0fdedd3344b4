/*
 * Holds the one process-wide pointer to the feed port and hands out a do-nothing port while none
 * is installed. Callers can therefore use the result without a null check.
 */
#include "plotmere/core/feed/feed_port.h"

#include <atomic>

namespace {

// The failing reads leave their output arguments untouched, so callers must look at the returned
// bool first.
class CNoFeedPort final : public IFeedPort {
public:
    int32_t BarCount(uint32_t) override { return 0; }
    bool BarTime(uint32_t, int32_t, int32_t&) override { return false; }
    bool BarValue(uint32_t, int32_t, int32_t, double&) override { return false; }
    std::string BarTitle(uint32_t) override { return {}; }
    void LockBars(uint32_t) override {}
    void UnlockBars(uint32_t) override {}
    void ReleaseBars(uint32_t) override {}
    bool QuoteDouble(uint32_t, int32_t, double&) override { return false; }
    bool QuoteDword(uint32_t, int32_t, uint32_t&) override { return false; }
    bool QuoteFieldChanged(uint32_t, int32_t) override { return false; }
    void LockQuote(uint32_t) override {}
    void UnlockQuote(uint32_t) override {}
    void ReleaseQuote(uint32_t) override {}
};

std::atomic<IFeedPort*> g_feedPort{nullptr};

}  // namespace

IFeedPort& GetFeedPort() {
    // Acquire pairs with the release in SetFeedPort: a thread that sees the new pointer also sees
    // the port fully set up.
    if (IFeedPort* port = g_feedPort.load(std::memory_order_acquire)) return *port;
    // Never destroyed, like an installed port: series may go while the
    // program exits.
    static CNoFeedPort* const noFeed = new CNoFeedPort();
    return *noFeed;
}

void SetFeedPort(IFeedPort* port) {
    // Only the pointer is stored; the previous port is not deleted, and references already handed
    // out still refer to it.
    g_feedPort.store(port, std::memory_order_release);
}
