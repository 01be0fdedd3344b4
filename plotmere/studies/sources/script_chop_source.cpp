/*
 * Computes the choppiness of another source's prices, publishing the true high and true low beside
 * it as fields of their own.
 */
#include "plotmere/studies/sources/script_chop_source.h"

#include "plotmere/core/math/choppiness.h"

CScriptChopSource::CScriptChopSource(const CScriptSource& prices, int32_t length)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length) {
    // Added first, so "Chop" is the Field(0) that Compute passes.
    AddField("Chop", kDefaultField);
    AddField("TrueHigh", 0);
    AddField("TrueLow", 0);
}

void CScriptChopSource::Compute(const CSeriesView& close, int32_t start) {
    CalcChopSeries(m_high, m_low, close, Field(0), Field(1), Field(2), start, m_length);
}
