/*
 * Takes the high as the input and the low by reference, and hands CalcPSARSeries the same m_state
 * on each Compute, so it lasts from one call to the next.
 */
#include "plotmere/studies/sources/script_psar_source.h"

CScriptPSARSource::CScriptPSARSource(const CScriptSource& prices, double start, double maximum,
                                     double increment)
    : CScriptIndicatorSource(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_start(start),
      m_maximum(maximum),
      m_increment(increment) {
    AddField("PSAR", kDefaultField);
}

void CScriptPSARSource::Compute(const CSeriesView& high, int32_t start) {
    CalcPSARSeries(high, m_low, Field(0), start, m_start, m_maximum, m_increment, m_state);
}
