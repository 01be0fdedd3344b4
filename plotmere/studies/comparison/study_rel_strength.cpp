/*
 * Divides the chart's close by the close of a comparison series and plots the result as a
 * percentage. A load of the chart's series picks the comparison symbol and requests it; the
 * comparison's own load then starts the calculation from bar 0, and updates of either series
 * continue it. The title and the output's name are set from the comparison as part of each
 * completed calculation. A change of symbol or source in the dialog takes the same path as a load
 * of the chart's series.
 */
#include "plotmere/studies/comparison/study_rel_strength.h"

#include <algorithm>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_rel_strength.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/price/study_bars.h"

// There is a single output, so the methods below address it as 0.
CStudyRelStrength::CStudyRelStrength(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id), m_comparison(*chart) {
    commandId = kCommand;
    m_input.studyId = -1;
    style.m_penWidth = 3;
    style.m_penColor = 0xFF0000;
    m_outputs.Add("RS", kMainOutput);
}

// The sector and group numbers come from the chart's series, so another chart symbol can mean
// another comparison. Any source other than those two falls back to the symbol the user typed.
std::string CStudyRelStrength::ComparisonSymbol(const CDataSeries& chartSeries) const {
    switch (source) {
        case kSourceSector:
            return GetServerServices().GetSectorCode(chartSeries.GetSectorNumber());
        case kSourceGroup:
            return GetServerServices().GetGroupCode(chartSeries.GetGroupNumber());
        default:
            return symbol;
    }
}

void CStudyRelStrength::OnSeriesLoaded(int32_t subscriptionId) {
    if (IsMainSeries(subscriptionId)) {
        // Emptying the output and the title takes the old comparison's values out of sight while
        // the new one is awaited. Nothing is calculated in this branch.
        MutableOutput(0)->SetCount(0);
        m_title = "RS()";
        m_comparison.Register();
        const CDataSeries* series = m_chart->GetSeries();
        if (series && series->GetBarCount() > 0)
            m_comparison.Request(ComparisonSymbol(*series), series->GetInterval());
        RebindLineTools();
    } else if (m_comparison.Is(subscriptionId)) {
        // A new comparison can change every ratio, so the calculation has to start at bar 0 and
        // the dependents have to follow.
        m_lastComputedBar = 0;
        ResetDependents();
        Calculate();
    }
}

// Only the comparison's reload counts as a load; one of the chart's series is ignored here.
void CStudyRelStrength::OnSeriesReloaded(int32_t subscriptionId) {
    if (m_comparison.Is(subscriptionId)) OnSeriesLoaded(subscriptionId);
}

void CStudyRelStrength::OnSeriesUpdated(int32_t subscriptionId) {
    if (!m_comparison.Is(subscriptionId) && !IsMainSeries(subscriptionId)) return;
    // A comparison bar that came late or changed meets a chart bar that may
    // lie before the last computed one.
    if (m_comparison.Is(subscriptionId)) ResumeFrom(m_comparison.FirstChartBarOfLastBar());
    Calculate();
}

// With a chart close of 450 and a comparison close of 4500 on the same date the value is 450 /
// 4500 * 100 = 10. The result is a ratio of prices and not of changes, so its size depends on the
// price levels of both series.
void CStudyRelStrength::Calculate() {
    const CDataSeries* chartSeries = m_chart ? m_chart->GetSeries() : nullptr;
    const CDataSeries* comparison = m_comparison.GetSeries();
    if (!chartSeries || !comparison) return;
    const CSeries* close = chartSeries->GetArray(CStudyBars::kClose);
    const int32_t compareClose = CStudyBars::kClose;
    const int32_t n = chartSeries->GetBarCount();
    GrowOutputs(n);
    double* values = MutableOutput(0)->GetBuffer();
    // Starts on the last computed bar itself, not the one after, because its close may have
    // changed since.
    for (int32_t i = std::max(m_lastComputedBar, 0); i < n; ++i) {
        double other = kNoValue;
        const double own = close ? close->GetValue(i) : kNoValue;
        const bool found = comparison->GetValueAtDate(compareClose, chartSeries->GetDate(i), other);
        // A missing date, a missing close on either side or a zero divisor gives an empty bar.
        // Nothing is carried over from the bar before, so a gap in the comparison stays a gap
        // here.
        const bool valid = found && !IsNoValue(own) && !IsNoValue(other) && other != 0;
        values[i] = valid ? own / other * 100 : kNoValue;
    }
    // The loop writes straight into the buffer, which does not change the count; this makes the
    // new bars part of the output.
    MutableOutput(0)->SetCount(n);
    const int32_t kind = comparison->GetKind();
    // Sector and group indexes go by their name, other series by their symbol: a comparison whose
    // symbol is $SPX gives "RS($SPX)".
    m_title = "RS(" +
              (kind == kKindSectorIndex || kind == kKindGroupIndex ? comparison->GetName()
                                                                   : comparison->GetSymbol()) +
              ")";
    RetitleOutput(0, m_title);
    FinishCalculation(n, {{GetOutput(0), &style}});
}

void CStudyRelStrength::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                             const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    DrawMainOutput(dc, rect, scale, timeScale, display == kHistogram);
}

void CStudyRelStrength::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // A histogram needs zero inside the range because its bars start there; a line can use a
    // tighter range.
    if (display == kHistogram) {
        RangeFromZero(*this, {GetOutput(0), style.m_penColor}, firstBar, lastBar);
    } else {
        MainRangeFormB(firstBar, lastBar);
    }
}

void CStudyRelStrength::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& output = *GetOutput(0);
    if (!ReportsBar(*this, output, bar)) return;
    SetReportRow(chart.reportTable, "RS", valueFormat, output, bar, secondBar, style.m_penColor);
}

int32_t CStudyRelStrength::EditProperties(CStudyInputList& inputs) {
    using S = CStudyRelStrength;
    using V = RelStrengthValues;
    // The values read back are forced into what the other methods know: the source is held between
    // kSourceSymbol and kSourceGroup, and a display that is not the histogram becomes the line.
    static const DialogBindings<S, V> bindings{
        param::Clamped(&S::source, &V::source, kSourceSymbol, kSourceGroup),
        param::Same(&S::symbol, &V::symbol),
        param::Custom<S, V>(
            [](const S& s, V& v) { v.display = s.display; },
            [](S& s, const V& v) { s.display = v.display == kHistogram ? kHistogram : kLine; }),
        param::ValueFormat(&S::valueFormat, &V::priceFormat),
        param::Style(&S::style, &V::line),
    };
    CDlgPropRelStrength dialog;
    // Taken before the dialog runs, since the bindings write the new values into these same
    // fields.
    const std::string symbolBefore = symbol;
    const int32_t sourceBefore = source;
    const int32_t result = EditStudyProperties(*this, inputs, dialog, bindings);
    // Anything but OK ends here, before the scale or the comparison is touched.
    if (result != kDialogOk) return result;
    // The value scale holds a format code of its own, which would otherwise keep showing the old
    // format.
    valueScale.formatCode = valueFormat;
    // Another comparison is asked for at once, not at the chart's next load.
    if ((symbol != symbolBefore || source != sourceBefore) && m_chart)
        OnSeriesLoaded(m_chart->subscriptionId);
    return result;
}

const StudyRecord& CStudyRelStrength::Record() {
    using S = CStudyRelStrength;
    // Display is limited to the two listed values and source to its range, matching the limits the
    // dialog bindings set. The title is not stored; it is built again by Calculate.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Text(kTagSymbol, &S::symbol),
         record::OneOf(kTagDisplay, &S::display, {kLine, kHistogram}),
         record::Int(kTagValueFormat, &S::valueFormat),
         record::Range(kTagSource, &S::source, kSourceSymbol, kSourceGroup)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
