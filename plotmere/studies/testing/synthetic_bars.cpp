/*
 * Builds reproducible price bars for study tests and reshapes them. A maker seeds a generator,
 * Walk puts a random walk on the weekday dates from Dates, and MakeSyntheticBars then damages that
 * finished walk. FoldToInterval, WithoutBars and BarsOf build new bars and leave their source
 * alone. The dates and the five value arrays must stay the same length, and folding also needs the
 * dates in ascending order.
 */
#include "plotmere/studies/testing/synthetic_bars.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/time/time_value.h"

namespace study_kit {

namespace {

constexpr int32_t kDay = 86400;
constexpr int32_t kSessionOpen = 9 * 3600 + 30 * 60;
constexpr int32_t kSessionMinutes = 390;

bool IsWeekend(int32_t day) {
    // 1970-01-01 was a Thursday; 0 is Sunday.
    const int32_t weekday = (day / kDay + 4) % 7;
    return weekday == 0 || weekday == 6;
}

// Moves at least one day on, so a weekday never returns itself: from Friday 2020-01-03 it steps
// over two weekend days to Monday 2020-01-06.
int32_t NextWeekday(int32_t day) {
    do {
        day += kDay;
    } while (IsWeekend(day));
    return day;
}

std::vector<int32_t> Dates(int32_t count, int32_t interval) {
    std::vector<int32_t> dates;
    dates.reserve(static_cast<size_t>(count));
    int32_t day = ComposeTime(2020, 1, 2, 0, 0, 0);
    const int32_t step = std::max(interval, 1);
    int32_t minute = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (interval <= 0) {
            dates.push_back(day);
            day = NextWeekday(day);
            continue;
        }
        // Tested before the date is added, so no bar starts at 16:00 or later. At 60 minutes the
        // starts run from 09:30 to 15:30, seven a day; a step of 390 or more gives one bar a day.
        if (minute >= kSessionMinutes) {
            minute = 0;
            day = NextWeekday(day);
        }
        dates.push_back(day + kSessionOpen + 60 * minute);
        minute += step;
    }
    return dates;
}

// Minutes an interval spans, near enough to order them.
int64_t Span(int32_t interval) {
    switch (interval) {
        case -1:
        case -6:
            return 1440;
        case -2:
            return 7 * 1440;
        case -3:
            return 31 * 1440;
        case -4:
            return 92 * 1440;
        case -5:
            return 366 * 1440;
        default:
            // Zero and unlisted negative intervals span nothing, so FoldToInterval never takes
            // them for a coarser target.
            return std::max(interval, 0);
    }
}

// Gives bars of one period the same number; only equality matters to the caller. A 60-minute fold
// puts 09:30 to 09:59 in one period and starts the next at 10:00.
int64_t PeriodOf(int32_t t, int32_t interval) {
    if (interval > 0) return t / (60 * int64_t{interval});
    const int64_t day = t / kDay;
    int32_t year = 0, month = 0, d = 0, hour = 0, minute = 0, second = 0;
    SplitTime(t, &year, &month, &d, &hour, &minute, &second);
    switch (interval) {
        case -2:
            return day - (day + 3) % 7;  // the Monday; 1970-01-01 was a Thursday
        case -3:
            // The year is part of the number, so December 2020 (24252) and January 2021 (24253)
            // stay apart, as do the same months of two years.
            return year * 12 + month;
        case -4:
            return year * 4 + (month - 1) / 3;
        case -5:
            return year;
        default:
            return day;
    }
}

// Merges bar i into the last folded bar, which the caller must already have added. Bars have to
// come in time order, because the open keeps its first present value and the close its latest:
// closes of 101, missing, 103, missing leave 103.
void FoldInto(SyntheticBars& folded, const SyntheticBars& bars, size_t i) {
    const size_t k = folded.dates.size() - 1;
    const auto present = [](double v) { return !IsNoValue(v); };
    if (IsNoValue(folded.open[k])) folded.open[k] = bars.open[i];
    if (present(bars.high[i]))
        folded.high[k] =
            IsNoValue(folded.high[k]) ? bars.high[i] : std::max(folded.high[k], bars.high[i]);
    if (present(bars.low[i]))
        folded.low[k] =
            IsNoValue(folded.low[k]) ? bars.low[i] : std::min(folded.low[k], bars.low[i]);
    if (present(bars.close[i])) folded.close[k] = bars.close[i];
    if (present(bars.volume[i]))
        folded.volume[k] =
            IsNoValue(folded.volume[k]) ? bars.volume[i] : folded.volume[k] + bars.volume[i];
}

}  // namespace

SyntheticBars FoldToInterval(const SyntheticBars& bars, int32_t interval) {
    SyntheticBars folded;
    folded.interval = interval;
    if (Span(interval) <= Span(bars.interval)) return folded;
    int64_t period = 0;
    for (size_t i = 0; i < bars.dates.size(); ++i) {
        const int64_t p = PeriodOf(bars.dates[i], interval);
        // The empty test lets the first bar open a period even if its number equals the initial 0.
        // A period without bars gets no folded bar.
        if (folded.dates.empty() || p != period) {
            period = p;
            folded.dates.push_back(bars.dates[i]);
            for (auto array : {&SyntheticBars::open, &SyntheticBars::high, &SyntheticBars::low,
                               &SyntheticBars::close, &SyntheticBars::volume})
                (folded.*array).push_back(kNoValue);
        }
        FoldInto(folded, bars, i);
    }
    return folded;
}

namespace {

// The random walk of the bars, every value present.
SyntheticBars Walk(int32_t count, int32_t interval, std::mt19937& rng) {
    // A negative count would turn into a huge size in the conversion below.
    count = std::max(count, 0);
    const auto n = static_cast<size_t>(count);
    SyntheticBars bars;
    bars.interval = interval;
    bars.dates = Dates(count, interval);
    bars.open.resize(n);
    bars.high.resize(n);
    bars.low.resize(n);
    bars.close.resize(n);
    bars.volume.resize(n);
    std::uniform_real_distribution<double> step(-1.5, 1.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double x = 100.0;
    for (size_t i = 0; i < n; ++i) {
        bars.open[i] = x;
        // The floor of 1 holds for closes and the opens taken from them; a low can still fall up
        // to 2 below that. The order of the draws is part of the result: adding or moving one
        // changes the bars a seed gives.
        x = std::max(1.0, x + step(rng));
        bars.close[i] = x;
        bars.high[i] = std::max(bars.open[i], x) + 2.0 * unit(rng);
        bars.low[i] = std::min(bars.open[i], x) - 2.0 * unit(rng);
        bars.volume[i] = std::floor(1000.0 + 4000.0 * unit(rng));
    }
    return bars;
}

}  // namespace

SyntheticBars MakeCompleteBars(int32_t count, uint32_t seed, int32_t interval) {
    std::mt19937 rng(seed);
    return Walk(count, interval, rng);
}

// The walk is drawn before any damage, so with the same arguments the values left undamaged equal
// those of MakeCompleteBars.
SyntheticBars MakeSyntheticBars(int32_t count, uint32_t seed, int32_t interval) {
    std::mt19937 rng(seed);
    SyntheticBars bars = Walk(count, interval, rng);
    count = bars.Size();
    const auto n = static_cast<size_t>(count);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double>* arrays[] = {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
    if (count >= 40) {
        const auto flat = static_cast<size_t>(count * (0.3 + 0.3 * unit(rng)));
        // The bound matters for short series: with 40 bars the run can start at 23, where only 17
        // bars remain.
        for (size_t i = flat; i < std::min(n, flat + 20); ++i) {
            for (auto* a : arrays) (*a)[i] = a == &bars.volume ? 2000.0 : 104.0;
        }
        // The hole starts at count - 11 at the latest, so its nine bars leave at least the last
        // two out. It is cut after the flat run and may overlap it.
        const auto hole = static_cast<size_t>(unit(rng) * static_cast<double>(count - 10));
        for (auto* a : arrays) std::fill_n(a->begin() + static_cast<ptrdiff_t>(hole), 9, kNoValue);
    }
    for (auto* a : arrays) {
        for (double& v : *a) {
            if (unit(rng) < 0.03) v = kNoValue;
        }
    }
    return bars;
}

// The indexes refer to the original bars, so their order doesn't matter, and repeated or
// out-of-range ones have no further effect: dropping {3, 3, 99} from ten bars leaves nine.
SyntheticBars WithoutBars(const SyntheticBars& bars, const std::vector<int32_t>& drop) {
    SyntheticBars kept;
    kept.interval = bars.interval;
    for (int32_t i = 0; i < bars.Size(); ++i) {
        if (std::find(drop.begin(), drop.end(), i) != drop.end()) continue;
        const auto k = static_cast<size_t>(i);
        kept.dates.push_back(bars.dates[k]);
        kept.open.push_back(bars.open[k]);
        kept.high.push_back(bars.high[k]);
        kept.low.push_back(bars.low[k]);
        kept.close.push_back(bars.close[k]);
        kept.volume.push_back(bars.volume[k]);
    }
    return kept;
}

SyntheticBars BarsOf(const CDataSeries& series) {
    SyntheticBars bars;
    bars.interval = series.GetInterval();
    std::vector<double>* arrays[] = {&bars.open, &bars.high, &bars.low, &bars.close, &bars.volume};
    for (int32_t i = 0; i < series.GetBarCount(); ++i) {
        bars.dates.push_back(series.GetDate(i));
        // The order of the pointers in arrays ties value index k to its field, from 0 for the open
        // to 4 for the volume.
        for (int32_t k = 0; k < 5; ++k) arrays[k]->push_back(series.GetValue(k, i));
    }
    return bars;
}

}  // namespace study_kit
