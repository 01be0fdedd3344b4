/*
 * Gives scripts a directional trend index taken from highs and lows. The smoothing state lives in
 * the object, so what one run leaves there is present when the next starts at a later bar.
 */
#include "plotmere/studies/sources/script_dti_source.h"

#include "plotmere/core/math/chained_smoothing.h"

CScriptDTISource::CScriptDTISource(const CScriptSource& prices, int32_t first, int32_t second,
                                   int32_t third)
    : CScriptIndicatorSource(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_first(first),
      m_second(second),
      m_third(third) {
    AddField("DTI", kDefaultField);
}

void CScriptDTISource::Compute(const CSeriesView& high, int32_t start) {
    CalcDTISeries(high, m_low, Field(0), start, m_first, m_second, m_third, m_state);
}
