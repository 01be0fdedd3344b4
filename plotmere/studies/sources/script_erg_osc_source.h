#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// The ergodic oscillator of the open, high, low and close of the source it is
// built on: "ErgOsc" (default) smoothed over the two lengths, "Signal" its
// average over `smoothing` bars and "Hist" the one less the other.
class CScriptErgOscSource final : public CScriptIndicatorSource {
public:
    CScriptErgOscSource(const CScriptSource& prices, int32_t first, int32_t second,
                        int32_t smoothing);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_open;
    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_first;
    int32_t m_second;
    int32_t m_smoothing;
    double m_state[4] = {};
};
