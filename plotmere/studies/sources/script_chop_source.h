#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "Chop" (default): the choppiness index of the high, low and close of the
// source it is built on over `length` bars, with the "TrueHigh" and
// "TrueLow" it is computed from.
class CScriptChopSource final : public CScriptIndicatorSource {
public:
    CScriptChopSource(const CScriptSource& prices, int32_t length);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
};
