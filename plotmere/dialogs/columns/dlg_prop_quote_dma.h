#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuoteDmaValues {
    int32_t length = 1;
    int32_t offset = 0;
    std::string interval;  // as the combo shows it, "*" for the chart's own
    platform::ui::COLORREF above = 0;
    platform::ui::COLORREF insideFromAbove = 0;
    platform::ui::COLORREF below = 0;
    platform::ui::COLORREF insideFromBelow = 0;
};

// "DMA Channel" of a quote column: the channel's settings and the colour of
// the cell by where the trade stands.
class CDlgPropQuoteDMA final : public dialogs::BoundDialog<QuoteDmaValues> {
public:
    static constexpr int32_t IDD = 1557;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteDMA();
};
