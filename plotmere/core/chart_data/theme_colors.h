#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "plotmere/core/format/colors.h"

// Every chart carries 36 theme colours; chart records save each under a tag
// of its own.
inline constexpr size_t kThemeColorCount = 36;
using ThemeColors = std::array<ColorRef, kThemeColorCount>;

const ThemeColors& DefaultThemeColors();
int32_t ThemeColorTag(size_t index);
// The colour index of a tag, -1 for a tag of no colour.
int32_t ThemeColorIndexOfTag(int32_t tag);
