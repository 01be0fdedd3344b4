/*
 * Classifies the trend of each bar from highs and lows and shows it as coloured background columns
 * and a text row, not as a line. One calculation call writes both the index and a signed colour
 * code per bar; the sign tells the side and the magnitude the colour, and TrendOf later decodes it
 * for the report. The calculation runs on the chart's bars, or on a separate interval's bars with
 * mapping afterwards, and both paths carry their running averages in m_state, which
 * ResetCalculation clears.
 */
#include "plotmere/studies/quenlor/study_qtd.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/core/chart_data/report_table.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qtd.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_dti_source.h"
#include "plotmere/studies/sources/script_source.h"

CStudyQTD::CStudyQTD(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    // Selecting the high output here is what makes the series returned by BeginCalculation the
    // high; the low is fetched separately.
    m_input.outputIndex = kHighOutput;
    m_outputs.Add("QTD", kMainOutput);
    m_outputs.Add("Colors", kHiddenOutput);
    m_outputs.Add("SQTD", kHiddenOutput);
    m_outputs.Add("SColors", kHiddenOutput);
}

void CStudyQTD::CalculateBuiltIn() {
    const CSeries* high = BeginCalculation(kMinimumBars, kPriceOutputs, 0, kSourceQTD);
    if (!high) return;
    // The down and rally colours are negated so the sign can separate the sides even when colours
    // coincide. With the defaults, pullback is passed as 255 and down as -255, though both are
    // 0x0000FF.
    CalcQTDSeries(*high, *InputOutput(kLowOutput), *MutableOutput(kQTD), *MutableOutput(kColors),
                  m_lastComputedBar, kFirstPeriod, kSecondPeriod, kThirdPeriod,
                  static_cast<double>(upColor), static_cast<double>(pullbackColor),
                  -static_cast<double>(downColor), -static_cast<double>(rallyColor), kThreshold,
                  m_state);
    FinishCalculation(high->GetCount());
}

void CStudyQTD::CalculateFromSources() {
    // As on the chart's bars, an input without high and low gives nothing.
    if (!GetInputStudy() || GetInputStudy()->GetOutputs().GetSize() < kPriceOutputs) return;
    // The low is checked before BeginSourceCalculation, so a source without one leaves the method
    // before a calculation has begun.
    const CSeries* low = GetScriptSources().back()->GetSeriesAt(kLowOutput);
    if (!low) return;
    const CSeries* high = BeginSourceCalculation(kMinimumBars, kSourceQTD);
    if (!high) return;
    CalcQTDSeries(*high, *low, *MutableOutput(kSourceQTD), *MutableOutput(kSourceColors),
                  GetSourceLastComputedBar(), kFirstPeriod, kSecondPeriod, kThirdPeriod,
                  static_cast<double>(upColor), static_cast<double>(pullbackColor),
                  -static_cast<double>(downColor), -static_cast<double>(rallyColor), kThreshold,
                  m_state);
    // The colours are mapped as well as the index, because the background and the report read
    // kColors.
    MapIntervalValues(*GetOutput(kSourceQTD), *MutableOutput(kQTD));
    MapIntervalValues(*GetOutput(kSourceColors), *MutableOutput(kColors));
    FinishSourceCalculation(high->GetCount());
}

void CStudyQTD::ResetCalculation() {
    CIntervalStudy::ResetCalculation();
    // The averages must restart from zero together with the base state; otherwise a recalculation
    // from the first bar would continue from old values.
    std::fill(std::begin(m_state), std::end(m_state), 0.0);
}

void CStudyQTD::FormatTitle(std::string& title) const {
    title = longTitle ? "Trend Direction" : "QTD";
}

int32_t CStudyQTD::DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                  const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    if (GetOutput(kQTD)->GetCount() == 0) return 0;
    if (const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale))
        plot::DrawColorColumns(*ctx, *GetOutput(kColors));
    return 0;
}

void CStudyQTD::ComputeValueRange(int32_t, int32_t) {
    SetFixedRange(*this, 1.0, -1.0);
}

CStudyQTD::Trend CStudyQTD::TrendOf(double v) const {
    // This test has to precede the cast, since converting a NaN or infinite double to an integer
    // type is undefined in C++.
    if (IsNoValue(v) || !std::isfinite(v)) return {kNoValue, 0};
    const auto color = static_cast<platform::ui::COLORREF>(std::fabs(v));
    // With the default colours, 65280 gives the up text and 255 the correction text, while -255
    // gives the down text and -65280 the correction text again.
    if (v > 0 && color == upColor) return {kUpTrendText, color};
    if (v < 0 && color == downColor) return {kDownTrendText, color};
    return {kCorrectionText, color};
}

void CStudyQTD::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& colors = *GetOutput(kColors);
    if (!ReportsBar(*this, colors, bar)) return;
    const Trend now = TrendOf(colors.GetValue(bar));
    const Trend then = TrendOf(ComparisonValue(colors, secondBar));
    chart.reportTable.SetRow("QTD", CReportTable::kTextResource, now.text, then.text, now.color,
                             then.color);
}

int32_t CStudyQTD::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQTD;
    using V = QTDValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::upColor, &V::upColor),
        param::Same(&S::pullbackColor, &V::pullbackColor),
        param::Same(&S::downColor, &V::downColor),
        param::Same(&S::rallyColor, &V::rallyColor),
        param::Same(&S::longTitle, &V::longTitle),
        param::Interval(&S::interval, &V::interval),
    };
    CDlgPropQTD dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyQTD::CreateScriptSource(CScriptSource& previous) {
    // A source with no fields offers nothing to compute from, so the caller gets null.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptDTISource>(previous, kFirstPeriod, kSecondPeriod, kThirdPeriod);
}

const StudyRecord& CStudyQTD::Record() {
    using S = CStudyQTD;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Color(kTagUpColor, &S::upColor),
         record::Color(kTagPullbackColor, &S::pullbackColor),
         record::Color(kTagDownColor, &S::downColor), record::Color(kTagRallyColor, &S::rallyColor),
         record::Int(kTagLongTitle, &S::longTitle), record::Int(kTagInterval, &S::interval)},
        {record::ValueScale(), record::Tools()}};
    return shape;
}
