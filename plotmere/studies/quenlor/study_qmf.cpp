/*
 * Splits price and volume data into positive and negative money flow and plots the two ratio
 * lines. Calculate fills four outputs starting at m_lastComputedBar; the drawing, range and report
 * methods then read the two ratio outputs back, so they depend on a calculation having run. The
 * period and the advanced flag steer the calculation, the titles and the script source alike, and
 * the dialog and the stored record expose the same two fields.
 */
#include "plotmere/studies/quenlor/study_qmf.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qmf.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/sources/script_qmf_source.h"

CStudyQMF::CStudyQMF(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    positiveStyle.m_penWidth = 3;
    positiveStyle.m_penColor = 0xFF0000;
    negativeStyle.m_penWidth = 3;
    negativeStyle.m_penColor = 0x0000FF;
    // The order of these calls has to match the Output enum, because the outputs are fetched by
    // its values: PosQM is 0 and PosQMF is 2.
    m_outputs.Add("PosQM", kHiddenOutput);
    m_outputs.Add("NegQM", kHiddenOutput);
    m_outputs.Add("PosQMF", kMainOutput);
    m_outputs.Add("NegQMF", 0);
}

std::string CStudyQMF::Suffix() const {
    return std::string(advanced ? "-Adv(" : "(") + std::to_string(period) + ")";
}

void CStudyQMF::Calculate() {
    // The returned series serves as the close; kVolume + 1 is the output count that makes the
    // volume index valid on the input.
    const CSeries* close = BeginCalculation(period, CStudyBars::kVolume + 1);
    if (!close) return;
    // Both routines take the same argument list, so the flag just picks which one fills the
    // outputs.
    const auto routine = advanced ? CalcQMFSeriesAlt : CalcQMFSeries;
    routine(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
            *InputOutput(CStudyBars::kVolume), *MutableOutput(kPositiveFlow),
            *MutableOutput(kNegativeFlow), *MutableOutput(kPositive), *MutableOutput(kNegative),
            m_lastComputedBar, period);
    // Renamed on every run that gets this far, so a changed period or flag shows in the output
    // names.
    RetitleOutput(kPositive, "PosQMF" + Suffix());
    RetitleOutput(kNegative, "NegQMF" + Suffix());
    FinishCalculation(close->GetCount(), {{GetOutput(kPositive), &positiveStyle},
                                          {GetOutput(kNegative), &negativeStyle}});
}

void CStudyQMF::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || m_lastComputedBar == 0) return;
    plot::DrawLine(*ctx, *GetOutput(kPositive), positiveStyle);
    plot::DrawLine(*ctx, *GetOutput(kNegative), negativeStyle);
}

void CStudyQMF::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    const RangedOutput outputs[] = {{GetOutput(kPositive), positiveStyle.m_penColor},
                                    {GetOutput(kNegative), negativeStyle.m_penColor}};
    // With lastBar 120 and m_lastComputedBar 99 the range stops at bar 99, leaving out bars past
    // the calculation.
    RangeFormA(*this, outputs, firstBar, std::min(lastBar, m_lastComputedBar));
}

void CStudyQMF::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& positive = *GetOutput(kPositive);
    if (!ReportsBar(*this, positive, bar)) return;
    // The row names carry no suffix, so they are the same whatever the period.
    SetReportRow(chart.reportTable, "PosQMF", GetValueFormat(), positive, bar, secondBar,
                 positiveStyle.m_penColor);
    SetReportRow(chart.reportTable, "NegQMF", GetValueFormat(), *GetOutput(kNegative), bar,
                 secondBar, negativeStyle.m_penColor);
}

int32_t CStudyQMF::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQMF;
    using V = QMFValues;
    // The table holds member pointers, not values, so one static copy serves all instances; *this
    // supplies the object.
    static const DialogBindings<S, V> bindings{
        param::Length(&S::period, &V::length),
        param::Flag(&S::advanced, &V::advanced),
        param::Style(&S::positiveStyle, &V::positiveLine),
        param::Style(&S::negativeStyle, &V::negativeLine),
    };
    CDlgPropQMF dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

void CStudyQMF::GetTitle(std::string& title) const {
    title = "QMF" + Suffix();
}

std::unique_ptr<CScriptSource> CStudyQMF::CreateScriptSource(CScriptSource& previous) {
    return std::make_unique<CScriptQMFSource>(previous, period, advanced != 0);
}

const StudyRecord& CStudyQMF::Record() {
    using S = CStudyQMF;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagPeriod, &S::period), record::Int(kTagAdvanced, &S::advanced)},
        {record::Member(&S::positiveStyle), record::Member(&S::negativeStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
