/*
 * Computes three acceleration band fields from the high, low and close of another source, which
 * are held by reference and must outlive this object.
 */
#include "plotmere/studies/sources/script_acc_bnd_source.h"

#include "plotmere/core/math/price_bands.h"

CScriptAccBndSource::CScriptAccBndSource(const CScriptSource& prices, int32_t length)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length) {
    // The order fixes the indices Compute writes to: Field(0) is "Upper".
    AddField("Upper", kHighField);
    AddField("Lower", kLowField);
    AddField("Mid", kDefaultField);
}

void CScriptAccBndSource::Compute(const CSeriesView& close, int32_t start) {
    CalcAccBandsSeries(m_high, m_low, close, Field(0), Field(1), Field(2), start, m_length);
}
