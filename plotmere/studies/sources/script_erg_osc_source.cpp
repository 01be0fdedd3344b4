/*
 * Gives scripts an ergodic oscillator with its signal and histogram. Close is the base class's
 * input and the other three prices are held by reference.
 */
#include "plotmere/studies/sources/script_erg_osc_source.h"

#include "plotmere/core/math/chained_smoothing.h"

CScriptErgOscSource::CScriptErgOscSource(const CScriptSource& prices, int32_t first, int32_t second,
                                         int32_t smoothing)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_open(prices.FieldOrDefault("Open")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_first(first),
      m_second(second),
      m_smoothing(smoothing) {
    AddField("ErgOsc", kDefaultField);
    AddField("Signal", 0);
    AddField("Hist", 0);
}

void CScriptErgOscSource::Compute(const CSeriesView& close, int32_t start) {
    // m_state is handed over on every run and lives as long as the source, so the smoothing can
    // carry on from start.
    CalcErgodicSeries(m_open, m_high, m_low, close, Field(0), Field(1), Field(2), start, m_first,
                      m_second, m_smoothing, m_state);
}
