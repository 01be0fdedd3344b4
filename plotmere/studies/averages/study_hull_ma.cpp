/*
 * Implements a line study that calculates two series but draws one: CalcHMASeries fills the
 * visible result and, beside it, the hidden series it is smoothed from. The title, the pen style
 * and the report row concern the visible output. The length is the one parameter, and it is passed
 * on to the dialog, the script source and the record.
 */
#include "plotmere/studies/averages/study_hull_ma.h"

#include <algorithm>
#include <climits>

#include "plotmere/core/math/hull_average.h"
#include "plotmere/dialogs/studies/dlg_prop_hull_ma.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_hma_source.h"

namespace {

// These are positions in m_outputs, set by the order of the Add calls in the constructor; swapping
// those calls would send each series to the wrong output. This kWeighted has nothing to do with
// the average type of the same name.
constexpr int32_t kHull = 0;
constexpr int32_t kWeighted = 1;

}  // namespace

CStudyHullMA::CStudyHullMA(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    style.m_penColor = 0x0000FF;
    m_outputs.Add("HMA", kMainOutput);
    m_outputs.Add("MA", kHiddenOutput);
}

void CStudyHullMA::Calculate() {
    // Length 20 asks for 21 values. Capping before adding matters, since INT_MAX + 1 would be
    // signed overflow, which is undefined.
    const CSeries* input = BeginCalculation(std::min(length, INT_MAX - 1) + 1);
    if (!input) return;
    CalcHMASeries(*input, *MutableOutput(kHull), *MutableOutput(kWeighted), m_lastComputedBar,
                  length);
    // Only the visible output takes the study's title; the hidden one keeps the name "MA" from the
    // constructor.
    RetitleOutput(kHull);
    FinishCalculation(input->GetCount(), {{GetOutput(kHull), &style}});
}

void CStudyHullMA::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyHullMA::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("HMA", bar, secondBar, chart);
}

void CStudyHullMA::GetTitle(std::string& title) const {
    title = "HMA(" + InputOutputName() + "," + std::to_string(length) + ")";
}

int32_t CStudyHullMA::EditProperties(CStudyInputList& inputs) {
    using S = CStudyHullMA;
    using V = HullMovingAverageValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Style(&S::style, &V::line),
    };
    CDlgPropHullMA dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyHullMA::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptHMASource>(*field, length);
}

const StudyRecord& CStudyHullMA::Record() {
    using S = CStudyHullMA;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length)},
        {record::Member(&S::style), record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
