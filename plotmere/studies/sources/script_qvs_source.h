#pragma once

#include <cstdint>

#include "plotmere/core/math/divergences.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// The volume swing of the high, low, close and volume of the source it is
// built on over `length` bars (CalcQVSPivotSeries with the study's default
// pivot strength): "QVS" (default) and, auxiliary, "True Range",
// "Divergence", "UpperPivot", "LowerPivot", "UpperPivotPrice" and
// "LowerPivotPrice".
class CScriptQVSSource final : public CScriptIndicatorSource {
public:
    CScriptQVSSource(const CScriptSource& prices, int32_t length);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    const CSeriesView& m_volume;
    int32_t m_length;
    double m_state[3] = {};
    DivergenceTrail m_divergences;
};
