#include "plotmere/studies/sources/script_tsi_source.h"

#include "plotmere/core/math/chained_smoothing.h"

CScriptTSISource::CScriptTSISource(const CSeriesView& input, int32_t first, int32_t second,
                                   int32_t smoothing)
    : CScriptIndicatorSource(input), m_first(first), m_second(second), m_smoothing(smoothing) {
    AddField("TSI", kDefaultField);
    AddField("Signal", 0);
    AddField("Hist", 0);
}

void CScriptTSISource::Compute(const CSeriesView& input, int32_t start) {
    CalcTSIBasicSeries(input, Field(0), Field(1), Field(2), start, m_first, m_second, m_smoothing,
                       m_state);
}
