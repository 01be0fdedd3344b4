#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/interval_study.h"

// What QC and QC Spread share: an interval study over the input's high, low
// and close (the close by default) with a zero line.
class CCrossoverStudy : public CIntervalStudy {
public:
    static constexpr int32_t kTagZeroLineColor = 335;

    using CIntervalStudy::CIntervalStudy;

    int32_t GetValueFormat() const override { return 4; }

    // -1 ("Transparent") draws none.
    platform::ui::COLORREF zeroLineColor = 0x808080;
};
