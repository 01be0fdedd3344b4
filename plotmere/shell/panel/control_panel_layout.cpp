#include <algorithm>

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/panel_layout.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kLibraryBand = 0x000099;

void Place(Window& window, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!window.IsCreated()) return;
    window.MoveWindow({x, y, x + std::max(0, width), y + std::max(0, height)});
}

// A splitter: raised, in the 3-D colours.
void DrawRaisedBar(DeviceContext& dc, const Rect& r) {
    dc.FillSolidRect(r, GetSysColor(kColorBtnFace));
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, GetSysColor(kColorBtnHighlight));
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, GetSysColor(kColorBtnHighlight));
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(kColorBtnShadow));
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, GetSysColor(kColorBtnShadow));
}

}  // namespace

int32_t CControlPanel::TreeTop() const {
    return m_tabBarHeight + 2 * m_headerHeight;
}

// The navigator column ends above a shown trade window.
int32_t CControlPanel::ColumnBottom() const {
    const int32_t bottom = GetClientRect().Height();
    return m_tradeWindow && m_showTradeWindow ? bottom - m_tradeHeight : bottom;
}

void CControlPanel::OnSize(uint32_t, int32_t, int32_t) {
    Layout();
}

void CControlPanel::Layout() {
    if (!IsCreated() || !m_modeBar.IsCreated()) return;
    const Rect area = GetClientRect();
    const int32_t a = area.Width();
    const int32_t b = area.Height();
    Place(m_modeBar, 0, 0, m_modeBarWidth, b);

    const int32_t boxTop = m_tabBarHeight / 2 + m_headerHeight - m_unit / 2;
    const int32_t boxHeight = m_unit + 8;
    const int32_t symbolX = m_modeBarWidth + kPanelGap;
    const int32_t symbolWidth = m_navigatorWidth - (5 * m_unit + 24);
    Place(m_symbolBox, symbolX, boxTop, symbolWidth, boxHeight);
    const int32_t intervalX = symbolX + symbolWidth + 12;
    Place(m_intervalBox, intervalX, boxTop, 3 * m_unit, boxHeight);
    Place(m_allBox, intervalX + 3 * m_unit + kPanelGap, boxTop + (boxHeight - m_unit) / 2,
          2 * m_unit, m_unit);

    const int32_t x0 = m_modeBarWidth + m_navigatorWidth + kPanelGap;
    const int32_t w = a - x0;
    LayoutTopBars(x0, w);
    Place(m_intervalBar, x0, b - m_intervalBarHeight, w, m_intervalBarHeight);

    Window& client = m_frame.GetMdiClient();
    const bool charts = m_mode == kChartsMode;
    m_toolBar.ShowWindow(charts);
    if (client.IsCreated()) client.ShowWindow(charts);
    m_panelsView.ShowWindow(m_mode == kPanelsMode);
    if (charts) {
        Place(m_toolBar, x0, m_topBandHeight, w, m_toolBarHeight);
        const int32_t top = m_topBandHeight + m_toolBarHeight;
        Place(client, x0, top, w, b - m_intervalBarHeight - top);
    } else if (m_mode == kReportsMode) {
        Place(*m_report, x0, m_topBandHeight, w, b - 2 * m_tabBarHeight);
        m_report->BringWindowToTop();
    } else {
        Place(m_panelsView, x0, m_topBandHeight, w, b - m_topBandHeight);
        m_panelsView.BringWindowToTop();
    }

    const int32_t treeTop = TreeTop();
    const int32_t bottom = ColumnBottom();
    if (m_mode == kReportsMode) {
        Place(*m_tree, m_modeBarWidth, treeTop, m_navigatorWidth, bottom - treeTop);
    } else {
        Place(*m_tree, m_modeBarWidth, treeTop, m_navigatorWidth, m_treeHeight);
        const int32_t reportTop = treeTop + m_treeHeight + kPanelGap;
        Place(*m_report, m_modeBarWidth, reportTop, m_navigatorWidth, bottom - reportTop);
    }
    if (m_tradeWindow && m_showTradeWindow) {
        m_tradeWindow.Resize(m_modeBarWidth, b - m_tradeHeight, m_navigatorWidth, m_tradeHeight);
    }
    Invalidate();
}

void CControlPanel::LayoutTopBars(int32_t x0, int32_t width) {
    m_quickLoadBar.ShowWindow(m_showQuickLoads);
    if (!m_showQuickLoads) {
        Place(m_tabBar, x0, 0, width, m_tabBarHeight);
        return;
    }
    if (!m_singleTabLine) {
        Place(m_tabBar, x0, 0, width, m_tabBarHeight);
        Place(m_quickLoadBar, x0, m_tabBarHeight, width, m_quickLoadBarHeight);
        return;
    }
    const int32_t least = 2 * (m_tabBar.GetButtonSize().cx + m_tabBar.GetOverlap());
    const SharedLine line =
        ShareTabLine(m_tabBar.PreferredLength(), m_quickLoadBar.PreferredLength(), least, width);
    Place(m_tabBar, x0, 0, line.tabWidth, m_tabBarHeight);
    Place(m_quickLoadBar, x0 + line.tabWidth + kPanelGap, 0, line.quickLoadWidth, m_tabBarHeight);
}

bool CControlPanel::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void CControlPanel::OnPaint(DeviceContext& dc) {
    const int32_t x = m_modeBarWidth;
    const int32_t right = x + m_navigatorWidth;
    dc.FillSolidRect({x, 0, right, TreeTop()}, GetSysColor(kColorBtnFace));
    dc.SelectFont(m_boldFont);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    dc.SetTextAlign(kTaLeft | kTaBaseline);
    dc.TextOut(x + kPanelGap, m_headerHeight, "SYMBOL");

    const int32_t bandTop = m_tabBarHeight + m_headerHeight;
    dc.FillSolidRect({x, bandTop, right, bandTop + m_headerHeight}, kLibraryBand);
    dc.SetTextColor(0xFFFFFF);
    dc.SetTextAlign(kTaLeft | kTaBottom);
    dc.TextOut(x + 26, bandTop + m_headerHeight, "LIBRARY");

    const int32_t b = GetClientRect().Height();
    DrawRaisedBar(dc, {right, 0, right + kPanelGap, b});
    if (m_mode != kReportsMode) {
        const int32_t top = TreeTop() + m_treeHeight;
        DrawRaisedBar(dc, {x, top, right, top + kPanelGap});
    }
    if (m_singleTabLine && m_showQuickLoads) {
        const int32_t barX = m_tabBar.GetWindowRectInParent().right;
        DrawRaisedBar(dc, {barX, 0, barX + kPanelGap, m_tabBarHeight});
    }
}

int32_t CControlPanel::SplitterAt(Point point) const {
    const int32_t right = m_modeBarWidth + m_navigatorWidth;
    if (point.x >= right && point.x < right + kPanelGap) return 2;
    if (m_mode == kReportsMode || point.x < m_modeBarWidth || point.x >= right) return 0;
    const int32_t top = TreeTop() + m_treeHeight;
    return point.y >= top && point.y < top + kPanelGap ? 1 : 0;
}

void CControlPanel::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
            m_splitter = SplitterAt(point);
            if (m_splitter == 0) return;
            m_splitterLast = m_splitter == 2 ? point.x : point.y;
            SetCapture(*this);
            SetCursor({m_splitter == 2 ? kIdcSizeWE : kIdcSizeNS});
            return;
        case kWmLButtonUp:
            if (m_splitter == 0) return;
            m_splitter = 0;
            ReleaseCapture();
            return;
        case kWmMouseMove: {
            if (m_splitter == 0) return;
            const Rect client = GetClientRect();
            if (m_splitter == 2) {
                m_navigatorWidth = ClampNavigatorWidth(m_navigatorWidth + point.x - m_splitterLast,
                                                       client.Width());
                m_splitterLast = point.x;
            } else {
                m_treeHeight = ClampTreeHeight(m_treeHeight + point.y - m_splitterLast, TreeTop(),
                                               ColumnBottom());
                m_splitterLast = point.y;
            }
            Layout();
            return;
        }
        default:
            return;
    }
}

bool CControlPanel::OnSetCursor(uint32_t hitTest) {
    if (hitTest != kHtClient) return Window::OnSetCursor(hitTest);
    Point point = GetCursorPos();
    ScreenToClient(point);
    const int32_t splitter = m_splitter != 0 ? m_splitter : SplitterAt(point);
    if (splitter == 0) return Window::OnSetCursor(hitTest);
    SetCursor({splitter == 2 ? kIdcSizeWE : kIdcSizeNS});
    return true;
}
