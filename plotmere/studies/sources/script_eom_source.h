#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// Ease of movement of the high, low and volume of the source it is built on:
// "EOM" (default) the raw value of each bar, "Signal" its moving average by
// type (0 simple, 1 exponential, 2 weighted) over `smoothing` bars.
class CScriptEOMSource final : public CScriptIndicatorSource {
public:
    CScriptEOMSource(const CScriptSource& prices, int32_t smoothing, int32_t type);

private:
    void Compute(const CSeriesView& high, int32_t start) override;

    const CSeriesView& m_low;
    const CSeriesView& m_volume;
    int32_t m_smoothing;
    int32_t m_type;
};
