/*
 * Averages the true range of the input's bars into a single output line. Calculate wraps high, low
 * and close in a true range view and gives it to the moving average chosen by `method`, so no true
 * range output is kept. This class has no drawing method of its own and leaves that to its line
 * study base.
 */
#include "plotmere/studies/directional/study_atr.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/dialogs/studies/dlg_prop_atr.h"
#include "plotmere/studies/averages/average_type.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_atr_source.h"

CStudyATR::CStudyATR(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    m_outputs.Add("ATR", kMainOutput);
}

void CStudyATR::Calculate() {
    // The shift adds to the bars needed: a period of 14 with a shift of 3 waits for 17 bars.
    const CSeries* close =
        BeginCalculation(MinimumBarsWithOffset(period, shift), kPriceOutputs, shift);
    if (!close) return;
    // The view is a local built on the input series for this run alone, so nothing may keep it
    // after Calculate returns.
    const CTrueRangeView trueRange(InputOutput(kHighOutput), InputOutput(kLowOutput), close);
    CalcMASeriesByType(trueRange, *MutableOutput(0), m_lastComputedBar, period, shift, method);
    RetitleOutput(0);
    // The count passed on is that of the input, not of the output, which reaches `shift` bars
    // further. The next run therefore resumes by input bars.
    FinishCalculation(close->GetCount(), {{GetOutput(0), &style}});
}

void CStudyATR::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormA(firstBar, lastBar);
}

void CStudyATR::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("ATR", bar, secondBar, chart);
}

void CStudyATR::GetTitle(std::string& title) const {
    // The suffix brings its own comma, so the simple method gives "ATR(14,0)" and the exponential
    // one "ATR(14,0,Exp)".
    title = "ATR(" + std::to_string(period) + "," + std::to_string(shift) +
            average_type::TitleSuffix(method) + ")";
}

int32_t CStudyATR::EditProperties(CStudyInputList& inputs) {
    using S = CStudyATR;
    using V = ATRValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::period, &V::period),
        param::Same(&S::shift, &V::shift),
        param::Same(&S::method, &V::method),
        param::Style(&S::style, &V::line),
    };
    CDlgPropATR dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyATR::CreateScriptSource(CScriptSource& previous) {
    // A previous source without fields has no prices to average, so there is no source to return.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptATRSource>(previous, period, shift, method);
}

const StudyRecord& CStudyATR::Record() {
    using S = CStudyATR;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagPeriod, &S::period), record::Offset(kTagShift, &S::shift),
         record::Range(kTagMethod, &S::method, average_type::kSimple, average_type::kWeighted)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
