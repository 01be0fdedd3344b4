/*
 * Runs CalcRSISeries into one field, passing the two averages as members so that they last between
 * calls.
 */
#include "plotmere/studies/sources/script_rsi_source.h"

#include "plotmere/core/math/relative_strength.h"

CScriptRSISource::CScriptRSISource(const CSeriesView& input, int32_t length)
    : CScriptIndicatorSource(input), m_length(length) {
    AddField("RSI", kDefaultField);
}

void CScriptRSISource::Compute(const CSeriesView& input, int32_t start) {
    CalcRSISeries(input, Field(0), start, m_length, m_avgGain, m_avgLoss);
}
