#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// Bollinger bands of the input: "Basis" (default) its simple average over
// `length` bars, "Upper" and "Lower" that average plus and minus `width`
// sample deviations.
class CScriptBolBndSource final : public CScriptIndicatorSource {
public:
    CScriptBolBndSource(const CSeriesView& input, int32_t length, double width);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    double m_width;
};
