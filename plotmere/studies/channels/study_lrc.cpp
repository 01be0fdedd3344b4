/*
 * Fits a least-squares line to the window of bars ending at each bar and sets two channel lines at
 * multiples of the fit's standard error. CBandStudy draws, ranges, labels and reports them from
 * the shape and ShownLines, which leaves the calculation, the dialog and the saved record to the
 * code here.
 */
#include "plotmere/studies/channels/study_lrc.h"

#include "plotmere/core/math/price_channels.h"
#include "plotmere/dialogs/studies/dlg_prop_lrc.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

// The row names run upper, middle, lower, while the outputs above them run upper, lower, middle,
// so the two lists don't match by position.
constexpr CBandStudy::Shape kLrcShape{
    {CStudyLRC::kUpper, CStudyLRC::kLower, CStudyLRC::kRegression},
    CBandStudy::RangeRule::kBandsToCount,
    CBandStudy::Labels::kShown,
    {"LRUpper", "LineReg", "LRLower"}};

}  // namespace

CStudyLRC::CStudyLRC(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kLrcShape) {
    commandId = kCommand;
    upperStyle.m_penWidth = 3;
    upperStyle.m_penColor = 0x99CC33;
    lowerStyle.m_penWidth = 3;
    lowerStyle.m_penColor = 0x99CC33;
    middleStyle.m_penColor = 0x808080;
    // Calculate does not retitle these outputs, unlike the Donchian and DMA channels, so their
    // titles don't show the length.
    m_outputs.Add("LRUpper", kHighField);
    m_outputs.Add("LRLower", kLowField);
    m_outputs.Add("LinReg", kMainOutput);
}

void CStudyLRC::Calculate() {
    // No offset is added, so at the default length the first values come once the input holds 14.
    const CSeries* input = BeginCalculation(length);
    if (!input) return;
    // The regression is passed first although it is the last output; all three are CSeries, so a
    // swap would still compile. The multiples are signed: at the defaults, a line at 100 with a
    // standard error of 2 gives channels at 104 and 96.
    CalcLinRegChannelSeries(*input, *MutableOutput(kRegression), *MutableOutput(kUpper),
                            *MutableOutput(kLower), m_lastComputedBar, length, upperDeviations,
                            lowerDeviations);
    FinishBands(input->GetCount());
}

void CStudyLRC::GetTitle(std::string& title) const {
    title = "LRC(" + std::to_string(length) + ")";
}

int32_t CStudyLRC::EditProperties(CStudyInputList& inputs) {
    using S = CStudyLRC;
    using V = LRCValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Flag(&S::showRegression, &V::showRegression),
        param::Flag(&S::showChannels, &V::showChannels),
        param::Same(&S::upperDeviations, &V::upperDeviations),
        param::Same(&S::lowerDeviations, &V::lowerDeviations),
        StyleBinding<V>(),
    };
    CDlgPropLRC dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyLRC::Record() {
    using S = CStudyLRC;
    // The regression line's style is saved as middleStyle, matching its place in the shape.
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   {record::Length(kTagLength, &S::length),
                                    record::Double(kTagUpperDeviations, &S::upperDeviations),
                                    record::Double(kTagLowerDeviations, &S::lowerDeviations),
                                    record::Int(kTagShowRegression, &S::showRegression),
                                    record::Int(kTagShowChannels, &S::showChannels)},
                                   {record::Member(&S::upperStyle), record::Member(&S::lowerStyle),
                                    record::Member(&S::middleStyle), record::ValueScale(),
                                    record::Tools(), record::InputRefWithoutOldIndex()}};
    return shape;
}
