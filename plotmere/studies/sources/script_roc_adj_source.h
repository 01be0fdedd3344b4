#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "ROC" (default): the exponential average over `length` bars of "RAW"
// (auxiliary), the input's one-bar change in percent (mode 0) or as a
// difference (mode 1), written `offset` bars forward.
class CScriptROCAdjSource final : public CScriptIndicatorSource {
public:
    CScriptROCAdjSource(const CSeriesView& input, int32_t length, int32_t offset, int32_t mode);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    int32_t m_mode;
};
