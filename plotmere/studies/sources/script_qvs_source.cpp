/*
 * Passes four price fields and seven output fields to CalcQVSPivotSeries, with m_state and
 * m_divergences kept as members so they last between calls.
 */
#include "plotmere/studies/sources/script_qvs_source.h"

#include "plotmere/core/math/volume_swing_pivots.h"

CScriptQVSSource::CScriptQVSSource(const CScriptSource& prices, int32_t length)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_volume(prices.FieldOrDefault("Volume")),
      m_length(length) {
    AddField("QVS", kDefaultField);
    for (const char* name : {"True Range", "Divergence", "UpperPivot", "LowerPivot",
                             "UpperPivotPrice", "LowerPivotPrice"})
        AddField(name, kAuxiliaryField);
}

void CScriptQVSSource::Compute(const CSeriesView& close, int32_t start) {
    // The braces list the outputs in the order the constructor adds them: Field(0) is "QVS",
    // Field(6) "LowerPivotPrice".
    CalcQVSPivotSeries(m_high, m_low, close, m_volume,
                       {Field(0), Field(1), Field(2), Field(3), Field(4), Field(5), Field(6)},
                       start, m_length, kQVSPivotStrength, m_state, m_divergences);
}
