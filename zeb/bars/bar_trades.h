#pragma once

#include <cstdint>

#include "zeb/bars/bar_clock.h"
#include "zeb/bars/bar_store.h"
#include "zeb/quotes/trade.h"

namespace zeb {

// The most empty bars one trade appends before its own: a trade that would need more (a damaged
// time, years on) keeps only the latest of them rather than filling memory with gaps.
inline constexpr int kMaxGapBars = 100000;

// Applies a trade to the last bar or appends bars for it; the callback reason that tells the
// series' client, or 0 when nothing changed: no bars yet, a trade without a price, or one whose
// minute (its time of day cut to the whole minute) lies outside the session.
// - A trade before the next bar's time (BarCalendar::NextBarTime) updates the last bar: a higher
//   high, a lower low (a high or low without a value takes the trade), the close, and the volume
//   grown by the trade's size when it carried one. Reason 4.
// - Otherwise one empty bar is appended for every bar time passed without a trade, then the
//   trade's bar: for daily and longer intervals the quote's open, high and low (a high or low
//   without a value takes the trade), the trade as close and the quote's volume; for minutes
//   the trade as all four prices and its size as volume. All of them are published at once.
//   Reason 5.
int ApplyTrade(BarStore& bars, const BarCalendar& calendar, const Trade& trade);

}  // namespace zeb
