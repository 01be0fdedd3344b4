#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// TRIX of the input over `length` bars (of its base-10 logarithm with
// useLog): "TRIX" (default), "Signal" its average over `smoothing` bars and
// "Hist" TRIX less the signal; with useOffset "Signal" is TRIX `smoothing`
// bars earlier (CalcTRIXSeriesAlt) and "Hist" the difference.
class CScriptTRIXSource final : public CScriptIndicatorSource {
public:
    CScriptTRIXSource(const CSeriesView& input, int32_t length, bool useLog, int32_t smoothing,
                      bool useOffset);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    bool m_useLog;
    int32_t m_smoothing;
    bool m_useOffset;
    double m_state[4] = {};
};
