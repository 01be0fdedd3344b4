#pragma once

#include <cstdint>

// The arithmetic of the control panel's layout, apart from its windows.

// How the tab bar and the quick-load bar share one line of width `width`:
// each bar's preferred length (tabs, quickLoads) and the room the quick loads
// keep at the least (least = 2 x (tab button width + overlap)). The quick-load
// bar starts 6 pixels right of the tab bar; a width of 0 hides it.
struct SharedLine {
    int32_t tabWidth = 0;
    int32_t quickLoadWidth = 0;
    bool operator==(const SharedLine&) const = default;
};
SharedLine ShareTabLine(int32_t tabs, int32_t quickLoads, int32_t least, int32_t width);

// The gap between the bars on a shared line and the splitters' thickness.
inline constexpr int32_t kPanelGap = 6;

// The navigator's width while the vertical splitter is dragged: at least 6,
// at most the client width less 12.
int32_t ClampNavigatorWidth(int32_t width, int32_t clientWidth);
// The tree's height while the horizontal splitter is dragged: at least 6, and
// short enough that the tree ends 12 pixels above the column's usable bottom
// (treeTop is where it starts).
int32_t ClampTreeHeight(int32_t height, int32_t treeTop, int32_t usableBottom);
