#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// The true strength index of the input smoothed over the two lengths: "TSI"
// (default), "Signal" its average over `smoothing` bars and "Hist" the one
// less the other.
class CScriptTSISource final : public CScriptIndicatorSource {
public:
    CScriptTSISource(const CSeriesView& input, int32_t first, int32_t second, int32_t smoothing);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_first;
    int32_t m_second;
    int32_t m_smoothing;
    double m_state[4] = {};
};
