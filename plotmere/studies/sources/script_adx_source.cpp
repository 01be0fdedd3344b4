/*
 * Computes both directional indicators and their ADX in one pass over high, low and close.
 */
#include "plotmere/studies/sources/script_adx_source.h"

#include "plotmere/core/math/directional_movement.h"

CScriptADXSource::CScriptADXSource(const CScriptSource& prices, int32_t length, int32_t smoothing)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length),
      m_smoothing(smoothing) {
    AddField("+DI", 0);
    AddField("-DI", 0);
    AddField("ADX", kDefaultField);
}

void CScriptADXSource::Compute(const CSeriesView& close, int32_t start) {
    // The last three arguments are members, so their values outlast a single call, unlike locals;
    // "ADX" is Field(2), the third one added.
    CalcADXSeries(m_high, m_low, close, Field(0), Field(1), Field(2), start, m_length, m_smoothing,
                  m_trueRange, m_plusDM, m_minusDM);
}
