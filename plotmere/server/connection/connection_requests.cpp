/*
 * Builds data requests for a series that is already in the cache and queues them for the sender.
 * Each request finds the cache entry first, because the entry's key goes into the payload, and
 * gives up without sending when there is none. The cache lock is taken before the series lock, and
 * both are released before the payload is queued.
 */
#include <mutex>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/connection/server_connection.h"

namespace {

// Removes one leading sign at most: "$ABC" becomes "ABC", and "$$A" becomes "$A".
std::string WithoutDollar(const std::string& symbol) {
    return !symbol.empty() && symbol.front() == '$' ? symbol.substr(1) : symbol;
}

// Going through 16 unsigned bits keeps the key from turning negative in a payload: -2 comes out as
// 65534.
int32_t KeyOf(const CSeriesCacheEntry& entry) {
    return static_cast<uint16_t>(entry.GetKey());
}

}  // namespace

int32_t CServerConnection::RequestSqueezeData(CDataSeries* series) {
    std::string payload;
    {
        std::lock_guard cache(m_cache.GetLock());
        const CSeriesCacheEntry* entry = m_cache.FindBySeries(series);
        if (entry == nullptr) return 0;
        series->Lock();
        // The arrays are in place before the request is queued, so the answer finds them. A
        // repeated request reuses them instead of adding a second pair.
        for (const char* name : {"SqzConf", "SqzRow"}) {
            if (series->FindArray(name) < 0) series->AddArrayByDates(name);
        }
        payload = SqueezePayload(KeyOf(*entry), WithoutDollar(series->GetSymbol()),
                                 series->GetIntervalLetter(), series->GetBarCount());
        series->Unlock();
    }
    QueueRequest(kVerbData, payload);
    return 1;
}

CSeriesCacheEntry* CServerConnection::RequestSeasonality(CDataSeries* series, int32_t firstArray) {
    std::string payload;
    CSeriesCacheEntry* entry = nullptr;
    {
        std::lock_guard cache(m_cache.GetLock());
        entry = m_cache.FindBySeries(series);
        int32_t id = 0;
        // The id combines the entry's key with the first array; if the two can't be combined,
        // nothing is sent.
        if (entry == nullptr || !MakeSubRequestId(KeyOf(*entry), firstArray, &id)) return nullptr;
        series->Lock();
        const int32_t bars = series->GetBarCount();
        int32_t year = 0, month = 0, day = 0, lastYear = 0, unused = 0;
        // The bar count is tested first, so an empty series never asks for the date of bar -1. For
        // bars from 4 March 2019 to some day in 2024 the payload gets month 3, day 4 and the years
        // 2019 and 2024.
        const bool dated =
            bars > 0 &&
            SplitTime(series->GetDate(0), &year, &month, &day, &unused, &unused, &unused) &&
            SplitTime(series->GetDate(bars - 1), &lastYear, &unused, &unused, &unused, &unused,
                      &unused);
        if (dated) {
            payload = SeasonalityPayload(id, series->GetSymbol(), month, day, year, lastYear);
        }
        // The unlock has to come before the return for undated series, or the series would stay
        // locked.
        series->Unlock();
        if (!dated) return nullptr;
    }
    QueueRequest(kVerbData, payload);
    return entry;
}

void CServerConnection::RequestFieldValues(CDataSeries* series, int32_t firstArray,
                                           const std::vector<std::string>& names) {
    std::string payload;
    {
        std::lock_guard cache(m_cache.GetLock());
        const CSeriesCacheEntry* entry = m_cache.FindBySeries(series);
        int32_t id = 0;
        if (entry == nullptr || !MakeSubRequestId(KeyOf(*entry), firstArray, &id)) return;
        series->Lock();
        std::string seriesText;
        char letter = 'S';
        // The letter tells how the series text is to be read: C with a sector number, G with a
        // group number, S with the series' own key.
        if (series->GetKind() == kKindSectorIndex) {
            letter = 'C';
            series->FormatNumberKey(seriesText, series->GetSectorNumber());
        } else if (series->GetKind() == kKindGroupIndex) {
            letter = 'G';
            series->FormatNumberKey(seriesText, series->GetGroupNumber());
        } else {
            series->FormatKey(seriesText);
        }
        payload = FieldValuesPayload(id, letter, seriesText, names, series->GetBarCount());
        series->Unlock();
    }
    QueueRequest(kVerbData, payload);
}
