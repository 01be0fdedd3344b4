/*
 * Passes the high, low and close of another source to CalcStochasticSeries, which fills all three
 * lines in one call.
 */
#include "plotmere/studies/sources/script_stoch_source.h"

#include "plotmere/core/math/range_oscillators.h"

CScriptStochSource::CScriptStochSource(const CScriptSource& prices, int32_t kLength, int32_t kSpeed,
                                       int32_t dLength)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_kLength(kLength),
      m_kSpeed(kSpeed),
      m_dLength(dLength) {
    // Compute passes these by index, so "Osc", "%K" and "%D" must stay fields 0, 1 and 2.
    AddField("Osc", 0);
    AddField("%K", kDefaultField);
    AddField("%D", 0);
}

void CScriptStochSource::Compute(const CSeriesView& close, int32_t start) {
    CalcStochasticSeries(m_high, m_low, close, Field(0), Field(1), Field(2), start, m_kLength,
                         m_kSpeed, m_dLength);
}
