#pragma once

#include <cstdint>

#include "plotmere/charts/plot/season_cells.h"
#include "plotmere/studies/base/dialog_bindings.h"

// What the two seasonality studies share: the record tags of their zones and
// heat map, where those cells sit, and how their dialogs show them.
namespace season_rows {

inline constexpr int32_t kTagShowZones = 263;
inline constexpr int32_t kTagZoneLong = 264;
inline constexpr int32_t kTagZoneShort = 265;
inline constexpr int32_t kTagShowHeat = 266;
inline constexpr int32_t kTagHeatLong = 267;
inline constexpr int32_t kTagHeatShort = 268;

// The heat map: a band of cells just above 50 for the long heat, just below
// for the short heat.
inline const plot::CellRow kHeatLong{50.0, -8, 8};
inline const plot::CellRow kHeatShort{50.0, 0, 8};
// Zone marks ride along the seasonal line: long zones above it, short zones
// below.
inline const plot::CellRow kZoneLong{std::nullopt, -7, 4};
inline const plot::CellRow kZoneShort{std::nullopt, 3, 4};

// The zones' and heat map's switches and colours as the dialog's marks.
template <class S, class V>
DialogBinding<S, V> MarksBinding() {
    return param::Custom<S, V>(
        [](const S& s, V& v) {
            v.marks = {s.showZones,   s.zoneLongColor, s.zoneShortColor,
                       s.showHeatMap, s.heatLongColor, s.heatShortColor};
        },
        [](S& s, const V& v) {
            s.showZones = v.marks.showZones;
            s.zoneLongColor = v.marks.zoneLong;
            s.zoneShortColor = v.marks.zoneShort;
            s.showHeatMap = v.marks.showHeatMap;
            s.heatLongColor = v.marks.heatLong;
            s.heatShortColor = v.marks.heatShort;
        });
}

}  // namespace season_rows
