/*
 * Gives scripts a MACD with its signal, difference and both underlying averages, all written by
 * one call from the same start bar.
 */
#include "plotmere/studies/sources/script_macd_source.h"

#include "plotmere/core/math/macd.h"

CScriptMACDSource::CScriptMACDSource(const CSeriesView& input, int32_t fast, int32_t slow,
                                     int32_t signal)
    : CScriptIndicatorSource(input), m_fast(fast), m_slow(slow), m_signal(signal) {
    AddField("MACD", kDefaultField);
    AddField("Signal", 0);
    AddField("Diff", 0);
    AddField("MA1", kAuxiliaryField);
    AddField("MA2", kAuxiliaryField);
}

void CScriptMACDSource::Compute(const CSeriesView& input, int32_t start) {
    // These indexes follow the order of the AddField calls: 3 is the fast average and 4 the slow
    // one.
    CalcMACDSeries(input, Field(0), &Field(1), &Field(2), Field(3), Field(4), start, m_fast, m_slow,
                   m_signal);
}
