#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// The stochastic of the high, low and close of the source it is built on:
// "Osc" the raw stochastic of the close within the high-low range of
// `kLength` bars, "%K" (default) its average over `kSpeed` bars and "%D"
// that line's average over `dLength` bars.
class CScriptStochSource final : public CScriptIndicatorSource {
public:
    CScriptStochSource(const CScriptSource& prices, int32_t kLength, int32_t kSpeed,
                       int32_t dLength);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_kLength;
    int32_t m_kSpeed;
    int32_t m_dLength;
};
