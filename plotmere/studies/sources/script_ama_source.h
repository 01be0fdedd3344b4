#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "AMA" (default): the adaptive moving average of the input with its fast
// and slow lengths.
class CScriptAMASource final : public CScriptIndicatorSource {
public:
    CScriptAMASource(const CSeriesView& input, int32_t length, int32_t fast, int32_t slow);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    int32_t m_fast;
    int32_t m_slow;
};
