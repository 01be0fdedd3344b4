/*
 * Gives scripts ease of movement and its signal average. High drives the base class's run, low and
 * volume are read by reference, and one call fills both fields from the same start bar.
 */
#include "plotmere/studies/sources/script_eom_source.h"

#include "plotmere/core/math/volume_oscillators.h"

CScriptEOMSource::CScriptEOMSource(const CScriptSource& prices, int32_t smoothing, int32_t type)
    : CScriptIndicatorSource(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_volume(prices.FieldOrDefault("Volume")),
      m_smoothing(smoothing),
      m_type(type) {
    AddField("EOM", kDefaultField);
    AddField("Signal", 0);
}

void CScriptEOMSource::Compute(const CSeriesView& high, int32_t start) {
    CalcEOMSeries(high, m_low, m_volume, Field(0), Field(1), start, m_smoothing, m_type);
}
