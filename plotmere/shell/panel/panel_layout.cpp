/*
 * Computes where the control panel's children go and how its splitters move, using numbers only
 * and touching no window. The measures must be current before Place is called, above all
 * topBandHeight, which UpdateTopBand derives from the bar heights. A drag runs from PressSplitter
 * through DragSplitter to ReleaseSplitter and changes navigatorWidth or treeHeight, which the next
 * Place turns into rectangles.
 */
#include "plotmere/shell/panel/panel_layout.h"

#include <algorithm>

SharedLine ShareTabLine(int32_t tabs, int32_t quickLoads, int32_t least, int32_t width) {
    // With tabs 300 and quick loads 200, a width of 600 leaves the quick loads 294: spare room
    // goes to them.
    if (tabs + quickLoads + kPanelGap < width) return {tabs, width - tabs - kPanelGap};
    if (tabs + quickLoads + kPanelGap == width) return {tabs, quickLoads};
    if (width - least >= tabs) return {tabs, width - tabs - kPanelGap};
    // Now the tabs give way: with tabs 300, least 100 and width 350 they get 244 and the quick
    // loads 100.
    const int32_t squeezed = width - least - kPanelGap;
    if (squeezed >= least) return {squeezed, least};
    if (width < least) return {width, 0};
    // Too narrow for both minimums: with least 100, width 150 gives 100 and 44. Just above `least`
    // the second value turns negative, which Box makes 0.
    return {least, width - least - kPanelGap};
}

int32_t ClampNavigatorWidth(int32_t width, int32_t clientWidth) {
    // The lower bound is applied last and wins in a tiny window: a client width of 10 gives 6, not
    // -2.
    return std::max(kPanelGap, std::min(width, clientWidth - 2 * kPanelGap));
}

int32_t ClampTreeHeight(int32_t height, int32_t treeTop, int32_t usableBottom) {
    // Of the 12 pixels kept free, 6 are the splitter and 6 remain for the report below it.
    const int32_t highest = usableBottom - 2 * kPanelGap - treeTop;
    return std::max(kPanelGap, std::min(height, highest));
}

namespace {

using platform::ui::Point;
using platform::ui::Rect;

// A child's place; a negative size is none.
Rect Box(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, x + std::max(0, width), y + std::max(0, height)};
}

}  // namespace

void CPanelLayout::UpdateTopBand(bool showQuickLoads, bool singleTabLine) {
    topBandHeight = tabBarHeight + (showQuickLoads && !singleTabLine ? quickLoadBarHeight : 0);
}

void CPanelLayout::FitTreeAboveTradeWindow(int32_t clientHeight) {
    treeHeight = clientHeight - 2 * headerHeight - topBandHeight - tradeHeight;
}

int32_t CPanelLayout::ColumnBottom(int32_t clientHeight, bool tradeShown) const {
    return tradeShown ? clientHeight - tradeHeight : clientHeight;
}

PanelPlaces CPanelLayout::Place(const PanelScene& scene) const {
    PanelPlaces places;
    const int32_t a = scene.width;
    const int32_t b = scene.height;
    places.modeBar = Box(0, 0, modeBarWidth, b);

    const int32_t boxTop = tabBarHeight / 2 + headerHeight - unit / 2;
    const int32_t boxHeight = unit + 8;
    const int32_t symbolX = modeBarWidth + kPanelGap;
    // The three boxes and their gaps add up to the navigator's width. With unit 12 and width 288:
    // 6 + 204 + 12 + 36 + 6 + 24 = 288.
    const int32_t symbolWidth = navigatorWidth - (5 * unit + 24);
    places.symbolBox = Box(symbolX, boxTop, symbolWidth, boxHeight);
    const int32_t intervalX = symbolX + symbolWidth + 12;
    places.intervalBox = Box(intervalX, boxTop, 3 * unit, boxHeight);
    places.allBox =
        Box(intervalX + 3 * unit + kPanelGap, boxTop + (boxHeight - unit) / 2, 2 * unit, unit);

    // The gap left of the work area is the strip where SplitterAt finds the navigator splitter.
    const int32_t x0 = modeBarWidth + navigatorWidth + kPanelGap;
    const int32_t w = a - x0;
    if (!scene.showQuickLoads || !scene.singleTabLine) {
        places.tabBar = Box(x0, 0, w, tabBarHeight);
        if (scene.showQuickLoads)
            places.quickLoadBar = Box(x0, tabBarHeight, w, quickLoadBarHeight);
    } else {
        const SharedLine line =
            ShareTabLine(scene.tabsLength, scene.quickLoadsLength, scene.leastQuickLoads, w);
        places.tabBar = Box(x0, 0, line.tabWidth, tabBarHeight);
        places.quickLoadBar =
            Box(x0 + line.tabWidth + kPanelGap, 0, line.quickLoadWidth, tabBarHeight);
    }
    places.intervalBar = Box(x0, b - intervalBarHeight, w, intervalBarHeight);

    if (scene.mode == kPanelCharts) {
        places.toolBar = Box(x0, topBandHeight, w, toolBarHeight);
        const int32_t top = topBandHeight + toolBarHeight;
        places.mdiClient = Box(x0, top, w, b - intervalBarHeight - top);
    } else if (scene.mode == kPanelReports) {
        places.report = Box(x0, topBandHeight, w, b - 2 * tabBarHeight);
    } else {
        places.panelsView = Box(x0, topBandHeight, w, b - topBandHeight);
    }

    const int32_t treeTop = TreeTop();
    const int32_t bottom = ColumnBottom(b, scene.tradeShown);
    if (scene.mode == kPanelReports) {
        // The report has the work area in this mode, so the tree takes the whole column and
        // SplitterAt offers no tree splitter.
        places.tree = Box(modeBarWidth, treeTop, navigatorWidth, bottom - treeTop);
    } else {
        places.tree = Box(modeBarWidth, treeTop, navigatorWidth, treeHeight);
        const int32_t reportTop = treeTop + treeHeight + kPanelGap;
        places.report = Box(modeBarWidth, reportTop, navigatorWidth, bottom - reportTop);
    }
    if (scene.tradeShown) {
        places.tradeWindow = Rect{modeBarWidth, b - tradeHeight, modeBarWidth + navigatorWidth, b};
    }
    return places;
}

int32_t CPanelLayout::SplitterAt(Point point, int32_t mode) const {
    const int32_t right = modeBarWidth + navigatorWidth;
    // The far edge is exclusive: a mode bar of 40 and a navigator of 288 put the splitter at x 328
    // to 333.
    if (point.x >= right && point.x < right + kPanelGap) return kNavigatorSplitter;
    if (mode == kPanelReports || point.x < modeBarWidth || point.x >= right) return kNoSplitter;
    const int32_t top = TreeTop() + treeHeight;
    return point.y >= top && point.y < top + kPanelGap ? kTreeSplitter : kNoSplitter;
}

bool CPanelLayout::PressSplitter(Point point, int32_t mode) {
    m_splitter = SplitterAt(point, mode);
    if (m_splitter == kNoSplitter) return false;
    // Only the coordinate the splitter moves along is kept; DragSplitter measures from it.
    m_splitterLast = m_splitter == kNavigatorSplitter ? point.x : point.y;
    return true;
}

bool CPanelLayout::DragSplitter(Point point, const PanelScene& scene) {
    if (m_splitter == kNoSplitter) return false;
    if (m_splitter == kNavigatorSplitter) {
        // Each move adds the distance since the previous one: width 288, last x 400 and a point at
        // 410 give 298.
        navigatorWidth =
            ClampNavigatorWidth(navigatorWidth + point.x - m_splitterLast, scene.width);
        m_splitterLast = point.x;
    } else {
        treeHeight = ClampTreeHeight(treeHeight + point.y - m_splitterLast, TreeTop(),
                                     ColumnBottom(scene.height, scene.tradeShown));
        m_splitterLast = point.y;
    }
    return true;
}

bool CPanelLayout::ReleaseSplitter() {
    if (m_splitter == kNoSplitter) return false;
    m_splitter = kNoSplitter;
    return true;
}
