#pragma once

#include <optional>
#include <vector>

#include "zeb/bars/bar_store.h"
#include "zeb/connection/reply_view.h"

// The bars of a history reply, as the series takes them. A reply the series can't take (no data,
// a refusal, a record that doesn't hold what it claims) gives nullopt: the series then has no
// history, and never waits for one.
namespace zeb {

// A daily history reply (kind 61) for one security and the five fields a series asks for: open,
// high, low, last price and volume. The record holds the number of securities (1) at 16 and of
// fields (5) at 20, the security's status at 24 (0: served), the five point counts at 28 to 44,
// and at 48 the record offset of the first point (0: none); each field's run of 16-byte points
// {YYYYMMDD, 4 bytes, double} follows the one before. Each counted run is cut to the points the
// record holds. One bar for each last-price point with a price (00:00 of its date; the other
// fields taken from the point of the same date in their run, no value when absent), in the order
// of the run; points without a price or with a date the time base can't hold leave no bar and
// no gap.
std::optional<std::vector<Bar>> ReadDailyHistory(const ReplyView& reply);

// An intraday time-series reply (kind 30): the item count at 12, then, after a 224-byte header
// item, 40-byte items from record offset 240 holding a field id at item byte 4, a time (seconds
// since 1970) at 16 and a value at 24. Consecutive items of one time make one bar, timed by its
// local wall-clock time: fields 45 open, 9 high, 10 low, 14 close and 7 volume; items of other
// fields are passed over, and a field missing from the group stays no value. No items: nullopt.
std::optional<std::vector<Bar>> ReadIntradayHistory(const ReplyView& reply);

}  // namespace zeb
