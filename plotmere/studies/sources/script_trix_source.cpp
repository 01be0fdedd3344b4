/*
 * Fills the line, its signal and the histogram in one call to either of two TRIX calculations.
 */
#include "plotmere/studies/sources/script_trix_source.h"

#include "plotmere/core/math/chained_smoothing.h"

CScriptTRIXSource::CScriptTRIXSource(const CSeriesView& input, int32_t length, bool useLog,
                                     int32_t smoothing, bool useOffset)
    : CScriptIndicatorSource(input),
      m_length(length),
      m_useLog(useLog),
      m_smoothing(smoothing),
      m_useOffset(useOffset) {
    AddField("TRIX", kDefaultField);
    AddField("Signal", 0);
    AddField("Hist", 0);
}

void CScriptTRIXSource::Compute(const CSeriesView& input, int32_t start) {
    // Both calls share m_state, which is never passed from one calculation to the other, as
    // m_useOffset is set only in the constructor.
    if (m_useOffset) {
        CalcTRIXSeriesAlt(input, Field(0), Field(1), Field(2), start, m_length, m_smoothing,
                          m_useLog, m_state);
        return;
    }
    CalcTRIXSeries(input, Field(0), Field(1), Field(2), start, m_length, m_smoothing, m_useLog,
                   m_state);
}
