/*
 * Implements a line study whose average can be of three types and can be shifted along the bars.
 * The type and the offset accompany the length through the calculation, the title, the dialog
 * bindings, the script source and the record, so these have to stay in step. Calculate also
 * renames the output, and the report row later picks that name up.
 */
#include "plotmere/studies/averages/study_ma.h"

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/dialogs/studies/dlg_prop_ma.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_ma_source.h"

CStudyMA::CStudyMA(CStudy* input, CChartData* chart, int32_t id) : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    style.m_penColor = 0x0000FF;
    m_outputs.Add("MA", kMainOutput);
}

void CStudyMA::Calculate() {
    // The offset counts twice: it raises the number of values needed, so length 10 with offset 3
    // waits for 13, and it is passed on by itself because the output is shifted against the input
    // by that many bars.
    const CSeries* input = BeginCalculation(MinimumBarsWithOffset(length, offset), 0, offset);
    if (!input) return;
    CalcMASeriesByType(*input, *MutableOutput(0), m_lastComputedBar, length, offset, type);
    RetitleOutput(0);
    FinishCalculation(input->GetCount(), {{GetOutput(0), &style}});
}

void CStudyMA::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormA(firstBar, lastBar);
}

void CStudyMA::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // The name is read from the output because RetitleOutput replaces the constructor's "MA" at
    // each completed calculation.
    AddMainRow(GetOutput(0)->GetName(), bar, secondBar, chart);
}

void CStudyMA::GetTitle(std::string& title) const {
    // A weighted average with length 10 and offset 0 ends in ",10,0,Wted)", a simple one in
    // ",10,0)".
    title = "MA(" + InputOutputName() + "," + std::to_string(length) + "," +
            std::to_string(offset) + average_type::TitleSuffix(type) + ")";
}

int32_t CStudyMA::EditProperties(CStudyInputList& inputs) {
    using S = CStudyMA;
    using V = MovingAverageValues;
    // The type is bound with its limits, 0 to 2. A further type would need the upper limit raised
    // here and in Record as well.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::offset, &V::offset),
        param::Within(&S::type, &V::averageType, kSimple, kWeighted),
        param::Style(&S::style, &V::line),
    };
    CDlgPropMA dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyMA::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptMASource>(*field, length, offset, type);
}

const StudyRecord& CStudyMA::Record() {
    using S = CStudyMA;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Range(kTagType, &S::type, kSimple, kWeighted),
         record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset)},
        {record::Member(&S::style), record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
