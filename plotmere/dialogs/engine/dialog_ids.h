#pragma once

#include <cstdint>

namespace dialogs {

// Control ids and results shared by every dialog.
inline constexpr int32_t kIdOk = 1;
inline constexpr int32_t kIdCancel = 2;
inline constexpr int32_t kIdHelp = 1169;
inline constexpr int32_t kIdScaleLeft = 1172;
inline constexpr int32_t kIdScaleRight = 1173;
// Ends a study dialog; the caller then removes the study.
inline constexpr int32_t kIdRemove = 34805;
// A static text the dialog never addresses.
inline constexpr int32_t kIdStatic = -1;
// The list dialogs' toolbar (1152): its commands and the bitmap of their
// images.
inline constexpr int32_t kIdListToolbar = 1152;
inline constexpr int32_t kIdAdd = 1007;
inline constexpr int32_t kIdEdit = 1008;
inline constexpr int32_t kIdDelete = 1011;
inline constexpr int32_t kListToolbarBitmap = 182;

}  // namespace dialogs
