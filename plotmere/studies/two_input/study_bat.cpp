#include "plotmere/studies/two_input/study_bat.h"

#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/dialogs/studies/dlg_prop_bat.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

namespace {

// The output flagged as the field in the input study, else the series.
const CSeries& FieldOr(const CStudy* study, int32_t flag, const CSeries& series) {
    const CSeries* field = study ? study->FindOutputByFlags(flag) : nullptr;
    return field ? *field : series;
}

}  // namespace

CStudyBAT::CStudyBAT(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, "BAT") {
    commandId = kCommand;
    displayType = plot::kDisplayBands;
    upperBand = 50.0;
    lowerBand = -50.0;
    style.m_penColor = 0x336600;
}

void CStudyBAT::Calculate() {
    const CSeries* two = SecondInputOutput(m_second.outputIndex);
    if (!two || two->GetCount() < lengthTwo) return;
    const CSeries* one = BeginCalculation(lengthOne);
    if (!one) return;
    CalcQNSSeries(FieldOr(GetInputStudy(), kHighField, *one),
                  FieldOr(GetInputStudy(), kLowField, *one), *one,
                  FieldOr(GetSecondInputStudy(), kHighField, *two),
                  FieldOr(GetSecondInputStudy(), kLowField, *two), *two, *MutableOutput(0),
                  m_lastComputedBar, lengthOne, invertOne != 0, lengthTwo, invertTwo != 0);
    FinishLine(one->GetCount());
}

void CStudyBAT::GetTitle(std::string& title) const {
    title = "BAT(" + InputOutputName() + " " + SecondInputOutputName() + ")";
}

int32_t CStudyBAT::EditProperties(CStudyInputList& inputs) {
    CDlgPropBAT dialog;
    return EditTwoInputStudyProperties(
        *this, inputs, dialog,
        [this](CDlgPropBAT& d) {
            BATValues& v = d.Values();
            v.lengthOne = lengthOne;
            v.lengthTwo = lengthTwo;
            v.invertOne = invertOne;
            v.invertTwo = invertTwo;
            v.bands = ToBandValues();
            v.line.Copy(style);
        },
        [this](CDlgPropBAT& d) {
            const BATValues& v = d.Values();
            lengthOne = std::max(v.lengthOne, 1);
            lengthTwo = std::max(v.lengthTwo, 1);
            invertOne = v.invertOne;
            invertTwo = v.invertTwo;
            FromBandValues(v.bands);
            style.Copy(v.line);
        });
}

const StudyRecord& CStudyBAT::Record() {
    using S = CStudyBAT;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{record::Length(kTagLengthOne, &S::lengthOne),
                    record::Length(kTagLengthTwo, &S::lengthTwo),
                    record::Int(kTagInvertOne, &S::invertOne),
                    record::Int(kTagInvertTwo, &S::invertTwo)},
                   DisplayItems()}),
        Groups()};
    return shape;
}
