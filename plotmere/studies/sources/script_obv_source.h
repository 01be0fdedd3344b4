#pragma once

#include "plotmere/studies/sources/script_indicator_source.h"

// "OBV" (default): the on-balance volume of the close and volume of the
// source it is built on; with onlyExpanding a bar counts only when its volume
// also rose.
class CScriptOBVSource final : public CScriptIndicatorSource {
public:
    CScriptOBVSource(const CScriptSource& prices, bool onlyExpanding);

private:
    void Compute(const CSeriesView& close, int32_t start) override;

    const CSeriesView& m_volume;
    bool m_onlyExpanding;
};
