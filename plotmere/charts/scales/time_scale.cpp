/*
 * Works out which bars of the active series are on screen and maps bar numbers to x and back. The
 * view hangs on lastVisibleBar: once that is set, PlaceFirstBar counts back from the right edge to
 * get firstVisibleBar and lastBarX. Bars are evenly spaced, or in an equivolume chart as wide as
 * ComputeVolumeWidths made them, so the widths have to be ready before the layout. Scrolling,
 * spacing and anchor changes are reported to the parent through Notify. The crosshair takes a
 * round trip: the move methods only send a time, and SetCrosshairTime stores the bar.
 */
#include "plotmere/charts/scales/time_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/menu_runner.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series_lock.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"

using namespace platform::ui;

namespace {

constexpr size_t kBackgroundFrom = 0;
constexpr size_t kBackgroundTo = 1;
constexpr size_t kText = 26;
constexpr int32_t kMaxSpacing = 100;
// Mouse pixels per step of bar spacing while dragging.
constexpr int32_t kPixelsPerSpacingStep = 4;
constexpr double kMaxVolumeRatio = 151;
constexpr uint32_t kCmdHideMinorAxis = 35007;

}  // namespace

CTimeScale::CTimeScale(CChartData* chart) : m_chart(chart) {}

CTimeScale::~CTimeScale() {
    DestroyWindow();
}

CDataSeries* CTimeScale::GetActiveSeries() const {
    return m_series ? m_series : m_chart->GetSeries();
}

bool CTimeScale::IsEquivolume() const {
    return m_chart->chartType == CChartData::kEquivolume;
}

int32_t CTimeScale::Spacing() const {
    return std::max(1, m_chart->barSpacing);
}

int32_t CTimeScale::BarCount() const {
    const CDataSeries* series = GetActiveSeries();
    return series ? series->GetBarCount() : 0;
}

int32_t CTimeScale::ClientWidth() const {
    return GetClientRect().right;
}

int32_t CTimeScale::GetHeight() const {
    return 2 * m_chart->lineHeight;
}

// Bars without an entry in the table, such as the empty ones right of the data, are as wide as the
// plain spacing. The result is therefore at least 1, which is what ends the loops that subtract
// widths.
int32_t CTimeScale::BarWidth(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(volumeWidths.size())) return Spacing();
    return volumeWidths[static_cast<size_t>(i)] + Spacing();
}

int32_t CTimeScale::BarTime(int32_t i) const {
    const CDataSeries* series = GetActiveSeries();
    return series ? series->GetDate(i) : -1;
}

int32_t CTimeScale::BarOfTime(int32_t t) const {
    const CDataSeries* series = GetActiveSeries();
    return series ? series->FindBarAtOrBefore(t) : -1;
}

// Needs lastVisibleBar set. With a width of 800 and a spacing of 10, lastBarX is 795 and 795 / 10
// = 79 more bars fit to the left. firstVisibleBar goes negative when the series is shorter than
// the window.
void CTimeScale::PlaceFirstBar() {
    const int32_t w = ClientWidth();
    if (IsEquivolume() && lastVisibleBar >= 0) {
        lastBarX = w - BarWidth(lastVisibleBar) / 2;
        int32_t rest = w;
        firstVisibleBar = lastVisibleBar;
        // A bar that would reach or cross the left edge is not counted, but the last bar stays
        // visible even if it is wider than the window.
        for (int32_t i = lastVisibleBar; rest - BarWidth(i) > 0; --i) {
            rest -= BarWidth(i);
            firstVisibleBar = i;
        }
        return;
    }
    const int32_t s = Spacing();
    lastBarX = w - s / 2;
    firstVisibleBar = lastVisibleBar - (w - s / 2) / s;
}

// A nonzero keepLast holds the right end of the view and only refits the left. Zero drops the
// scroll position and derives the view from chartOffset: 500 bars and an offset of 5 give 504 as
// the last bar, so five empty places follow the data.
void CTimeScale::Layout(int32_t keepLast) {
    const CDataSeries* series = GetActiveSeries();
    if (!keepLast && !series) lastVisibleBar = 0;
    // An offset of -1 is a marker, not a distance: here the first bar is fixed and the last one
    // follows from the width.
    if (!keepLast && series && m_chart->chartOffset == -1) {
        const int32_t w = ClientWidth();
        const int32_t s = Spacing();
        firstVisibleBar = series->FindLastPeriodStart();
        if (!IsEquivolume()) {
            lastBarX = w - s / 2;
            lastVisibleBar = firstVisibleBar + (w - s / 2) / s;
            return;
        }
        int32_t i = firstVisibleBar;
        for (int32_t rest = w; rest > 0; ++i) rest -= BarWidth(i);
        // The loop ends one past the bar that used up the width, so i - 2 is the bar before that
        // one. With a width of 100 and bars of 30, four are subtracted and the third becomes the
        // last visible.
        lastVisibleBar = i - 2;
        lastBarX = w - BarWidth(lastVisibleBar) / 2;
        return;
    }
    if (!keepLast && series) lastVisibleBar = series->GetBarCount() + m_chart->chartOffset - 1;
    PlaceFirstBar();
}

// Gives the centre of the bar, also for bars off screen, so callers clip. Equivolume sums widths
// outward from the right edge: at width 100 with bars of 20, the bar before the last is at 100 -
// 20 - 10 = 70 and the one after it at 110.
int32_t CTimeScale::BarToX(int32_t i) const {
    if (!IsEquivolume()) return lastBarX - (lastVisibleBar - i) * Spacing();
    const int32_t w = ClientWidth();
    int32_t sum = 0;
    if (i <= lastVisibleBar) {
        for (int32_t j = i + 1; j <= lastVisibleBar; ++j) sum += BarWidth(j);
        return w - sum - BarWidth(i) / 2;
    }
    for (int32_t j = lastVisibleBar + 1; j < i; ++j) sum += BarWidth(j);
    return w + sum + BarWidth(i) - BarWidth(i) / 2;
}

// With even spacing the result may lie outside the data, and XToValidBar or a clamp deals with
// that. Equivolume stays within the visible bars: an x beyond either edge gives the bar at that
// edge.
int32_t CTimeScale::XToBar(int32_t x) const {
    if (!IsEquivolume()) {
        const int32_t s = Spacing();
        return lastVisibleBar - (lastBarX + s / 2 - x) / s;
    }
    int32_t q = ClientWidth();
    for (int32_t i = lastVisibleBar; i >= firstVisibleBar; --i) {
        q -= BarWidth(i);
        if (x >= q) return i;
    }
    return firstVisibleBar;
}

int32_t CTimeScale::XToValidBar(int32_t x) const {
    if (!GetActiveSeries()) return -1;
    const int32_t bar = XToBar(x);
    if (bar < 0 || bar >= BarCount()) return -1;
    if (IsEquivolume() && bar < firstVisibleBar) return -1;
    return bar;
}

void CTimeScale::Notify(uint32_t code, LPARAM lParam) {
    if (Window* parent = GetParent()) parent->SendMessage(kWmChartNotify, code, lParam);
}

// A positive n moves towards older bars. Nothing is clamped, so the view may run past either end
// of the data.
void CTimeScale::Scroll(int32_t n) {
    lastVisibleBar -= n;
    Layout(1);
    Notify(kNotifyRangeChanged);
}

// Moves on only when the view already reaches past the data: with a count of 500, a last bar of
// 504 becomes 505, while 499 stays. The parent is not notified.
void CTimeScale::AdvanceOnNewBar() {
    const CDataSeries* series = GetActiveSeries();
    if (!series || lastVisibleBar < series->GetBarCount()) return;
    ++lastVisibleBar;
    PlaceFirstBar();
}

// The spacing has to be restored before Layout, which divides by it.
void CTimeScale::ResetView(int32_t resetSpacing) {
    if (resetSpacing) {
        m_chart->barSpacing = m_chart->defaultBarSpacing;
        m_chart->barThickness = m_chart->defaultBarThickness;
    }
    Layout(0);
    Notify(kNotifyRangeChanged);
}

void CTimeScale::ChangeSpacing(int32_t delta) {
    m_chart->barSpacing = std::clamp(m_chart->barSpacing + delta, 1, kMaxSpacing);
    Layout(1);
    Notify(kNotifyRangeChanged);
}

// Thickness does not enter into bar positions, so no layout is needed and the parent gets a code
// of its own.
void CTimeScale::ChangeThickness(int32_t delta) {
    m_chart->barThickness = std::clamp(m_chart->barThickness + delta, 1, kMaxThickness);
    Notify(kNotifyThicknessChanged);
}

// Turns volumes into pixel widths in two passes, first the range, then the widths. Volumes from
// 200 to 10000 have a ratio of 50, so the unit is 200 and the widest bar gets 50 pixels. Up to
// 100000 the ratio is 500, so the unit becomes 100000 / 150, the widest bar gets 150 and the
// smallest rounds to 0 and is raised to 1.
int32_t CTimeScale::ComputeVolumeWidths() {
    const CDataSeries* series = GetActiveSeries();
    const int32_t count = BarCount();
    if (count <= 0) return 0;
    if (static_cast<int32_t>(volumeWidths.size()) < count) {
        volumeWidths.resize(static_cast<size_t>(count));
    }
    auto volume = [&](int32_t i) { return series->GetValue(CDataSeries::kVolume, i); };
    // Volumes of 0 (or below) would make the ratio and the unit undefined;
    // they are left out of the unit and drawn one pixel wide.
    double low = 0;
    double high = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double v = volume(i);
        if (IsNoValue(v) || !(v > 0)) continue;
        // A low of 0 means that no usable volume has been found yet.
        low = low > 0 ? std::min(low, v) : v;
        high = std::max(high, v);
    }
    if (!(low > 0)) low = high = 1;
    const double unit = std::floor(high / low + 0.5) < kMaxVolumeRatio ? low : high / 150;
    for (int32_t i = 0; i < count; ++i) {
        const double v = volume(i);
        const double width = IsNoValue(v) ? 0 : std::floor(v / unit + 0.5);
        volumeWidths[static_cast<size_t>(i)] = width > 0 ? static_cast<int32_t>(width) : 1;
    }
    return static_cast<int32_t>(volumeWidths.size());
}

// An x beyond the data picks the first or last bar. crosshairBar is left alone here.
void CTimeScale::MoveCrosshair(int32_t x) {
    const int32_t count = BarCount();
    if (count <= 0) return;
    const int32_t bar = std::clamp(XToBar(x), 0, count - 1);
    Notify(kNotifyCrosshairMoved, BarTime(bar));
}

void CTimeScale::MoveCrosshairBy(int32_t n) {
    const int32_t count = BarCount();
    // Without a crosshair bar there is nothing to move from (and the no-bar
    // marker plus n would overflow).
    if (count <= 0 || crosshairBar == kNoBar) return;
    // The sum is made in 64 bits so that a large n cannot overflow before the clamp.
    const int64_t bar = std::clamp<int64_t>(int64_t{crosshairBar} + n, 0, count - 1);
    Notify(kNotifyCrosshairMoved, BarTime(static_cast<int32_t>(bar)));
}

// Returns 1 only if the crosshair moved to another bar; a second time within the same bar gives 0.
int32_t CTimeScale::SetCrosshairTime(int32_t t) {
    const int32_t bar = BarOfTime(t);
    if (bar < 0 || bar == crosshairBar) return 0;
    crosshairBar = bar;
    return 1;
}

void CTimeScale::SetAnchorBar(int32_t x) {
    const int32_t bar = XToBar(x);
    if (bar < 0 || bar >= BarCount() || bar == anchorBar) return;
    anchorBar = bar;
    Notify(kNotifyAnchorChanged);
}

// Dragging left widens the spacing: from 200 to 190 is 10 / 4 = 2 steps. Moves under 4 pixels add
// up, because dragStartX changes only when a step is taken. A step past the limits is dropped
// whole, not clamped.
void CTimeScale::DragSpacing(int32_t x) {
    const int32_t n = (dragStartX - x) / kPixelsPerSpacingStep;
    if (n == 0) return;
    const int32_t s = m_chart->barSpacing + n;
    if (s < 1 || s > kMaxSpacing) return;
    // Thickness follows at a quarter of the spacing but not below the default. Widening can only
    // raise it and narrowing only lower it.
    const int32_t fit = std::max(s / 4, m_chart->defaultBarThickness);
    m_chart->barSpacing = s;
    m_chart->barThickness =
        n < 0 ? std::min(m_chart->barThickness, fit) : std::max(m_chart->barThickness, fit);
    Layout(1);
    Notify(kNotifyRangeChanged);
    dragStartX = x;
}

void CTimeScale::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
            // Capture keeps the moves coming when the pointer leaves this narrow window, and it
            // doubles as the sign that a drag is on.
            SetCapture(*this);
            dragStartX = point.x;
            break;
        case kWmMouseMove:
            if (GetCapture() == GetHandle()) DragSpacing(point.x);
            break;
        case kWmLButtonUp:
            if (GetCapture() == GetHandle()) ReleaseCapture();
            break;
        case kWmRButtonUp:
            ShowMenu(point);
            break;
        default:
            break;
    }
}

void CTimeScale::ShowMenu(Point point) {
    Window* parent = GetParent();
    if (!parent) return;
    Menu menu;
    menu.AppendItem(kCmdHideMinorAxis, "Hide Minor Axis");
    menu.CheckItem(kCmdHideMinorAxis, m_chart->hideMinorAxis != 0);
    // The popup menu is placed in screen coordinates, while the mouse point is relative to this
    // window.
    ClientToScreen(point);
    TrackPopupMenu(menu, kTpmLeftAlign | kTpmRightButton, point, *parent);
}

// The labels read the series' dates, which the feed thread may grow.
void CTimeScale::Draw(DeviceContext& dc) {
    // Held until the function returns, so the bar count and the dates DrawLabels reads belong to
    // one state of the series.
    const SeriesLock lock(GetActiveSeries());
    const Rect client = GetClientRect();
    const LogFont oldFont = dc.SelectFont(m_chart->GetFont());
    const COLORREF text = m_chart->colors[kText];
    dc.SetTextColor(text);
    const Pen oldPen = dc.SelectPen({kPsSolid, 1, text});
    FillGradientRect(dc, client, m_chart->colors[kBackgroundFrom], m_chart->colors[kBackgroundTo]);
    dc.MoveTo(0, 0);
    dc.LineTo(client.right, 0);
    DrawLabels(dc);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}
