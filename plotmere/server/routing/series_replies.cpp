#include "plotmere/server/routing/series_replies.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/global_atoms.h"
#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/feed/quote.h"
#include "plotmere/server/protocol/request_lines.h"
#include "plotmere/server/routing/entry_locks.h"
#include "plotmere/server/routing/no_data_end.h"
#include "plotmere/server/routing/routed_kinds.h"

namespace {

// A reply names its series by a key the router gave out (1 to
// kLastRequestKey); anything else names no series.
CSeriesCacheEntry* EntryByKey(CSeriesCache& cache, int64_t key) {
    if (key < 1 || key > kLastRequestKey) return nullptr;
    CSeriesCacheEntry* entry = cache.FindByKey(static_cast<int32_t>(key));
    return entry != nullptr && entry->GetKey() == key ? entry : nullptr;
}

// Bars go only into a server-filled series still waiting for its history:
// a loaded one would gain a second copy, a failed one was given up, a
// feed-filled one reads its bars through the feed.
bool TakesBars(const CSeriesCacheEntry& entry) {
    const CDataSeries& series = *entry.GetSeries();
    return !entry.IsFailed() && !series.IsLoaded() && series.GetFeedBarSeries() == 0 &&
           !IsPairKind(series.GetKind());
}

// Values a multi-value record must hold for the series' kind.
int32_t ValuesPerBar(int32_t kind) {
    if (kind == kKindSeasonality) return 1;
    if (kind == kKindIndex || kind == kKindMutualFund) return 4;
    return 5;
}

bool IsDaily(int32_t interval) {
    return interval == kIntervalDaily || interval == kIntervalDaily2;
}

// Room for the records of this block, never beyond the count asked for.
// Growing to at least twice the room keeps a long answer's copies linear.
void MakeRoom(CDataSeries& series, int32_t asked, size_t incoming) {
    const int64_t wanted =
        std::min<int64_t>(asked, int64_t{series.GetBarCount()} + static_cast<int64_t>(incoming));
    if (wanted <= series.GetCapacity()) return;
    const int64_t doubled = std::min<int64_t>(asked, int64_t{series.GetCapacity()} * 2);
    series.Reserve(static_cast<int32_t>(std::max(wanted, doubled)));
}

void AppendMultiValueBars(CSeriesCacheEntry& entry, const DataBlock& block) {
    CDataSeries& series = *entry.GetSeries();
    const int32_t kind = series.GetKind();
    if (series.GetArrayCount() == 0) {
        if (kind == kKindSeasonality) {
            series.AddCloseArray();
        } else {
            series.AddPriceArrays();
        }
    }
    MakeRoom(series, entry.GetRequestedBarCount(), block.records.size());
    const auto expected = static_cast<uint32_t>(ValuesPerBar(kind));
    const bool fundFlat = kind == kKindMutualFund && IsDaily(series.GetInterval());
    for (const DataRecord& r : block.records) {
        if (RecordTime(r) == -1) continue;
        const std::span<const double> values = block.ValuesOf(r);
        if (fundFlat && !values.empty()) {
            series.AppendFlatBar(r.year, r.month, r.day, r.hour, r.minute, values.back());
        } else if (!fundFlat && values.size() == expected) {
            series.AppendBar(r.year, r.month, r.day, r.hour, r.minute, values.data(),
                             static_cast<int32_t>(expected));
        }
    }
}

void AppendOneValueBars(CSeriesCacheEntry& entry, const DataBlock& block) {
    CDataSeries& series = *entry.GetSeries();
    if (series.GetArrayCount() == 0) series.AddPriceArrays();
    MakeRoom(series, entry.GetRequestedBarCount(), block.records.size());
    for (const DataRecord& r : block.records) {
        if (RecordTime(r) == -1 || r.valueCount == 0) continue;
        series.AppendFlatBarChecked(r.year, r.month, r.day, r.hour, r.minute,
                                    block.ValuesOf(r).back());
    }
}

// The whole answer is in: newest-first records turn round, and today's bar
// takes the live quote when it is complete.
void FinishBars(CSeriesCacheEntry& entry) {
    CDataSeries& series = *entry.GetSeries();
    series.ReverseBars();
    entry.NotifyLoaded();
    const uint32_t quote = series.GetFeedQuote();
    if (quote != 0 && feed::QuoteFields(quote).IsComplete()) entry.OnQuoteDaily();
}

std::optional<int32_t> WholeNumber(const std::string& text) {
    int64_t value = 0;
    if (!ParseWholeNumber(text, &value) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> Decimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

// A squeeze item: "m/d/yyyy/SqzConf/SqzRow".
struct SqueezeItem {
    int32_t time = -1;
    double confidence = 0;
    double row = 0;
};

std::optional<SqueezeItem> ParseSqueezeItem(const std::string& text) {
    const std::vector<std::string> fields = SplitItem(text);
    if (fields.size() < 5) return std::nullopt;
    const auto month = WholeNumber(fields[0]);
    const auto day = WholeNumber(fields[1]);
    const auto year = WholeNumber(fields[2]);
    const auto confidence = Decimal(fields[3]);
    const auto row = Decimal(fields[4]);
    if (!month || !day || !year || !confidence || !row) return std::nullopt;
    DataRecord stamp;
    stamp.year = *year;
    stamp.month = *month;
    stamp.day = *day;
    const int32_t time = RecordTime(stamp);
    if (time == -1) return std::nullopt;
    return SqueezeItem{time, *confidence, *row};
}

// What an answer tells the notify window, once the locks are left.
struct Notice {
    uint32_t wParam;
    platform::ui::LPARAM lParam;
};

// An answer without data: the data feed fills a multi-value history instead
// when it offers that, else the series failed. The quote handle to release
// and what to tell the notify window come back, for after the locks.
std::optional<Notice> NoData(CSeriesCacheEntry& entry, bool multiValue,
                             feed::Quote* releasedQuote) {
    CDataSeries& series = *entry.GetSeries();
    series.ClearBars();
    const bool notDaily2 = series.GetInterval() != kIntervalDaily2;
    if (multiValue && notDaily2 && (GetFeedServices() & feed::kServiceHistoryBars) != 0) {
        // The feed fills it instead: the main frame makes its bar series. The
        // entry goes by its id, which is never reused, so a message that
        // arrives after the entry was evicted finds nothing.
        *releasedQuote = feed::Quote(series.GetFeedQuote());
        series.SetFeedQuote(0);
        return Notice{kConnectionUseFeedHistory,
                      static_cast<platform::ui::LPARAM>(entry.GetId())};
    }
    const platform::ui::Atom atom = FailForNoData(entry);
    if (atom == platform::ui::kNoAtom) return std::nullopt;
    return Notice{kConnectionNoData, static_cast<platform::ui::LPARAM>(atom)};
}

void WriteAt(CSeries* array, int32_t bar, double value) {
    if (array != nullptr && bar < array->GetCapacity()) array->GetBuffer()[bar] = value;
}

}  // namespace

void CSeriesReplies::OnDataBlock(std::string_view code, const DataBlock& block) {
    if (code == "DSB" || code == "XID") {
        OnBars(block, false);
    } else if (code == "XSID" || code == "XGID") {
        OnBars(block, true);
    } else if (code == "XS2K" || code == "XC2K" || code == "XG2K" || code == "XSEA") {
        OnFieldValues(block);
    }
}

void CSeriesReplies::OnDataText(std::string_view code, const ListBody& body) {
    if (code == "XGS") {
        OnSymbolInfo(body);
    } else if (code == "XQD") {
        OnSqueeze(body);
    }
}

void CSeriesReplies::OnBars(const DataBlock& block, bool oneValue) {
    feed::Quote releasedQuote;
    std::optional<Notice> event;
    WithEntryLocked(
        m_cache, [&] { return EntryByKey(m_cache, block.id); },
        [&](CSeriesCacheEntry& entry) {
            if (!TakesBars(entry)) return;
            if (!block.HasData()) {
                event = NoData(entry, !oneValue, &releasedQuote);
                return;
            }
            if (oneValue) {
                AppendOneValueBars(entry, block);
            } else {
                AppendMultiValueBars(entry, block);
            }
            if (block.EndsAnswer()) FinishBars(entry);
        });
    // Outside the cache's lock, as every release of a feed handle is.
    releasedQuote.Reset();
    if (event) m_host.PostEvent(event->wParam, event->lParam);
}

void CSeriesReplies::OnFieldValues(const DataBlock& block) {
    int32_t key = 0;
    int32_t sub = 0;
    SplitSubRequestId(block.id, &key, &sub);
    WithEntryLocked(
        m_cache, [&] { return EntryByKey(m_cache, key); },
        [&](CSeriesCacheEntry& entry) {
            CDataSeries& series = *entry.GetSeries();
            // Values go to bars; before its history a series has none to
            // take them, and marking it reloaded would pass it off as loaded.
            if (!series.IsLoaded() || !block.HasData()) return;
            int32_t from = -1;
            for (const DataRecord& r : block.records) {
                if (RecordTime(r) == -1) continue;
                const std::span<const double> values = block.ValuesOf(r);
                for (size_t i = 0; i < values.size(); ++i) {
                    from = series.SetValueAtTime(r.year, r.month, r.day, r.hour, r.minute,
                                                 sub + static_cast<int32_t>(i), values[i], from);
                }
            }
            if (!block.EndsAnswer()) return;
            const uint32_t filled = block.records.empty() ? 0 : block.records.back().valueCount;
            for (uint32_t i = 0; i < filled; ++i)
                series.SetArrayValid(sub + static_cast<int32_t>(i));
            entry.NotifyReloaded();
        });
}

void CSeriesReplies::OnSymbolInfo(const ListBody& body) {
    if (body.count <= 0 || body.items.empty()) return;
    // Symbol, title, group id, group name, sector id, sector name, third text.
    const std::vector<std::string> fields = SplitItem(body.items.front());
    const auto text = [&](size_t i) -> std::optional<std::string> {
        if (i >= fields.size() || fields[i].empty()) return std::nullopt;
        return fields[i];
    };
    const auto number = [&](size_t i) { return text(i) ? WholeNumber(*text(i)) : std::nullopt; };
    WithEntryLocked(
        m_cache, [&] { return EntryByKey(m_cache, body.id); },
        [&](CSeriesCacheEntry& entry) {
            CDataSeries& series = *entry.GetSeries();
            if (const auto title = text(1)) series.SetName(RestoreSlashes(*title));
            if (const auto id = number(2)) series.SetGroupNumber(*id);
            if (const auto name = text(3)) series.SetGroupName(RestoreSlashes(*name));
            if (const auto id = number(4)) series.SetSectorNumber(*id);
            if (const auto name = text(5)) series.SetSectorName(RestoreSlashes(*name));
            if (const auto third = text(6)) series.SetExchange(*third);
            if (series.IsLoaded()) entry.NotifyTitleChanged();
        });
}

void CSeriesReplies::OnSqueeze(const ListBody& body) {
    WithEntryLocked(
        m_cache, [&] { return EntryByKey(m_cache, body.id); },
        [&](CSeriesCacheEntry& entry) {
            CDataSeries& series = *entry.GetSeries();
            const int32_t confidence = series.FindArray("SqzConf");
            const int32_t row = series.FindArray("SqzRow");
            if (!series.IsLoaded() || confidence < 0 || row < 0) return;
            for (const std::string& text : body.items) {
                const std::optional<SqueezeItem> item = ParseSqueezeItem(text);
                if (!item) continue;
                // Past the last bar the dates run on into the future ones,
                // which hold no values: the last bar is the one at or before.
                const int32_t bar =
                    std::min(series.FindBarAtOrBefore(item->time), series.GetBarCount() - 1);
                if (bar < 0) continue;
                WriteAt(series.GetArray(confidence), bar, item->confidence);
                WriteAt(series.GetArray(row), bar, item->row);
            }
            if (!body.IsFinal()) return;
            series.SetArrayValid(confidence);
            series.SetArrayValid(row);
            entry.NotifyReloaded();
        });
}
