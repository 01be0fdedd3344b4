/*
 * Arranges the panel's child windows, paints what lies between them and lets the user drag the
 * splitters. Scene() gathers the mode, the switches and the client size; m_layout turns that into
 * a place for each child, and Layout() moves, shows and raises the windows to match. Painting
 * takes its coordinates from the same m_layout, so Layout() ends by asking for a repaint. The
 * mouse handlers pass points to m_layout and run Layout() again when a drag changes something.
 */
#include <algorithm>

#include "platform/ui/gdi/system_colors.h"
#include "platform/ui/window/screen.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/shell/panel/control_panel.h"
#include "plotmere/shell/panel/panel_layout.h"

using namespace platform::ui;

namespace {

// A COLORREF holds red in its lowest byte, so this is a dark red (153, 0, 0), not a blue.
constexpr COLORREF kLibraryBand = 0x000099;

void Place(Window& window, const Rect& place) {
    if (!window.IsCreated()) return;
    window.MoveWindow(place);
}

// Without a place the window stays where it was; it isn't hidden, so showing and hiding is done
// apart from this.
void Place(Window& window, const std::optional<Rect>& place) {
    if (place) Place(window, *place);
}

// A splitter: raised, in the 3-D colours.
void DrawRaisedBar(DeviceContext& dc, const Rect& r) {
    dc.FillSolidRect(r, GetSysColor(kColorBtnFace));
    // The edges are one pixel wide and overlap at the corners. The shadows come last, so they win
    // the top right and bottom left corners.
    dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, GetSysColor(kColorBtnHighlight));
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, GetSysColor(kColorBtnHighlight));
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(kColorBtnShadow));
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, GetSysColor(kColorBtnShadow));
}

// Any value but the navigator's gives the north-south cursor, even 0 for no splitter, so
// OnSetCursor rules out 0 before asking.
uint32_t SplitterCursor(int32_t splitter) {
    return splitter == CPanelLayout::kNavigatorSplitter ? kIdcSizeWE : kIdcSizeNS;
}

}  // namespace

PanelScene CControlPanel::Scene() const {
    const Rect area = GetClientRect();
    PanelScene scene{.width = area.Width(),
                     .height = area.Height(),
                     .mode = m_mode,
                     .tradeShown = m_tradeWindow && m_showTradeWindow,
                     .showQuickLoads = m_showQuickLoads,
                     .singleTabLine = m_singleTabLine};
    // The lengths matter only when tabs and quick loads share one line. Tab buttons 60 wide with
    // an overlap of 4 give a least quick load length of 2 * 64 = 128.
    if (m_showQuickLoads && m_singleTabLine) {
        scene.tabsLength = m_tabBar.PreferredLength();
        scene.quickLoadsLength = m_quickLoadBar.PreferredLength();
        scene.leastQuickLoads = 2 * (m_tabBar.GetButtonSize().cx + m_tabBar.GetOverlap());
    }
    return scene;
}

void CControlPanel::OnSize(uint32_t, int32_t, int32_t) {
    Layout();
}

void CControlPanel::Layout() {
    // A size message can come while the panel is still being created, before its children exist.
    if (!IsCreated() || !m_modeBar.IsCreated()) return;
    const PanelPlaces places = m_layout.Place(Scene());
    Place(m_modeBar, places.modeBar);
    Place(m_symbolBox, places.symbolBox);
    Place(m_intervalBox, places.intervalBox);
    Place(m_allBox, places.allBox);
    m_quickLoadBar.ShowWindow(m_showQuickLoads);
    Place(m_tabBar, places.tabBar);
    Place(m_quickLoadBar, places.quickLoadBar);
    Place(m_intervalBar, places.intervalBar);

    Window& client = m_frame.GetMdiClient();
    const bool charts = m_mode == kChartsMode;
    m_toolBar.ShowWindow(charts);
    if (client.IsCreated()) client.ShowWindow(charts);
    m_panelsView.ShowWindow(m_mode == kPanelsMode);
    Place(m_toolBar, places.toolBar);
    Place(client, places.mdiClient);
    // In reports mode the report is moved and raised here; in the other modes it is moved after
    // the tree and its stacking order is left alone.
    if (m_mode == kReportsMode) {
        Place(*m_report, places.report);
        m_report->BringWindowToTop();
    }
    if (places.panelsView) {
        Place(m_panelsView, places.panelsView);
        m_panelsView.BringWindowToTop();
    }
    Place(*m_tree, places.tree);
    if (m_mode != kReportsMode) Place(*m_report, places.report);
    if (const std::optional<Rect> trade = places.tradeWindow) {
        m_tradeWindow.Resize(trade->left, trade->top, trade->Width(), trade->Height());
    }
    Invalidate();
}

bool CControlPanel::OnEraseBkgnd(DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), GetSysColor(kColorBtnFace));
    return true;
}

void CControlPanel::OnPaint(DeviceContext& dc) {
    const CPanelLayout& layout = m_layout;
    const int32_t x = layout.modeBarWidth;
    const int32_t right = x + layout.navigatorWidth;
    dc.FillSolidRect({x, 0, right, layout.TreeTop()}, GetSysColor(kColorBtnFace));
    dc.SelectFont(m_boldFont);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(GetSysColor(kColorBtnText));
    dc.SetTextAlign(kTaLeft | kTaBaseline);
    dc.TextOut(x + kPanelGap, layout.headerHeight, "SYMBOL");

    // With a tab bar height of 24 and a header height of 18, the band runs from 42 to 60.
    const int32_t bandTop = layout.tabBarHeight + layout.headerHeight;
    dc.FillSolidRect({x, bandTop, right, bandTop + layout.headerHeight}, kLibraryBand);
    dc.SetTextColor(0xFFFFFF);
    dc.SetTextAlign(kTaLeft | kTaBottom);
    dc.TextOut(x + 26, bandTop + layout.headerHeight, "LIBRARY");

    const int32_t b = GetClientRect().Height();
    DrawRaisedBar(dc, {right, 0, right + kPanelGap, b});
    if (m_mode != kReportsMode) {
        const int32_t top = layout.TreeTop() + layout.treeHeight;
        DrawRaisedBar(dc, {x, top, right, top + kPanelGap});
    }
    if (m_singleTabLine && m_showQuickLoads) {
        // This splitter follows the tab bar's real position, so it is right only after Layout()
        // has moved the bar.
        const int32_t barX = m_tabBar.GetWindowRectInParent().right;
        DrawRaisedBar(dc, {barX, 0, barX + kPanelGap, layout.tabBarHeight});
    }
}

void CControlPanel::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
            if (!m_layout.PressSplitter(point, m_mode)) return;
            // The capture keeps the moves and the button release coming when the pointer leaves
            // the panel.
            SetCapture(*this);
            SetCursor({SplitterCursor(m_layout.DraggedSplitter())});
            return;
        case kWmLButtonUp:
            if (m_layout.ReleaseSplitter()) ReleaseCapture();
            return;
        case kWmMouseMove:
            if (m_layout.DragSplitter(point, Scene())) Layout();
            return;
        default:
            return;
    }
}

bool CControlPanel::OnSetCursor(uint32_t hitTest) {
    if (hitTest != kHtClient) return Window::OnSetCursor(hitTest);
    Point point = GetCursorPos();
    ScreenToClient(point);
    const int32_t dragged = m_layout.DraggedSplitter();
    // During a drag the held splitter decides the cursor, even when the pointer has slipped off
    // the bar.
    const int32_t splitter = dragged != 0 ? dragged : m_layout.SplitterAt(point, m_mode);
    if (splitter == 0) return Window::OnSetCursor(hitTest);
    SetCursor({SplitterCursor(splitter)});
    return true;
}
