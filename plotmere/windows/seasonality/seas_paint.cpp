// The seasonality window's painting, in its layers: background, heat map,
// zones, grid and labels, lines, notice, statistics and the year legend.
#include <array>
#include <cstdio>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/format/colors.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/drawing/drawing_routines.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/windows/seasonality/seas_plot_area.h"
#include "plotmere/windows/seasonality/seas_view.h"

using namespace platform::ui;

namespace {

constexpr std::array<const char*, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The zones run this far above (rising) or below (falling) the average.
constexpr double kZoneDepth = 10.0;

// Signed like CSeries::GetCount, so the two can go into one std::min.
int32_t SlotCount(const std::vector<int32_t>& counts) {
    return static_cast<int32_t>(counts.size());
}

// The row as a line that breaks at slots without a value.
void DrawRow(DeviceContext& dc, const SeasPlotArea& area, const CSeries* row,
             const CPlotStyle& style) {
    // A null pen would draw nothing, so the walk over the slots is spared.
    if (row == nullptr || style.m_penStyle == kPsNull) return;
    const Pen old = dc.SelectPen({style.m_penStyle, style.m_penWidth, style.m_penColor});
    // Tells whether the pen stands on the previous slot's point. The values 40, none, 50, 60 give
    // a move, a gap, a move and one line; a single value between two gaps leaves no mark.
    bool drawing = false;
    for (int32_t s = 0; s < row->GetCount(); ++s) {
        const double value = row->GetValue(s);
        if (IsNoValue(value)) {
            drawing = false;
            continue;
        }
        const int32_t x = area.SlotToX(s);
        const int32_t y = area.ValueToY(value);
        if (drawing) {
            dc.LineTo(x, y);
        } else {
            dc.MoveTo(x, y);
            drawing = true;
        }
    }
    dc.SelectPen(old);
}

}  // namespace

SeasPlotArea CSeasView::PlotArea() const {
    // Worked out afresh from the client area at each call, so it follows the window's size, the
    // font's height and the row length of the current data.
    return SeasPlotArea(GetClientRect(), m_legendWidth, m_textHeight, m_data.rowLength);
}

void CSeasView::Draw(DeviceContext& dc) {
    const Rect client = GetClientRect();
    FillGradientRect(dc, client, m_settings.backgroundStart, m_settings.backgroundEnd);
    // Without a result there is no data to scale by, so the window shows the bare background.
    if (!m_hasResult) return;
    dc.SelectFont(m_settings.font);
    dc.SetBkMode(kTransparent);
    dc.SetTextColor(m_settings.text);
    const SeasPlotArea area = PlotArea();
    // The order is the stacking order. The heat map and the zones are solid fills and would hide
    // the grid and the lines if they came later.
    if (m_settings.showHeatMap != 0) DrawHeatMap(dc, area);
    if (m_settings.showZones != 0) DrawZones(dc, area);
    DrawGrid(dc, area);
    DrawLines(dc, area);
    DrawTexts(dc);
    if (m_settings.showHistory != 0) DrawLegend(dc, area);
    // The steps above change the alignment as they need it; the context is handed back with the
    // left and top one.
    dc.SetTextAlign(kTaLeft | kTaTop);
}

void CSeasView::DrawHeatMap(DeviceContext& dc, const SeasPlotArea& area) const {
    const int32_t middle = area.ValueToY(50.0);
    // The shorter of the two vectors sets the limit, since both are indexed with the same slot.
    const int32_t slots = std::min(SlotCount(m_data.riseHeat), SlotCount(m_data.fallHeat));
    for (int32_t s = 0; s < slots; ++s) {
        const int32_t left = area.SlotToX(s);
        // Ending at the next slot's left edge leaves no gaps from rounding. When slots are
        // narrower than a pixel, two can share an edge: at 0.8 pixels a slot, slots 2 and 3 both
        // start at 2, and the maximum keeps slot 2 one pixel wide.
        const int32_t right = std::max(area.SlotToX(s + 1), left + 1);
        const auto i = static_cast<size_t>(s);
        // The heat is a percentage, passed on as a fraction: 40 becomes 0.4. Rising heat fills the
        // half above the value 50, falling heat the half below it.
        dc.FillSolidRect({left, area.Top(), right, middle},
                         ScaleColor(m_settings.heatLong, m_data.riseHeat[i] / 100.0));
        dc.FillSolidRect({left, middle, right, area.Bottom()},
                         ScaleColor(m_settings.heatShort, m_data.fallHeat[i] / 100.0));
    }
}

void CSeasView::DrawZones(DeviceContext& dc, const SeasPlotArea& area) const {
    const CSeries* smoothed = m_data.ExtraRow(CSeasonData::kSmoothed);
    if (smoothed == nullptr) return;
    const int32_t slots =
        std::min({smoothed->GetCount(), SlotCount(m_data.riseZones), SlotCount(m_data.fallZones)});
    for (int32_t s = 0; s < slots; ++s) {
        const double h = smoothed->GetValue(s);
        // The band hangs on the average line, so a slot without an average has no place for one.
        if (IsNoValue(h)) continue;
        const int32_t left = area.SlotToX(s);
        const int32_t right = std::max(area.SlotToX(s + 1), left + 1);
        const int32_t y = area.ValueToY(h);
        const auto i = static_cast<size_t>(s);
        // With an average of 60, a rising zone fills the values 60 to 70 and a falling one 50 to
        // 60. The tests are independent, so a slot can have both.
        if (m_data.riseZones[i] > 0) {
            dc.FillSolidRect({left, area.ValueToY(h + kZoneDepth), right, y}, m_settings.zoneLong);
        }
        if (m_data.fallZones[i] > 0) {
            dc.FillSolidRect({left, y, right, area.ValueToY(h - kZoneDepth)}, m_settings.zoneShort);
        }
    }
}

void CSeasView::DrawGrid(DeviceContext& dc, const SeasPlotArea& area) const {
    const int32_t top = area.Top();
    const int32_t bottom = area.Bottom();
    // The caller's pen is kept from this first selection; the later SelectPen for the frame
    // returns the grid pen, which is dropped.
    Pen old = dc.SelectPen({kPsSolid, 1, m_settings.grid});
    char label[16];
    for (int32_t value = 0; value <= 100; value += 25) {
        const int32_t y = area.ValueToY(value);
        dc.MoveTo(area.Left(), y);
        dc.LineTo(area.Right(), y);
        std::snprintf(label, sizeof label, "%d", value);
        // Half a text height up centres the label on its grid line.
        const int32_t labelTop = y - m_textHeight / 2;
        dc.SetTextAlign(kTaLeft | kTaTop);
        dc.TextOut(area.Right() + m_spaceWidth, labelTop, label);
        // Right alignment makes the label end one space width before the plot, however many digits
        // it has.
        dc.SetTextAlign(kTaRight | kTaTop);
        dc.TextOut(area.Left() - m_spaceWidth, labelTop, label);
    }
    dc.SetTextAlign(kTaLeft | kTaTop);
    int32_t monthStart = 0;
    for (size_t m = 0; m < kMonths.size(); ++m) {
        // Each month's line stands at the sum of the slots before it: with 21 slots in January and
        // 19 in February, FEB starts at slot 21 and MAR at slot 40.
        const int32_t x = area.SlotToX(monthStart);
        dc.MoveTo(x, top);
        dc.LineTo(x, bottom);
        dc.TextOut(x, bottom, kMonths[m]);
        monthStart += m_data.monthSlots[m];
    }
    dc.SelectPen({kPsSolid, 1, m_settings.text});
    dc.MoveTo(area.Left(), top);
    dc.LineTo(area.Left(), bottom);
    dc.LineTo(area.Right(), bottom);
    // LineTo leaves out its end point, so the line aims one pixel past the top to paint the pixel
    // at the top itself.
    dc.LineTo(area.Right(), top - 1);
    dc.SelectPen(old);
}

void CSeasView::DrawLines(DeviceContext& dc, const SeasPlotArea& area) const {
    if (m_settings.showHistory != 0) {
        // Years are drawn in row order, so a later ordinary year can cross over an earlier
        // highlighted one. onlyHighlighted drops the ordinary years but keeps the halves and the
        // average.
        for (int32_t row = FirstShownRow(); row < m_data.yearCount; ++row) {
            if (IsHighlighted(row)) {
                DrawRow(dc, area, m_data.Row(row), m_settings.highlightedLine);
            } else if (m_settings.onlyHighlighted == 0) {
                DrawRow(dc, area, m_data.Row(row), m_settings.historicalLine);
            }
        }
    }
    if (m_settings.showHalves != 0) {
        DrawRow(dc, area, m_data.ExtraRow(CSeasonData::kSmoothed + 1), m_settings.firstHalfLine);
        DrawRow(dc, area, m_data.ExtraRow(CSeasonData::kSmoothed + 2), m_settings.lastHalfLine);
    }
    // Drawn last so that the average lies on top of the years and the halves.
    DrawRow(dc, area, m_data.ExtraRow(CSeasonData::kSmoothed), m_settings.seasonalityLine);
}

void CSeasView::DrawTexts(DeviceContext& dc) const {
    if (m_settings.showNotice != 0) {
        const auto& notice = m_settings.altNotice != 0 ? GetViewServices().altNoticeText
                                                       : GetViewServices().noticeText;
        // The notice is a callable that may be unset; it is asked for its text at each paint.
        if (notice) {
            dc.SetTextAlign(kTaRight | kTaTop);
            dc.TextOut(GetClientRect().right - m_spaceWidth, 0, notice());
        }
    }
    if (m_settings.showStatistics != 0) {
        dc.SetTextAlign(kTaLeft | kTaTop);
        dc.TextOut(m_spaceWidth, 0, m_statistics);
    }
}

void CSeasView::DrawLegend(DeviceContext& dc, const SeasPlotArea& area) const {
    dc.SetTextAlign(kTaLeft | kTaTop);
    char year[16];
    int32_t y = area.Top();
    // Starts at the same row as DrawLines, so the legend begins with the first year plotted. The
    // year is counted from the first row of the data, not the first shown: firstYear 1990 and row
    // 3 give 1993.
    for (int32_t row = FirstShownRow(); row < m_data.yearCount; ++row, y += m_textHeight) {
        const COLORREF back = IsHighlighted(row) ? m_settings.highlightedLine.m_penColor
                                                 : m_settings.historicalLine.m_penColor;
        dc.FillSolidRect({0, y, m_legendWidth, y + m_textHeight}, back);
        // The background is a line colour the settings can change, so the text colour is derived
        // from it for each year.
        dc.SetTextColor(dialogs::ContrastTextColor(back));
        std::snprintf(year, sizeof year, "%d", m_data.firstYear + row);
        dc.TextOut(m_spaceWidth, y, year);
    }
    // Puts back the colour Draw selected, as the last year's contrast colour is still set.
    dc.SetTextColor(m_settings.text);
}
