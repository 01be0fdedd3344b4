#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "ROC" (default, in both modes): the input's change over `length` bars, in
// percent (mode 0, rate of change) or as a difference (mode 1, momentum).
class CScriptROCSource final : public CScriptIndicatorSource {
public:
    static constexpr int32_t kRateOfChange = 0;
    static constexpr int32_t kMomentum = 1;

    CScriptROCSource(const CSeriesView& input, int32_t length, int32_t mode);

private:
    void Compute(const CSeriesView& input, int32_t start) override;

    int32_t m_length;
    int32_t m_mode;
};
