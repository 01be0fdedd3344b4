#pragma once

#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// "PSAR" (default): the parabolic stop and reverse of the high and low of the
// source it is built on, its factor starting at `start`, growing by
// `increment` on each new extreme up to `maximum`.
class CScriptPSARSource final : public CScriptIndicatorSource {
public:
    CScriptPSARSource(const CScriptSource& prices, double start, double maximum, double increment);

private:
    void Compute(const CSeriesView& high, int32_t start) override;

    const CSeriesView& m_low;
    double m_start;
    double m_maximum;
    double m_increment;
    PSARState m_state;
};
