#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "DMAOsc" (default): the displaced moving average oscillator of the close
// (CalcDMAOscillator) against "MA1" and "MA2", the simple averages of the
// highs and the lows over `length` bars written `offset` bars later. The
// close is the input; the three series belong to the source it is built on.
class CScriptDMAOscSource final : public CScriptIndicatorSource {
public:
    CScriptDMAOscSource(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
                        int32_t length, int32_t offset);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
};
