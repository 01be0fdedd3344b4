/*
 * Gives scripts a Donchian channel. High arrives as the base class's input and low is kept by
 * reference, so each run reads both as they stand and fills three fields in one call.
 */
#include "plotmere/studies/sources/script_donch_source.h"

#include "plotmere/core/math/price_channels.h"

CScriptDonchSource::CScriptDonchSource(const CScriptSource& prices, int32_t length, int32_t offset)
    : CScriptIndicatorSource(prices.FieldOrDefault("High"), offset),
      m_low(prices.FieldOrDefault("Low")),
      m_length(length) {
    AddField("Upper", 0);
    AddField("Lower", 0);
    AddField("Mid", kDefaultField);
}

void CScriptDonchSource::Compute(const CSeriesView& high, int32_t start) {
    CalcDonchianSeries(high, m_low, Field(0), Field(1), Field(2), start, m_length, Offset());
}
