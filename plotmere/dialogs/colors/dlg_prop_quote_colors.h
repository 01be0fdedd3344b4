#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct QuoteColorsValues {
    platform::ui::COLORREF text = 0;
    platform::ui::COLORREF back = 0;
    platform::ui::COLORREF alternate = 0;  // the background of alternate rows
    int32_t alternateEvery = 0;            // 0..100 rows
    platform::ui::COLORREF empty = 0;
    platform::ui::COLORREF grid = 0;
    platform::ui::COLORREF changeText = 0;
    platform::ui::COLORREF changeBack = 0;
};

// "Quote Sheet Colors": the sheet's text, backgrounds, grid and the colours of
// a changed cell.
class CDlgPropQuoteColors final : public dialogs::BoundDialog<QuoteColorsValues> {
public:
    static constexpr int32_t IDD = 283;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQuoteColors();
};
