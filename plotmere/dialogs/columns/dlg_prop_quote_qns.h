#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuoteQnsValues {
    int32_t calculation = 0;  // 0 "QNS", 1 "QNS Fast", 2 "QNS OB/OS"
    std::string interval;     // never "*": the column has no chart interval
    int32_t priceFormat = 0;
    double upperBand = 0;  // -100..100
    platform::ui::COLORREF upperBandColor = 0;
    double lowerBand = 0;  // -100..100
    platform::ui::COLORREF lowerBandColor = 0;
};

// "QNS" of a quote column: which QNS, its interval, and how the value shows.
class CDlgPropQuoteQNS final : public dialogs::BoundDialog<QuoteQnsValues> {
public:
    static constexpr int32_t IDD = 1564;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteQNS();
};
