/*
 * Compile-time integers by which dialog code addresses its controls, with one shared numeric
 * range. The constants are inline, so all source files that include the header refer to one
 * definition. No two names here have the same number, and a new id has to keep that so one lookup
 * cannot reach another's control.
 */
#pragma once

#include <cstdint>

#include "plotmere/dialogs/engine/dialog_declaration.h"

// The control ids the line, slope-line and box dialogs share.
namespace dialogs::style_ids {

inline constexpr int32_t kLineStyle = 1034;
inline constexpr int32_t kMarkerStyle = 1035;
inline constexpr int32_t kLineColor = 1046;
inline constexpr int32_t kThickness = 1047;
inline constexpr int32_t kThicknessSpin = 1048;
inline constexpr int32_t kMarkerColor = 1049;
inline constexpr int32_t kMarkerSize = 1050;
inline constexpr int32_t kMarkerSizeSpin = 1051;
inline constexpr int32_t kSample = 1052;
inline constexpr int32_t kEditConditions = 1054;
inline constexpr int32_t kConditional = 1063;
inline constexpr int32_t kFillStyle = 1221;
inline constexpr int32_t kFillColor = 1222;
inline constexpr int32_t kRisingColor = 1240;
inline constexpr int32_t kFallingColor = 1241;
inline constexpr int32_t kRisingMarkerColor = 1242;
inline constexpr int32_t kFallingMarkerColor = 1243;

// Thicknesses and marker sizes.
inline constexpr Range kThicknessRange{1, 100};

}  // namespace dialogs::style_ids
