#pragma once

#include <cstdint>

#include "plotmere/studies/sources/script_indicator_source.h"

// "WPR" (default): Williams %R of the close of the source it is built on
// within its high-low range of `length` bars, 100 - R when inverted
// (0 .. 100), else -R (-100 .. 0).
class CScriptWPRSource final : public CScriptIndicatorSource {
public:
    CScriptWPRSource(const CScriptSource& prices, int32_t length, bool inverted);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_high;
    const CSeriesView& m_low;
    int32_t m_length;
    bool m_inverted;
};
