#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "MA" (default): the moving average of the input by type (0 simple, 1
// exponential, 2 weighted), written `offset` bars forward.
class CScriptMASource final : public CScriptIndicatorSource {
public:
    CScriptMASource(const CSeriesView& input, int32_t length, int32_t offset, int32_t type);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    int32_t m_type;
};
