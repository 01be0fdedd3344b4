#include "zeb/quotes/quote_clients.h"

#include <mutex>
#include <utility>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/clients/client_registry.h"
#include "zeb/text/security_text.h"

namespace zeb {
namespace {

constexpr int kItems = 16;
constexpr int kTickItemSize = 40;

void StopMonitor(CZebAdapter& adapter, std::int32_t monitor) {
    adapter.Request([monitor](const KqoImports& kqo, KqoContext* context) {
        return kqo.stopmntr(context, 1, &monitor);
    });
}

void ApplyHeaderReply(CZebAdapter& adapter, const ReplyView& reply) {
    const std::int32_t requestId = reply.RequestId();
    // Only a pending request's id can match: -1 and -2 are a quote's own states.
    if (requestId < 0) return;
    const auto quote = adapter.Quotes().Find(
        [requestId](const CZebQuote& listed) { return listed.HeaderRequestId() == requestId; });
    if (!quote) return;
    std::vector<std::shared_ptr<CZebClientHandle>> clients;
    CZebQuote::HeaderOutcome outcome;
    {
        std::lock_guard lock(quote->Mutex());
        if (quote->HeaderRequestId() != requestId) return;
        outcome = quote->ApplyHeader(reply);
        if (outcome == CZebQuote::HeaderOutcome::kUnreadable) return;
        // Answered: a later init may ask again, the service may know the symbol by then.
        if (outcome == CZebQuote::HeaderOutcome::kUnknownSecurity)
            quote->SetHeaderRequestId(CZebQuote::kNotRequested);
        clients = quote->Clients();
    }
    // A series waiting for the completion would otherwise wait for ever.
    NotifyAll(clients, outcome == CZebQuote::HeaderOutcome::kApplied ? ZEB_REASON_COMPLETE
                                                                     : kReasonUnknownSecurity);
}

void ApplyTickMonitorReply(CZebAdapter& adapter, const ReplyView& reply) {
    const std::int32_t requestId = reply.RequestId();
    if (requestId < 0 || reply.Count() != 1) return;
    const std::int32_t monitor = reply.Word(kItems);
    if (monitor < 0) return;
    const auto quote = adapter.Quotes().Find(
        [requestId](const CZebQuote& listed) { return listed.TickRequestId() == requestId; });
    bool unwanted = !quote;
    if (quote) {
        std::lock_guard lock(quote->Mutex());
        // Retired under this same lock: either the release saw this id, or it's stopped here.
        unwanted = quote->Retired();
        if (!unwanted) quote->SetMonitorId(monitor);
    }
    // Its quote was released before the id was known: nobody else would ever stop it.
    if (unwanted) StopMonitor(adapter, monitor);
}

// One run of ticks: the consecutive items of one quote, applied under its lock; its clients are
// called once the run ends, outside the lock.
class TickRun {
public:
    ~TickRun() { Finish(); }

    CZebQuote* Current() const { return m_quote.get(); }

    void Start(std::shared_ptr<CZebQuote> quote) {
        Finish();
        m_quote = std::move(quote);
        m_lock = std::unique_lock(m_quote->Mutex());
        m_quote->ClearChanged();
    }

    void Finish() {
        if (!m_quote) return;
        const auto clients = m_quote->Clients();
        m_lock.unlock();
        m_quote.reset();
        NotifyAll(clients, ZEB_REASON_UPDATED);
    }

private:
    std::shared_ptr<CZebQuote> m_quote;
    std::unique_lock<std::recursive_mutex> m_lock;
};

void ApplyTickReply(CZebAdapter& adapter, const ReplyView& reply) {
    const std::int32_t count = reply.Count();
    TickRun run;
    for (std::int32_t i = 0; i < count; ++i) {
        const int offset = kItems + kTickItemSize * i;
        if (!reply.Fits(offset, kTickItemSize)) break;
        const std::int32_t monitor = reply.Word(offset);
        if (monitor < 0) continue;
        if (run.Current() == nullptr || run.Current()->MonitorId() != monitor) {
            auto quote = adapter.Quotes().Find(
                [monitor](const CZebQuote& listed) { return listed.MonitorId() == monitor; });
            if (!quote) continue;
            run.Start(std::move(quote));
        }
        run.Current()->ApplyTick(reply, offset);
    }
}

// Sends the header and tick-monitor requests of a quote, each unless one is pending: sending
// again while a request is pending would only start a second monitor for the quote, which nobody
// ever stops. Under the quote's lock, so a second sender waits and finds these requests pending.
void SendQuoteRequests(CZebAdapter& adapter, CZebQuote& quote) {
    const bool header = !quote.HeaderPending();
    const bool monitor = !quote.TickMonitorPending();
    if (!header && !monitor) return;
    const auto slot = SecuritySlot(quote.Symbol());
    adapter.Request([&](const KqoImports& kqo, KqoContext* context) {
        if (header) quote.SetHeaderRequestId(kqo.getheaderx(context, 1, 0, 1, slot.data()));
        if (monitor) quote.SetTickRequestId(kqo.tickmntrx(context, 1, slot.data(), 1));
        return 0;
    });
}

}  // namespace

std::shared_ptr<CZebClientHandle> AddQuoteClient(CZebAdapter& adapter, std::string_view symbol,
                                                 CZebClientHandle::Listener listener,
                                                 bool forProgram) {
    return AddClientHandle(forProgram ? &adapter.ClientHandles() : nullptr, adapter.Quotes(),
                           symbol, listener);
}

int InitQuoteClient(CZebAdapter& adapter, CZebQuote& quote, const CZebClientHandle& handle) {
    std::unique_lock lock(quote.Mutex());
    quote.MarkWanted();
    if (quote.IsComplete()) {
        quote.MarkAllChanged();
        lock.unlock();
        handle.Notify(ZEB_REASON_COMPLETE);
        return 1;
    }
    SendQuoteRequests(adapter, quote);
    return 0;
}

void ForgetQuoteRequests(CZebAdapter& adapter) {
    for (const auto& quote : adapter.Quotes().All()) {
        std::lock_guard lock(quote->Mutex());
        quote->ForgetRequests();
    }
}

void RequestQuotesAgain(CZebAdapter& adapter) {
    for (const auto& quote : adapter.Quotes().All()) {
        std::lock_guard lock(quote->Mutex());
        if (quote->Wanted() && !quote->Retired()) SendQuoteRequests(adapter, *quote);
    }
}

void DetachQuoteClient(CZebAdapter& adapter, CZebQuote& quote, CZebClientHandle& handle) {
    std::int32_t monitor = CZebQuote::kNoMonitor;
    const bool retired =
        DetachClient(adapter.Quotes(), quote, handle, [&] { monitor = quote.MonitorId(); });
    if (retired && monitor >= 0) StopMonitor(adapter, monitor);
}

void InstallQuoteRoutes(CZebAdapter& adapter) {
    ReplyDispatcher& dispatcher = adapter.Dispatcher();
    dispatcher.SetRoute(kHeaderReply,
                        [&adapter](const ReplyView& reply) { ApplyHeaderReply(adapter, reply); });
    dispatcher.SetRoute(kTickMonitorReply, [&adapter](const ReplyView& reply) {
        ApplyTickMonitorReply(adapter, reply);
    });
    dispatcher.SetRoute(kTickReply,
                        [&adapter](const ReplyView& reply) { ApplyTickReply(adapter, reply); });
}

}  // namespace zeb
