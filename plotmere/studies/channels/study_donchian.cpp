#include "plotmere/studies/channels/study_donchian.h"

#include "plotmere/core/math/price_channels.h"
#include "plotmere/dialogs/studies/dlg_prop_donchian.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

enum Output : int32_t { kUpper, kLower, kMid };
// The price study's "High", read by default, and its "Low", read by index.
constexpr int32_t kHighIndex = 1;
constexpr int32_t kLowIndex = 2;
constexpr int32_t kPriceOutputs = 3;

}  // namespace

CStudyDonchian::CStudyDonchian(CStudy* input, CChartData* chart, int32_t id)
    : CBandStudy(input, chart, id, {kUpper, kLower, kMid}) {
    commandId = kCommand;
    m_input.outputIndex = kHighIndex;
    upperStyle.m_penColor = 0x808000;
    lowerStyle.m_penColor = 0x808000;
    middleStyle.m_penColor = 0x808080;
    m_outputs.Add("Upper", kHighField);
    m_outputs.Add("Lower", kLowField);
    m_outputs.Add("Mid", kMainOutput);
}

void CStudyDonchian::Calculate() {
    // An input without a low at output 2 gives nothing.
    const CSeries* high =
        BeginCalculation(MinimumBarsWithOffset(length, offset), kPriceOutputs, offset);
    if (!high) return;
    CalcDonchianSeries(*high, *InputOutput(kLowIndex), *MutableOutput(kUpper),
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

void CStudyDonchian::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                          const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    DrawBands(dc, rect, scale, timeScale, ShownLines());
}

void CStudyDonchian::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    BandRangeToCount(firstBar, lastBar, ShownLines());
}

void CStudyDonchian::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddBandRows(bar, secondBar, chart, {"DC", "DC", "DC"}, ShownLines());
}

void CStudyDonchian::GetTitle(std::string& title) const {
    title = "DC" + Parameters();
}

int32_t CStudyDonchian::EditProperties(CStudyInputList& inputs) {
    CDlgPropDonchian dialog;
    return EditStudyProperties(
        *this, inputs, dialog,
        [this](CDlgPropDonchian& d) {
            DonchianValues& v = d.Values();
            v.length = length;
            v.offset = offset;
            v.showChannels = showChannels ? 1 : 0;
            v.showMidpoint = showMidpoint ? 1 : 0;
            v.upperLine.Copy(upperStyle);
            v.lowerLine.Copy(lowerStyle);
            v.midLine.Copy(middleStyle);
        },
        [this](CDlgPropDonchian& d) {
            const DonchianValues& v = d.Values();
            length = v.length;
            offset = v.offset;
            showChannels = v.showChannels;
            showMidpoint = v.showMidpoint;
            upperStyle.Copy(v.upperLine);
            lowerStyle.Copy(v.lowerLine);
            middleStyle.Copy(v.midLine);
        });
}

const StudyRecord& CStudyDonchian::Record() {
    using S = CStudyDonchian;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Offset(kTagOffset, &S::offset),
         record::Int(kTagShowChannels, &S::showChannels),
         record::Int(kTagShowMidpoint, &S::showMidpoint)},
        {record::Member(&S::upperStyle), record::Member(&S::lowerStyle),
         record::Member(&S::middleStyle), record::ValueScale(), record::Tools()}};
    return shape;
}

void CStudyDonchian::Load(CTaggedFile& file) {
    Record().Load(*this, file);
}

void CStudyDonchian::Save(CTaggedFile& file) const {
    Record().Save(*this, file);
}
