#pragma once

#include <cstdint>

#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/studies/sources/script_indicator_source.h"

// The volume flow indicator of the typical price, close and volume of the
// source it is built on: "VFI" (default) and, from CalcVFISeries, "MAV" the
// average volume, "VC" the flow, "INTER" the log returns and "RAW" the
// unsmoothed indicator; with simple, CalcVFISeriesAlt's "VFI" and its
// cumulative flow in "MAV".
class CScriptVFISource final : public CScriptIndicatorSource {
public:
    struct Parameters {
        int32_t period;
        int32_t smoothing;
        int32_t deviationPeriod;
        double cutoff;     // of the price change, in deviations
        double volumeCap;  // in average volumes
        bool simple;
    };

    CScriptVFISource(const CScriptSource& prices, const Parameters& parameters);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    CTypicalPriceView m_typical;
    const CSeriesView& m_volume;
    Parameters m_parameters;
};
