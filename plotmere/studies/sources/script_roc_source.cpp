/*
 * Writes one field in either mode: from 50 to 51 gives 2 as rate of change and 1 as momentum, and
 * a mode other than kMomentum counts as rate of change.
 */
#include "plotmere/studies/sources/script_roc_source.h"

#include "plotmere/core/math/rate_of_change.h"

CScriptROCSource::CScriptROCSource(const CSeriesView& input, int32_t length, int32_t mode)
    : CScriptIndicatorSource(input), m_length(length), m_mode(mode) {
    AddField("ROC", kDefaultField);
}

void CScriptROCSource::Compute(const CSeriesView& input, int32_t start) {
    if (m_mode == kMomentum) {
        CalcMomentumSeries(input, Field(0), start, m_length);
    } else {
        CalcROCSeries(input, Field(0), start, m_length);
    }
}
