#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/gdi/color_ref.h"

// The colours of a book side's first ten price levels; kColorNone
// (transparent) ends the coloured ones.
using Level2LevelColors = std::array<platform::ui::COLORREF, 10>;

// The number of coloured levels: the index of the first transparent level,
// or 10 when none is.
int32_t ColoredLevelCount(const Level2LevelColors& levels);

// The band rule of one book side, entry by entry from the best price:
// consecutive entries with one price form a band, and the first `coloredCount`
// bands take their level colours. A price of 0 before the first band starts
// none, and such rows take the side's background (the level before the first
// has no colour of its own).
class Level2BandRule {
public:
    Level2BandRule(const Level2LevelColors& levels, int32_t coloredCount,
                   platform::ui::COLORREF background, bool showOnlyColored);

    // The background of the entry's row; nothing when the side's drawing
    // stops here (past the coloured bands with show-only-coloured on).
    std::optional<platform::ui::COLORREF> Next(double price);

private:
    const Level2LevelColors& m_levels;
    int32_t m_count;
    platform::ui::COLORREF m_background;
    bool m_showOnlyColored;
    double m_lastPrice = 0;
    int32_t m_level = -1;
};

// The rule over a whole side: one background a row, as far as rows are drawn.
std::vector<platform::ui::COLORREF> Level2RowColors(std::span<const double> prices,
                                                    const Level2LevelColors& levels,
                                                    platform::ui::COLORREF background,
                                                    bool showOnlyColored);
