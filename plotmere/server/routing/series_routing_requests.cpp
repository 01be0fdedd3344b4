/*
 * Builds the squeeze, seasonality and field-value requests for a series held in the cache. Each
 * method finds the series' entry through WithEntryLocked, makes a payload from the entry's key and
 * the series' current state, and passes it to the host once the lambda has returned. A series
 * without an entry queues nothing; that outcome leaves the locked part as a bool, a null entry or
 * an empty payload.
 */
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/server/protocol/request_lines.h"
#include "plotmere/server/routing/entry_locks.h"
#include "plotmere/server/routing/series_routing.h"

namespace {

// One leading '$' is dropped, so "$PMX" gives "PMX" and "$$SPX" gives "$SPX". Empty text is tested
// first because front() needs a character.
std::string WithoutDollar(const std::string& symbol) {
    return !symbol.empty() && symbol.front() == '$' ? symbol.substr(1) : symbol;
}

// Keeps the low 16 bits as an unsigned number: a key of -1 becomes 65535, never a negative id.
int32_t KeyOf(const CSeriesCacheEntry& entry) {
    return static_cast<uint16_t>(entry.GetKey());
}

}  // namespace

// Each request reads (and the squeeze request changes) the series under its
// locks; the line is queued after they are left.

int32_t CSeriesRouting::RequestSqueezeData(CDataSeries& series) {
    std::string payload;
    const bool cached = WithEntryLocked(
        m_cache, [&] { return m_cache.FindBySeries(&series); },
        [&](CSeriesCacheEntry& entry) {
            // Arrays are added when missing, so asking again leaves the array count unchanged.
            for (const char* name : {"SqzConf", "SqzRow"}) {
                if (series.FindArray(name) < 0) series.AddArrayByDates(name);
            }
            payload = SqueezePayload(KeyOf(entry), WithoutDollar(series.GetSymbol()),
                                     series.GetIntervalLetter(), series.GetBarCount());
        });
    if (!cached) return 0;
    m_host.QueueDataLine(0, payload);
    return 1;
}

CSeriesCacheEntry* CSeriesRouting::RequestSeasonality(CDataSeries& series, int32_t firstArray) {
    std::string payload;
    CSeriesCacheEntry* asked = nullptr;
    WithEntryLocked(
        m_cache, [&] { return m_cache.FindBySeries(&series); },
        [&](CSeriesCacheEntry& entry) {
            int32_t id = 0;
            // Key and array index are packed into one id, 7 and 5 giving 7005. When they don't
            // fit, asked stays null and nothing is queued.
            if (!MakeSubRequestId(KeyOf(entry), firstArray, &id)) return;
            const int32_t bars = series.GetBarCount();
            int32_t year = 0, month = 0, day = 0, lastYear = 0, unused = 0;
            // The bar count is tested first, since without bars neither index 0 nor bars - 1
            // exists. The last bar gives just its year.
            const bool dated =
                bars > 0 &&
                SplitTime(series.GetDate(0), &year, &month, &day, &unused, &unused, &unused) &&
                SplitTime(series.GetDate(bars - 1), &lastYear, &unused, &unused, &unused, &unused,
                          &unused);
            if (!dated) return;
            payload = SeasonalityPayload(id, series.GetSymbol(), month, day, year, lastYear);
            asked = &entry;
        });
    if (asked != nullptr) m_host.QueueDataLine(0, payload);
    return asked;
}

void CSeriesRouting::RequestFieldValues(CDataSeries* series, int32_t firstArray,
                                           const std::vector<std::string>& names) {
    std::string payload;
    WithEntryLocked(
        m_cache, [&] { return m_cache.FindBySeries(series); },
        [&](CSeriesCacheEntry& entry) {
            int32_t id = 0;
            if (!MakeSubRequestId(KeyOf(entry), firstArray, &id)) return;
            std::string seriesText;
            char letter = 'S';
            // Sector and group series are named by number ("16:W", "100:D"), other kinds by their
            // key text ("PLMT:D").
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
        });
    if (!payload.empty()) m_host.QueueDataLine(0, payload);
}
