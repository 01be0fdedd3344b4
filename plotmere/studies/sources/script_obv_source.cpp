/*
 * Gives scripts on-balance volume. Close is the base class's input and sets the bar count of a
 * run, while volume is read by reference alongside it.
 */
#include "plotmere/studies/sources/script_obv_source.h"

#include "plotmere/core/math/volume_oscillators.h"

CScriptOBVSource::CScriptOBVSource(const CScriptSource& prices, bool onlyExpanding)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_volume(prices.FieldOrDefault("Volume")),
      m_onlyExpanding(onlyExpanding) {
    AddField("OBV", kDefaultField);
}

void CScriptOBVSource::Compute(const CSeriesView& close, int32_t start) {
    CalcOBVSeries(m_volume, close, Field(0), start, m_onlyExpanding);
}
