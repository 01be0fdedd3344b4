#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/gdi/gdi_types.h"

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

// The panel's modes, by the mode bar's ids.
enum PanelMode : int32_t { kPanelCharts = 1, kPanelReports = 2, kPanelPanels = 3 };

// What the panel's layout depends on besides its measures.
struct PanelScene {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mode = kPanelCharts;
    bool tradeShown = false;
    bool showQuickLoads = true;
    bool singleTabLine = false;
    // The tab and quick-load bars' preferred lengths and the room the quick
    // loads keep at the least (see ShareTabLine).
    int32_t tabsLength = 0;
    int32_t quickLoadsLength = 0;
    int32_t leastQuickLoads = 0;
};

// Where each child of the panel goes; a child without a place keeps its own.
struct PanelPlaces {
    platform::ui::Rect modeBar;
    platform::ui::Rect symbolBox;
    platform::ui::Rect intervalBox;
    platform::ui::Rect allBox;
    platform::ui::Rect tabBar;
    std::optional<platform::ui::Rect> quickLoadBar;
    platform::ui::Rect intervalBar;
    // Charts mode: the chart tool bar and the MDI client.
    std::optional<platform::ui::Rect> toolBar;
    std::optional<platform::ui::Rect> mdiClient;
    // Panels mode.
    std::optional<platform::ui::Rect> panelsView;
    // In the work area in Reports mode, else below the tree.
    platform::ui::Rect report;
    platform::ui::Rect tree;
    std::optional<platform::ui::Rect> tradeWindow;
};

// The control panel's measures, where its children go, and the dragging of
// its two splitters: the vertical one right of the navigator column (its
// width) and the horizontal one below the library tree (its height).
class CPanelLayout {
public:
    // 1 horizontal, 2 vertical, 0 none.
    static constexpr int32_t kNoSplitter = 0;
    static constexpr int32_t kTreeSplitter = 1;
    static constexpr int32_t kNavigatorSplitter = 2;

    int32_t navigatorWidth = 288;
    int32_t treeHeight = 300;
    int32_t tabBarHeight = 0;
    int32_t quickLoadBarHeight = 0;
    int32_t topBandHeight = 0;
    int32_t intervalBarHeight = 0;
    int32_t modeBarWidth = 0;
    int32_t toolBarHeight = 0;
    // The symbol boxes' measure, from the status font.
    int32_t unit = 12;
    int32_t headerHeight = 16;
    int32_t tradeHeight = 300;

    // The band of bars above the work area: the tab bar, and the quick-load
    // bar below it unless hidden or sharing the tab bar's line.
    void UpdateTopBand(bool showQuickLoads, bool singleTabLine);
    // The tree as tall as the column leaves above a shown trade window.
    void FitTreeAboveTradeWindow(int32_t clientHeight);
    int32_t TreeTop() const { return tabBarHeight + 2 * headerHeight; }
    // The navigator column ends above a shown trade window.
    int32_t ColumnBottom(int32_t clientHeight, bool tradeShown) const;
    PanelPlaces Place(const PanelScene& scene) const;

    // The splitter at the point.
    int32_t SplitterAt(platform::ui::Point point, int32_t mode) const;
    // A press on a splitter starts its drag; false, and none, elsewhere.
    bool PressSplitter(platform::ui::Point point, int32_t mode);
    // The dragged splitter follows the point within its bounds; false when
    // none is dragged.
    bool DragSplitter(platform::ui::Point point, const PanelScene& scene);
    // False when none was dragged.
    bool ReleaseSplitter();
    int32_t DraggedSplitter() const { return m_splitter; }

private:
    int32_t m_splitter = kNoSplitter;
    // The mouse's last coordinate along the dragged splitter.
    int32_t m_splitterLast = 0;
};
