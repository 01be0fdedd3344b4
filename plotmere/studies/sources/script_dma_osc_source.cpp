/*
 * Gives scripts a displaced moving average oscillator built from three series of one price source.
 * The close is the base class's input, while high and low are kept as references and read on each
 * run.
 */
#include "plotmere/studies/sources/script_dma_osc_source.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/studies/momentum/dma_oscillator.h"

CScriptDMAOscSource::CScriptDMAOscSource(const CScriptSource& prices, int32_t length,
                                         int32_t offset)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close"), offset),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length) {
    AddField("DMAOsc", kDefaultField);
    AddField("MA1", 0);
    AddField("MA2", 0);
}

void CScriptDMAOscSource::Compute(const CSeriesView& close, int32_t start) {
    // Both averages are filled from start first, because the oscillator call below takes them as
    // inputs.
    CalcSMASeries(m_high, Field(1), start, m_length, Offset());
    CalcSMASeries(m_low, Field(2), start, m_length, Offset());
    // The signal filters are the study's; a source gives the oscillator alone.
    CalcDMAOscillator(close, Field(1), Field(2), Field(0), nullptr, start, 1, 1);
}
