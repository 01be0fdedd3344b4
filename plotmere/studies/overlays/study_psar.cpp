/*
 * Turns the high and low outputs of the input into one series of points and extends it from the
 * last computed bar at each calculation. `m_state` and `m_lastComputedBar` belong together, as
 * each calculation resumes from the pair the one before it left. The three factors feed the
 * calculation, both titles, the dialog, the record and the script source.
 */
#include "plotmere/studies/overlays/study_psar.h"

#include "plotmere/core/format/general_number.h"
#include "plotmere/dialogs/studies/dlg_prop_psar.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_psar_source.h"

namespace {

constexpr int32_t kPSAR = 0;

}  // namespace

CStudyPSAR::CStudyPSAR(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    m_input.outputIndex = kHighOutput;
    style.m_penStyle = 5;
    style.m_markerType = kMarkerCircle;
    style.m_markerSize = 5;
    style.m_markerColor = 0xFF0000;
    m_outputs.Add("PSAR", kMainOutput);
}

void CStudyPSAR::Calculate() {
    const CSeries* high = BeginCalculation(1, kPriceOutputs);
    // A null high ends the calculation here, before the low is dereferenced and before the title
    // is touched.
    if (!high) return;
    // With the default factors the acceleration goes 0.02, 0.04 and so on, and stops growing at
    // 0.2 after nine new extremes.
    CalcPSARSeries(*high, *InputOutput(kLowOutput), *MutableOutput(kPSAR), m_lastComputedBar, start,
                   maximum, increment, m_state);
    RetitleOutput(kPSAR, "PSAR(" + Factors() + ")");
    FinishCalculation(high->GetCount(), {{GetOutput(kPSAR), &style}});
}

void CStudyPSAR::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    MainRangeFormB(firstBar, lastBar);
}

void CStudyPSAR::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("PSAR", bar, secondBar, chart);
}

std::string CStudyPSAR::Factors() const {
    return FormatGeneral(start) + "," + FormatGeneral(maximum) + "," + FormatGeneral(increment);
}

void CStudyPSAR::GetTitle(std::string& title) const {
    title = "Parabolic SAR(" + Factors() + ")";
}

int32_t CStudyPSAR::EditProperties(CStudyInputList& inputs) {
    using S = CStudyPSAR;
    using V = PSARValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::start, &V::start),
        param::Same(&S::maximum, &V::maximum),
        param::Same(&S::increment, &V::increment),
        param::Style(&S::style, &V::line),
    };
    CDlgPropPSAR dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyPSAR::CreateScriptSource(CScriptSource& previous) {
    // A source without fields has no high and low to read, so no script source is built on it.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptPSARSource>(previous, start, maximum, increment);
}

const StudyRecord& CStudyPSAR::Record() {
    using S = CStudyPSAR;
    // The tags tie saved values to fields, so they must keep their numbers for existing records to
    // load; maximum has 189 although start, 190, is listed first.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Double(kTagStart, &S::start), record::Double(kTagMaximum, &S::maximum),
         record::Double(kTagIncrement, &S::increment)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
