#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "HMA" (default): the Hull moving average of the input; "MA" (auxiliary)
// holds the weighted-average difference it smooths.
class CScriptHMASource final : public CScriptIndicatorSource {
public:
    CScriptHMASource(const CSeriesView& input, int32_t length);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
};
