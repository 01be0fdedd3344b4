/*
 * Implements a study of three lines, an upper and a lower band and a midpoint, calculated from the
 * high, low and close of its input. The shape constant tells the band base class which output
 * plays which part, and Calculate fills the outputs, names them and leaves the rest to
 * FinishBands. Length is the one parameter of the arithmetic; the two show flags concern display
 * and take no part in it.
 */
#include "plotmere/studies/bands/study_acc_bands.h"

#include "plotmere/core/math/price_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_acc_bands.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_acc_bnd_source.h"

namespace {

// Handed to the base class by the constructor. The output positions listed here have to agree with
// the order of the Add calls there, or the bands and the midpoint would be mistaken for one
// another.
constexpr CBandStudy::Shape kAccBandsShape{
    {CStudyAccBands::kUpper, CStudyAccBands::kLower, CStudyAccBands::kMid},
    CBandStudy::RangeRule::kBands,
    CBandStudy::Labels::kShown,
    {"AB", "AB", "AB"}};

}  // namespace

CStudyAccBands::CStudyAccBands(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kAccBandsShape) {
    commandId = kCommand;
    m_input.outputIndex = kDefaultInputOutput;
    upperStyle.m_penColor = 0x800080;
    lowerStyle.m_penColor = 0x800080;
    middleStyle.m_penColor = 0x808080;
    m_outputs.Add("Upper", kHighField);
    m_outputs.Add("Lower", kLowField);
    m_outputs.Add("Mid", kMainOutput);
}

void CStudyAccBands::Calculate() {
    // An input without high and low gives nothing.
    const CSeries* close = BeginCalculation(length, kPriceOutputs);
    if (!close) return;
    // High and low are dereferenced without a test; this relies on BeginCalculation having been
    // asked for the price outputs and having returned null when they are absent. The call must
    // therefore stay behind the check on close.
    CalcAccBandsSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                       *MutableOutput(kUpper), *MutableOutput(kLower), *MutableOutput(kMid),
                       m_lastComputedBar, length);
    // With length 20 the outputs become "ABUpper(20)", "ABLower(20)" and "ABMid(20)", while the
    // study's own title is "AB(20)". Distinct names keep the three apart.
    const std::string parameters = "(" + std::to_string(length) + ")";
    RetitleOutput(kUpper, "ABUpper" + parameters);
    RetitleOutput(kLower, "ABLower" + parameters);
    RetitleOutput(kMid, "ABMid" + parameters);
    FinishBands(close->GetCount());
}

void CStudyAccBands::GetTitle(std::string& title) const {
    title = "AB(" + std::to_string(length) + ")";
}

int32_t CStudyAccBands::EditProperties(CStudyInputList& inputs) {
    using S = CStudyAccBands;
    using V = AccBandsValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Flag(&S::showBands, &V::showBands),
        param::Flag(&S::showMidpoint, &V::showMidpoint),
        StyleBinding<V>(),
    };
    CDlgPropAccBands dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyAccBands::CreateScriptSource(CScriptSource& previous) {
    // The whole previous source is passed on, not one chosen field as with a single-input average,
    // since the bands need several prices. A source without fields gives null.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptAccBndSource>(previous, length);
}

const StudyRecord& CStudyAccBands::Record() {
    using S = CStudyAccBands;
    // The show flags are recorded as plain integers, although the dialog binds them as flags.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Int(kTagShowBands, &S::showBands),
         record::Int(kTagShowMidpoint, &S::showMidpoint)},
        {record::Member(&S::upperStyle), record::Member(&S::lowerStyle),
         record::Member(&S::middleStyle), record::ValueScale(), record::Tools()}};
    return shape;
}
