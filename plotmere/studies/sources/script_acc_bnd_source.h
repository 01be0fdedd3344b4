#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// Acceleration bands of the high, low and close of the source it is built on
// over `length` bars: "Upper" (upper band), "Lower" (lower band) and "Mid"
// (default).
class CScriptAccBndSource final : public CScriptIndicatorSource {
public:
    CScriptAccBndSource(const CScriptSource& prices, int32_t length);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
};
