#include <algorithm>

#include "services/kqocomm/codec/history_replies.h"
#include "services/kqocomm/codec/reference_requests.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/tick_series_replies.h"
#include "services/kqocomm/server/history_runs.h"
#include "services/kqocomm/server/request_answers.h"
#include "services/market/calendar.h"

// Histories, time series and raw ticks: the replies that grow with the range asked, so each is
// cut to its newest points or records that fit a client's largest message.

namespace kqocomm {
namespace {

constexpr int64_t kMaxIntradayDays = 62;
// Room a reply keeps for its header, counts and header record besides its points.
constexpr size_t kReplyOverhead = 1024;

size_t MostRecords(size_t bytesEach) {
    return (static_cast<size_t>(kMaxMessageLength) - kFullHeaderSize - kReplyOverhead) / bytesEach;
}

Reply Status(int32_t requestId, int32_t kind, int32_t status) {
    return {ReplyHeader(requestId, kind, status), {}};
}

int64_t TodayStart(int64_t now) {
    return now - market::ToLocalMoment(now).secondsOfDay;
}

// Minute bars are made on demand, so an intraday range is cut to its newest days.
std::pair<int32_t, int32_t> IntradayRange(int64_t from, int64_t to, int64_t now) {
    const int64_t earliest = std::min(to, now) - kMaxIntradayDays * 86400;
    return {static_cast<int32_t>(std::max(from, earliest)), static_cast<int32_t>(to)};
}

// Ticks and raw ticks: a start of 0 or less is the start of today, an end of 0 or less is now.
std::pair<int32_t, int32_t> TickRange(int32_t start, int32_t end, int64_t now) {
    return IntradayRange(start > 0 ? start : TodayStart(now), end > 0 ? end : now + 1, now);
}

template <typename Items>
void KeepNewest(Items& items, size_t most) {
    if (items.size() > most)
        items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(most));
}

}  // namespace

Reply RequestAnswers::FullHistory(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const int32_t kind = request.header.serviceCode;
    const auto parsed = ParseHistoryRequest(request);
    if (!parsed) return Refusal(requestId);
    const size_t cells = parsed->securities.size() * parsed->fieldIds.size();
    const auto fit = static_cast<int32_t>(MostRecords(BytesPerPoint(m_compression)) / cells);
    const int32_t points = parsed->maxPoints > 0 ? std::min(fit, parsed->maxPoints) : fit;
    std::vector<HistorySecurity> securities;
    bool anyPoint = false;
    bool anyUnknown = false;
    for (const std::string& security : parsed->securities) {
        if (!m_market.Knows(security)) {
            anyUnknown = true;
            HistorySecurity unknown;
            unknown.status = kResultUnknownSecurity;
            unknown.fields.resize(parsed->fieldIds.size());
            securities.push_back(std::move(unknown));
            continue;
        }
        const auto daily =
            m_market.DailyBars(security, parsed->startDate, parsed->endDate, m_clock.utcSeconds());
        const auto bars = market::FoldBars(daily, BarPeriodOf(parsed->periodicity));
        securities.push_back(HistoryRuns(bars, parsed->fieldIds, points));
        anyPoint = anyPoint || !bars.empty();
    }
    if (!anyPoint && !anyUnknown) return Status(requestId, kind, kStatusNoData);
    return {ReplyHeader(requestId, kind, kStatusOk),
            HistoryReplyBody(securities, static_cast<int32_t>(parsed->fieldIds.size()),
                             m_compression, kind != kCodeMultipleHistory)};
}

Reply RequestAnswers::Points(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const int32_t kind = request.header.serviceCode;
    const auto parsed = ParsePointsRequest(request);
    if (!parsed) return Refusal(requestId);
    if (!m_market.Knows(parsed->security)) return Status(requestId, kind, kStatusUnknownSecurity);
    // Kind 8 has no compression word: its readers take it plain.
    const Compression compression = kind == kCodeHistory ? Compression::Plain : m_compression;
    const auto fit = static_cast<int32_t>(MostRecords(BytesPerPoint(compression)));
    const int32_t most = parsed->maxPoints > 0 ? std::min(fit, parsed->maxPoints) : fit;
    const auto daily = m_market.DailyBars(parsed->security, parsed->startDate, parsed->endDate,
                                          m_clock.utcSeconds());
    const int32_t fields[] = {parsed->fieldId};
    const HistorySecurity runs =
        HistoryRuns(market::FoldBars(daily, BarPeriodOf(parsed->periodicity)), fields, most);
    const std::vector<DatedValue>& points = runs.fields.front();
    if (points.empty()) return Status(requestId, kind, kStatusNoData);
    return {ReplyHeader(requestId, kind, kStatusOk),
            kind == kCodeHistory ? PointsReplyBody(points)
                                 : ExtendedPointsReplyBody(points, compression)};
}

Reply RequestAnswers::TimeSeries(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseTimeSeriesRequest(request);
    if (!parsed) return Refusal(requestId);
    const int64_t now = m_clock.utcSeconds();
    const QuoteSnapshot quote = m_market.Quote(parsed->security, now);
    if (!quote.known) return Status(requestId, kCodeTimeSeries, kStatusUnknownSecurity);
    // Without parameters: today's one-minute bars so far.
    int64_t start = TodayStart(now);
    int64_t end = now + 1;
    int32_t minutes = 1;
    if (parsed->parameters) {
        start = (*parsed->parameters)[0];
        end = (*parsed->parameters)[1];
        minutes = std::max((*parsed->parameters)[2], 1);
    }
    const auto [from, to] = IntradayRange(start, end, now);
    const int32_t utcOffset = market::ToLocalMoment(now).utcOffset;
    auto bars = market::FoldMinutes(m_market.MinuteBars(parsed->security, from, to, now), minutes,
                                    utcOffset);
    const bool compact = (parsed->flags & kCompactTicksFlag) != 0;
    KeepNewest(bars, MostRecords(BytesPerRecordOf(compact, m_compression)));
    if (bars.empty()) return Status(requestId, kCodeTimeSeries, kStatusNoData);
    return {ReplyHeader(requestId, kCodeTimeSeries, kStatusOk),
            TimeSeriesReplyBody(quote, BarRecords(bars, compact, utcOffset), parsed->flags,
                                m_compression)};
}

Reply RequestAnswers::Ticks(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseTicksRequest(request);
    if (!parsed) return Refusal(requestId);
    const int64_t now = m_clock.utcSeconds();
    const QuoteSnapshot quote = m_market.Quote(parsed->security, now);
    if (!quote.known) return Status(requestId, kCodeTickSeries, kStatusUnknownSecurity);
    const auto [from, to] = TickRange(parsed->start, parsed->end, now);
    auto bars = m_market.MinuteBars(parsed->security, from, to, now);
    KeepNewest(bars, MostRecords(BytesPerRecordOf(false, Compression::Plain)));
    if (bars.empty()) return Status(requestId, kCodeTickSeries, kStatusNoData);
    return {ReplyHeader(requestId, kCodeTickSeries, kStatusOk),
            TicksReplyBody(quote, BarRecords(bars, false, market::ToLocalMoment(now).utcOffset))};
}

Reply RequestAnswers::RawTicks(const Message& request) {
    const int32_t requestId = request.header.requestId;
    const auto parsed = ParseRawTickRequest(request);
    if (!parsed) return Refusal(requestId);
    const int64_t now = m_clock.utcSeconds();
    const QuoteSnapshot quote = m_market.Quote(parsed->security, now);
    if (!quote.known) return Status(requestId, kCodeRawTicks, kStatusUnknownSecurity);
    const auto [from, to] = TickRange(parsed->start, parsed->end, now);
    std::vector<RawTick> ticks = market::RawTicks(m_market, parsed->security, from, to, now);
    if (!parsed->events.empty()) {
        std::erase_if(ticks, [&](const RawTick& tick) {
            return std::find(parsed->events.begin(), parsed->events.end(),
                             RawTickEvent(tick.type)) == parsed->events.end();
        });
    }
    KeepNewest(ticks, MostRecords(BytesPerRecordOf(false, m_compression)));
    if (ticks.empty()) return Status(requestId, kCodeRawTicks, kStatusNoData);
    return {ReplyHeader(requestId, kCodeRawTicks, kStatusOk),
            RawTickReplyBody(quote, RawTickRecords(ticks, market::ToLocalMoment(now).utcOffset),
                             m_compression)};
}

}  // namespace kqocomm
