#include "plotmere/core/math/season_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core/time/time_value.h"

namespace {

struct BarDay {
    int32_t bar = 0;
    int32_t year = 0;
    int32_t month = 0;  // 1..12
    int32_t day = 0;
    int32_t weekday = 0;  // 0 Sunday
};

std::vector<BarDay> SplitDays(const std::vector<int32_t>& times, int32_t count) {
    std::vector<BarDay> days;
    days.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t t = times[static_cast<size_t>(i)];
        BarDay d;
        int32_t hour = 0, minute = 0, second = 0;
        // A bar without a time has no place in the calendar.
        if (!SplitTime(t, &d.year, &d.month, &d.day, &hour, &minute, &second)) continue;
        if (d.month < 1 || d.month > 12) continue;
        d.bar = i;
        d.weekday = (t / 86400 + 4) % 7;
        days.push_back(d);
    }
    return days;
}

// The first bar opens a year when it is the year's first trading day: the
// 2nd of January, or a Monday before the 5th of January. The Monday rule is
// January's alone; read for any month it would start the first row in March
// or June, and a row must begin in January.
bool OpensYear(const BarDay& day) {
    if (day.month != 1) return false;
    return day.day == 2 || (day.day < 5 && day.weekday == 1);
}

// The first day a year row may start at: the first bar itself when it opens
// a year, else the first bar of the next calendar year; -1 when there is none.
int32_t StartDay(const std::vector<BarDay>& days) {
    if (days.empty()) return -1;
    const BarDay& first = days.front();
    if (OpensYear(first)) return 0;
    for (size_t k = 1; k < days.size(); ++k)
        if (days[k].year != first.year) return static_cast<int32_t>(k);
    return -1;
}

double CorrelationOrZero(const CSeriesView& a, const CSeriesView& b) {
    const double r = CalcCorrelation(a, b);
    // A flat row correlates with nothing.
    return IsNoValue(r) || !std::isfinite(r) ? 0.0 : r;
}

std::unique_ptr<CSeries> NewRow(int32_t length) {
    auto row = std::make_unique<CSeries>();
    row->Reserve(length, 0);
    std::fill_n(row->GetBuffer(), length, kNoValue);
    row->SetCount(length);
    return row;
}

void ScaleHeat(std::vector<int32_t>& counts) {
    const int32_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (most <= 0) return;
    for (int32_t& c : counts) c = static_cast<int32_t>(c * 100.0 / most);
}

}  // namespace

// The year rows as folded from the bars, kept apart so that the automatic
// choice of years summarises the same fold again and again.
struct CSeasonData::Folded {
    std::array<int32_t, 12> monthSlots{};
    std::array<int32_t, 12> monthStart{};
    int32_t firstYear = 0;
    int32_t yearCount = 0;
    int32_t rowLength = 0;
    std::vector<std::vector<double>> years;
};

CSeasonData::CSeasonData() = default;
CSeasonData::~CSeasonData() = default;

const CSeries* CSeasonData::Row(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(rows.size())) return nullptr;
    return rows[static_cast<size_t>(index)].get();
}

void CSeasonData::Free() {
    monthSlots = {};
    firstYear = yearCount = yearsUsedPlusOne = rowCount = rowLength = 0;
    rows.clear();
    riseZones.clear();
    fallZones.clear();
    riseHeat.clear();
    fallHeat.clear();
    currentYearR = cycleR = 0.0;
}

bool CSeasonData::Fold(const std::vector<int32_t>& times, const CSeriesView& closes,
                       Folded& folded) {
    const int32_t count =
        std::min(static_cast<int32_t>(times.size()), std::max(closes.GetCount(), 0));
    const std::vector<BarDay> days = SplitDays(times, count);
    const int32_t start = StartDay(days);
    if (start < 0) return false;

    // Counting: the years, and per month the longest run any year has.
    int32_t yearCount = 1;
    int32_t run = 0;
    for (size_t k = static_cast<size_t>(start); k < days.size(); ++k) {
        const bool sameMonth = k > static_cast<size_t>(start) && days[k].year == days[k - 1].year &&
                               days[k].month == days[k - 1].month;
        if (k > static_cast<size_t>(start) && days[k].year != days[k - 1].year) ++yearCount;
        run = sameMonth ? run + 1 : 1;
        int32_t& slots = folded.monthSlots[static_cast<size_t>(days[k].month - 1)];
        slots = std::max(slots, run);
    }
    const BarDay& first = days[static_cast<size_t>(start)];
    if (yearCount <= 1 || first.month != 1) {
        folded = {};
        return false;
    }
    for (size_t m = 0; m < 12; ++m) {
        folded.monthStart[m] = folded.rowLength;
        folded.rowLength += folded.monthSlots[m];
    }
    folded.firstYear = first.year;
    folded.yearCount = yearCount;
    folded.years.assign(static_cast<size_t>(yearCount),
                        std::vector<double>(static_cast<size_t>(folded.rowLength), kNoValue));

    // Filling: every month begins at its own slot in every row. A month cut
    // short, and a month a year lacks altogether, repeat the last value
    // stored, so later months stay aligned with the other years.
    size_t row = 0;
    int32_t pos = 0;
    double last = kNoValue;
    const auto pad = [&](int32_t to) {
        std::vector<double>& values = folded.years[row];
        for (; pos < to; ++pos) values[static_cast<size_t>(pos)] = last;
    };
    for (size_t k = static_cast<size_t>(start); k < days.size(); ++k) {
        const BarDay& d = days[k];
        const auto month = static_cast<size_t>(d.month - 1);
        if (k > static_cast<size_t>(start)) {
            const BarDay& previous = days[k - 1];
            if (d.year != previous.year) {
                pad(folded.rowLength);
                if (row + 1 >= folded.years.size()) break;
                ++row;
                last = kNoValue;
                pos = folded.monthStart[month];
            } else if (d.month != previous.month) {
                if (folded.monthStart[month] >= pos) pad(folded.monthStart[month]);
                pos = folded.monthStart[month];
            }
        }
        if (pos >= folded.monthStart[month] + folded.monthSlots[month]) continue;
        const double value = std::log10(closes.GetValue(d.bar));
        last = std::isfinite(value) && !IsNoValue(closes.GetValue(d.bar)) ? value : kNoValue;
        folded.years[row][static_cast<size_t>(pos++)] = last;
    }
    return true;
}

void CSeasonData::Summarise(const Folded& folded, int32_t years, int32_t smoothing) {
    Free();
    monthSlots = folded.monthSlots;
    firstYear = folded.firstYear;
    yearCount = folded.yearCount;
    rowLength = folded.rowLength;
    rowCount = yearCount + kExtraRows;
    rows.reserve(static_cast<size_t>(rowCount));
    for (int32_t r = 0; r < rowCount; ++r) {
        rows.push_back(NewRow(rowLength));
        if (r < yearCount)
            std::copy(folded.years[static_cast<size_t>(r)].begin(),
                      folded.years[static_cast<size_t>(r)].end(), rows.back()->GetBuffer());
    }
    const auto buffer = [this](int32_t r) { return rows[static_cast<size_t>(r)]->GetBuffer(); };

    // The complete years averaged: the Y before the current one, or all.
    const int32_t yc = yearCount;
    int32_t y = std::max(years, 1);
    int32_t firstAveraged = 0;
    if (y < yc - 1) {
        firstAveraged = yc - 1 - y;
        yearsUsedPlusOne = y + 1;
    } else {
        y = yc - 1;
        yearsUsedPlusOne = yc;
    }
    const int32_t split = yc - 1 - y / 2;
    const auto average = [&](int32_t from, int32_t to, double* out) {
        for (int32_t slot = 0; slot < rowLength; ++slot) {
            double sum = 0.0;
            int32_t n = 0;
            for (int32_t r = from; r < to; ++r) {
                const double v = buffer(r)[slot];
                if (IsNoValue(v)) continue;
                sum += v;
                ++n;
            }
            out[slot] = n > 0 ? sum / n : kNoValue;
        }
    };
    average(firstAveraged, yc - 1, buffer(yc + kAverage));
    average(firstAveraged, split, buffer(yc + kOlderHalf));
    average(split, yc - 1, buffer(yc + kRecentHalf));

    // The smoothed rows keep their first four slots unsmoothed: the average
    // has no history before January to smooth them with.
    for (int32_t w = 0; w < 3; ++w) {
        CalcSMASeries(*rows[static_cast<size_t>(yc + w)], *rows[static_cast<size_t>(yc + kSmoothed + w)],
                      0, std::max(smoothing, 1), 0);
        std::copy_n(buffer(yc + w), std::min(rowLength, 4), buffer(yc + kSmoothed + w));
    }
    Normalise();
    currentYearR = CorrelationOrZero(*rows[static_cast<size_t>(yc + kSmoothed)],
                                     *rows[static_cast<size_t>(yc - 1)]);
    cycleR = CorrelationOrZero(*rows[static_cast<size_t>(yc + kSmoothed + 1)],
                               *rows[static_cast<size_t>(yc + kSmoothed + 2)]);
}

void CSeasonData::Normalise() {
    const double* smoothed = yearCount + kSmoothed < rowCount
                                 ? rows[static_cast<size_t>(yearCount + kSmoothed)]->GetBuffer()
                                 : nullptr;
    for (int32_t r = rowCount - 1; r >= 0; --r) {
        double* values = rows[static_cast<size_t>(r)]->GetBuffer();
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        int32_t last = -1;
        for (int32_t i = 0; i < rowLength; ++i) {
            if (IsNoValue(values[i])) continue;
            low = std::min(low, values[i]);
            high = std::max(high, values[i]);
            last = i;
        }
        if (last < 0) continue;
        // A flat row stays flat: the averages of equal prices differ only by
        // rounding, which must not stretch into 0 and 100.
        const double span = high - low;
        const bool flat = !(span > 1e-12 * std::max({1.0, std::abs(low), std::abs(high)}));
        for (int32_t i = 0; i <= last; ++i) {
            if (IsNoValue(values[i])) continue;
            values[i] = flat ? 50.0 : (values[i] - low) / span * 100.0;
        }
        // A row that ends early (the year in progress) is drawn on the
        // average's scale over the part of the year that has passed.
        if (last >= rowLength - 1 || r > yearCount + kRecentHalf || smoothed == nullptr) continue;
        double c = 100.0, d = 0.0;
        for (int32_t i = 0; i <= last; ++i) {
            if (IsNoValue(smoothed[i])) continue;
            c = std::min(c, smoothed[i]);
            d = std::max(d, smoothed[i]);
        }
        // Without any average over those slots there is no range to fit into
        // (the bounds would turn the row upside down).
        if (c > d || (c == 0.0 && d == 100.0)) continue;
        for (int32_t i = 0; i <= last; ++i)
            if (!IsNoValue(values[i])) values[i] = c + values[i] * (d - c) * 0.01;
    }
}

void CSeasonData::FindMoves(const double* values, int32_t* riseCounts, int32_t* fallCounts,
                            int32_t length, int32_t zones, int32_t minimumLength) {
    if (zones <= 0 || length <= 0) return;
    struct Move {
        double score = 0.0;
        int32_t first = 0;
        int32_t last = 0;
    };
    std::vector<Move> rises(static_cast<size_t>(zones)), falls(static_cast<size_t>(zones));
    const auto keep = [](std::vector<Move>& table, const Move& move) {
        auto weakest = std::min_element(table.begin(), table.end(),
                                        [](const Move& a, const Move& b) { return a.score < b.score; });
        if (move.score > weakest->score) *weakest = move;
    };
    // sign +1 walks a rise from a low, -1 a fall from a high.
    const auto walk = [&](int32_t i, double sign) {
        const double e = values[i];
        double extreme = e;
        Move move{0.0, i, i};
        for (int32_t j = i + 1; j < length; ++j) {
            const double v = values[j];
            if (IsNoValue(v)) continue;
            if (sign * (v - e) <= 0.0) break;
            if (sign * (v - extreme) <= 0.0) continue;
            extreme = v;
            if (j - i < minimumLength) continue;
            const double slope = sign * (v - e) / (j - i);
            if (slope > move.score) {
                move.score = slope;
                move.last = j;
            }
        }
        return move;
    };
    const int32_t half = std::max(minimumLength, 0) / 2;
    for (int32_t i = 0; i < length; ++i) {
        const double e = values[i];
        if (IsNoValue(e)) continue;
        const int32_t from = std::max(0, i - half);
        const int32_t to = std::min(length - 1, i + half);
        if (to <= i) continue;
        bool low = true, high = true;
        for (int32_t j = from; j <= to && (low || high); ++j) {
            if (j == i || IsNoValue(values[j])) continue;
            low = low && values[j] > e;
            high = high && values[j] < e;
        }
        if (low) {
            const Move rise = walk(i, 1.0);
            if (rise.score > 0.0) keep(rises, rise);
        } else if (high) {
            const Move fall = walk(i, -1.0);
            if (fall.score > 0.0) keep(falls, fall);
        }
    }
    const auto count = [](const std::vector<Move>& table, int32_t* counts) {
        for (const Move& move : table)
            if (move.score != 0.0)
                for (int32_t s = move.first; s <= move.last; ++s) ++counts[s];
    };
    count(rises, riseCounts);
    count(falls, fallCounts);
}

int32_t CSeasonData::Build(const std::vector<int32_t>& times, const CSeriesView& closes,
                           int32_t years, int32_t smoothing) {
    Free();
    Folded folded;
    if (!Fold(times, closes, folded)) return 0;
    Summarise(folded, years, smoothing);
    return 1;
}

namespace {

// The closing values of a daily series: its "Close" array, or the only array
// of a close-only series. Null when it has neither.
const CSeries* ClosesOf(const CDataSeries& series) {
    const int32_t close = series.FindArray("Close");
    if (close >= 0) return series.GetArray(close);
    return series.GetArrayCount() == 1 ? series.GetArray(0) : nullptr;
}

std::vector<int32_t> TimesOf(const CDataSeries& series) {
    std::vector<int32_t> times(static_cast<size_t>(std::max(series.GetBarCount(), 0)));
    for (size_t i = 0; i < times.size(); ++i) times[i] = series.GetDate(static_cast<int32_t>(i));
    return times;
}

}  // namespace

int32_t CSeasonData::Build(const CDataSeries& series, int32_t years, int32_t smoothing) {
    const CSeries* closes = ClosesOf(series);
    if (closes == nullptr) {
        Free();
        return 0;
    }
    return Build(TimesOf(series), *closes, years, smoothing);
}

int32_t CSeasonData::Compute(const CDataSeries& series, const SeasonSettings& settings) {
    const CSeries* closes = ClosesOf(series);
    if (closes == nullptr) {
        Free();
        return 0;
    }
    return Compute(TimesOf(series), *closes, settings);
}

int32_t CSeasonData::Compute(const std::vector<int32_t>& times, const CSeriesView& closes,
                             const SeasonSettings& settings) {
    Free();
    Folded folded;
    if (!Fold(times, closes, folded)) return 0;
    int32_t years = settings.years;
    if (settings.automaticYears) {
        // Never more years than the data holds complete.
        const int32_t most = std::min(kMostYears, folded.yearCount - 1);
        const int32_t fewest = std::min(kFewestYears, most);
        double best = -std::numeric_limits<double>::infinity();
        for (int32_t y = most; y >= fewest; --y) {
            Summarise(folded, y, settings.smoothing);
            if (cycleR > best) {
                best = cycleR;
                years = y;
            }
        }
    }
    Summarise(folded, years, settings.smoothing);
    FindZonesAndHeat(settings);
    return 1;
}

void CSeasonData::FindZonesAndHeat(const SeasonSettings& settings) {
    const auto length = static_cast<size_t>(rowLength);
    riseZones.assign(length, 0);
    fallZones.assign(length, 0);
    riseHeat.assign(length, 0);
    fallHeat.assign(length, 0);
    FindMoves(rows[static_cast<size_t>(yearCount + kSmoothed)]->GetBuffer(), riseZones.data(),
              fallZones.data(), rowLength, settings.maximumZones, settings.minimumDays);
    for (int32_t r = yearCount - yearsUsedPlusOne; r < yearCount; ++r)
        FindMoves(rows[static_cast<size_t>(r)]->GetBuffer(), riseHeat.data(), fallHeat.data(),
                  rowLength, settings.maximumZones, settings.minimumDays);
    ScaleHeat(riseHeat);
    ScaleHeat(fallHeat);
}
