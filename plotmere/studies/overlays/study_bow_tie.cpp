/*
 * Smooths one input with three exponential moving averages of separate lengths and draws them as
 * three lines over it. Calculate fills the outputs BT1, BT2 and BT3 together, and drawing, the
 * value range and the report rows read them afterwards. Lengths, outputs and styles are matched by
 * the same index throughout, so their orders must agree.
 */
#include "plotmere/studies/overlays/study_bow_tie.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_bow_tie.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"

CStudyBowTie::CStudyBowTie(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    // A COLORREF keeps red in its lowest byte, so these are green, red and blue in turn.
    style1.m_penColor = 0x00FF00;
    style2.m_penColor = 0x0000FF;
    style3.m_penColor = 0xFF0000;
    m_outputs.Add("BT1", kMainOutput);
    m_outputs.Add("BT2", 0);
    m_outputs.Add("BT3", 0);
}

void CStudyBowTie::Calculate() {
    // The longest length sets the bars needed for all three averages, so with 10, 20 and 30 none
    // is computed until there are enough for 30.
    const int32_t longest = std::max({length1, length2, length3});
    const CSeries* input = BeginCalculation(MinimumBarsWithOffset(longest, 1));
    if (!input) return;
    const int32_t lengths[] = {length1, length2, length3};
    const std::string name = InputOutputName();
    for (int32_t i : {kBT1, kBT2, kBT3}) {
        // Passing the last computed bar lets each average go on from there instead of running over
        // the whole series again.
        CalcEMASeries(*input, *MutableOutput(i), m_lastComputedBar, lengths[i], 0);
        // The titles are renewed on each calculation because a length or the input may have
        // changed; an input named X with length 10 gives "BT(X,10)".
        RetitleOutput(i, "BT(" + name + "," + std::to_string(lengths[i]) + ")");
    }
    FinishCalculation(
        input->GetCount(),
        {{GetOutput(kBT1), &style1}, {GetOutput(kBT2), &style2}, {GetOutput(kBT3), &style3}});
}

void CStudyBowTie::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                        const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // Testing BT1 alone is enough, as Calculate fills the three outputs in one pass.
    if (!ctx || GetOutput(kBT1)->GetCount() == 0) return;
    const auto styles = Styles();
    for (int32_t i : {kBT1, kBT2, kBT3}) plot::DrawLine(*ctx, *GetOutput(i), *styles[i]);
}

void CStudyBowTie::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput outputs[] = {{GetOutput(kBT1), style1.m_penColor},
                                    {GetOutput(kBT2), style2.m_penColor},
                                    {GetOutput(kBT3), style3.m_penColor}};
    // The view can reach past the data: with bars up to 120 visible and 99 computed last, the
    // range is taken up to 99.
    RangeOfOutputs(*this, outputs, firstBar, std::min(lastBar, m_lastComputedBar));
}

void CStudyBowTie::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    if (!ReportsBar(*this, *GetOutput(kBT1), bar)) return;
    const auto styles = Styles();
    for (int32_t i : {kBT1, kBT2, kBT3}) {
        // The three rows share the label "BT", so the line's colour is what tells them apart.
        SetReportRow(chart.reportTable, "BT", GetValueFormat(), *GetOutput(i), bar, secondBar,
                     styles[i]->m_penColor);
    }
}

void CStudyBowTie::GetTitle(std::string& title) const {
    title = "BT(" + InputOutputName() + "," + std::to_string(length1) + "," +
            std::to_string(length2) + "," + std::to_string(length3) + ")";
}

int32_t CStudyBowTie::EditProperties(CStudyInputList& inputs) {
    using S = CStudyBowTie;
    using V = BowTieValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length1, &V::length1), param::Same(&S::length2, &V::length2),
        param::Same(&S::length3, &V::length3), param::Style(&S::style1, &V::line1),
        param::Style(&S::style2, &V::line2),   param::Style(&S::style3, &V::line3),
    };
    CDlgPropBowTie dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyBowTie::Record() {
    using S = CStudyBowTie;
    // Built on the first call and shared by every instance, so it may hold only member pointers
    // and tags, nothing belonging to one study.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength1, &S::length1), record::Length(kTagLength2, &S::length2),
         record::Length(kTagLength3, &S::length3)},
        {record::Member(&S::style1), record::Member(&S::style2), record::Member(&S::style3),
         record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
