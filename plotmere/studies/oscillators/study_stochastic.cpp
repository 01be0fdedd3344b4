/*
 * Computes a raw stochastic and two successive averages of it, then draws the averages as a pair
 * of lines over the reference levels. On the chart's bars the two lines are written directly; on
 * an interval's bars they go to hidden outputs first and are mapped back afterwards. Both routes
 * ask the same minimum of bars, and both rename the two lines from the current lengths before they
 * finish. Despite their prefix, kLength, kSpeed and kStyle are editable members and not constants.
 */
#include "plotmere/studies/oscillators/study_stochastic.h"

#include <algorithm>
#include <climits>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_stochastic.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_stoch_source.h"

CStudyStochastic::CStudyStochastic(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    kStyle.m_penColor = 0xFF0000;
    dStyle.m_penColor = 0x0000FF;
    // The order must match the Output enum. "%D" is the main output although it is number 1, so a
    // study that reads this one's main output gets the slower line.
    m_outputs.Add("%K", 0);
    m_outputs.Add("%D", kMainOutput);
    m_outputs.Add("Osc", kHiddenOutput);
    m_outputs.Add("SK", kHiddenOutput);
    m_outputs.Add("SD", kHiddenOutput);
}

int32_t CStudyStochastic::MinimumBars() const {
    // Each average shares one bar with the step before it, hence the 2 taken off: lengths 14, 1
    // and 3 need 14 + 1 + 3 - 2 = 16 bars for the first "%D". The sum is made in 64 bits because
    // three large lengths could overflow 32, and the clamp keeps it at 1 or more, as when all
    // lengths are 0 and the sum is -2.
    const int64_t bars = int64_t{kLength} + kSpeed + dLength - 2;
    return static_cast<int32_t>(std::clamp<int64_t>(bars, 1, INT_MAX));
}

void CStudyStochastic::CalculateBuiltIn() {
    const CSeries* close = BeginCalculation(MinimumBars(), kPriceOutputs, 0, kSourceK);
    if (!close) return;
    // High and low are dereferenced unchecked because BeginCalculation, asked for kPriceOutputs,
    // has already returned null for an input that lacks them.
    CalcStochasticSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                         *MutableOutput(kRaw), *MutableOutput(kK), *MutableOutput(kD),
                         m_lastComputedBar, kLength, kSpeed, dLength);
    Retitle();
    FinishCalculation(close->GetCount(), {{GetOutput(kK), &kStyle}, {GetOutput(kD), &dStyle}});
}

void CStudyStochastic::CalculateFromSources() {
    const CSeries* high = nullptr;
    const CSeries* low = nullptr;
    // Checked first, so that a source without high and low ends the run before the calculation
    // begins.
    if (!SourceHighLow(high, low)) return;
    const CSeries* close = BeginSourceCalculation(MinimumBars(), kRaw);
    if (!close) return;
    // "Osc" is indexed by the interval's bars in this route and by the chart's bars in the
    // built-in one; unlike the two averages it is not mapped back.
    CalcStochasticSeries(*high, *low, *close, *MutableOutput(kRaw), *MutableOutput(kSourceK),
                         *MutableOutput(kSourceD), GetSourceLastComputedBar(), kLength, kSpeed,
                         dLength);
    MapIntervalValues(*GetOutput(kSourceK), *MutableOutput(kK));
    MapIntervalValues(*GetOutput(kSourceD), *MutableOutput(kD));
    Retitle();
    FinishSourceCalculation(close->GetCount(),
                            {{GetOutput(kK), &kStyle}, {GetOutput(kD), &dStyle}});
}

void CStudyStochastic::Retitle() {
    // With the default lengths the names are "%K(14,1)" and "%D(3)". The report rows keep the
    // plain "%K" and "%D".
    RetitleOutput(kK, "%K(" + std::to_string(kLength) + "," + std::to_string(kSpeed) + ")");
    RetitleOutput(kD, "%D(" + std::to_string(dLength) + ")");
}

void CStudyStochastic::FormatTitle(std::string& title) const {
    title = "STOCH(" + std::to_string(kLength) + "," + std::to_string(kSpeed) + "," +
            std::to_string(dLength) + ")";
}

void CStudyStochastic::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                            const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& k = *GetOutput(kK);
    const CSeries& d = *GetOutput(kD);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || k.GetCount() == 0) return;
    // Drawn first so that the shading lies beneath both lines; "%D" comes last and covers "%K"
    // where they cross.
    DrawLevelDisplay(*ctx, levels, {&k, &d});
    plot::DrawLine(*ctx, k, kStyle);
    plot::DrawLine(*ctx, d, dStyle);
}

void CStudyStochastic::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput outputs[] = {{GetOutput(kK), kStyle.m_penColor},
                                    {GetOutput(kD), dStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyStochastic::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& k = *GetOutput(kK);
    const CSeries& d = *GetOutput(kD);
    // Testing "%K" is enough for both rows, since one calculation fills both lines.
    if (!ReportsBar(*this, k, bar)) return;
    SetReportRow(chart.reportTable, "%K", GetValueFormat(), k, bar, secondBar, kStyle.m_penColor);
    SetReportRow(chart.reportTable, "%D", GetValueFormat(), d, bar, secondBar, dStyle.m_penColor);
}

int32_t CStudyStochastic::EditProperties(CStudyInputList& inputs) {
    using S = CStudyStochastic;
    using V = StochasticValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::kLength, &V::kLength),       param::Same(&S::kSpeed, &V::kSpeed),
        param::Same(&S::dLength, &V::dLength),       param::Levels(&S::levels, &V::bands),
        param::Interval(&S::interval, &V::interval), param::Style(&S::kStyle, &V::kLine),
        param::Style(&S::dStyle, &V::dLine),
    };
    CDlgPropStochastic dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyStochastic::CreateScriptSource(CScriptSource& previous) {
    // The new source takes the whole previous source and not a single field, because it needs high
    // and low besides the close.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptStochSource>(previous, kLength, kSpeed, dLength);
}

const StudyRecord& CStudyStochastic::Record() {
    using S = CStudyStochastic;
    // The two styles are parts of the same kind without a tag here, so their order is what tells
    // "%K" from "%D".
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems(
            {{oscillator_levels::ModeItem<S>(), record::Length(kTagKLength, &S::kLength),
              record::Length(kTagKSpeed, &S::kSpeed), record::Length(kTagDLength, &S::dLength)},
             oscillator_levels::ValueItems<S>(),
             {record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::kStyle), record::Member(&S::dStyle), record::ValueScale(),
         record::Tools(), record::InputRefWithoutOldIndex()}};
    return shape;
}
