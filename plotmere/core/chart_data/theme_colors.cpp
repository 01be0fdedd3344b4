#include "plotmere/core/chart_data/theme_colors.h"

namespace {

// Slots 12 and 13 hold no colour until the user picks one.
constexpr ThemeColors kDefaults = {
    0xCCFFFF, 0xFFFFFF, 0xFFFFFF, 0xE5E5E5,   0x0000FF,   0xFF00FF, 0x000000, 0x000000, 0xFFFFFF,
    0x0000FF, 0x000000, 0x000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x000000,
    0x008000, 0x0000FF, 0xC0C0C0, 0xFF0000,   0x00FF00,   0x000000, 0xCCFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xE5E5E5, 0x808080,   0x00FFFF,   0x000000, 0x00FF00, 0x0000FF, 0x000000,
};

// Colours 0 to 20 take 110 to 130; later ones were given free tags as they
// were added.
constexpr std::array<int32_t, kThemeColorCount> kTags = {
    110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127,
    128, 129, 130, 193, 194, 195, 226, 227, 228, 338, 313, 339, 315, 316, 327, 349, 350, 351,
};

}  // namespace

const ThemeColors& DefaultThemeColors() {
    return kDefaults;
}

int32_t ThemeColorTag(size_t index) {
    return index < kTags.size() ? kTags[index] : -1;
}

int32_t ThemeColorIndexOfTag(int32_t tag) {
    for (size_t i = 0; i < kTags.size(); ++i) {
        if (kTags[i] == tag) return static_cast<int32_t>(i);
    }
    return -1;
}
