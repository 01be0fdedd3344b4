/*
 * Paints the two label rows of the time axis and the vertical lines across the panes. Both start
 * from VisibleBars, which cuts the view down to bars that exist, and then RefreshCalendar, which
 * splits those bars' times into date fields; reading the calendar before that would give fields of
 * another range. Labels and grid lines appear where a field differs from the bar before, with the
 * interval deciding which field counts. The calendar is shared by the axis and all panes and is
 * refilled only when its key changes.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

constexpr size_t kTimeScaleGrid = 3;
constexpr size_t kTimeScaleCrosshair = 4;
constexpr size_t kAnchor = 5;
constexpr size_t kEvenLabel = 14;
constexpr size_t kOddLabel = 15;
// Marks a grid that is not drawn. Its top byte is set, which no plain RGB colour has.
constexpr COLORREF kTimeScaleNoColor = 0xFFFFFFFF;
constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

using Fields = CalendarFields;

// The clamp keeps a month outside 1 to 12 from indexing past the table; 0 reads as JAN.
const char* MonthName(int32_t month) {
    return kMonths[std::clamp(month, 1, 12) - 1];
}

// What the labels and grid count in: the interval's classes.
enum class Kind { kShortMinutes, kLongMinutes, kDaily, kWeekly, kMonthly, kQuarterly };

// Negative codes are daily and longer, other values count as minutes. The border is 15, which
// already belongs to the long class.
Kind KindOf(int32_t interval) {
    switch (interval) {
        case -1:
            return Kind::kDaily;
        case -2:
            return Kind::kWeekly;
        case -3:
            return Kind::kMonthly;
        case -4:
            return Kind::kQuarterly;
        default:
            break;
    }
    return interval >= 15 ? Kind::kLongMinutes : Kind::kShortMinutes;
}

// Two bars share a span exactly when their numbers are equal. The factor 32 exceeds any day of the
// month, so dates cannot collide: 31 January 2024 gives 777279 and 1 February 777281.
int32_t MajorUnit(Kind kind, const Fields& f) {
    switch (kind) {
        case Kind::kShortMinutes:
            return (f.year * 12 + f.month) * 32 + f.day;
        case Kind::kLongMinutes:
            return f.year * 12 + f.month;
        default:
            return f.year;
    }
}

// The span's number whose parity picks its background.
int32_t MajorParity(Kind kind, const Fields& f) {
    switch (kind) {
        case Kind::kShortMinutes:
            return f.weekday;
        case Kind::kLongMinutes:
            return f.month;
        default:
            return f.year;
    }
}

}  // namespace

// With 500 bars and a view of 425 to 504 the result is 425 to 499. True also implies an active
// series, since the count is 0 without one, and callers dereference it on that ground. The outputs
// are meant for use only after true.
bool CTimeScale::VisibleBars(int32_t* from, int32_t* to) const {
    const int32_t count = BarCount();
    if (count <= 0 || lastVisibleBar < 0 || firstVisibleBar >= count) return false;
    *from = std::max(firstVisibleBar, 0);
    *to = std::min(lastVisibleBar, count - 1);
    return *from <= *to;
}

void CTimeScale::DrawLabels(DeviceContext& dc) {
    int32_t from = 0, to = 0;
    if (!VisibleBars(&from, &to)) return;
    RefreshCalendar(from, to);
    const Kind kind = KindOf(GetActiveSeries()->GetInterval());
    const int32_t l = m_chart->lineHeight;
    const int32_t margin = m_chart->spaceWidth;
    const bool hideMinor = m_chart->hideMinorAxis != 0;

    // Major spans in the lower row.
    dc.SetTextAlign(kTaCenter | kTaTop);
    dc.SetBkMode(kTransparent);
    int32_t spanStart = from;
    for (int32_t i = from; i <= to; ++i) {
        const Fields& f = m_calendar.At(i);
        const bool last = i == to;
        // The calendar ends at the last visible bar, so there is no next one to read there.
        const Fields& next = last ? f : m_calendar.At(i + 1);
        if (!last && MajorUnit(kind, next) == MajorUnit(kind, f)) continue;
        const int32_t x0 = BarToX(spanStart);
        // A span reaches to the centre of the bar after it, where the next span begins, so the
        // backgrounds meet without a gap.
        const int32_t x1 = BarToX(i + 1);
        const Rect span{x0, l, x1, 2 * l};
        const bool odd = MajorParity(kind, f) % 2 != 0;
        dc.FillSolidRect(span, m_chart->colors[odd ? kOddLabel : kEvenLabel]);
        char text[32] = "";
        if (kind == Kind::kShortMinutes) {
            std::snprintf(text, sizeof text, "%s %02d", MonthName(f.month), f.day);
        } else if (kind == Kind::kLongMinutes) {
            // Only the month before a change of year carries the year, as in "DEC 2024"; the
            // others show the name alone.
            if (!last && next.year != f.year) {
                std::snprintf(text, sizeof text, "%s %d", MonthName(f.month), f.year);
            } else {
                std::snprintf(text, sizeof text, "%s", MonthName(f.month));
            }
        } else if (kind != Kind::kQuarterly || f.year % 5 == 0) {
            // Quarterly bars name only years divisible by 5, such as 2020. The other spans are
            // still filled, with an empty text.
            std::snprintf(text, sizeof text, "%d", f.year);
        }
        dc.ExtTextOut((x0 + x1) / 2, l, kEtoClipped, span, text);
        spanStart = i + 1;
    }
    if (hideMinor) return;

    // Minor labels in the upper row, each only where the last one left room.
    dc.SetTextAlign(kTaLeft | kTaTop);
    // Thins month names by how many fit into the width of 260 bars. With a spacing of 1 and labels
    // 60 wide, 4 fit, so the step is 12 / 4 = 3: JAN, APR, JUL, OCT. The candidates all divide 12,
    // which keeps the step whole, and January passes at any step. Equivolume bars have no common
    // width, so there the step stays 1 and nextFree does the thinning.
    int32_t monthStep = 1;
    if (kind == Kind::kDaily && !IsEquivolume()) {
        const int32_t f = Spacing() * 260 / std::max(1, m_chart->monthLabelWidth);
        int32_t c = 1;
        for (int32_t candidate : {1, 2, 4, 6, 12}) {
            if (candidate <= f) c = candidate;
        }
        monthStep = 12 / c;
    }
    // The lowest value lets the first label through even at a negative x.
    int32_t nextFree = INT32_MIN;
    // Bar 0 has no predecessor to compare with. For later bars the calendar holds one bar before
    // the visible range.
    for (int32_t i = std::max(from, 1); i <= to; ++i) {
        const Fields& f = m_calendar.At(i);
        const Fields& prev = m_calendar.At(i - 1);
        char text[32] = "";
        int32_t advance = 0;
        switch (kind) {
            case Kind::kShortMinutes:
                // The day is compared too, so the same hour on another day still gets a label.
                if (f.hour == prev.hour && f.day == prev.day) continue;
                std::snprintf(text, sizeof text, "%02d:%02d", f.hour, f.minute);
                advance = m_chart->labelSpacingWidth + 3 * margin;
                break;
            case Kind::kLongMinutes:
                // A weekday that does not rise means a new week has begun; the label is that bar's
                // day of the month.
                if (f.weekday >= prev.weekday) continue;
                std::snprintf(text, sizeof text, "%d", f.day);
                advance = 3 * margin;
                break;
            case Kind::kDaily:
                if (f.month == prev.month || (f.month - 1) % monthStep != 0) continue;
                std::snprintf(text, sizeof text, "%s", MonthName(f.month));
                advance = m_chart->monthLabelWidth;
                break;
            case Kind::kWeekly:
                // Months are grouped in threes: March gives 2 / 3 = 0 and April 3 / 3 = 1, so the
                // first bar of April is labelled.
                if ((f.month - 1) / 3 == (prev.month - 1) / 3) continue;
                std::snprintf(text, sizeof text, "%s", MonthName(f.month));
                advance = m_chart->monthLabelWidth;
                break;
            default:
                // Monthly and quarterly bars have no minor labels.
                return;
        }
        const int32_t x = BarToX(i);
        // A skipped label leaves nextFree as it is, so only drawn labels take up room.
        if (x < nextFree) continue;
        dc.TextOut(x, 0, text);
        nextFree = x + advance;
    }
}

bool CTimeScale::StartsGridUnit(int32_t i) const {
    if (i <= 0) return false;
    const int32_t interval = GetActiveSeries()->GetInterval();
    const Fields& f = m_calendar.At(i);
    const Fields& prev = m_calendar.At(i - 1);
    const bool newDay = f.day != prev.day || f.month != prev.month || f.year != prev.year;
    switch (KindOf(interval)) {
        case Kind::kDaily:
        case Kind::kWeekly:
            return f.month != prev.month || f.year != prev.year;
        case Kind::kMonthly:
            return f.year != prev.year;
        case Kind::kQuarterly:
            return f.year != prev.year && f.year % 5 == 0;
        default:
            break;
    }
    // Bars of 60 minutes or more get a line per week, those between 15 and 60 one per day, shorter
    // ones one per hour. At exactly 15 the grid is hourly, although the labels treat it as a long
    // interval.
    if (interval >= 60) return f.weekday < prev.weekday;
    if (interval > 15) return newDay;
    return newDay || f.hour != prev.hour;
}

void CTimeScale::RefreshCalendar(int32_t from, int32_t to) const {
    // One bar more is taken on the left, so that the first visible bar can be compared with its
    // predecessor: for a range from 425 the fields start at 424.
    const int32_t first = std::max(from - 1, 0);
    const CDataSeries* series = GetActiveSeries();
    const CBarCalendar::Key key{series, series->GetInterval(), BarCount(), first, to,
                                BarTime(first), BarTime(to)};
    if (m_calendar.valid && m_calendar.key == key) return;
    m_calendar.valid = true;
    m_calendar.key = key;
    m_calendar.fields.clear();
    for (int32_t i = first; i <= to; ++i) m_calendar.fields.push_back(SplitCalendar(BarTime(i)));
    m_calendar.gridStarts.clear();
    // The fields have to be complete by now, since StartsGridUnit reads them.
    for (int32_t i = from; i <= to; ++i) {
        if (StartsGridUnit(i)) m_calendar.gridStarts.push_back(i);
    }
}

std::vector<int32_t> CTimeScale::GridColumnsOfVisible(const Rect& rect) const {
    std::vector<int32_t> xs;
    // The calendar keeps bar numbers rather than x positions, so a new spacing, which is not part
    // of its key, needs no refill.
    for (const int32_t i : m_calendar.gridStarts) {
        const int32_t x = rect.left + BarToX(i);
        if (x >= rect.left && x <= rect.right - 1) xs.push_back(x);
    }
    return xs;
}

std::vector<int32_t> CTimeScale::TimeGridColumns(const Rect& rect) const {
    int32_t from = 0, to = 0;
    if (m_chart->colors[kTimeScaleGrid] == kTimeScaleNoColor || !VisibleBars(&from, &to)) return {};
    RefreshCalendar(from, to);
    return GridColumnsOfVisible(rect);
}

Pen CTimeScale::TimeGridPen() const {
    return {kPsSolid, 1, m_chart->colors[kTimeScaleGrid]};
}

// The grid goes first so that the crosshair and the anchor line lie on top of it. A nonzero
// skipGrid leaves out only the grid.
void CTimeScale::DrawTimeGrid(DeviceContext& dc, const Rect* rect, int32_t skipGrid) const {
    int32_t from = 0, to = 0;
    if (!VisibleBars(&from, &to)) return;
    RefreshCalendar(from, to);
    const Pen old = dc.GetPen();
    auto line = [&](int32_t bar, COLORREF color) {
        // Bar positions count from the pane's left edge, so rect->left is added. The crosshair or
        // anchor bar may be scrolled out of view, and its line is then dropped.
        const int32_t x = rect->left + BarToX(bar);
        if (x < rect->left || x > rect->right - 1) return;
        dc.SelectPen({kPsSolid, 1, color});
        dc.MoveTo(x, rect->top);
        dc.LineTo(x, rect->bottom);
    };
    if (!skipGrid && m_chart->colors[kTimeScaleGrid] != kTimeScaleNoColor)
        dc.VerticalLines(GridColumnsOfVisible(*rect), rect->top, rect->bottom, TimeGridPen());
    // kNoBar has to be ruled out before BarToX, where INT_MAX would overflow the arithmetic.
    if (m_chart->crosshairs && crosshairBar != kNoBar)
        line(crosshairBar, m_chart->colors[kTimeScaleCrosshair]);
    if (m_chart->anchor && anchorBar != kNoBar) line(anchorBar, m_chart->colors[kAnchor]);
    dc.SelectPen(old);
}
