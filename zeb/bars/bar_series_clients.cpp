#include "zeb/bars/bar_series_clients.h"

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
    std::optional<Trade> trade;
};

QuoteRound ReadQuote(const CZebQuote& quote, std::int32_t reason, bool named) {
    QuoteRound round;
    std::lock_guard lock(quote.Mutex());
    if (!quote.IsComplete()) return round;
    if (!named || quote.FieldChanged(ZEB_QF_NAME)) round.name = quote.Name();
    if (reason == ZEB_REASON_COMPLETE || !quote.FieldChanged(ZEB_QF_LAST_TRADE)) return round;
    Trade trade;
    trade.price = quote.Value(ZEB_QF_LAST_TRADE);
    trade.size =
        quote.FieldChanged(ZEB_QF_TRADE_SIZE) ? quote.Value(ZEB_QF_TRADE_SIZE) : ZEB_NO_VALUE;
    trade.time = quote.TradeTime();
    trade.open = quote.Value(ZEB_QF_OPEN);
    trade.high = quote.Value(ZEB_QF_HIGH);
    trade.low = quote.Value(ZEB_QF_LOW);
    trade.volume = quote.Value(ZEB_QF_VOLUME);
    round.trade = trade;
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

std::shared_ptr<CZebBarSeries> FindRequester(CZebAdapter& adapter, std::int32_t requestId) {
    // Only a request that was made carries an id of 0 or more.
    if (requestId < 0) return nullptr;
    return adapter.BarSeries().Find([requestId](const CZebBarSeries& listed) {
        return listed.RequestId() == requestId && listed.GetState() == CZebBarSeries::kRequested;
    });
}

void LoadHistory(CZebBarSeries& series, const std::optional<std::vector<Bar>>& bars) {
    {
        std::lock_guard lock(series.Mutex());
        if (series.GetState() != CZebBarSeries::kRequested) return;
        if (!bars) {
            series.SetState(CZebBarSeries::kRefused);
            return;
        }
        BarStore& store = series.Bars();
        std::int32_t written = 0;
        for (const Bar& bar : *bars) {
            if (!store.Write(written, bar)) break;
            ++written;
        }
        store.Publish(written);
        series.SetState(CZebBarSeries::kLoaded);
    }
    series.Notify(ZEB_REASON_HISTORY);
}

template <typename Read>
void ApplyHistoryReply(CZebAdapter& adapter, const ReplyView& reply, Read read) {
    const auto series = FindRequester(adapter, reply.RequestId());
    if (series) LoadHistory(*series, read(reply));
}

void ApplyRefusal(CZebAdapter& adapter, const ReplyView& reply) {
    if (reply.Status() != kRequestRefused) return;
    const auto series = FindRequester(adapter, reply.RequestId());
    if (series) LoadHistory(*series, std::nullopt);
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
    if (!series.BeginRequest()) return;
    const int id = series.Interval() < 1 ? RequestDailyHistory(adapter, series)
                                         : RequestIntradayHistory(adapter, series);
    if (id < 0) series.SetState(CZebBarSeries::kRefused);
}

void FollowQuote(CZebAdapter& adapter, CZebBarSeries& series, const CZebClientHandle& quoteHandle,
                 std::int32_t reason) {
    switch (series.GetState()) {
        case CZebBarSeries::kCreated:
            RequestHistory(adapter, series);
            return;
        case CZebBarSeries::kLoaded:
            break;
        default:
            return;
    }
    const QuoteRound round = ReadQuote(QuoteOf(quoteHandle), reason, series.Named());
    if (!round.name && !round.trade) return;
    std::lock_guard lock(series.Mutex());
    if (round.name && series.TakeName(*round.name)) series.Notify(ZEB_REASON_TITLE);
    if (!round.trade) return;
    const int applied = ApplyTrade(series.Bars(), series.Calendar(), *round.trade);
    if (applied != 0) series.Notify(applied);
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
