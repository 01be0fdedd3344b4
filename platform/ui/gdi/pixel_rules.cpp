/*
 * Decides which pixels of styled lines and hatched fills are drawn. Dash styles are tables of
 * alternating on and off runs: DashIsOn searches them for one step, and DashMask stores its
 * answers for a whole period. Hatches need no table, only the low three bits of each coordinate.
 */
#include "platform/ui/gdi/pixel_rules.h"

#include <array>
#include <numeric>

namespace platform::ui {
namespace {

constexpr std::array<int32_t, 2> kDash = {18, 6};
constexpr std::array<int32_t, 2> kDot = {3, 3};
constexpr std::array<int32_t, 4> kDashDot = {9, 6, 3, 6};
constexpr std::array<int32_t, 6> kDashDotDot = {9, 3, 3, 3, 3, 3};

template <size_t N>
constexpr int32_t Period(const std::array<int32_t, N>& pattern) {
    int32_t sum = 0;
    for (const int32_t run : pattern) sum += run;
    return sum;
}
// DashMask lays a whole period out.
static_assert(Period(kDash) <= 32 && Period(kDot) <= 32 && Period(kDashDot) <= 32 &&
              Period(kDashDotDot) <= 32);

}  // namespace

// The spans point at constants that live as long as the program, so they can be kept.
std::span<const int32_t> DashPattern(int32_t penStyle) {
    switch (penStyle & kPsStyleMask) {
        case kPsDash:
            return kDash;
        case kPsDot:
            return kDot;
        case kPsDashDot:
            return kDashDot;
        case kPsDashDotDot:
            return kDashDotDot;
        default:
            return {};
    }
}

bool DashIsOn(int32_t penStyle, int64_t step) {
    const auto pattern = DashPattern(penStyle);
    if (pattern.empty()) return true;
    // In kDashDot the period is 24, so step 40 becomes 16; less 9 and 6 that leaves 1, inside run
    // 2, an even index and so on.
    int64_t pos = step % std::accumulate(pattern.begin(), pattern.end(), 0);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) return i % 2 == 0;
        pos -= pattern[i];
    }
    return false;
}

DashMask::DashMask(int32_t penStyle) {
    const auto pattern = DashPattern(penStyle);
    // A pen without a pattern gets period 0, which IsOn tests before dividing by it.
    m_period = std::accumulate(pattern.begin(), pattern.end(), 0);
    for (int32_t step = 0; step < m_period; ++step)
        m_on[static_cast<size_t>(step)] = DashIsOn(penStyle, step);
}

bool HatchHit(int32_t hatch, int32_t x, int32_t y) {
    // Masking also works left of and above the origin: -1 & 7 is 7, where -1 % 8 would be -1.
    const int32_t hx = x & 7;
    const int32_t hy = y & 7;
    const bool horizontal = hy == 7;
    const bool vertical = hx == 7;
    const bool forward = hx == hy;       // top-left to bottom-right
    const bool backward = hx + hy == 7;  // bottom-left to top-right
    switch (hatch) {
        case kHsHorizontal:
            return horizontal;
        case kHsVertical:
            return vertical;
        case kHsFDiagonal:
            return forward;
        case kHsBDiagonal:
            return backward;
        case kHsCross:
            return horizontal || vertical;
        case kHsDiagCross:
            return forward || backward;
        default:
            return false;
    }
}

}  // namespace platform::ui
