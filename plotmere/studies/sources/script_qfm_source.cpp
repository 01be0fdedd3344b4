#include "plotmere/studies/sources/script_qfm_source.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/relative_strength.h"

CScriptQFMSource::CScriptQFMSource(const CSeriesView& input, int32_t averageLength,
                                   int32_t rsiLength)
    : CScriptIndicatorSource(input), m_averageLength(averageLength), m_rsiLength(rsiLength) {
    AddField("temp", kAuxiliaryField);
    AddField("QFM", kDefaultField);
}

// The RSI first and its average after, as the QFM study computes: the
// average of the price first would make a source called QFM disagree with
// the study's QFM wherever a study reads it through the sources.
void CScriptQFMSource::Compute(const CSeriesView& input, int32_t start) {
    CalcRSISeries(input, Field(0), start, m_rsiLength, m_avgGain, m_avgLoss);
    CalcSMASeries(Field(0), Field(1), start, m_averageLength, 0);
}
