/*
 * Gathers four price fields of another source, the close as the input and the rest by reference,
 * and passes them to one of two money flow calculations.
 */
#include "plotmere/studies/sources/script_qmf_source.h"

#include "plotmere/core/math/volume_flow.h"

CScriptQMFSource::CScriptQMFSource(const CScriptSource& prices, int32_t length, bool advanced)
    : CScriptIndicatorSource(prices.FieldOrDefault("Close")),
      m_high(prices.FieldOrDefault("High")),
      m_low(prices.FieldOrDefault("Low")),
      m_volume(prices.FieldOrDefault("Volume")),
      m_length(length),
      m_advanced(advanced) {
    // The order matters: Compute passes these four by index, as Field(0) to Field(3).
    AddField("PosQM", 0);
    AddField("NegQM", 0);
    AddField("PosQMF", kDefaultField);
    AddField("NegQMF", 0);
}

void CScriptQMFSource::Compute(const CSeriesView& close, int32_t start) {
    const auto compute = m_advanced ? CalcQMFSeriesAlt : CalcQMFSeries;
    compute(m_high, m_low, close, m_volume, Field(0), Field(1), Field(2), Field(3), start,
            m_length);
}
