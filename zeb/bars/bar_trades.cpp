/*
 * Turns one trade into a change of a series' bars. The trade is first checked for a price and
 * against the session, then the calendar's next bar time decides whether it updates the last bar
 * in place or appends new ones. Appended bars are written unpublished and shown to readers by a
 * single Publish, so the series must be under its writer's lock throughout.
 */
#include "zeb/bars/bar_trades.h"

#include <deque>

#include "zeb/connection/vendor_values.h"

namespace zeb {
namespace {

void TakeTrade(Bar& bar, const Trade& trade) {
    if (!HasValue(bar.high()) || trade.price > bar.high()) bar.high() = trade.price;
    if (!HasValue(bar.low()) || trade.price < bar.low()) bar.low() = trade.price;
    bar.close() = trade.price;
    // A tick without a size adds nothing: the quote's size is still the last trade's.
    if (HasValue(trade.size))
        bar.volume() = (HasValue(bar.volume()) ? bar.volume() : 0) + trade.size;
}

Bar TradeBar(std::int64_t time, int interval, const Trade& trade) {
    Bar bar;
    bar.time = static_cast<std::int32_t>(time);
    // Intervals below 1 are the daily and longer ones, whose bar takes the quote's figures for the
    // day rather than the single trade's.
    if (interval < 1) {
        bar.open() = trade.open;
        bar.high() = HasValue(trade.high) ? trade.high : trade.price;
        bar.low() = HasValue(trade.low) ? trade.low : trade.price;
        bar.close() = trade.price;
        bar.volume() = trade.volume;
    } else {
        bar.open() = bar.high() = bar.low() = bar.close() = trade.price;
        bar.volume() = trade.size;
    }
    return bar;
}

}  // namespace

int ApplyTrade(BarStore& bars, const BarCalendar& calendar, const Trade& trade) {
    const std::int32_t count = bars.Count();
    if (count == 0 || !HasValue(trade.price)) return 0;
    const std::int64_t t = trade.time;
    // Integer division drops the seconds: 34259 seconds into the day becomes 34200, so a trade is
    // judged by the start of its minute.
    const auto minute = static_cast<std::int32_t>((t - DayStart(t)) / 60 * 60);
    if (!calendar.session.Contains(minute)) return 0;

    Bar last = bars.Read(count - 1);
    std::int64_t b = last.time;
    std::int64_t next = calendar.NextBarTime(b, t);
    if (t < next) {
        TakeTrade(last, trade);
        return bars.Write(count - 1, last) ? ZEB_REASON_LAST_BAR : 0;
    }
    std::deque<std::int64_t> gaps;
    // Steps until the trade falls before the next bar time. With bar times 60, 120 and 180 and a
    // trade at 130, 60 becomes a gap and b ends at 120, the time of the trade's own bar.
    for (;;) {
        b = next;
        next = calendar.NextBarTime(b, t);
        if (t < next) break;
        gaps.push_back(b);
        if (gaps.size() > kMaxGapBars) gaps.pop_front();
    }
    std::int32_t written = count;
    for (const std::int64_t gap : gaps) {
        Bar empty;
        empty.time = static_cast<std::int32_t>(gap);
        if (!bars.Write(written, empty)) break;
        ++written;
    }
    // The trade's bar must follow its gaps directly, so it is written only when every gap was.
    if (written == count + static_cast<std::int32_t>(gaps.size()) &&
        bars.Write(written, TradeBar(b, calendar.interval, trade)))
        ++written;
    if (written == count) return 0;
    bars.Publish(written);
    return ZEB_REASON_BARS_APPENDED;
}

}  // namespace zeb
