/*
 * Computes a moving average and two percentage bands from one input, all written a number of bars
 * ahead of the bars they come from. That shift runs through the code: it raises the number of
 * values needed, is announced to BeginCalculation(), and calls for the range rule that differs
 * from Bollinger's. Calculate() fills the outputs before it renames them and ends with
 * FinishBands(), while drawing and reporting stay in the base class.
 */
#include "plotmere/studies/bands/study_envelope.h"

#include "plotmere/core/format/general_number.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_envelope.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

// The settings are already percentages, so nothing is scaled: 12.5 becomes "12.5%", not "1250%".
std::string Percent(double percent) {
    return FormatGeneral(percent) + "%";
}

constexpr CBandStudy::Shape kEnvelopeShape{
    {CStudyEnvelope::kUpper, CStudyEnvelope::kLower, CStudyEnvelope::kAverage},
    CBandStudy::RangeRule::kBandsToCount,
    CBandStudy::Labels::kAll,
    {"Env", "Env", "Env"}};

}  // namespace

CStudyEnvelope::CStudyEnvelope(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kEnvelopeShape) {
    commandId = kCommand;
    upperStyle.m_penColor = 0xFF0000;
    lowerStyle.m_penColor = 0xFF0000;
    middleStyle.m_penColor = 0x0000FF;
    // Added in the order of the Output enum (0, 1, 2), because the shape finds the lines by index.
    // These names last only until the first successful calculation retitles them.
    m_outputs.Add("EnvUpper", kHighField);
    m_outputs.Add("EnvLower", kLowField);
    m_outputs.Add("EnvMA", kMainOutput);
}

void CStudyEnvelope::Calculate() {
    // With length 20 and offset 5 the input must hold 25 values. Input bar 19, the first with a
    // full average, then lands on output bar 24.
    const CSeries* input = BeginCalculation(MinimumBarsWithOffset(length, offset), 0, offset);
    if (!input) return;
    CalcEnvelopeSeries(*input, *MutableOutput(kAverage), *MutableOutput(kUpper),
                       *MutableOutput(kLower), m_lastComputedBar, length, offset, type,
                       upperPercent, lowerPercent);
    const std::string parameters = Parameters();
    RetitleOutput(kUpper, "EnvUpper(" + parameters + "," + Percent(upperPercent) + ")");
    RetitleOutput(kLower, "EnvLower(" + parameters + "," + Percent(lowerPercent) + ")");
    RetitleOutput(kAverage, "EnvMA(" + parameters + ")");
    // The count passed is the input's, although the outputs run `offset` bars beyond it.
    FinishBands(input->GetCount());
}

std::string CStudyEnvelope::Parameters() const {
    // No comma is written before the type, since the suffix brings its own: for an input output X,
    // length 20 and offset 5, the result is "X,20,5" when simple and "X,20,5,Exp" when
    // exponential.
    return InputOutputName() + "," + std::to_string(length) + "," + std::to_string(offset) +
           average_type::TitleSuffix(type);
}

void CStudyEnvelope::GetTitle(std::string& title) const {
    title = "ENV(" + Parameters() + "," + Percent(upperPercent) + "," + Percent(lowerPercent) + ")";
}

int32_t CStudyEnvelope::EditProperties(CStudyInputList& inputs) {
    using S = CStudyEnvelope;
    using V = EnvelopeValues;
    // The type's limits appear here and again in Record(), so an average type added outside simple
    // to weighted has to widen both.
    static const DialogBindings<S, V> bindings{
        param::Within(&S::type, &V::averageType, average_type::kSimple, average_type::kWeighted),
        param::Same(&S::length, &V::length),
        param::Same(&S::offset, &V::offset),
        param::Same(&S::upperPercent, &V::upperPercent),
        param::Same(&S::lowerPercent, &V::lowerPercent),
        param::Flag(&S::showAverage, &V::showAverage),
        StyleBinding<V>(),
    };
    CDlgPropEnvelope dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyEnvelope::Record() {
    using S = CStudyEnvelope;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset),
         record::Range(kTagType, &S::type, average_type::kSimple, average_type::kWeighted),
         record::Double(kTagUpperPercent, &S::upperPercent),
         record::Double(kTagLowerPercent, &S::lowerPercent),
         record::Int(kTagShowAverage, &S::showAverage)},
        {record::Member(&S::upperStyle), record::Member(&S::lowerStyle),
         record::Member(&S::middleStyle), record::ValueScale(), record::InputRef(),
         record::Tools()}};
    return shape;
}
