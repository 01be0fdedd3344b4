#pragma once

#include <cstdint>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// "RSI" (default): the relative strength index of the input over `length`
// bars, with Wilder's averages carried from one recalculation to the next.
class CScriptRSISource final : public CScriptIndicatorSource {
public:
    CScriptRSISource(const CSeriesView& input, int32_t length);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    double m_avgGain = kNoValue;
    double m_avgLoss = 0.0;
};
