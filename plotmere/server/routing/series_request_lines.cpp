/*
 * Turns a series' symbol, interval, kind and feed handle into payload strings; it queues nothing
 * and leaves the series unchanged. QueueSeriesLines and ResubmitRequests both build their lines
 * here, so a series in the same state is asked for the same way each time. Sector and group
 * numbers must be set before the call, as StartEntry does, because a negative one gives an empty
 * list.
 */
#include "plotmere/server/routing/series_request_lines.h"

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/server/classify_symbol.h"
#include "plotmere/server/protocol/request_lines.h"
#include "plotmere/server/routing/routed_kinds.h"

namespace {

bool IsCloseOnly(const CDataSeries& series) {
    return series.GetKind() == kKindSeasonality || series.GetKind() == kKindSeasonalityPair;
}

// A fund prices once a day: daily it sends its close alone.
HistoryFields SymbolFields(int32_t kind, int32_t interval) {
    if (kind != kKindMutualFund) return HistoryFields::kPricesVolume;
    const bool daily = interval == kIntervalDaily || interval == kIntervalDaily2;
    return daily ? HistoryFields::kClose : HistoryFields::kPrices;
}

}  // namespace

std::vector<std::string> SeriesRequestPayloads(const CDataSeries& series, int32_t key,
                                               int32_t barCount) {
    const int32_t interval = series.GetInterval();
    const bool closeOnly = IsCloseOnly(series);
    const bool fromFeed = series.GetFeedBarSeries() != 0;
    // Classified from the symbol because StartEntry stores a close-only kind in the series:
    // GetKind() would send a close-only stock to the default case.
    const int32_t kind = ClassifySymbol(series.GetSymbol());
    std::string text;
    series.FormatKey(text);
    switch (kind) {
        case kKindIndex:
            if (fromFeed || !IsDailyOrLonger(interval)) return {};
            return {IndexHistoryPayload(key, text, closeOnly, barCount)};
        case kKindSectorIndex:
            if (fromFeed || !IsDailyOrLonger(interval) || series.GetSectorNumber() < 0) return {};
            series.FormatNumberKey(text, series.GetSectorNumber());
            return {SectorHistoryPayload(key, text, barCount)};
        case kKindGroupIndex:
            if (fromFeed || !IsDailyOrLonger(interval) || series.GetGroupNumber() < 0) return {};
            series.FormatNumberKey(text, series.GetGroupNumber());
            return {GroupHistoryPayload(key, text, barCount)};
        case kKindStock:
        case kKindMutualFund: {
            // Tested before the interval, so a close-only series gets one history line at any
            // interval and no description.
            if (closeOnly) {
                if (fromFeed) return {};
                return {SymbolHistoryPayload(key, text, HistoryFields::kClose, barCount)};
            }
            std::vector<std::string> payloads = {SymbolInfoPayload(key, series.GetSymbol())};
            // A daily stock yields two payloads, an intraday one just the description. Once
            // CreateBarSeriesForEntry has set a feed handle, a daily one also drops to the
            // description.
            if (!fromFeed && IsDailyOrLonger(interval))
                payloads.push_back(
                    SymbolHistoryPayload(key, text, SymbolFields(kind, interval), barCount));
            return payloads;
        }
        default:
            return {};
    }
}
