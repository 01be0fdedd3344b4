/*
 * Reads bars out of two kinds of history reply. A daily record stores its fields as separate runs
 * of points, which are cut to what the record holds and then joined by date, with the last-price
 * run deciding which bars exist. An intraday record is a flat list of items, gathered into bars as
 * long as neighbouring items share a time. In both, offsets and counts come from the record
 * itself, so they are checked against its size before points or items are read.
 */
#include "zeb/bars/history_reply.h"

#include <algorithm>
#include <cstdint>

#include "platform/base/local_time.h"
#include "zeb/connection/vendor_values.h"
#include "zeb/time/time_value.h"

namespace zeb {
namespace {

// Kind 61, record offsets.
constexpr int kSecurityCount = 16;
constexpr int kFieldCount = 20;
constexpr int kSecurityStatus = 24;
constexpr int kPointCounts = 28;
// Holds the record offset of the first point, not the point itself.
constexpr int kFirstPoint = 48;
// The head, the status, five counts and one pointer: where points may begin.
constexpr int kPointsFrom = 52;
constexpr int kPointSize = 16;
constexpr int kFields = 5;
// The order the series asks for its fields in.
enum HistoryField { kOpenField, kHighField, kLowField, kLastField, kVolumeField };

// Kind 30.
constexpr int kTimeSeriesItems = 240;
constexpr int kTickItemSize = 40;
// This and the next two are offsets within one item, added to the item's own place in the record.
constexpr int kItemField = 4;
constexpr int kItemTime = 16;
constexpr int kItemValue = 24;

struct Point {
    std::int32_t date;
    double value;
};

// One field's run of points, as far as the record holds it.
class Run {
public:
    // Keeps a reference to the reply, so a run must not outlive it. The caller has already cut
    // count to the points that fit; At checks nothing.
    Run(const ReplyView& reply, int offset, std::int64_t count)
        : m_reply(reply), m_offset(offset), m_count(count) {}

    std::int64_t Size() const { return m_count; }
    Point At(std::int64_t i) const {
        const int at = m_offset + static_cast<int>(i) * kPointSize;
        return {m_reply.Word(at), m_reply.Double(at + 8)};
    }

    // The value at date, searched from where the last search ended: runs of one reply are
    // in the same order, so each search is one step.
    double ValueAt(std::int32_t date) {
        // Goes once round the run from the cursor, wrapping at the end: with 3 points and the
        // cursor at 3, it starts again at point 0. An empty run never enters the loop, so the
        // remainder never divides by zero. A date not found leaves the cursor where it was.
        for (std::int64_t step = 0; step < m_count; ++step) {
            const std::int64_t i = (m_cursor + step) % m_count;
            const Point point = At(i);
            if (point.date != date) continue;
            m_cursor = i + 1;
            return FromVendorDouble(point.value);
        }
        return ZEB_NO_VALUE;
    }

private:
    const ReplyView& m_reply;
    int m_offset;
    std::int64_t m_count;
    std::int64_t m_cursor = 0;
};

// Gives -1 for a field that has no column, which the caller must test before using the result as
// an index.
int ColumnOfField(std::int32_t field) {
    switch (field) {
        case 45:
            return ZEB_BS_OPEN;
        case 9:
            return ZEB_BS_HIGH;
        case 10:
            return ZEB_BS_LOW;
        case 14:
            return ZEB_BS_CLOSE;
        case 7:
            return ZEB_BS_VOLUME;
        default:
            return -1;
    }
}

}  // namespace

std::optional<std::vector<Bar>> ReadDailyHistory(const ReplyView& reply) {
    if (reply.Word(kSecurityCount) != 1 || reply.Word(kFieldCount) != kFields) return std::nullopt;
    if (reply.Word(kSecurityStatus) != 0) return std::nullopt;
    const std::int32_t first = reply.Word(kFirstPoint);
    if (first < kPointsFrom || !reply.Fits(first, 0)) return std::nullopt;
    // The points the record holds: its count says how many, its size how many fit.
    const std::int64_t stored = std::min<std::int64_t>(
        std::int64_t{reply.Count()} - (1 * (kFields + 2) + 2), (reply.Size() - first) / kPointSize);
    std::vector<Run> runs;
    std::int64_t at = 0;
    for (int field = 0; field < kFields; ++field) {
        const std::int64_t counted = reply.Word(kPointCounts + 4 * field);
        if (counted < 0) return std::nullopt;
        // The place advances by the claimed counts, not the cut ones, so a short record doesn't
        // shift later fields. With 35 points stored and five counts of 10, the last-price run
        // starts at 30 and holds 5, and the volume run holds none.
        const std::int64_t from = std::min(at, std::max<std::int64_t>(stored, 0));
        const std::int64_t held = std::min(counted, std::max<std::int64_t>(stored - from, 0));
        runs.emplace_back(reply, first + static_cast<int>(from) * kPointSize, held);
        at += counted;
    }
    // The reference is taken after the last emplace_back, as growing the vector would invalidate
    // it.
    Run& last = runs[kLastField];
    if (last.Size() == 0) return std::nullopt;

    std::vector<Bar> bars;
    bars.reserve(static_cast<std::size_t>(last.Size()));
    for (std::int64_t i = 0; i < last.Size(); ++i) {
        const Point point = last.At(i);
        const double close = FromVendorDouble(point.value);
        const std::int32_t time = TimeValueOfDate(point.date);
        // Points skipped here can leave the result empty, which is still a reply with bars read,
        // not nullopt.
        if (!HasValue(close) || time == kBadTime) continue;
        Bar bar;
        bar.time = time;
        bar.open() = runs[kOpenField].ValueAt(point.date);
        bar.high() = runs[kHighField].ValueAt(point.date);
        bar.low() = runs[kLowField].ValueAt(point.date);
        bar.close() = close;
        bar.volume() = runs[kVolumeField].ValueAt(point.date);
        bars.push_back(bar);
    }
    return bars;
}

std::optional<std::vector<Bar>> ReadIntradayHistory(const ReplyView& reply) {
    const std::int32_t count = reply.Count();
    if (count <= 0) return std::nullopt;
    std::vector<Bar> bars;
    std::int32_t groupTime = 0;
    bool inGroup = false;
    bool kept = false;
    for (std::int32_t i = 0; i < count; ++i) {
        const int item = kTimeSeriesItems + kTickItemSize * i;
        // A record shorter than its count ends the reading, and the bars gathered so far are kept.
        if (!reply.Fits(item, kTickItemSize)) break;
        const int column = ColumnOfField(reply.Word(item + kItemField));
        // Passed over before the time is looked at, so a foreign item never starts a bar or splits
        // a group.
        if (column < 0) continue;
        const std::int32_t time = reply.Word(item + kItemTime);
        // The flag is needed because a first item of time 0 would otherwise match the initial
        // groupTime and have no bar to go into.
        if (!inGroup || time != groupTime) {
            inGroup = true;
            groupTime = time;
            const auto local = platform::ToLocalTime(time);
            const std::int32_t localTime = local ? TimeValueOfLocal(*local) : kBadTime;
            // A bar the time base can't place is left out, with all its items.
            kept = localTime != kBadTime;
            if (kept) bars.push_back(Bar{localTime});
        }
        // Without this test, items of a bar left out would overwrite the values of the bar before
        // it, or use back() on an empty vector.
        if (kept)
            bars.back().values[static_cast<std::size_t>(column)] =
                FromVendorDouble(reply.Double(item + kItemValue));
    }
    return bars;
}

}  // namespace zeb
