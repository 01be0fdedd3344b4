/*
 * Picks row backgrounds for one side of a book by counting price changes from the best price down.
 */
#include "plotmere/windows/level2/level2_bands.h"

#include <algorithm>

using platform::ui::COLORREF;
using platform::ui::kColorNone;

int32_t ColoredLevelCount(const Level2LevelColors& levels) {
    // A colour set after the first transparent level doesn't count.
    const auto first = std::find(levels.begin(), levels.end(), kColorNone);
    return static_cast<int32_t>(first - levels.begin());
}

// The rule keeps a reference to the levels, so the array must outlive it. The clamp keeps Next's
// index inside the array.
Level2BandRule::Level2BandRule(const Level2LevelColors& levels, int32_t coloredCount,
                               COLORREF background, bool showOnlyColored)
    : m_levels(levels),
      m_count(std::clamp(coloredCount, 0, static_cast<int32_t>(levels.size()))),
      m_background(background),
      m_showOnlyColored(showOnlyColored) {}

std::optional<COLORREF> Level2BandRule::Next(double price) {
    // With two coloured levels, prices 10, 10, 9, 8 give levels 0, 0, 1, 2; level 2 equals
    // m_count, so the 8 takes the background or ends the side.
    if (price != m_lastPrice && m_level < m_count) {
        m_lastPrice = price;
        ++m_level;
    }
    if (m_level == m_count) {
        if (m_showOnlyColored) return std::nullopt;
        return m_background;
    }
    if (m_level < 0) return m_background;
    return m_levels[static_cast<size_t>(m_level)];
}

std::vector<COLORREF> Level2RowColors(std::span<const double> prices,
                                      const Level2LevelColors& levels, COLORREF background,
                                      bool showOnlyColored) {
    Level2BandRule rule(levels, ColoredLevelCount(levels), background, showOnlyColored);
    std::vector<COLORREF> colors;
    for (const double price : prices) {
        const std::optional<COLORREF> color = rule.Next(price);
        if (!color) break;
        colors.push_back(*color);
    }
    return colors;
}
