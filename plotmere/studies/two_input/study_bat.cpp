/*
 * Computes a line from two input series and lets its settings be edited and stored. Calculate
 * checks both inputs, then hands them with their high and low fields to CalcQNSSeries, which
 * resumes at the last computed bar. EditProperties and Record tie the same length and invert
 * fields to a dialog and to tags, so a new setting needs an entry in both.
 */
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
    // Stochastics run from 0 to 100, so their difference lies between -100 and 100. Readings of 80
    // and 30 differ by 50 and just reach a band.
    upperBand = 50.0;
    lowerBand = -50.0;
    style.m_penColor = 0x336600;
}

void CStudyBAT::Calculate() {
    const CSeries* two = SecondInputOutput(m_second.outputIndex);
    // Tested before BeginCalculation, so a short second input leaves the calculation unopened:
    // with lengthTwo at 7, six bars return here.
    if (!two || two->GetCount() < lengthTwo) return;
    const CSeries* one = BeginCalculation(lengthOne);
    if (!one) return;
    // High and low are looked up separately, so an input with just one of them flagged uses the
    // series itself for the other.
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
    using S = CStudyBAT;
    using V = BATValues;
    // Built once and shared by the class's objects, hence member pointers and not values.
    static const DialogBindings<S, V> bindings{
        param::Length(&S::lengthOne, &V::lengthOne),
        param::Length(&S::lengthTwo, &V::lengthTwo),
        param::Same(&S::invertOne, &V::invertOne),
        param::Same(&S::invertTwo, &V::invertTwo),
        param::Custom<S, V>([](const S& s, V& v) { v.bands = s.ToBandValues(); },
                            [](S& s, const V& v) { s.FromBandValues(v.bands); }),
        param::Style(&S::style, &V::line),
    };
    CDlgPropBAT dialog;
    return EditTwoInputStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyBAT::Record() {
    using S = CStudyBAT;
    static const StudyRecord shape{StudyRecord::CommonItems::kAll,
                                   JoinItems({{record::Length(kTagLengthOne, &S::lengthOne),
                                               record::Length(kTagLengthTwo, &S::lengthTwo),
                                               record::Int(kTagInvertOne, &S::invertOne),
                                               record::Int(kTagInvertTwo, &S::invertTwo)},
                                              DisplayItems()}),
                                   Groups()};
    return shape;
}
