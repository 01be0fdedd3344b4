/*
 * Computes Bollinger bands of one input into three fields, from a given start bar.
 */
#include "plotmere/studies/sources/script_bol_bnd_source.h"

#include "plotmere/core/math/price_bands.h"

CScriptBolBndSource::CScriptBolBndSource(const CSeriesView& input, int32_t length, double width)
    : CScriptIndicatorSource(input), m_length(length), m_width(width) {
    // Compute relies on this order: the average is Field(0) here, ahead of both bands.
    AddField("Basis", kDefaultField);
    AddField("Upper", kHighField);
    AddField("Lower", kLowField);
}

void CScriptBolBndSource::Compute(const CSeriesView& input, int32_t start) {
    CalcBollingerSeries(input, Field(0), Field(1), Field(2), start, m_length, m_width);
}
