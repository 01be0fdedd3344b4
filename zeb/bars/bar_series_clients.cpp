#include "zeb/bars/bar_series_clients.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/wall_clock.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/bars/bar_trades.h"
#include "zeb/bars/history_reply.h"
#include "zeb/bars/history_request.h"
#include "zeb/connection/vendor_values.h"
#include "zeb/kqo/request_refusals.h"
#include "zeb/quotes/quote_clients.h"
#include "zeb/text/interval_text.h"
#include "zeb/text/security_text.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// A reply of kind 9 with this status: the service refused the request it names.
constexpr std::int32_t kRequestRefused = -2001;

CZebQuote& QuoteOf(const CZebClientHandle& quoteHandle) {
    return static_cast<CZebQuote&>(*quoteHandle.Owner());
}

// What one round of the quote's callbacks gives a loaded series.
struct QuoteRound {
    std::optional<std::string> name;
    std::vector<Trade> trades;
};

QuoteRound ReadQuote(const CZebQuote& quote, std::int32_t reason, bool named) {
    QuoteRound round;
    std::lock_guard lock(quote.Mutex());
    if (!quote.IsComplete()) return round;
    if (!named || quote.FieldChanged(ZEB_QF_NAME)) round.name = quote.Name();
    if (reason != ZEB_REASON_COMPLETE) round.trades = quote.RunTrades();
    return round;
}

int RequestDailyHistory(CZebAdapter& adapter, CZebBarSeries& series) {
    const DailyHistoryRequest request =
        MakeDailyHistoryRequest(series.Interval(), series.RequestedBars(), TimeValueNow());
    const auto slot = SecuritySlot(series.Expression());
    const std::array<int, 5> fields = adapter.HistoryFieldIds();
    return adapter.Request([&](const KqoImports& kqo, KqoContext* context) {
        const int keyType = kHistoryKeyType;
        const int currency = kHistoryCurrency;
        const int id = kqo.fullgethistory(context, 1, slot.data(), &keyType, &currency,
                                          request.startDate.c_str(), request.endDate.c_str(),
                                          static_cast<int>(fields.size()), fields.data(),
                                          request.periodicity, series.RequestedBars());
        series.SetRequestId(id);
        return id;
    });
}

int RequestIntradayHistory(CZebAdapter& adapter, CZebBarSeries& series) {
    const auto request = MakeIntradayHistoryRequest(series.Interval(), series.Session(),
                                                    series.RequestedBars(), platform::LocalNow());
    if (!request) return -1;
    const int parameters[4] = {static_cast<int>(request->start), static_cast<int>(request->end),
                               series.Interval(), 1};
    const auto slot = SecuritySlot(series.Expression());
    return adapter.Request([&](const KqoImports& kqo, KqoContext* context) {
        const int id = kqo.gettimeseriesx(context, slot.data(), kHistoryKeyType, 0,
                                          kTimeSeriesFlags, parameters);
        series.SetRequestId(id);
        return id;
    });
}

// The service doesn't know the series' symbol: its quote will never complete, so the series
// would otherwise wait for ever for the completion that asks for its history. The client hears
// of it outside the request lock, which a maker of series may hold while it holds its own.
void RefuseUnknown(CZebBarSeries& series) {
    {
        std::lock_guard lock(series.RequestMutex());
        if (series.GetState() != CZebBarSeries::kCreated) return;
        series.SetState(CZebBarSeries::kRefused);
    }
    series.Notify(ZEB_REASON_NO_HISTORY);
}

std::shared_ptr<CZebBarSeries> FindRequester(CZebAdapter& adapter, std::int32_t requestId) {
    // Only a request that was made carries an id of 0 or more.
    if (requestId < 0) return nullptr;
    return adapter.BarSeries().Find([requestId](const CZebBarSeries& listed) {
        return listed.RequestId() == requestId && listed.GetState() == CZebBarSeries::kRequested;
    });
}

void LoadHistory(CZebBarSeries& series, std::int32_t requestId,
                 const std::optional<std::vector<Bar>>& bars) {
    {
        std::lock_guard lock(series.Mutex());
        // Asked again since it was found: this reply is no longer the one it waits for.
        if (series.GetState() != CZebBarSeries::kRequested || series.RequestId() != requestId)
            return;
        if (bars) {
            // Wholesale: a history asked for again on a new connection holds the bars formed
            // while the connection was lost, and replaces whatever the series had.
            series.Bars().Replace(*bars);
        }
        series.SetState(bars ? CZebBarSeries::kLoaded : CZebBarSeries::kRefused);
    }
    series.Notify(bars ? ZEB_REASON_HISTORY : ZEB_REASON_NO_HISTORY);
}

template <typename Read>
void ApplyHistoryReply(CZebAdapter& adapter, const ReplyView& reply, Read read) {
    const auto series = FindRequester(adapter, reply.RequestId());
    if (series) LoadHistory(*series, reply.RequestId(), read(reply));
}

void ApplyRefusal(CZebAdapter& adapter, const ReplyView& reply) {
    if (reply.Status() != kRequestRefused) return;
    const auto series = FindRequester(adapter, reply.RequestId());
    if (series) LoadHistory(*series, reply.RequestId(), std::nullopt);
}

// Under the series' request lock: asks for the history and waits for it (kRequested), or has none
// (kRefused) when KQOAPI refuses the request or it can't be made. True when that is for good, so
// that the client is to hear of it; a request that found no connection to carry it is asked again
// by the next connection, and the client waits for that.
bool SendHistoryRequest(CZebAdapter& adapter, CZebBarSeries& series) {
    series.SetState(CZebBarSeries::kRequested);
    series.SetRefusalToTell(false);
    const int id = series.Interval() < 1 ? RequestDailyHistory(adapter, series)
                                         : RequestIntradayHistory(adapter, series);
    if (id >= 0) return false;
    series.SetState(CZebBarSeries::kRefused);
    if (RefusedForWantOfConnection(id)) return false;
    series.SetRefusalToTell(true);
    return true;
}

// A refusal that came at once is told as a refused reply is, on the receive thread: it may have
// come inside ZEBBSCreate, whose caller can't take a callback for a handle it doesn't hold yet, or
// on the reconnector's thread, where the program hears nothing but the status.
void TellRefusalOnReceiveThread(CZebAdapter& adapter, const CZebBarSeries& refused) {
    adapter.RunOnReceiveThread([&adapter, id = refused.Id()] {
        const auto series = adapter.BarSeriesHandles().Find(id);
        if (series && series->TakeRefusalToTell()) series->Notify(ZEB_REASON_NO_HISTORY);
    });
}

}  // namespace

std::uint32_t CreateBarSeries(CZebAdapter& adapter, const char* symbol, const char* interval,
                              std::int32_t sessionStart, std::int32_t sessionEnd,
                              std::int32_t barCount, ZEBDataCallback callback, std::uint32_t user) {
    if (symbol == nullptr || adapter.State() != kConnected) return 0;
    auto series = std::make_shared<CZebBarSeries>(symbol, ParseIntervalText(interval),
                                                  SessionWindow::Of(sessionStart, sessionEnd),
                                                  barCount, callback, user);
    const std::uint32_t id = adapter.BarSeriesHandles().Add(series);
    if (id == 0) return 0;
    series->SetId(id);
    // Listed before it follows its quote: the quote's first callback may ask for the history
    // at once, on the receive thread, and the reply must find the series.
    adapter.BarSeries().Add(series);
    const std::weak_ptr<CZebBarSeries> follower = series;
    auto quoteHandle = AddQuoteClient(
        adapter, symbol,
        [&adapter, follower](const CZebClientHandle& handle, std::int32_t reason) {
            if (const auto followed = follower.lock())
                FollowQuote(adapter, *followed, handle, reason);
        },
        false);
    if (!series->SetQuoteHandle(quoteHandle)) {
        // Released by a callback meanwhile: the handle is given back here.
        DetachQuoteClient(adapter, QuoteOf(*quoteHandle), *quoteHandle);
        return id;
    }
    InitQuoteClient(adapter, QuoteOf(*quoteHandle), *quoteHandle);
    return id;
}

void ReleaseBarSeries(CZebAdapter& adapter, std::uint32_t handle) {
    const auto series = adapter.BarSeriesHandles().Remove(handle);
    if (!series) return;
    const auto quoteHandle = series->Release();
    adapter.BarSeries().Remove(series.get());
    if (quoteHandle) DetachQuoteClient(adapter, QuoteOf(*quoteHandle), *quoteHandle);
}

void RequestHistory(CZebAdapter& adapter, CZebBarSeries& series) {
    bool refused = false;
    {
        std::lock_guard lock(series.RequestMutex());
        if (series.GetState() == CZebBarSeries::kCreated)
            refused = SendHistoryRequest(adapter, series);
    }
    if (refused) TellRefusalOnReceiveThread(adapter, series);
}

void FollowQuote(CZebAdapter& adapter, CZebBarSeries& series, const CZebClientHandle& quoteHandle,
                 std::int32_t reason) {
    switch (series.GetState()) {
        case CZebBarSeries::kCreated:
            if (reason == kReasonUnknownSecurity) {
                RefuseUnknown(series);
            } else {
                RequestHistory(adapter, series);
            }
            return;
        case CZebBarSeries::kLoaded:
            break;
        default:
            return;
    }
    if (reason == kReasonUnknownSecurity) return;
    const QuoteRound round = ReadQuote(QuoteOf(quoteHandle), reason, series.Named());
    if (!round.name && round.trades.empty()) return;
    std::lock_guard lock(series.Mutex());
    // Asked again meanwhile (a new connection): trades wait for the new history.
    if (series.GetState() != CZebBarSeries::kLoaded) return;
    if (round.name && series.TakeName(*round.name)) series.Notify(ZEB_REASON_TITLE);
    int told = 0;
    for (const Trade& trade : round.trades)
        told = std::max(told, ApplyTrade(series.Bars(), series.Calendar(), trade));
    // One call a round: appended bars (5) tell more than a moved last bar (4).
    if (told != 0) series.Notify(told);
}

void ForgetHistoryRequests(CZebAdapter& adapter) {
    for (const auto& series : adapter.BarSeries().All()) {
        std::lock_guard lock(series->RequestMutex());
        series->SetRequestId(CZebBarSeries::kNoRequest);
    }
}

void RequestHistoriesAgain(CZebAdapter& adapter) {
    for (const auto& series : adapter.BarSeries().All()) {
        bool refused = false;
        {
            std::lock_guard lock(series->RequestMutex());
            // A series just made asks when its quote completes; one that asked on this
            // connection already waits for that answer.
            if (series->Released() || series->GetState() == CZebBarSeries::kCreated ||
                series->RequestId() >= 0)
                continue;
            refused = SendHistoryRequest(adapter, *series);
        }
        if (refused) TellRefusalOnReceiveThread(adapter, *series);
    }
}

void InstallBarSeriesRoutes(CZebAdapter& adapter) {
    ReplyDispatcher& dispatcher = adapter.Dispatcher();
    dispatcher.SetRoute(kFullHistoryReply, [&adapter](const ReplyView& reply) {
        ApplyHistoryReply(adapter, reply, ReadDailyHistory);
    });
    dispatcher.SetRoute(kTimeSeriesReply, [&adapter](const ReplyView& reply) {
        ApplyHistoryReply(adapter, reply, ReadIntradayHistory);
    });
    dispatcher.SetRoute(kStatusReply,
                        [&adapter](const ReplyView& reply) { ApplyRefusal(adapter, reply); });
}

}  // namespace zeb
