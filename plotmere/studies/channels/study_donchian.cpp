/*
 * Finds the highest high and lowest low over a sliding window, with their mean, and leaves
 * drawing, range, labels and rows to CBandStudy. The shape below tells that base which output
 * plays which part, and ShownLines tells it which lines are on. Calculate fills and titles the
 * three outputs, then closes the pass with FinishBands.
 */
#include "plotmere/studies/channels/study_donchian.h"

#include "plotmere/core/math/price_channels.h"
#include "plotmere/dialogs/studies/dlg_prop_donchian.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

constexpr CBandStudy::Shape kDonchianShape{
    {CStudyDonchian::kUpper, CStudyDonchian::kLower, CStudyDonchian::kMid},
    CBandStudy::RangeRule::kBandsToCount,
    CBandStudy::Labels::kShown,
    {"DC", "DC", "DC"}};

}  // namespace

CStudyDonchian::CStudyDonchian(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kDonchianShape) {
    commandId = kCommand;
    // Replaces the output the base constructor chose: Calculate takes its first series from the
    // selected output and treats it as the high.
    m_input.outputIndex = kHighOutput;
    upperStyle.m_penColor = 0x808000;
    lowerStyle.m_penColor = 0x808000;
    middleStyle.m_penColor = 0x808080;
    // The high and low field flags let CStudyDMAChannel find these bands through FindOutputByFlags
    // when this study is its input.
    m_outputs.Add("Upper", kHighField);
    m_outputs.Add("Lower", kLowField);
    m_outputs.Add("Mid", kMainOutput);
}

void CStudyDonchian::Calculate() {
    // An input without a low at output 2 gives nothing.
    const CSeries* high =
        BeginCalculation(MinimumBarsWithOffset(length, offset), kPriceOutputs, offset);
    if (!high) return;
    // The low is dereferenced untested, relying on the null return above for an input without one.
    // With length 20 and offset 5, output bar 35 covers input bars 11 to 30.
    CalcDonchianSeries(*high, *InputOutput(kLowOutput), *MutableOutput(kUpper),
                       *MutableOutput(kLower), *MutableOutput(kMid), m_lastComputedBar, length,
                       offset);
    const std::string parameters = Parameters();
    RetitleOutput(kUpper, "DCUpper" + parameters);
    RetitleOutput(kLower, "DCLower" + parameters);
    RetitleOutput(kMid, "DCMid" + parameters);
    FinishBands(high->GetCount());
}

std::string CStudyDonchian::Parameters() const {
    return "(" + std::to_string(length) + "," + std::to_string(offset) + ")";
}

void CStudyDonchian::GetTitle(std::string& title) const {
    title = "DC" + Parameters();
}

int32_t CStudyDonchian::EditProperties(CStudyInputList& inputs) {
    using S = CStudyDonchian;
    using V = DonchianValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::offset, &V::offset),
        param::Flag(&S::showChannels, &V::showChannels),
        param::Flag(&S::showMidpoint, &V::showMidpoint),
        StyleBinding<V>(),
    };
    CDlgPropDonchian dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyDonchian::Record() {
    using S = CStudyDonchian;
    // With no input reference listed, the high output picked in the constructor is not replaced by
    // a saved choice.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset),
         record::Int(kTagShowChannels, &S::showChannels),
         record::Int(kTagShowMidpoint, &S::showMidpoint)},
        {record::Member(&S::upperStyle), record::Member(&S::lowerStyle),
         record::Member(&S::middleStyle), record::ValueScale(), record::Tools()}};
    return shape;
}
