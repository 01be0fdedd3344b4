#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"

// A quote sheet's colours (COLORREF, red in the low byte), as its layout
// stores them and its Colors dialog edits them.
struct QuoteSheetColors {
    platform::ui::COLORREF text = 0x000000;
    platform::ui::COLORREF back = 0xFFFFFF;
    platform::ui::COLORREF alternateBack = 0xCCFFCC;
    platform::ui::COLORREF grid = 0xC0C0C0;
    // Cells without a column or without a text.
    platform::ui::COLORREF empty = 0x808080;
    // A cell whose value changed in the last 3 seconds.
    platform::ui::COLORREF changeBack = 0x00FFFF;
    platform::ui::COLORREF changeText = 0x000000;
    // Rows come in bands of this many, every other band on the alternate
    // back; 0 puts every row on the back.
    int32_t alternateEvery = 1;

    bool operator==(const QuoteSheetColors&) const = default;
};
