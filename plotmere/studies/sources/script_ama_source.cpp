/*
 * Exposes the adaptive moving average of one input series as a single field, recomputed from a
 * given start bar with the lengths fixed at construction.
 */
#include "plotmere/studies/sources/script_ama_source.h"

#include "plotmere/core/math/adaptive_average.h"

CScriptAMASource::CScriptAMASource(const CSeriesView& input, int32_t length, int32_t fast,
                                   int32_t slow)
    : CScriptIndicatorSource(input), m_length(length), m_fast(fast), m_slow(slow) {
    AddField("AMA", kDefaultField);
}

void CScriptAMASource::Compute(const CSeriesView& input, int32_t start) {
    CalcAMASeries(input, Field(0), start, m_length, m_fast, m_slow);
}
