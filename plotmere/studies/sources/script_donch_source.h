#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// The Donchian channel of the high and low of the source it is built on over
// `length` bars, written `offset` bars forward: "Upper", "Lower" and "Mid"
// (default).
class CScriptDonchSource final : public CScriptIndicatorSource {
public:
    CScriptDonchSource(const CScriptSource& prices, int32_t length, int32_t offset);

private:
    void Compute(const CSeriesView& high, int32_t start) override;

    const CSeriesView& m_low;
    int32_t m_length;
};
