#pragma once

#include <cstdint>

#include "plotmere/core/series/series.h"

// MACD = EMA(src, nA) - EMA(src, nB), the averages kept in the caller's scratch
// outputs emaA and emaB; signal (when given) = EMA(MACD, signalN); difference
// (when signal is given too) = MACD - signal. All from start, with the
// exponential averages' own resumption. Returns the source count.
int32_t CalcMACDSeries(const CSeriesView& src, CSeries& macd, CSeries* signal, CSeries* difference,
                       CSeries& emaA, CSeries& emaB, int32_t start, int32_t nA, int32_t nB,
                       int32_t signalN);
