#pragma once

#include <cstdint>

#include "plotmere/core/series/no_value.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// Directional movement of the high, low and close of the source it is built
// on: "+DI" and "-DI" over `length` bars, "ADX" (default) their average
// directional index smoothed over `smoothing` bars.
class CScriptADXSource final : public CScriptIndicatorSource {
public:
    CScriptADXSource(const CScriptSource& prices, int32_t length, int32_t smoothing);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
    int32_t m_smoothing;
    double m_trueRange = kNoValue;
    double m_plusDM = 0.0;
    double m_minusDM = 0.0;
};
