/*
 * Computes two smoothed lines, one from the typical price and one from the Heikin-Ashi close, and
 * draws and reports them. Each input passes through two triple averages in a row, and the zero-lag
 * step combines the two results into the line. The averages' state is kept between runs together
 * with the bar it belongs to, so a run that starts at that bar continues and a run from elsewhere
 * begins again at bar 0. On an interval the lines go to separate outputs first and are then mapped
 * onto the chart's bars.
 */
#include "plotmere/studies/confirmation/study_qhal.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/heikin_ashi.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_zlha.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_source.h"

CStudyQHAL::CStudyQHAL(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    zltpStyle.m_penColor = 0xFF0000;
    zlhaStyle.m_penColor = 0x0000FF;
    // Outputs are fetched by index, so the order of the Add calls must agree with the index
    // constants used below.
    m_outputs.Add("ZLTP", kMainOutput);
    m_outputs.Add("ZLHA", 0);
    for (const char* name :
         {"HAClose", "TEMAZL1", "TEMAZL2", "TEMAZLHA1", "TEMAZL2HA", "SZLTP", "SZLHA"})
        m_outputs.Add(name, kHiddenOutput);
}

// A run over 300 bars leaves m_stateBar at 299: a next run from 299 continues, while one from 120
// is turned into a full run from 0. One bar number serves the four average states and m_haOpen
// because they advance together here.
void CStudyQHAL::ComputeLines(const CSeriesView& open, const CSeriesView& high,
                              const CSeriesView& low, const CSeriesView& close, int32_t start,
                              int32_t zltp, int32_t zlha) {
    // The averages resume from the state the last run left at its last bar;
    // a run from anywhere else (a rewind) starts them afresh.
    if (start != m_stateBar) start = 0;
    // Goes straight into the first average; unlike the Heikin-Ashi close it is not kept as an
    // output.
    const CTypicalPriceView typical(&high, &low, &close);
    CSeries& tema1 = *MutableOutput(kTema1);
    CSeries& tema2 = *MutableOutput(kTema2);
    // Each of the four passes has its own element of m_tema, since a shared one would mix the
    // averages of different series. The second pass reads what the first wrote, so their order is
    // fixed.
    CalcTEMASeries(typical, tema1, start, length, m_tema[0]);
    CalcTEMASeries(tema1, tema2, start, length, m_tema[1]);
    CalcZeroLagSeries(tema1, tema2, *MutableOutput(zltp), start);

    CSeries& haClose = *MutableOutput(kHAClose);
    CSeries& temaHA1 = *MutableOutput(kTemaHA1);
    CSeries& temaHA2 = *MutableOutput(kTemaHA2);
    // A Heikin-Ashi open depends on the bar before it, so m_haOpen has to be carried from run to
    // run.
    CalcHeikinAshiCloseSeries(open, high, low, close, haClose, m_haOpen, start);
    CalcTEMASeries(haClose, temaHA1, start, length, m_tema[2]);
    CalcTEMASeries(temaHA1, temaHA2, start, length, m_tema[3]);
    CalcZeroLagSeries(temaHA1, temaHA2, *MutableOutput(zlha), start);
    // The last bar's index, not the count, because the next run computes that bar again. With no
    // bars it is 0, not the -1 of a reset.
    m_stateBar = std::max(close.GetCount() - 1, 0);
}

void CStudyQHAL::CalculateBuiltIn() {
    // A length of 0 or less still asks for one bar.
    const CSeries* close = BeginCalculation(std::max(length, 1), kPriceOutputs, 0, kSourceZLTP);
    if (!close) return;
    ComputeLines(*InputOutput(kOpenOutput), *InputOutput(kHighOutput), *InputOutput(kLowOutput),
                 *close, m_lastComputedBar, kZLTP, kZLHA);
    FinishCalculation(close->GetCount(),
                      {{GetOutput(kZLTP), &zltpStyle}, {GetOutput(kZLHA), &zlhaStyle}});
}

// In this mode the averages and the Heikin-Ashi close hold the interval's bars, as ComputeLines
// writes them at the same places in both modes; only the two finished lines are mapped onto the
// chart.
void CStudyQHAL::CalculateFromSources() {
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* open = source.GetSeriesAt(kOpenOutput);
    const CSeries* high = source.GetSeriesAt(kHighOutput);
    const CSeries* low = source.GetSeriesAt(kLowOutput);
    if (!open || !high || !low) return;
    const CSeries* close = BeginSourceCalculation(std::max(length, 1), kHAClose);
    if (!close) return;
    ComputeLines(*open, *high, *low, *close, GetSourceLastComputedBar(), kSourceZLTP, kSourceZLHA);
    MapIntervalValues(*GetOutput(kSourceZLTP), *MutableOutput(kZLTP));
    MapIntervalValues(*GetOutput(kSourceZLHA), *MutableOutput(kZLHA));
    FinishSourceCalculation(close->GetCount(),
                            {{GetOutput(kZLTP), &zltpStyle}, {GetOutput(kZLHA), &zlhaStyle}});
}

void CStudyQHAL::ResetCalculation() {
    CIntervalStudy::ResetCalculation();
    // No start bar equals -1, so the next run begins at 0 instead of continuing from old averages.
    m_stateBar = -1;
}

void CStudyQHAL::FormatTitle(std::string& title) const {
    title = "QHAL(" + std::to_string(length) + ")";
}

void CStudyQHAL::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetLastComputedBar() == 0) return;
    plot::DrawLine(*ctx, *GetOutput(kZLTP), zltpStyle);
    plot::DrawLine(*ctx, *GetOutput(kZLHA), zlhaStyle);
}

void CStudyQHAL::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Only the two drawn lines set the range; the hidden averages are left out.
    const RangedOutput outputs[] = {{GetOutput(kZLTP), zltpStyle.m_penColor},
                                    {GetOutput(kZLHA), zlhaStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyQHAL::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& zltp = *GetOutput(kZLTP);
    // ZLTP alone decides whether the bar is reported, for both rows.
    if (!ReportsBar(*this, zltp, bar)) return;
    SetReportRow(chart.reportTable, "ZLTP", GetValueFormat(), zltp, bar, secondBar,
                 zltpStyle.m_penColor);
    SetReportRow(chart.reportTable, "ZLHA", GetValueFormat(), *GetOutput(kZLHA), bar, secondBar,
                 zlhaStyle.m_penColor);
}

int32_t CStudyQHAL::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQHAL;
    using V = ZLHAValues;
    // Built once and shared by the class, so the entries name members instead of holding one
    // study's values.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::zltpStyle, &V::zltpLine),
        param::Style(&S::zlhaStyle, &V::zlhaLine),
    };
    CDlgPropZLHA dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQHAL::Record() {
    using S = CStudyQHAL;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::zltpStyle), record::Member(&S::zlhaStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
