/*
 * Gives scripts a moving average of one input series. The base class keeps the offset and makes
 * room for the bars written past the input's end.
 */
#include "plotmere/studies/sources/script_ma_source.h"

#include "plotmere/core/math/moving_averages.h"

CScriptMASource::CScriptMASource(const CSeriesView& input, int32_t length, int32_t offset,
                                 int32_t type)
    : CScriptIndicatorSource(input, offset), m_length(length), m_type(type) {
    AddField("MA", kDefaultField);
}

void CScriptMASource::Compute(const CSeriesView& input, int32_t start) {
    CalcMASeriesByType(input, Field(0), start, m_length, Offset(), m_type);
}
