/*
 * Draws a second symbol's prices on the chart's bars, in a form of its own or in the chart's.
 * Loads and updates of either series lead to Calculate, which copies five arrays of the second
 * series onto the chart's bar times and derives Heikin-Ashi prices from them. Drawing, value range
 * and report rows all ask DrawnChartType which set of prices applies, so the three stay in step.
 * The kind of the loaded series, kept by Calculate, reduces range and report to the close where a
 * bar has one value.
 */
#include "plotmere/studies/comparison/study_secondary_chart.h"

#include <algorithm>
#include <climits>

#include "plotmere/charts/plot/chart_types.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_secondary_chart.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

// The name is used twice: as the output's first name and, after the symbol, as the end of its
// later one.
struct NamedOutput {
    const char* name;
    int32_t flags;
};
// The order must match the Output enum, by which the outputs are fetched. The first five must also
// match the second series' arrays, because Calculate uses one index for both.
constexpr NamedOutput kChartOutputs[] = {
    {"Open", CStudy::kOpenField},
    {"High", CStudy::kHighField},
    {"Low", CStudy::kLowField},
    {"Close", CStudy::kCloseField | CStudy::kMainOutput},
    {"Volume", 0},
    {"HAOpen", 0},
    {"HAHigh", 0},
    {"HALow", 0},
    {"HAClose", 0},
};
// The outputs copied from the second series, in its arrays' order.
constexpr int32_t kCopied = 5;

}  // namespace

// The base gets a null input and the input id is -1, since the prices come from the subscription
// and not from another study.
CStudySecondaryChart::CStudySecondaryChart(CStudy*, CChartData* chart, int32_t id)
    : RecordedStudy(nullptr, chart, id), m_series(*chart) {
    commandId = kCommand;
    overlay = -1;
    m_input.studyId = -1;
    for (const NamedOutput& o : kChartOutputs) m_outputs.Add(o.name, o.flags);
}

// Shared by the chart's load and the dialog. Without chart bars the request is left out, and the
// next load of the chart's series makes it.
void CStudySecondaryChart::RequestSeries() {
    m_series.Register();
    const CDataSeries* chartSeries = m_chart->GetSeries();
    if (chartSeries && chartSeries->GetBarCount() > 0)
        m_series.Request(symbol, chartSeries->GetInterval());
}

void CStudySecondaryChart::OnSeriesLoaded(int32_t subscriptionId) {
    if (IsMainSeries(subscriptionId)) {
        RequestSeries();
        // The chart's bars are new: none of the old alignment holds.
        ResetCalculation();
        ResetDependents();
        // A second series that is already there can be aligned to the new bars at once. If it is
        // not, Calculate returns early and its own load does the work.
        Calculate();
        RebindLineTools();
    } else if (m_series.Is(subscriptionId)) {
        ResetCalculation();
        ResetDependents();
        Calculate();
    }
}

// Passes on a reload of the second series alone; the chart's is ignored here.
void CStudySecondaryChart::OnSeriesReloaded(int32_t subscriptionId) {
    if (m_series.Is(subscriptionId)) OnSeriesLoaded(subscriptionId);
}

void CStudySecondaryChart::OnSeriesUpdated(int32_t subscriptionId) {
    if (!m_series.Is(subscriptionId) && !IsMainSeries(subscriptionId)) return;
    // Every chart bar from the first at or after the second series' last bar
    // takes that bar.
    if (m_series.Is(subscriptionId)) ResumeFrom(m_series.FirstChartBarOfLastBar());
    Calculate();
}

void CStudySecondaryChart::Calculate() {
    const CDataSeries* chartSeries = m_chart ? m_chart->GetSeries() : nullptr;
    const CDataSeries* own = m_series.GetSeries();
    // Until both series exist the outputs, the title and the series kind stay as they are.
    if (!chartSeries || !own) return;
    const int32_t n = chartSeries->GetBarCount();
    const int32_t ownBars = own->GetBarCount();
    GrowOutputs(n);
    const CSeries* arrays[kCopied];
    double* values[kCopied];
    for (int32_t k = 0; k < kCopied; ++k) {
        arrays[k] = own->GetArray(k);
        values[k] = MutableOutput(k)->GetBuffer();
    }
    // The last computed bar is done again, as either series may have changed it.
    for (int32_t i = std::max(m_lastComputedBar, 0); i < n; ++i) {
        // Dates past the last bar (the future) count as the last bar.
        const int32_t bar = std::min(own->FindBarAtOrBefore(chartSeries->GetDate(i)), ownBars - 1);
        for (int32_t k = 0; k < kCopied; ++k)
            values[k][i] = bar >= 0 && arrays[k] ? arrays[k]->GetValue(bar) : kNoValue;
    }
    // The counts must be set before the next call, which reads four of these outputs as its input.
    for (int32_t k = 0; k < kCopied; ++k) MutableOutput(k)->SetCount(n);
    // Gets the same start as the copy above, so both sets of prices are renewed over the same
    // bars. A Heikin-Ashi open builds on the bar before it, so a change in an early bar carries on
    // into later ones.
    CalcHeikinAshiSeries(*GetOutput(kOpen), *GetOutput(kHigh), *GetOutput(kLow), *GetOutput(kClose),
                         *MutableOutput(kHAOpen), *MutableOutput(kHAHigh), *MutableOutput(kHALow),
                         *MutableOutput(kHAClose), m_lastComputedBar);
    m_seriesKind = own->GetKind();
    m_title = own->GetSymbol();
    // For the symbol $SPX the names become "$SPX:Open", "$SPX:High" and so on.
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kChartOutputs)); ++k)
        RetitleOutput(k, m_title + ":" + kChartOutputs[k].name);
    FinishCalculation(n);
}

// An Equivolume chart overrides the style. With the as-chart style, line, candles and Heikin-Ashi
// are followed and other chart types become bars. The chart must be set, as its type is read
// first.
int32_t CStudySecondaryChart::DrawnChartType() const {
    const int32_t chartType = m_chart->chartType;
    if (chartType == CChartData::kEquivolume) return chartType;
    switch (displayStyle) {
        case kStyleCandles:
            return CChartData::kCandles;
        case kStyleHeikinAshi:
            return CChartData::kHeikinAshi;
        case kStyleLine:
            return CChartData::kLine;
        case kStyleAsChart:
            if (chartType == CChartData::kLine || chartType == CChartData::kCandles ||
                chartType == CChartData::kHeikinAshi)
                return chartType;
            return CChartData::kBars;
        default:
            return CChartData::kBars;
    }
}

void CStudySecondaryChart::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    // Both price sets are handed over, and the chart type passed below tells which is meant. An
    // empty close output is reported as not computed.
    const plot::PriceSeries prices{*GetOutput(kOpen),  *GetOutput(kHigh),   *GetOutput(kLow),
                                   *GetOutput(kClose), *GetOutput(kHAOpen), *GetOutput(kHAHigh),
                                   *GetOutput(kHALow), *GetOutput(kHAClose)};
    plot::DrawPrices(*ctx, prices,
                     {.chartType = DrawnChartType(),
                      .computed = GetOutput(kClose)->GetCount() > 0,
                      .singleValue = SingleValue()});
}

void CStudySecondaryChart::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (GetOutput(kClose)->GetCount() == 0) {
        SetFixedRange(*this, 1.0, 0.0);
        return;
    }
    // The chart is tested first because DrawnChartType reads it.
    const bool heikinAshi = m_chart && DrawnChartType() == CChartData::kHeikinAshi;
    const CSeries& close = *GetOutput(kClose);
    const RangedOutput label[] = {{&close, kLabelBackground}};
    // Highs and lows must come from the set that is drawn: a plain high of 105 can differ from the
    // Heikin-Ashi one.
    RangeOfBands(*this, *GetOutput(heikinAshi ? kHAHigh : kHigh),
                 *GetOutput(heikinAshi ? kHALow : kLow), close, label, firstBar, lastBar);
    // A series with one value a bar is ranged by its close too. The last bar is cut to the closes
    // present, so 120 with 100 closes becomes 99.
    if (SingleValue() && lastBar >= 0 && m_lastComputedBar >= firstBar)
        WidenValueRange(*this, close, firstBar, std::min(lastBar, close.GetCount() - 1));
}

void CStudySecondaryChart::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    if (!report || bar < 0 || bar >= GetOutput(kClose)->GetCount()) return;
    // Without an anchor there is no second bar to compare with, and INT_MAX is a position that no
    // bar can have.
    const int32_t comparison = chart.anchor != 0 ? secondBar : INT_MAX;
    const platform::ui::COLORREF color = chart.colors[kColorOhlcBars];
    const auto row = [&](int32_t i) {
        const CSeries& output = *GetOutput(i);
        SetReportRow(chart.reportTable, output.GetName(), kPriceFormat, output, bar, comparison,
                     color);
    };
    if (!SingleValue()) {
        // Relies on open, high and low standing side by side in the enum in both sets: 0 to 2 for
        // the plain prices, 5 to 7 for Heikin-Ashi. The close row below is the plain one in both
        // cases.
        const int32_t first = DrawnChartType() == CChartData::kHeikinAshi ? kHAOpen : kOpen;
        for (int32_t i = first; i < first + 3; ++i) row(i);
    }
    row(kClose);
}

// The stored and the listed order differ from 2 on: stored 2, 3, 4 show as 3, 4, 2, while 0 and 1
// are the same in both. DialogToStyle is the reverse, so the two must change together.
int32_t CStudySecondaryChart::StyleToDialog(int32_t style) {
    switch (style) {
        case kStyleLine:
            return 3;
        case kStyleAsChart:
            return 4;
        case kStyleHeikinAshi:
            return 2;
        default:
            return style;
    }
}

// An index outside the list becomes bars, so a value that is not a style is not stored.
int32_t CStudySecondaryChart::DialogToStyle(int32_t index) {
    switch (index) {
        case 2:
            return kStyleHeikinAshi;
        case 3:
            return kStyleLine;
        case 4:
            return kStyleAsChart;
        default:
            return index == kStyleCandles ? kStyleCandles : kStyleBars;
    }
}

int32_t CStudySecondaryChart::EditProperties(CStudyInputList& inputs) {
    using S = CStudySecondaryChart;
    using V = SecondaryChartValues;
    // The style passes through the two converters because the dialog counts in its own order;
    // symbol and overlay are copied as they are.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::symbol, &V::symbol),
        param::Custom<S, V>([](const S& s, V& v) { v.style = StyleToDialog(s.displayStyle); },
                            [](S& s, const V& v) { s.displayStyle = DialogToStyle(v.style); }),
        param::Same(&S::overlay, &V::onMainChart),
    };
    CDlgPropSecondaryChart dialog;
    const std::string before = symbol;
    const int32_t result = EditStudyProperties(*this, inputs, dialog, bindings);
    // A new style or overlay flag needs no new data. RequestSeries does not clear the outputs
    // itself; the recalculation follows in OnSeriesLoaded when the new series arrives.
    if (result == kDialogOk && symbol != before) RequestSeries();
    return result;
}

// Gives the second series, not the chart's, since the prices here come from it.
const CDataSeries* CStudySecondaryChart::GetRootSeries() const {
    return m_series.GetSeries();
}

const StudyRecord& CStudySecondaryChart::Record() {
    using S = CStudySecondaryChart;
    // The style is stored by the kStyle values, whose range 0 to 4 is given here, and not by the
    // dialog's order. The title and the series kind are left out, as Calculate sets both from the
    // loaded series.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Text(kTagSymbol, &S::symbol),
         record::Range(kTagStyle, &S::displayStyle, kStyleBars, kStyleHeikinAshi)},
        {record::ValueScale(), record::Tools()}};
    return shape;
}
