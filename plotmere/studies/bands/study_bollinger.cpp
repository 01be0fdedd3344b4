/*
 * Turns one input series into an average with deviation bands, and leaves drawing, value range and
 * report rows to the band base class, which finds the three outputs through the shape passed at
 * construction. Calculate() fills the outputs and then renames them. Parameters() feeds those
 * names as well as the study's own title, so the two stay in step.
 */
#include "plotmere/studies/bands/study_bollinger.h"

#include "plotmere/core/format/general_number.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_bollinger.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_bol_bnd_source.h"

namespace {

constexpr CBandStudy::Shape kBollingerShape{
    {CStudyBollinger::kUpper, CStudyBollinger::kLower, CStudyBollinger::kBasis},
    CBandStudy::RangeRule::kBands,
    CBandStudy::Labels::kAll,
    {"BB", "BB", "BB"}};

}  // namespace

CStudyBollinger::CStudyBollinger(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kBollingerShape) {
    commandId = kCommand;
    middleStyle.m_penColor = 0xFF0000;
    // The order of the Add() calls gives the indexes: upper 0, lower 1, basis 2, as in the Output
    // enum that the shape refers to. Swapping two calls would pair a line with the wrong style and
    // row.
    m_outputs.Add("Upper", kHighField);
    m_outputs.Add("Lower", kLowField);
    m_outputs.Add("Basis", kMainOutput);
}

void CStudyBollinger::Calculate() {
    const CSeries* input = BeginCalculation(length);
    // With length 20 and 19 input values this returns early, before any output or title is
    // touched.
    if (!input) return;
    CalcBollingerSeries(*input, *MutableOutput(kBasis), *MutableOutput(kUpper),
                        *MutableOutput(kLower), m_lastComputedBar, length, width);
    const std::string parameters = Parameters();
    RetitleOutput(kUpper, "BBUpper(" + parameters + ")");
    RetitleOutput(kLower, "BBLower(" + parameters + ")");
    RetitleOutput(kBasis, "BBMA(" + parameters + ")");
    FinishBands(input->GetCount());
}

std::string CStudyBollinger::Parameters() const {
    return InputOutputName() + "," + std::to_string(length) + "," + FormatGeneral(width);
}

void CStudyBollinger::GetTitle(std::string& title) const {
    title = "BB(" + Parameters() + ")";
}

int32_t CStudyBollinger::EditProperties(CStudyInputList& inputs) {
    using S = CStudyBollinger;
    using V = BollingerValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::width, &V::width),
        param::Flag(&S::showBasis, &V::showBasis),
        StyleBinding<V>(),
    };
    CDlgPropBollinger dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyBollinger::CreateScriptSource(CScriptSource& previous) {
    // Without a field for this input in the previous source there is nothing to average, and the
    // caller gets null.
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptBolBndSource>(*field, length, width);
}

const StudyRecord& CStudyBollinger::Record() {
    using S = CStudyBollinger;
    // Built on the first call and shared by all instances, which works because it holds member
    // pointers and no values. The styles carry no tag, unlike the numbers, so keep their order:
    // basis, upper, lower.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Double(kTagWidth, &S::width),
         record::Int(kTagShowBasis, &S::showBasis)},
        {record::Member(&S::middleStyle), record::Member(&S::upperStyle),
         record::Member(&S::lowerStyle), record::ValueScale(), record::InputRef(),
         record::Tools()}};
    return shape;
}
