/*
 * Implements a line study with one output as a thin layer over shared parts: the base class
 * supplies the input, CalcAMASeries does the arithmetic, and the base class finishes the
 * calculation. The parameters length, fast and slow recur in the title, the dialog bindings, the
 * script source and the record, so a further parameter has to be added in each of these places.
 */
#include "plotmere/studies/averages/study_adaptive_ma.h"

#include <algorithm>
#include <climits>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/dialogs/studies/dlg_prop_adaptive_ma.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_ama_source.h"

CStudyAdaptiveMA::CStudyAdaptiveMA(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    style.m_penColor = 0x0000FF;
    m_outputs.Add("AMA", kMainOutput);
}

void CStudyAdaptiveMA::Calculate() {
    // One value more than length is required, so length 9 asks for 10. The cap keeps the + 1 from
    // overflowing: a length of INT_MAX asks for INT_MAX values.
    const CSeries* input = BeginCalculation(std::min(length, INT_MAX - 1) + 1);
    if (!input) return;
    CalcAMASeries(*input, *MutableOutput(0), m_lastComputedBar, length, fast, slow);
    RetitleOutput(0);
    FinishCalculation(input->GetCount(), {{GetOutput(0), &style}});
}

void CStudyAdaptiveMA::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyAdaptiveMA::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("AMA", bar, secondBar, chart);
}

void CStudyAdaptiveMA::GetTitle(std::string& title) const {
    title = "AMA(" + InputOutputName() + "," + std::to_string(length) + "," + std::to_string(fast) +
            "," + std::to_string(slow) + ")";
}

int32_t CStudyAdaptiveMA::EditProperties(CStudyInputList& inputs) {
    using S = CStudyAdaptiveMA;
    using V = AdaptiveMovingAverageValues;
    // Built once and shared by all instances, which works because it holds pointers to members,
    // not values; the study and the dialog are supplied in the call below.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::fast, &V::fastest),
        param::Same(&S::slow, &V::slowest),
        param::Style(&S::style, &V::line),
    };
    CDlgPropAdaptiveMA dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyAdaptiveMA::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    // Without a field to read from there is nothing to average, so the caller gets null and must
    // test for it.
    if (!field) return nullptr;
    return std::make_unique<CScriptAMASource>(*field, length, fast, slow);
}

const StudyRecord& CStudyAdaptiveMA::Record() {
    using S = CStudyAdaptiveMA;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Length(kTagFast, &S::fast),
         record::Length(kTagSlow, &S::slow)},
        {record::Member(&S::style), record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
