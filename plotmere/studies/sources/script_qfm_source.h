#pragma once

#include <cstdint>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// "QFM" (default): the simple average over `averageLength` bars of the RSI
// over `rsiLength` bars of the input, which "temp" (auxiliary) holds.
class CScriptQFMSource final : public CScriptIndicatorSource {
public:
    CScriptQFMSource(const CSeriesView& input, int32_t averageLength, int32_t rsiLength);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_averageLength;
    int32_t m_rsiLength;
    double m_avgGain = kNoValue;
    double m_avgLoss = 0.0;
};
