/*
 * Runs a price axis: it maps values to pixel rows and back, chooses label steps, paints axis, grid
 * lines and value labels, and turns mouse drags into range changes. OnSize sets plotHeight, on
 * which the mapping and the steps depend. CalcTicks stores a step and first label in each scale,
 * and AxisValues reads them for both the axis and the grid, so a changed range needs new ticks
 * before painting. Label entry 0 of a scale carries the crosshair from SetCrosshair to the
 * painting methods. The first scale leads: drags change its range, and ShareFirstRange copies it
 * to the others.
 */
#include "plotmere/charts/scales/price_scale_wnd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/profile_store.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/charts/scales/scale_label_target.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/core/format/value_format.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"

using namespace platform::ui;

namespace {

constexpr size_t kRightBackground = 2;
constexpr size_t kGrid = 3;
constexpr size_t kCrosshair = 4;
constexpr size_t kRightText = 6;
constexpr size_t kLeftBackground = 24;
constexpr size_t kLeftText = 25;
constexpr COLORREF kNoColor = 0xFFFFFFFF;

// Far beyond any window, yet safe to round into an int: a value far outside
// the range (or a range of almost nothing) must not overflow the conversion.
constexpr double kPixelLimit = 1e8;

int32_t RoundHalfAway(double t) {
    // True for NaN alone, which the clamp would let through to the conversion.
    if (!(t == t)) return 0;
    t = std::clamp(t, -kPixelLimit, kPixelLimit);
    // The conversion cuts towards zero, so half is added away from zero first: 2.5 gives 3 and
    // -2.5 gives -3.
    return static_cast<int32_t>(t >= 0 ? t + 0.5 : t - 0.5);
}

std::string LabelText(double value, int32_t code, bool extendTo4Digits) {
    std::string text;
    FormatValue(text, value, code);
    if (!extendTo4Digits || code != 2) return text;
    std::string four;
    FormatValue(four, value, 4);
    const size_t dot = four.find('.');
    // The longer text is used just when its third or fourth decimal is not zero: "1.2500" keeps
    // the code 2 text, while "1.2345" is returned as it is.
    if (dot != std::string::npos && four.compare(dot + 3, 2, "00") == 0) return text;
    return four;
}

}  // namespace

CPriceScaleWnd::CPriceScaleWnd(CChartData* chart, const platform::ProfileStore* profile)
    : m_chart(chart), m_profile(profile) {}

CPriceScaleWnd::~CPriceScaleWnd() {
    DestroyWindow();
}

int32_t CPriceScaleWnd::LabelHeight() const {
    return m_chart->lineHeight;
}

// Rows count down from the scale's high, below a margin of one label height plus 2. With high 110,
// range 20, plotHeight 200 and label height 12, the value 105 gives t 50 and y 64; inverted, g
// becomes 149 and y 163. YToValue must undo exactly this, so change the two together.
int32_t CPriceScaleWnd::ValueToY(const CValueScale* scale, double value) const {
    const double h = plotHeight;
    double t = 0;
    if (logMode) {
        const double v = value > 0 ? value : kNoValue;
        // A range of nothing maps everything to the top rather than dividing by 0.
        if (scale->logRange != 0) t = (scale->logHigh - std::log10(v)) * h / scale->logRange;
    } else if (scale->range != 0) {
        t = (scale->high - value) * h / scale->range;
    }
    int32_t g = RoundHalfAway(t);
    if (scale->inverted) g = plotHeight - g - 1;
    return LabelHeight() + g + 2;
}

double CPriceScaleWnd::YToValue(const CValueScale* scale, int32_t y) const {
    const int32_t l = LabelHeight();
    // Mirrors the row back to where an upright scale has it: with plotHeight 200 and label height
    // 12, 163 becomes 64, and the rest is the same for both directions.
    if (scale->inverted) y = plotHeight + 2 * l - y + 3;
    const double t = plotHeight != 0 ? static_cast<double>(y - l - 2) / plotHeight : 0.0;
    if (logMode) return std::pow(10.0, scale->logHigh - t * scale->logRange);
    return scale->high - t * scale->range;
}

// Finds a step that gives each label about one and a half label heights of room, by growing the
// smallest step of the format code until it reaches the target. If that smallest step were 1, the
// steps would run 1, 5, 10, 25, 50, 100, 250, so a range of 400 over 20 rows, a target of 20, gets
// 25.
void CPriceScaleWnd::CalcTicks(CValueScale* scale) const {
    const int32_t l = LabelHeight();
    // A font of no height would divide by 0.
    const int32_t rowHeight = std::max(1, l + l / 2);
    const int32_t rows = std::max(1, plotHeight / rowHeight);
    const double target = scale->range / rows;
    const double smallest = PrecisionToScale(scale->formatCode);
    static constexpr double kMultipliers[4] = {2.5, 2.0, 2.0, 5.0};
    int k = 2;
    double step = smallest;
    // Up to ten times the smallest step the factors are 5 and 2, which keep the step a whole
    // multiple of it; a first factor of 2.5 would not.
    while (step < target && step < 10 * smallest) {
        k = k + 1 == 4 ? 2 : k + 1;
        step *= kMultipliers[k];
    }
    // Entered with k at 2, since the loop above gets past its tenfold limit on that factor, so the
    // cycle starts at 2.5.
    while (step < target) {
        k = k + 1 == 3 ? 0 : k + 1;
        step *= kMultipliers[k];
    }
    // Takes back the last factor if the step outgrew the range: with one row and a range of 30, 50
    // goes back to 25, so that a multiple of the step can still fall inside the range.
    if (step > scale->range) step /= kMultipliers[k];
    scale->step = step;
    // The label nearest the top is a multiple of the step: a high of 107 with step 25 starts at
    // 100.
    scale->firstLabel = std::trunc(scale->high / step) * step;
    scale->dirty = 0;
}

std::vector<double> CPriceScaleWnd::AxisValues(const CValueScale* scale) const {
    std::vector<double> values;
    // Each value is computed from the first label rather than by repeated
    // subtraction, and there are never more labels than pixel rows: a step
    // lost against a huge value (or a stale layout) would otherwise never
    // reach the low.
    const int32_t limit = std::max(plotHeight, 0) + 2;
    for (int32_t i = 0; i < limit; ++i) {
        const double v = scale->firstLabel - i * scale->step;
        // Written as a negated comparison so that a NaN ends the loop too.
        if (!(v >= scale->low)) break;
        values.push_back(v);
    }
    return values;
}

// Keeps the bare pointer, so a scale must be removed before it is destroyed. Adding one twice
// changes nothing, and the order of adding decides which scale is first.
void CPriceScaleWnd::AddScale(CValueScale* scale) {
    if (std::find(m_scales.begin(), m_scales.end(), scale) != m_scales.end()) return;
    m_scales.push_back(scale);
}

int32_t CPriceScaleWnd::RemoveScale(CValueScale* scale) {
    const auto it = std::find(m_scales.begin(), m_scales.end(), scale);
    if (it != m_scales.end()) m_scales.erase(it);
    return static_cast<int32_t>(m_scales.size());
}

// CalcTicks clears the dirty mark, so a second call without new changes returns false and asks for
// no repaint.
bool CPriceScaleWnd::RecalcDirtyScales() {
    bool any = false;
    for (CValueScale* scale : m_scales) {
        if (!scale->dirty) continue;
        CalcTicks(scale);
        any = true;
    }
    if (any) Invalidate();
    return any;
}

void CPriceScaleWnd::CalcAllTicks() {
    for (auto it = m_scales.rbegin(); it != m_scales.rend(); ++it) CalcTicks(*it);
}

// A result of 0 or less tells the caller that there was no room and no ticks were calculated.
int32_t CPriceScaleWnd::RecalcAllScales() {
    if (plotHeight > 0) CalcAllTicks();
    return plotHeight;
}

void CPriceScaleWnd::ShareFirstRange() {
    if (m_scales.empty()) return;
    const CValueScale* first = m_scales.front();
    for (size_t i = 1; i < m_scales.size(); ++i) m_scales[i]->SetRange(first->high, first->low);
    // Equal ranges can still need different steps, as the smallest step depends on each scale's
    // own format code.
    if (plotHeight > 0) CalcAllTicks();
}

int32_t CPriceScaleWnd::GetAxisWidth() const {
    // A one-pixel image is enough to measure text with the chart's font.
    ImageContext dc(1, 1);
    dc.SelectFont(m_chart->GetFont());
    return dc.GetTextExtent("99999999.99").cx + 8;
}

void CPriceScaleWnd::RefreshNow() {
    Invalidate();
    // Invalidate just marks the window; this paints it at once, so the crosshair's label keeps up
    // with the mouse.
    UpdateWindow();
}

int32_t CPriceScaleWnd::SetCrosshair(int32_t y) {
    if (!m_chart->crosshairs) return 0;
    const COLORREF background =
        m_chart->colors[side == CValueScale::kRightSide ? kRightBackground : kLeftBackground];
    for (auto it = m_scales.rbegin(); it != m_scales.rend(); ++it) {
        CValueScale* scale = *it;
        if (!scale->shown) continue;
        // Each shown scale gets its own reading of the same row, in its own format.
        scale->Label(0) = {YToValue(scale, y), scale->formatCode, background,
                           m_chart->colors[kCrosshair]};
    }
    RefreshNow();
    return 1;
}

int32_t CPriceScaleWnd::ClearCrosshair() {
    if (!m_chart->crosshairs) return 0;
    for (CValueScale* scale : m_scales) {
        // The painting methods skip an entry that holds kNoValue.
        if (scale->shown) scale->Label(0) = {kNoValue, 0, 0, 0};
    }
    RefreshNow();
    return 1;
}

namespace {

void HorizontalLine(DeviceContext& dc, const Rect& rect, int32_t y) {
    dc.MoveTo(rect.left, rect.top + y);
    dc.LineTo(rect.right, rect.top + y);
}

}  // namespace

void CPriceScaleWnd::DrawGrid(DeviceContext& dc, const CValueScale* scale, const Rect* rect,
                              int32_t skipGrid) const {
    const COLORREF grid = m_chart->colors[kGrid];
    const Pen old = dc.GetPen();
    if (!skipGrid && grid != kNoColor) {
        dc.SelectPen({kPsSolid, 1, grid});
        for (double v : AxisValues(scale)) HorizontalLine(dc, *rect, ValueToY(scale, v));
    }
    const double crosshair = scale->Label(0).value;
    // Outside the skipGrid test, so the crosshair is drawn even when the grid is left out.
    if (m_chart->crosshairs && !IsNoValue(crosshair)) {
        dc.SelectPen({kPsSolid, 1, m_chart->colors[kCrosshair]});
        HorizontalLine(dc, *rect, ValueToY(scale, crosshair));
    }
    dc.SelectPen(old);
}

void CPriceScaleWnd::DrawGridAll(DeviceContext& dc, const Rect* rect, int32_t skipGrid) const {
    const COLORREF grid = m_chart->colors[kGrid];
    const Pen old = dc.GetPen();
    if (!skipGrid && grid != kNoColor) {
        dc.SelectPen({kPsSolid, 1, grid});
        for (auto it = m_scales.rbegin(); it != m_scales.rend(); ++it) {
            if (!(*it)->shown) continue;
            for (double v : AxisValues(*it)) HorizontalLine(dc, *rect, ValueToY(*it, v));
        }
    }
    // The shown scales' crosshair entries come from one y, so a single line from the first of them
    // stands for the rest.
    const auto first = std::find_if(m_scales.begin(), m_scales.end(),
                                    [](const CValueScale* s) { return s->shown != 0; });
    if (m_chart->crosshairs && first != m_scales.end() && !IsNoValue((*first)->Label(0).value)) {
        dc.SelectPen({kPsSolid, 1, m_chart->colors[kCrosshair]});
        HorizontalLine(dc, *rect, ValueToY(*first, (*first)->Label(0).value));
    }
    dc.SelectPen(old);
}

// Adds the value distance between two rows to the first scale's high and low, each with its sign.
// On an upright linear scale from 90 to 110 with plotHeight 200, a drag 20 rows down gives d 2:
// StretchRange makes it 88 to 112, while ShiftRange makes it 92 to 112, which keeps the value
// under the pointer. Returns 0 with the range untouched when the move is refused.
int32_t CPriceScaleWnd::MoveRange(int32_t y0, int32_t y1, double highSign, double lowSign) {
    if (m_scales.empty()) return 0;
    CValueScale* first = m_scales.front();
    const double d = YToValue(first, y0) - YToValue(first, y1);
    if (d == 0 || !std::isfinite(d)) return 0;
    const double high = first->high + highSign * d;
    const double low = first->low + lowSign * d;
    // A logarithm needs a low above zero.
    if (logMode && low <= 0) return 0;
    // A range squeezed to nothing or turned over would divide by zero in the
    // mapping and flip the axis; such a drag is refused.
    if (!(high > low)) return 0;
    first->SetRange(high, low);
    if (Window* parent = GetParent()) parent->SendMessage(kWmChartNotify, kNotifyRangeDragged, 0);
    return 1;
}

int32_t CPriceScaleWnd::StretchRange(int32_t y0, int32_t y1) {
    return MoveRange(y0, y1, 1.0, -1.0);
}

int32_t CPriceScaleWnd::ShiftRange(int32_t y0, int32_t y1) {
    return MoveRange(y0, y1, 1.0, 1.0);
}

int32_t CPriceScaleWnd::LabelTop(const CValueScale* scale, int32_t index) const {
    const CScaleLabel& label = scale->Label(index);
    const int32_t l = LabelHeight();
    // Row labels stack from the window's top by index, whatever their value: with a label height
    // of 12, entry 3 starts at 24. Other labels are centred on their value's row.
    if (label.formatCode == CScaleLabel::kRowLabel) return l * (index - 1);
    return ValueToY(scale, label.value) - l / 2;
}

void CPriceScaleWnd::HitLabels(int32_t y, bool everyHit) {
    for (CValueScale* scale : m_scales) {
        if (!(scale->sideMask & side) || scale->labelsInUse < 2) continue;
        // Starts at 1, as entry 0 is the crosshair's and cannot be clicked.
        for (int32_t j = 1; j < scale->labelsInUse; ++j) {
            if (IsNoValue(scale->Label(j).value)) continue;
            const int32_t top = LabelTop(scale, j);
            if (y < top || y >= top + LabelHeight()) continue;
            // The cast gives null for a missing parent or one that takes no label clicks. The
            // target is called in the middle of the loop over m_scales, so it must not add or
            // remove scales here.
            if (auto* target = dynamic_cast<IScaleLabelTarget*>(GetParent()))
                target->OnScaleLabel(*this, *scale, j);
            // Ends the search in this scale; the next scale is still searched.
            if (!everyHit) break;
        }
    }
}

void CPriceScaleWnd::OnMouse(uint32_t message, uint32_t, Point point) {
    switch (message) {
        case kWmLButtonDown:
            HitLabels(point.y, true);
            // An automatic range is not open to dragging. Holding the capture also marks the drag
            // as running, which the move and button-up cases test.
            if (!m_scales.empty() && m_scales.front()->autoScale == 0) {
                dragStartY = point.y;
                SetCapture(*this);
            }
            break;
        case kWmMButtonDblClk:
            HitLabels(point.y, false);
            break;
        case kWmMouseMove:
            // The start moves on just after an accepted step, so the distance of a refused one is
            // kept and counted in the next.
            if (GetCapture() == GetHandle() && StretchRange(dragStartY, point.y))
                dragStartY = point.y;
            break;
        case kWmLButtonUp:
            if (GetCapture() == GetHandle()) ReleaseCapture();
            break;
        case kWmRButtonUp:
            if (Window* parent = GetParent()) {
                parent->SendMessage(kWmChartNotify, kNotifyStudyList,
                                    static_cast<LPARAM>(GetHandle()));
            }
            break;
        default:
            break;
    }
}

void CPriceScaleWnd::OnSize(uint32_t type, int32_t cx, int32_t cy) {
    CBufferedWnd::OnSize(type, cx, cy);
    // Leaves a label height plus 2 above and below the plot, the upper part being the offset in
    // ValueToY: a height of 228 with labels of 12 gives 200.
    plotHeight = cy - 2 * LabelHeight() - 4;
    if (plotHeight > 0) CalcAllTicks();
}

void CPriceScaleWnd::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    const int32_t width = client.right;
    const int32_t height = client.bottom;
    const int32_t l = LabelHeight();
    const int32_t tick = m_chart->spaceWidth;
    const bool extend =
        m_profile && m_profile->GetInt("SETTINGS", "EXTENDTO4DIGITS").value_or(0) != 0;
    const bool right = side == CValueScale::kRightSide;
    const COLORREF text = m_chart->colors[right ? kRightText : kLeftText];
    const COLORREF background = m_chart->colors[right ? kRightBackground : kLeftBackground];
    const int32_t axisX = right ? 0 : width - 1;
    const int32_t tickFrom = right ? 0 : width - tick;
    const int32_t tickTo = right ? tick : width;

    const LogFont oldFont = dc.SelectFont(m_chart->GetFont());
    const Pen oldPen = dc.SelectPen({kPsSolid, 1, text});
    dc.FillSolidRect(client, background);
    dc.MoveTo(axisX, 0);
    dc.LineTo(axisX, height);
    dc.SetTextColor(text);
    dc.SetBkMode(kTransparent);
    if (logMode) {
        dc.SetTextAlign(kTaRight | kTaBaseline);
        dc.TextOut(width - 1, height - 1, "LOG");
    }
    dc.SetTextAlign((right ? kTaLeft : kTaRight) | kTaTop);
    const int32_t textX = right ? tick + 1 : width - tick - 1;
    for (const CValueScale* scale : m_scales) {
        if (!scale->shown) continue;
        for (double v : AxisValues(scale)) {
            const int32_t y = ValueToY(scale, v);
            dc.MoveTo(tickFrom, y);
            dc.LineTo(tickTo, y);
            std::string label;
            FormatValue(label, v, scale->formatCode);
            dc.TextOut(textX, y - l / 2, label);
        }
        // With a common scale the first shown scale's labels stand for the others.
        if (commonScale) break;
    }
    // Comes after the axis texts so that the labels cover them, and relies on the font and text
    // alignment selected above.
    DrawValueLabels(dc, extend);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

void CPriceScaleWnd::DrawValueLabels(DeviceContext& dc, bool extendTo4Digits) const {
    const Rect client = GetClientRect();
    const int32_t l = LabelHeight();
    const int32_t textX = side == CValueScale::kRightSide ? m_chart->spaceWidth + 1
                                                          : client.right - m_chart->spaceWidth - 1;
    // With crosshairs off, a value left in entry 0 stays hidden.
    const int32_t lowest = m_chart->crosshairs ? 0 : 1;
    dc.SetBkMode(kOpaque);
    // Scales and entries run backwards so that the first scale's labels, and within a scale the
    // crosshair's, are painted last and end up on top.
    for (auto it = m_scales.rbegin(); it != m_scales.rend(); ++it) {
        const CValueScale* scale = *it;
        // Entry 0, the crosshair's, exists before any label was added.
        for (int32_t e = std::max(scale->labelsInUse, 1) - 1; e >= lowest; --e) {
            const CScaleLabel& label = scale->Label(e);
            if (IsNoValue(label.value)) continue;
            if (label.formatCode == CScaleLabel::kRowLabel && !(scale->sideMask & side)) continue;
            const int32_t top = LabelTop(scale, e);
            // One pixel is left free on each side, so the filled box does not wipe out the axis
            // line at x 0 or width - 1.
            const Rect box{1, top, client.right - 1, top + l};
            if (box.Intersect(client).IsEmpty()) continue;
            dc.SetTextColor(label.text);
            dc.SetBkColor(label.background);
            dc.ExtTextOut(textX, top, kEtoOpaque | kEtoClipped, box,
                          LabelText(label.value, label.formatCode, extendTo4Digits));
        }
    }
}
