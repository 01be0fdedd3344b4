#pragma once

#include <array>
#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

struct Level2ColorsValues {
    using Levels = std::array<platform::ui::COLORREF, 10>;

    platform::ui::COLORREF grid = 0;
    platform::ui::COLORREF bidText = 0;
    platform::ui::COLORREF bidBack = 0;
    // Price levels 1 to 10; kColorNone (transparent) ends the coloured levels.
    Levels bidLevels{};
    platform::ui::COLORREF askText = 0;
    platform::ui::COLORREF askBack = 0;
    Levels askLevels{};
    int32_t showOnlyColoredLevels = 0;
};

// "Level 2 Colors": the book's grid, each side's text and background and the
// colours of its first ten price levels.
class CDlgPropLevel2Colors final : public dialogs::BoundDialog<Level2ColorsValues> {
public:
    static constexpr int32_t IDD = 279;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropLevel2Colors();
};
