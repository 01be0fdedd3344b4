#pragma once

#include <cstdint>

#include "plotmere/core/series/true_range_view.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// "ATR" (default): the moving average by type (0 simple, 1 exponential, 2
// weighted) over `length` bars of the true range of the high, low and close
// of the source it is built on, written `offset` bars forward.
class CScriptATRSource final : public CScriptIndicatorSource {
public:
    CScriptATRSource(const CScriptSource& prices, int32_t length, int32_t offset, int32_t type);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    CTrueRangeView m_trueRange;
    int32_t m_length;
    int32_t m_type;
};
