#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "MACD" (default): the fast exponential average of the input less the slow
// one; "Signal" its exponential average over `signal` bars; "Diff" MACD less
// Signal; "MA1" and "MA2" (auxiliary) the fast and the slow average.
class CScriptMACDSource final : public CScriptIndicatorSource {
public:
    CScriptMACDSource(const CSeriesView& input, int32_t fast, int32_t slow, int32_t signal);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_fast;
    int32_t m_slow;
    int32_t m_signal;
};
