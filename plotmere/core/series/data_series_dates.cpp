/*
 * Reverses the bars, rebuilds the dates that follow the last bar and finds where the last period
 * starts. ReverseBars ends in ExtendDates, because future dates derived from the old last bar no
 * longer fit. ExtendDates first cuts the list back to the given bar count, then adds dates by
 * interval and leaves daily ones to ExtendDaily. Dates are int32_t seconds from 1970, so day and
 * week steps are added in 64 bits and stop at the type's limit.
 */
#include <algorithm>
#include <limits>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/holidays.h"
#include "plotmere/core/time/time_value.h"

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerWeek = 7 * kSecondsPerDay;
constexpr int32_t kMinFutureTradingDays = 128;

int32_t DayNumber(int32_t t) {
    // Division rounds toward zero, so a negative remainder takes one more day off: -1 gives day
    // -1, not 0.
    return t / kSecondsPerDay - (t % kSecondsPerDay < 0);
}
// Sunday 0: 1970-01-01 was a Thursday.
int32_t Weekday(int32_t t) {
    // The second remainder keeps days before 1970 in range: day -5 gives -1, then 6, a Saturday.
    return ((DayNumber(t) + 4) % 7 + 7) % 7;
}

struct Civil {
    int32_t year = 0, month = 0, day = 0;
};

Civil DateOf(int32_t t) {
    Civil c;
    int32_t h, m, s;
    SplitTime(t, &c.year, &c.month, &c.day, &h, &m, &s);
    return c;
}

bool IsHoliday(const std::vector<int32_t>& holidays, int64_t t) {
    // Compares whole days, so a bar's time of day does not hide a holiday.
    const int64_t day = t / kSecondsPerDay;
    return std::any_of(holidays.begin(), holidays.end(),
                       [day](int32_t h) { return h / kSecondsPerDay == day; });
}

}  // namespace

void CDataSeries::ReverseBars() {
    // Leaves out the future dates, which would otherwise end up in front of the bars.
    const int32_t n = std::min(barCount_, GetDateCount());
    std::reverse(dates_.begin(), dates_.begin() + n);
    for (int32_t i = 0; i < arrays_.GetSize(); ++i) {
        CSeries* series = arrays_.GetAt(i);
        // A borrowed array has capacity 0, so values that belong elsewhere are not moved.
        const int32_t count = std::min(series->GetCount(), series->GetCapacity());
        if (count > 0) std::reverse(series->GetBuffer(), series->GetBuffer() + count);
        series->SetFlag2(true);
    }
    ExtendDates(barCount_, interval_);
}

void CDataSeries::ExtendDates(int32_t n, int32_t interval) {
    n = std::clamp(n, 0, GetDateCount());
    dates_.resize(n);
    if (n == 0) return;
    const int32_t last = dates_[n - 1];
    const auto add = [this](int64_t t) {
        if (t < 0 || t > std::numeric_limits<int32_t>::max()) return false;
        dates_.push_back(static_cast<int32_t>(t));
        return true;
    };
    const Civil d = DateOf(last);
    switch (interval) {
        case kIntervalWeekly:
            // The condition does the adding and ends the loop at the first date that is refused.
            for (int k = 1; k <= 52 && add(int64_t{last} + int64_t{k} * kSecondsPerWeek); ++k) {
            }
            break;
        case kIntervalMonthly:
            for (int k = 1; k <= 12; ++k) {
                const int32_t t = ComposeTime(d.year, d.month + k, 1, 0, 0, 0);
                if (t == -1 || !add(t)) break;
            }
            break;
        case kIntervalQuarterly: {
            int32_t year = d.year, month = d.month;
            for (int k = 0; k < 4; ++k) {
                month += 3;
                if (month > 12) {
                    month = 1;
                    ++year;
                }
                const int32_t t = ComposeTime(year, month, 1, 0, 0, 0);
                if (t == -1 || !add(t)) break;
            }
            break;
        }
        case kIntervalDaily:
            ExtendDaily(last);
            break;
        default:
            break;
    }
}

// Goes on until there are at least 128 new dates and the next year is reached, whichever comes
// later. From early January the year end decides; from December the 128 dates do.
void CDataSeries::ExtendDaily(int32_t last) {
    const auto holidays = GetHolidays();
    const int32_t nextJan1 = ComposeTime(DateOf(last).year + 1, 1, 1, 0, 0, 0);
    // If next January 1 cannot be composed, the loop runs until the type's limit stops it.
    const int64_t yearEnd = nextJan1 == -1 ? std::numeric_limits<int32_t>::max() : nextJan1;
    int64_t t = last;
    for (int32_t added = 0;;) {
        // Friday to Monday is 3 days, Saturday to Monday 2.
        const int32_t weekday = Weekday(static_cast<int32_t>(t));
        t += int64_t{weekday == 5 ? 3 : weekday == 6 ? 2 : 1} * kSecondsPerDay;
        if (t > std::numeric_limits<int32_t>::max()) return;
        // The next step starts from the holiday itself, so a Friday holiday leads on to Monday.
        if (IsHoliday(*holidays, t)) continue;
        if (added >= kMinFutureTradingDays && t >= yearEnd) return;
        dates_.push_back(static_cast<int32_t>(t));
        ++added;
    }
}

// Walks back from the last bar to the first one outside its period and returns the index after it.
// On yearly comparison, bars from 2019, 2019, 2020 and 2020 give 2.
int32_t CDataSeries::FindLastPeriodStart() const {
    const int32_t last = std::min(barCount_, GetDateCount()) - 1;
    if (last <= 0 || interval_ < kIntervalWeekly) return 0;
    const int32_t lastDate = dates_[last];
    const Civil lastDay = DateOf(lastDate);
    const auto samePeriod = [&](int32_t t) {
        const Civil c = DateOf(t);
        if (interval_ < 0) return c.year == lastDay.year;
        if (interval_ < 30) return DayNumber(t) == DayNumber(lastDate);
        // If the last bar is a Wednesday (3), the Friday (5) five days earlier fails on the
        // weekday, and the Wednesday before fails on the 7 days.
        if (interval_ < 60)
            // A later weekday, or a week or more back, is an earlier week.
            return Weekday(t) <= Weekday(lastDate) && DayNumber(lastDate) - DayNumber(t) < 7;
        return c.year == lastDay.year && c.month == lastDay.month;
    };
    for (int32_t i = last - 1; i >= 1; --i)
        if (!samePeriod(dates_[i])) return i + 1;
    return 0;
}
