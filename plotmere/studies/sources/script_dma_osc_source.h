#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "DMAOsc" (default): the displaced moving average oscillator of the close
// of the source it is built on (CalcDMAOscillator) against "MA1" and "MA2",
// the simple averages of its highs and lows over `length` bars written
// `offset` bars later.
class CScriptDMAOscSource final : public CScriptIndicatorSource {
public:
    CScriptDMAOscSource(const CScriptSource& prices, int32_t length, int32_t offset);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
};
