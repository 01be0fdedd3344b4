#include <cstdint>
#include <limits>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/feed/feed_codes.h"
#include "plotmere/core/feed/feed_port.h"
#include "plotmere/core/series/data_series.h"

// Live quotes carried into the current bar of a loaded series that the
// server filled; a feed-filled series gets its bars from the feed itself (and
// its feed-backed arrays have no slots to write). The quote's fields are read
// inside its lock so that one update's values belong together.

namespace {

constexpr int32_t kSecondsPerDay = 86400;

struct QuoteBar {
    int32_t time = 0;
    double open = feed::kNoValue;
    double high = feed::kNoValue;
    double low = feed::kNoValue;
    double close = feed::kNoValue;
    double trade = feed::kNoValue;
    double volume = feed::kNoValue;
    bool hasTime = false;
    bool hasOpen = false;
    bool hasHigh = false;
    bool hasLow = false;
    bool hasClose = false;
    bool hasTrade = false;
};

bool ReadDouble(uint32_t quote, int32_t field, double& value) {
    return GetFeedPort().QuoteDouble(quote, field, value);
}

QuoteBar ReadQuote(uint32_t quote) {
    QuoteBar q;
    const CFeedQuoteLock lock(quote);
    uint32_t time = 0;
    q.hasTime = GetFeedPort().QuoteDword(quote, feed::kFieldTradeTime, time) &&
                time <= static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    q.time = static_cast<int32_t>(time);
    q.hasOpen = ReadDouble(quote, feed::kFieldOpen, q.open);
    q.hasHigh = ReadDouble(quote, feed::kFieldHigh, q.high);
    q.hasLow = ReadDouble(quote, feed::kFieldLow, q.low);
    q.hasClose = ReadDouble(quote, feed::kFieldLast, q.close);
    q.hasTrade = ReadDouble(quote, feed::kFieldLastTrade, q.trade);
    if (!ReadDouble(quote, feed::kFieldVolume, q.volume)) q.volume = feed::kNoValue;
    return q;
}

// Equal start and end are the whole day; a start after the end is a session
// that runs over midnight.
bool InSession(int32_t timeOfDay, int32_t start, int32_t end) {
    if (start == end) return true;
    if (start < end) return timeOfDay >= start && timeOfDay < end;
    return timeOfDay >= start || timeOfDay < end;
}

// A daily bar takes every trade from the session's opening on; only a plain
// daytime window has a before.
bool AfterSessionStart(int32_t timeOfDay, int32_t start, int32_t end) {
    return start >= end || timeOfDay >= start;
}

enum class Change { kNone, kUpdated, kAppended };

// Both run under the series' lock.
Change UpdateIntraday(CDataSeries& s, const QuoteBar& q) {
    if (!q.hasTime) return Change::kNone;
    if (!InSession(q.time % kSecondsPerDay, s.GetSessionStart(), s.GetSessionEnd()))
        return Change::kNone;
    const int32_t bar = s.FindBarAtOrBefore(q.time);
    if (bar >= 0 && bar < s.GetBarCount()) {
        if (!q.hasHigh || !q.hasLow || !q.hasTrade) return Change::kNone;
        s.UpdateBar(bar, q.trade, q.high, q.low, q.volume);
        return Change::kUpdated;
    }
    if (bar < 0 || !q.hasOpen || !q.hasHigh || !q.hasLow || !q.hasClose) return Change::kNone;
    s.AppendOhlcvBar(bar, q.open, q.high, q.low, q.close, q.volume);
    return Change::kAppended;
}

Change UpdateDaily(CDataSeries& s, const QuoteBar& q) {
    if (!q.hasTime || !q.hasOpen || !q.hasHigh || !q.hasLow || !q.hasClose) return Change::kNone;
    const int32_t timeOfDay = q.time % kSecondsPerDay;
    if (!AfterSessionStart(timeOfDay, s.GetSessionStart(), s.GetSessionEnd()))
        return Change::kNone;
    const int32_t bar = s.FindBarAtOrBefore(q.time - timeOfDay);
    if (bar >= 0 && bar < s.GetBarCount()) {
        s.UpdateBar(bar, q.close, q.high, q.low, q.volume);
        return Change::kUpdated;
    }
    if (bar < 0) return Change::kNone;
    // A quote on a future date past a day without bars leaves that gap
    // missing; the bar count still reaches this bar.
    s.AppendOhlcvBar(bar, q.open, q.high, q.low, q.close, q.volume);
    return Change::kAppended;
}

}  // namespace

void CSeriesCacheEntry::OnQuoteIntraday() {
    UpdateFromQuote(HandedOver::kQuoteIntraday, SeriesTake::kTry);
}

void CSeriesCacheEntry::OnQuoteDaily() {
    UpdateFromQuote(HandedOver::kQuoteDaily, SeriesTake::kTry);
}

void CSeriesCacheEntry::ApplyQuotes(uint32_t quotes) {
    for (const uint32_t kind : {HandedOver::kQuoteDaily, HandedOver::kQuoteIntraday}) {
        if (quotes & kind) UpdateFromQuote(kind, SeriesTake::kWait);
    }
}

// A quote handed over is not kept: the update done later reads the quote
// again, so it carries whatever came meanwhile.
void CSeriesCacheEntry::UpdateFromQuote(uint32_t kind, SeriesTake take) {
    Guard guard(cacheLock_);
    CDataSeries& s = *series_;
    const uint32_t quote = s.GetFeedQuote();
    if (!quote || !s.IsLoaded() || s.GetFeedBarSeries()) return;
    const QuoteBar q = ReadQuote(quote);
    if (take == SeriesTake::kWait || HasHandedOver() || !s.TryLock()) {
        if (take == SeriesTake::kTry && HandOver({.quotes = kind})) return;
        s.Lock();
    }
    const Change change =
        kind == HandedOver::kQuoteDaily ? UpdateDaily(s, q) : UpdateIntraday(s, q);
    s.Unlock();
    if (change == Change::kUpdated) NotifyLastBarChanged();
    if (change == Change::kAppended) NotifyNewBar();
}
