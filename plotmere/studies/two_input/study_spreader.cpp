/*
 * Joins two input series into one ratio or difference line and supplies its title, dialog and
 * saved record. Calculate takes the second series from m_second and the first from
 * BeginCalculation, fills output 0, then leaves naming and completion to FinishLine. Drawing,
 * ranging and reporting come from CTwoInputLineStudy, which reads that same output.
 */
#include "plotmere/studies/two_input/study_spreader.h"

#include "plotmere/core/math/series_transforms.h"
#include "plotmere/dialogs/studies/dlg_prop_spreader.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"

CStudySpreader::CStudySpreader(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, "Spread") {
    commandId = kCommand;
    style.m_penColor = 0x0000FF;
}

void CStudySpreader::Calculate() {
    // Checked ahead of BeginCalculation, so a missing or empty second series returns before output
    // 0 is touched.
    const CSeries* two = SecondInputOutput(m_second.outputIndex);
    if (!two || two->GetCount() < 1) return;
    const CSeries* one = BeginCalculation(1);
    if (!one) return;
    CalcPairValueSeries(*one, *two, *MutableOutput(0), m_lastComputedBar, multiplierOne,
                        multiplierTwo, logOne != 0, logTwo != 0, mode);
    FinishLine(one->GetCount());
}

void CStudySpreader::GetTitle(std::string& title) const {
    // Only kDifference gives the minus sign: for outputs named A and B, mode 1 yields "Spread(A -
    // B)" and mode 0 "Spread(A / B)".
    title = "Spread(" + InputOutputName() + (mode == kDifference ? " - " : " / ") +
            SecondInputOutputName() + ")";
}

int32_t CStudySpreader::EditProperties(CStudyInputList& inputs) {
    using S = CStudySpreader;
    using V = SpreaderValues;
    // Built once and shared by all spreaders, which works because the table holds member pointers
    // rather than values of one study.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::multiplierOne, &V::multiplierOne),
        param::Same(&S::multiplierTwo, &V::multiplierTwo),
        param::Same(&S::logOne, &V::logOne),
        param::Same(&S::logTwo, &V::logTwo),
        param::Within(&S::mode, &V::mode, kRatio, kDifference),
        param::Custom<S, V>([](const S& s, V& v) { v.bands = s.ToBandValues(); },
                            [](S& s, const V& v) { s.FromBandValues(v.bands); }),
        param::Style(&S::style, &V::line),
    };
    CDlgPropSpreader dialog;
    return EditTwoInputStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudySpreader::Record() {
    using S = CStudySpreader;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{record::Double(kTagMultiplierOne, &S::multiplierOne),
                    record::Double(kTagMultiplierTwo, &S::multiplierTwo),
                    record::Int(kTagLogOne, &S::logOne), record::Int(kTagLogTwo, &S::logTwo),
                    record::OneOf(kTagMode, &S::mode, {kRatio, kDifference})},
                   DisplayItems()}),
        Groups()};
    return shape;
}
