#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// Money flow of the high, low, close and volume of the source it is built on
// over `length` bars: "PosQM" and "NegQM" the flows, "PosQMF" (default) and
// "NegQMF" their ratios; by the close location when advanced, else by the
// typical price.
class CScriptQMFSource final : public CScriptIndicatorSource {
public:
    CScriptQMFSource(const CScriptSource& prices, int32_t length, bool advanced);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    const CSeriesView& m_volume;
    int32_t m_length;
    bool m_advanced;
};
