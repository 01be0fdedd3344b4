/*
 * Turns the input's high, low and close into a momentum line through a fixed chain of steps, each
 * reading the series the one before it wrote. Both entry points share that chain: on the chart's
 * own bars the result goes straight into the main output, while on a separate interval it goes
 * into a working output first and is then mapped onto the chart's bars. The two averages carry
 * state from run to run, so a run can start at the last computed bar. Drawing, range and report
 * read only the main output.
 */
#include "plotmere/studies/quenlor/study_qzlm.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qzlm.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

// The order of the Add calls fixes the outputs' indexes, so it must stay that of the Output enum:
// "QZLM" is 0, "ZLTP" 1, "TEMAZL1" 2, "TEMAZL2" 3 and "STACK" 4.
CStudyQZLM::CStudyQZLM(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0xFFCC00;
    style.m_levelSet.AddDefaultSet(3);
    m_outputs.Add("QZLM", kMainOutput);
    m_outputs.Add("ZLTP", kHiddenOutput);
    m_outputs.Add("TEMAZL1", kHiddenOutput);
    m_outputs.Add("TEMAZL2", kHiddenOutput);
    m_outputs.Add("STACK", kHiddenOutput);
}

void CStudyQZLM::CalculateSteps(const CSeriesView& high, const CSeriesView& low,
                                const CSeriesView& close, CSeries& momentum, int32_t start) {
    const CTypicalPriceView typical(&high, &low, &close);
    CSeries& first = *MutableOutput(kFirstTEMA);
    CSeries& second = *MutableOutput(kSecondTEMA);
    CSeries& zeroLag = *MutableOutput(kZeroLag);
    // Each average has a state array of its own; sharing one would mix the sums of the price with
    // those of the already smoothed series. The second pass reads what the first has just written,
    // so the two can't be swapped.
    CalcTEMASeries(typical, first, start, kSmoothing, m_firstState);
    CalcTEMASeries(first, second, start, kSmoothing, m_secondState);
    // With 100 in the first average and 98 in the second, the zero-lag value is 2 x 100 - 98 =
    // 102.
    CalcZeroLagSeries(first, second, zeroLag, start);
    CalcROCSeries(zeroLag, momentum, start, kMomentum);
}

void CStudyQZLM::CalculateBuiltIn() {
    const CSeries* close = BeginCalculation(kMinimumBars, kPriceOutputs, 0, kStack);
    // Without a close the run stops here, before the carried states or the last computed bar are
    // touched by the steps below.
    if (!close) return;
    CalculateSteps(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                   *MutableOutput(kQZLM), m_lastComputedBar);
    FinishCalculation(close->GetCount(), {{GetOutput(kQZLM), &style}});
}

void CStudyQZLM::CalculateFromSources() {
    const CSeries* high = nullptr;
    const CSeries* low = nullptr;
    if (!SourceHighLow(high, low)) return;
    // The high and low are fetched before the calculation begins, so a missing one leaves the
    // function with nothing started.
    const CSeries* close = BeginSourceCalculation(kMinimumBars, kZeroLag);
    if (!close) return;
    // The start comes from the interval's own last computed bar, because the steps count interval
    // bars here and not the chart's. For the same reason the momentum can't go directly into
    // "QZLM", whose values stand on the chart's bars.
    CalculateSteps(*high, *low, *close, *MutableOutput(kStack), GetSourceLastComputedBar());
    MapIntervalValues(*GetOutput(kStack), *MutableOutput(kQZLM));
    FinishSourceCalculation(close->GetCount(), {{GetOutput(kQZLM), &style}});
}

void CStudyQZLM::FormatTitle(std::string& title) const {
    title = "QZLM";
}

void CStudyQZLM::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& qzlm = *GetOutput(kQZLM);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || qzlm.GetCount() == 0) return;
    // Zero line and levels go first so that the momentum line is painted over them.
    DrawZeroLine(*ctx, zeroLineColor);
    DrawLevelDisplay(*ctx, levels, {&qzlm});
    plot::DrawLine(*ctx, qzlm, style);
}

void CStudyQZLM::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    RangeFormB(*this, {GetOutput(kQZLM), style.m_penColor}, firstBar, lastBar);
}

void CStudyQZLM::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qzlm = *GetOutput(kQZLM);
    // A bar for which ReportsBar declines adds no row to the table.
    if (!ReportsBar(*this, qzlm, bar)) return;
    SetReportRow(chart.reportTable, "QZLM", GetValueFormat(), qzlm, bar, secondBar,
                 style.m_penColor);
}

int32_t CStudyQZLM::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQZLM;
    using V = QZLMValues;
    // Built once, on the first call, and shared by every study of this type: the bindings hold
    // member pointers, and the study being edited is passed in as *this.
    static const DialogBindings<S, V> bindings{
        param::Levels(&S::levels, &V::bands),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    CDlgPropQZLM dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQZLM::Record() {
    using S = CStudyQZLM;
    // JoinItems makes one list of three groups: the level mode, the level values and this study's
    // own two tags. The shape is static, so the returned reference stays valid after the call.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   JoinItems({{oscillator_levels::ModeItem<S>()},
                                              oscillator_levels::ValueItems<S>(),
                                              {record::Color(kTagZeroLineColor, &S::zeroLineColor),
                                               record::Int(kTagInterval, &S::interval)}}),
                                   {record::Member(&S::style), record::ValueScale(),
                                    record::InputRefWithoutOldIndex(), record::Tools()}};
    return shape;
}
