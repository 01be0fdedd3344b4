#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuoteQvsValues {
    int32_t length = 1;
    std::string interval;         // "*" for the chart's own
    int32_t detectionMethod = 0;  // "Tight", "Medium", "Loose"
    platform::ui::COLORREF peakColor = 0;
    platform::ui::COLORREF valleyColor = 0;
};

// "Quenlor Volume Swing" of a quote column: length, interval and how
// divergences are found and coloured.
class CDlgPropQuoteQVS final : public dialogs::BoundDialog<QuoteQvsValues> {
public:
    static constexpr int32_t IDD = 1565;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQVS();
};
