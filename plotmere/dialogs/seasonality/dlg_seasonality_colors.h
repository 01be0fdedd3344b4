#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// The seasonality window's colours: text, grid, the background gradient,
// and the zones and the heat map with their long and short colours.
struct SeasonalityColorsValues {
    platform::ui::COLORREF text = 0;
    platform::ui::COLORREF grid = 0;
    platform::ui::COLORREF backgroundStart = 0;
    platform::ui::COLORREF backgroundEnd = 0;
    int32_t showZones = 0;
    platform::ui::COLORREF zoneLong = 0;
    platform::ui::COLORREF zoneShort = 0;
    int32_t showHeatMap = 0;
    platform::ui::COLORREF heatLong = 0;
    platform::ui::COLORREF heatShort = 0;
};

// "Seasonality Colors". The long and short colours of the zones and of the
// heat map are open only while their "Display" is checked.
class CDlgSeasonalityColors final : public dialogs::BoundDialog<SeasonalityColorsValues> {
public:
    static constexpr int32_t IDD = 232;
    static constexpr int32_t kText = 1108;
    static constexpr int32_t kGrid = 1095;
    static constexpr int32_t kBackgroundStart = 1087;
    static constexpr int32_t kBackgroundEnd = 1088;
    static constexpr int32_t kShowZones = 1231;
    static constexpr int32_t kZoneLong = 1096;
    static constexpr int32_t kZoneShort = 1097;
    static constexpr int32_t kShowHeatMap = 1232;
    static constexpr int32_t kHeatLong = 1098;
    static constexpr int32_t kHeatShort = 1099;
    static const dialogs::DialogDecl& Declaration();

    CDlgSeasonalityColors();
};
