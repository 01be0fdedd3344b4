#pragma once

#include <cstdint>
#include <initializer_list>

#include "plotmere/core/series/data_series.h"

class CSeries;

// The standard arrays of a row's series, or null where the series lacks one.
struct BarInputs {
    explicit BarInputs(const CDataSeries& series)
        : high(series.GetArray(CDataSeries::kHigh)),
          low(series.GetArray(CDataSeries::kLow)),
          close(series.GetArray(CDataSeries::kClose)),
          volume(series.GetArray(CDataSeries::kVolume)),
          count(series.GetBarCount()) {}

    bool HasPrices() const { return high != nullptr && low != nullptr && close != nullptr; }

    const CSeries* high;
    const CSeries* low;
    const CSeries* close;
    const CSeries* volume;
    int32_t count;
};

// Gives each output room for count bars (and some to grow into, so a new bar
// rarely moves a buffer) and empties its slots from `from` on: the series
// routines skip bars whose input is missing, so a value an earlier tick wrote
// there would otherwise outlive the input it came from.
void PrepareOutputs(int32_t count, int32_t from, std::initializer_list<CSeries*> outputs);
