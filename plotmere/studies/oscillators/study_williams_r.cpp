/*
 * Computes Williams %R from high, low and close and draws it as one line in a pane of fixed range.
 * The inverted flag chooses between a scale of 0 to 100 and one of -100 to 0, and the calculation,
 * the drawn levels, the range and the script source must all follow it together. The levels are
 * stored for the inverted scale and converted when drawn.
 */
#include "plotmere/studies/oscillators/study_williams_r.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_williams_r.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_wpr_source.h"

CStudyWilliamsR::CStudyWilliamsR(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penWidth = 3;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(5);
    m_outputs.Add("WPR", kMainOutput);
}

void CStudyWilliamsR::Calculate() {
    // No interval outputs to leave out here, so the later arguments keep their defaults; high and
    // low are known to exist once this returns a close.
    const CSeries* close = BeginCalculation(length, kPriceOutputs);
    if (!close) return;
    CalcWilliamsRSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                        *MutableOutput(0), m_lastComputedBar, length, inverted != 0);
    FinishCalculation(close->GetCount(), {{GetOutput(0), &style}});
}

LevelDisplay CStudyWilliamsR::DrawnLevels() const {
    // The stored levels already fit the 0 to 100 scale.
    if (inverted) return levels;
    LevelDisplay drawn = levels;
    // Negating reverses the order, so the levels also change places: 80 and 20 become -20 above
    // and -80 below. Both lines read the stored levels, since drawn.upper is overwritten before
    // drawn.lower is set.
    drawn.upper = -levels.lower;
    drawn.lower = -levels.upper;
    return drawn;
}

void CStudyWilliamsR::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& wpr = *GetOutput(0);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || wpr.GetCount() == 0) return;
    DrawLevelDisplay(*ctx, DrawnLevels(), {&wpr});
    plot::DrawLine(*ctx, wpr, style);
}

void CStudyWilliamsR::ComputeValueRange(int32_t, int32_t lastBar) {
    // The range depends on the flag and not on the visible bars, and it is set even when no label
    // follows.
    if (inverted) {
        SetFixedRange(*this, 100.0, 0.0);
    } else {
        SetFixedRange(*this, 0.0, -100.0);
    }
    const CSeries& wpr = *GetOutput(0);
    if (!lastValueLabel || wpr.GetCount() == 0 || lastBar < 0) return;
    ResetValueLabels(*this);
    // With 100 values and a view ending at bar 120, the label reads bar 99, the last one held.
    AddValueLabel(*this, {&wpr, style.m_penColor}, std::min(lastBar, wpr.GetCount() - 1));
}

void CStudyWilliamsR::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& wpr = *GetOutput(0);
    if (!ReportsBar(*this, wpr, bar)) return;
    SetReportRow(chart.reportTable, "W%R", GetValueFormat(), wpr, bar, secondBar, style.m_penColor);
}

void CStudyWilliamsR::GetTitle(std::string& title) const {
    title = "W%R(" + std::to_string(length) + ")";
}

int32_t CStudyWilliamsR::EditProperties(CStudyInputList& inputs) {
    using S = CStudyWilliamsR;
    using V = WilliamsRValues;
    // The dialog edits the levels as stored, so it shows 80 and 20 even while -20 and -80 are
    // drawn.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Flag(&S::inverted, &V::inverted),
        param::Levels(&S::levels, &V::bands),
        param::Style(&S::style, &V::line),
    };
    CDlgPropWilliamsR dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyWilliamsR::CreateScriptSource(CScriptSource& previous) {
    if (previous.GetFieldCount() == 0) return nullptr;
    // The flag goes along so that the script source gives values of the same sign as the plotted
    // line.
    return std::make_unique<CScriptWPRSource>(previous, length, inverted != 0);
}

const StudyRecord& CStudyWilliamsR::Record() {
    using S = CStudyWilliamsR;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{record::Length(kTagLength, &S::length), oscillator_levels::ModeItem<S>()},
                   oscillator_levels::ValueItems<S>(),
                   {record::Int(kTagInverted, &S::inverted)}}),
        {record::Member(&S::style), record::ValueScale(), record::Tools(),
         record::InputRefWithoutOldIndex()}};
    return shape;
}
