// The script study on the chart: its outputs drawn by display type, its value
// range and scale labels, its rows of the data window.
#include <algorithm>

#include "platform/ui/gdi/device_context.h"
#include "plotmere/charts/plot/display_types.h"
#include "plotmere/core/series/series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/controls/named_colors.h"
#include "plotmere/scripting/study/script_study.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_field.h"

namespace {

// COLORREF keeps red in its lowest byte, so this value is pure red, not blue.
constexpr platform::ui::COLORREF kErrorText = 0x0000FF;
constexpr platform::ui::COLORREF kErrorBackground = 0xFFFFFF;
constexpr int32_t kMostDecimals = 10;

// A field's decimals as a value format code (1-10 decimals, 0 none).
int32_t FormatOf(const CScriptField& field) {
    // Clamping keeps the code in the range the format understands: -1 becomes 0, 12 becomes 10,
    // and 4 stays 4.
    return std::clamp(field.GetDecimals(), 0, kMostDecimals);
}

// The braces fill DisplayBands by position, so the order here (upper value, lower value, upper
// colour, lower colour) has to follow the struct's own.
plot::DisplayBands BandsOf(const CScriptField& field) {
    return {field.GetUpperBand(), field.GetLowerBand(), field.GetUpperBandColor(),
            field.GetLowerBandColor()};
}

bool IsHistogramLike(int32_t displayType) {
    return displayType == plot::kDisplayHistogram || displayType == plot::kDisplayColumns;
}

}  // namespace

// A script error replaces the whole drawing with one line of text. Otherwise the visible fields
// are drawn in the order of m_fields, so a later field paints over an earlier one.
void CScriptStudy::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                        const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    if (m_error) {
        // The saved state lets RestoreDC(-1) below undo the font, alignment and colours together,
        // so whatever is drawn next on this device context does not inherit them.
        dc.SaveDC();
        dc.SelectFont(m_chart->GetFont());
        dc.SetTextAlign(platform::ui::kTaBottom);
        dc.SetBkMode(platform::ui::kOpaque);
        dc.SetBkColor(kErrorBackground);
        dc.SetTextColor(kErrorText);
        dc.TextOut(rect.left + m_chart->spaceWidth, rect.bottom, "Error In Script");
        dc.RestoreDC(-1);
        return;
    }
    if (!m_computed) return;
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    for (const auto& field : m_fields) {
        if (field->IsHidden()) continue;
        plot::DrawByDisplayType(*ctx, *field->GetSeries(), field->Style(), field->GetDisplayType(),
                                BandsOf(*field));
    }
}

void CScriptStudy::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // WidenValueRange can only extend the range, so the range of the previous call has to go
    // first.
    ClearValueRange(*this);
    bool fromZero = false;
    for (const auto& field : m_fields) {
        if (field->IsHidden()) continue;
        WidenValueRange(*this, *field->GetSeries(), firstBar, lastBar);
        fromZero = fromZero || IsHistogramLike(field->GetDisplayType());
    }
    // Bars stand on the zero line, so one visible histogram or column field pulls zero into the
    // range of the whole study: values from 3 to 8 give 0 to 8, and values from -5 to -2 give -5
    // to 0.
    if (fromZero) {
        rangeMax = std::max(rangeMax, 0.0);
        rangeMin = std::min(rangeMin, 0.0);
    }
    if (!lastValueLabel || !m_computed) return;
    ResetValueLabels(*this);
    // The labels follow the view. With bars computed up to 99, a view ending at bar 60 labels the
    // values of bar 60, while one ending at 110 labels those of bar 99.
    const int32_t bar = std::min(m_lastComputedBar, lastBar);
    for (const auto& field : m_fields) {
        if (field->IsHidden()) continue;
        const double value = field->GetSeries()->GetValue(bar);
        if (IsNoValue(value)) continue;
        const platform::ui::COLORREF color = field->Style().m_penColor;
        valueScale.AddLabel(value, FormatOf(*field), dialogs::ContrastTextColor(color), color);
    }
}

void CScriptStudy::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    if (!report || bar < 0) return;
    for (const auto& field : m_fields) {
        const CSeries& output = *field->GetSeries();
        // An output can hold fewer values than the chart has bars. One with 50 values covers bars
        // 0 to 49, so at bar 50 it gets no row.
        if (field->IsHidden() || bar >= output.GetCount()) continue;
        SetReportRow(chart.reportTable, output.GetName(), FormatOf(*field), output, bar, secondBar,
                     field->Style().m_penColor);
    }
}

int32_t CScriptStudy::GetValueFormat() const {
    // The first field speaks for the whole study, hidden or not; front() requires that m_fields is
    // not empty.
    return FormatOf(*m_fields.front());
}
