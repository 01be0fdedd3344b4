#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDataSeries;
class CSeries;
class CSeriesView;

// How the seasonal pattern of a daily series is computed: the years
// averaged (or chosen automatically), the smoothing of the averages and how
// the zones are searched.
struct SeasonSettings {
    int32_t years = 15;
    bool automaticYears = false;
    int32_t smoothing = 5;
    int32_t maximumZones = 5;
    int32_t minimumDays = 14;
};

// A symbol's price through the calendar year: one row per calendar year of
// day slots aligned by month (each month starts at the same slot in every
// row), the averages of the recent years (all of them, the older half and
// the recent half), the same smoothed, every row normalised to 0-100, the
// agreement of the current year and of the two halves with the average, and
// the strongest rising and falling stretches (zones) of the average and of
// each year. The seasonality study and window compute through it; it knows
// nothing of windows. A slot without a value holds the no-value marker.
class CSeasonData {
public:
    // The extra rows after the year rows, counted from the year count yc.
    static constexpr int32_t kAverage = 0;        // yc: the Y years averaged
    static constexpr int32_t kOlderHalf = 1;      // yc + 1
    static constexpr int32_t kRecentHalf = 2;     // yc + 2
    static constexpr int32_t kSmoothed = 3;       // yc + 3 .. yc + 5 the three smoothed
    static constexpr int32_t kExtraRows = 6;
    // The automatic choice of years tries these counts, largest first.
    static constexpr int32_t kMostYears = 15;
    static constexpr int32_t kFewestYears = 5;

    CSeasonData();
    ~CSeasonData();
    CSeasonData(const CSeasonData&) = delete;
    CSeasonData& operator=(const CSeasonData&) = delete;

    // Folds the daily series (its closes: the array named "Close", or the
    // only array of a close-only series) into year rows, averages the
    // `years` complete years before the current one (all of them when there
    // are fewer), smooths the averages over `smoothing` values, normalises
    // and correlates. 1 on success; 0, with nothing kept, when the series
    // has no second calendar year, only one year after the first bar it can
    // start from, or a first year that does not begin in January.
    int32_t Build(const CDataSeries& series, int32_t years, int32_t smoothing);
    // The same over bar times and their closes (count values of each).
    int32_t Build(const std::vector<int32_t>& times, const CSeriesView& closes, int32_t years,
                  int32_t smoothing);
    // Every row from the last to the first to 0-100 over its own values; a
    // row that ends early (the current year) is then fitted into the range
    // the smoothed average has over the same slots. A flat row becomes 50.
    void Normalise();
    // Build (with the automatic choice: for every count from 15, or the
    // complete years the data holds, down to 5 the one with the largest
    // cycle r, larger counts winning ties), then the zones of the smoothed
    // average and the heat of the newest Y + 1 year rows, scaled to 0-100.
    // 1 on success, 0 when Build fails.
    int32_t Compute(const CDataSeries& series, const SeasonSettings& settings);
    int32_t Compute(const std::vector<int32_t>& times, const CSeriesView& closes,
                    const SeasonSettings& settings);
    // Everything back to the empty state.
    void Free();

    // The zones of one row: for every slot that is a strict local low within
    // half the minimum length either side, the steepest rise after it (over
    // at least `minimumLength` slots, up to the first value at or below the
    // low); the mirror for highs and falls. The `zones` steepest of each kind
    // add 1 to the counts of every slot they cover. The counts are added to,
    // not cleared.
    static void FindMoves(const double* values, int32_t* riseCounts, int32_t* fallCounts,
                          int32_t length, int32_t zones, int32_t minimumLength);

    // Bars of each month (January first): the most any one year has.
    std::array<int32_t, 12> monthSlots{};
    int32_t firstYear = 0;
    int32_t yearCount = 0;
    // Y + 1, where Y is the number of complete years averaged: the year rows
    // in use, the current one included.
    int32_t yearsUsedPlusOne = 0;
    int32_t rowCount = 0;
    int32_t rowLength = 0;
    // rowCount rows of rowLength values: the years, oldest first, then the
    // extra rows.
    std::vector<std::unique_ptr<CSeries>> rows;
    // Per slot, made by Compute: the zones of the smoothed average and the
    // heat of the year rows (0-100).
    std::vector<int32_t> riseZones, fallZones, riseHeat, fallHeat;
    // Of the smoothed average with the current year, and of the two
    // smoothed halves with each other.
    double currentYearR = 0.0;
    double cycleR = 0.0;

    // The row at an index (year rows first, then the extra rows); null
    // outside.
    const CSeries* Row(int32_t index) const;
    // The values of an extra row: kAverage .. kSmoothed + 2.
    const CSeries* ExtraRow(int32_t which) const { return Row(yearCount + which); }

private:
    struct Folded;
    static bool Fold(const std::vector<int32_t>& times, const CSeriesView& closes, Folded& folded);
    void Summarise(const Folded& folded, int32_t years, int32_t smoothing);
    void FindZonesAndHeat(const SeasonSettings& settings);
};
