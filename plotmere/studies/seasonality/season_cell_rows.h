#pragma once

#include <cstdint>

#include "plotmere/charts/plot/season_cells.h"

// What the two seasonality studies share: the record tags of their zones and
// heat map, and where those cells sit.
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

}  // namespace season_rows
