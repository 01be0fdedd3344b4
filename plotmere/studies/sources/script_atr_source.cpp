/*
 * Averages the true range of another source's prices into one field, with the averaging type
 * chosen at construction.
 */
#include "plotmere/studies/sources/script_atr_source.h"

#include "plotmere/core/math/moving_averages.h"

CScriptATRSource::CScriptATRSource(const CScriptSource& prices, int32_t length, int32_t offset,
                                   int32_t type)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close"), offset),
      m_trueRange(&prices.FieldOrDefault("High"), &prices.FieldOrDefault("Low"),
                  &prices.FieldOrDefault("Close")),
      m_length(length),
      m_type(type) {
    AddField("ATR", kDefaultField);
}

void CScriptATRSource::Compute(const CSeriesView&, int32_t start) {
    // The close parameter is ignored because m_trueRange already reads it along with high and low.
    CalcMASeriesByType(m_trueRange, Field(0), start, m_length, Offset(), m_type);
}
