#include "plotmere/studies/sources/script_vfi_source.h"

#include "plotmere/core/math/volume_flow.h"

CScriptVFISource::CScriptVFISource(const CScriptSource& prices, const Parameters& parameters)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_typical(&prices.FieldOrDefault("High"), &prices.FieldOrDefault("Low"),
                &prices.FieldOrDefault("Close")),
      m_volume(prices.FieldOrDefault("Volume")),
      m_parameters(parameters) {
    AddField("VFI", kDefaultField);
    for (const char* name : {"MAV", "VC", "INTER", "RAW"}) AddField(name, 0);
}

void CScriptVFISource::Compute(const CSeriesView& close, int32_t start) {
    const Parameters& p = m_parameters;
    if (p.simple) {
        CalcVFISeriesAlt(m_typical, m_volume, Field(0), Field(1), start, p.smoothing);
        return;
    }
    CalcVFISeries(m_typical, close, m_volume, Field(0), Field(1), Field(2), Field(3), Field(4),
                  start, p.cutoff, p.volumeCap, p.period, p.smoothing, p.deviationPeriod);
}
