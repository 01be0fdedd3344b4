/*
 * Computes Ease of Movement and its averaged signal from the input's high, low and volume, and
 * shows both as lines around a zero line. Calculate fills the two outputs in one pass, continuing
 * from m_lastComputedBar, and Draw, ComputeValueRange and AddReportRows then read them by the kEOM
 * and kSignal indexes. The period and method steer the calculation, the title and the script
 * source alike, and the dialog and the record reach them through member pointers.
 */
#include "plotmere/studies/volume/study_eom.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_eom.h"
#include "plotmere/studies/averages/average_type.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/sources/script_eom_source.h"

CStudyEOM::CStudyEOM(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    // Reads the high as its selected series, whatever the input's main one.
    m_input.outputIndex = kHighOutput;
    eomStyle.m_penColor = 0xFF0000;
    eomStyle.m_levelSet.AddDefaultSet(3);
    signalStyle.m_penColor = 0xFF00FF;
    signalStyle.m_levelSet.AddDefaultSet(3);
    // Added in the order of the Output enum, whose values serve as indexes: kEOM is 0 and kSignal
    // is 1.
    m_outputs.Add("EOM", kMainOutput);
    m_outputs.Add("Signal", 0);
}

void CStudyEOM::Calculate() {
    // Asking for kVolume + 1 outputs is what allows the low and volume to be dereferenced below
    // without a null check. The offset of 1 raises the minimum above the period, so the default 14
    // needs 15 bars.
    const CSeries* high =
        BeginCalculation(MinimumBarsWithOffset(period, 1), CStudyBars::kVolume + 1);
    if (!high) return;
    CalcEOMSeries(*high, *InputOutput(kLowOutput), *InputOutput(CStudyBars::kVolume),
                  *MutableOutput(kEOM), *MutableOutput(kSignal), m_lastComputedBar, period, method);
    // Only the signal is renamed, since the average is what depends on the period and method; with
    // the defaults it becomes "EOMSignal(14,Exp)". The first output stays "EOM".
    RetitleOutput(kSignal,
                  "EOMSignal(" + std::to_string(period) + average_type::TitleSuffix(method) + ")");
    // Each output is paired with its own style, the same pairing Draw uses.
    FinishCalculation(high->GetCount(),
                      {{GetOutput(kEOM), &eomStyle}, {GetOutput(kSignal), &signalStyle}});
}

void CStudyEOM::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // Testing "EOM" alone is enough, as Calculate fills both outputs together.
    if (!ctx || GetOutput(kEOM)->GetCount() == 0) return;
    // Drawn first so that both lines lie over it.
    DrawZeroLine(*ctx, zeroLineColor);
    plot::DrawLine(*ctx, *GetOutput(kEOM), eomStyle);
    plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
}

void CStudyEOM::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Both outputs go into one range, so neither line is scaled without regard to the other; the
    // pen colours go with them for the labels.
    const RangedOutput outputs[] = {{GetOutput(kEOM), eomStyle.m_penColor},
                                    {GetOutput(kSignal), signalStyle.m_penColor}};
    RangeOfOutputs(*this, outputs, firstBar, lastBar);
}

void CStudyEOM::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // One check on "EOM" decides for both rows, so they appear or stay away together.
    if (!GetInputStudy() || !ReportsBar(*this, *GetOutput(kEOM), bar)) return;
    SetReportRow(chart.reportTable, "EOM", GetValueFormat(), *GetOutput(kEOM), bar, secondBar,
                 eomStyle.m_penColor);
    SetReportRow(chart.reportTable, "Sig", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
}

void CStudyEOM::GetTitle(std::string& title) const {
    // With the default period 14 and method 1 this gives "Ease of Movement(14,Exp)"; the simple
    // method adds no suffix.
    title = "Ease of Movement(" + std::to_string(period) + average_type::TitleSuffix(method) + ")";
}

int32_t CStudyEOM::EditProperties(CStudyInputList& inputs) {
    using S = CStudyEOM;
    using V = EOMValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::period, &V::period),
        param::Same(&S::method, &V::method),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Style(&S::eomStyle, &V::eomLine),
        param::Style(&S::signalStyle, &V::signalLine),
    };
    CDlgPropEOM dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyEOM::CreateScriptSource(CScriptSource& previous) {
    // A previous source without fields offers nothing to compute from, so no script source is
    // made.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptEOMSource>(previous, period, method);
}

const StudyRecord& CStudyEOM::Record() {
    using S = CStudyEOM;
    // The method is held between kSimple and kWeighted, the values average_type::TitleSuffix and
    // the calculation are given. The two styles come first among the groups, "EOM" before the
    // signal.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagPeriod, &S::period),
         record::Range(kTagMethod, &S::method, average_type::kSimple, average_type::kWeighted),
         record::Color(kTagZeroLineColor, &S::zeroLineColor)},
        {record::Member(&S::eomStyle), record::Member(&S::signalStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
