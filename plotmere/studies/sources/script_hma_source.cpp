/*
 * Gives scripts a Hull moving average of one input series, with its intermediate series kept in a
 * second field between runs.
 */
#include "plotmere/studies/sources/script_hma_source.h"

#include "plotmere/core/math/hull_average.h"

CScriptHMASource::CScriptHMASource(const CSeriesView& input, int32_t length)
    : CScriptIndicatorSource(input), m_length(length) {
    AddField("HMA", kDefaultField);
    AddField("MA", kAuxiliaryField);
}

void CScriptHMASource::Compute(const CSeriesView& input, int32_t start) {
    CalcHMASeries(input, Field(0), Field(1), start, m_length);
}
