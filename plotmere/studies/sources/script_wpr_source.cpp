#include "plotmere/studies/sources/script_wpr_source.h"

#include "plotmere/core/math/range_oscillators.h"

CScriptWPRSource::CScriptWPRSource(const CScriptSource& prices, int32_t length, bool inverted)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length),
      m_inverted(inverted) {
    AddField("WPR", kDefaultField);
}

void CScriptWPRSource::Compute(const CSeriesView& close, int32_t start) {
    CalcWilliamsRSeries(m_high, m_low, close, Field(0), start, m_length, m_inverted);
}
