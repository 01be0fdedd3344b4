#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "DTI" (default): the directional trend index of the high and low of the
// source it is built on, smoothed in three stages of the three lengths.
class CScriptDTISource final : public CScriptIndicatorSource {
public:
    CScriptDTISource(const CScriptSource& prices, int32_t first, int32_t second, int32_t third);

private:
    void Compute(const CSeriesView& high, int32_t start) override;

    const CSeriesView& m_low;
    int32_t m_first;
    int32_t m_second;
    int32_t m_third;
    double m_state[6] = {};
};
