/*
 * Turns the input's open, high, low and close into an oscillator, its signal average and their
 * difference, all in one call from Calculate. Line styles, display flags, the zero-line colour and
 * the smoothing state m_state are inherited, so only the calculation, titles, dialog, script
 * source and record are defined here. Each run hands m_state back to the calculation together with
 * the last computed bar, and the two have to stay in step.
 */
#include "plotmere/studies/momentum/study_ergodic.h"

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/dialogs/studies/dlg_prop_ergodic.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_erg_osc_source.h"

CStudyErgodic::CStudyErgodic(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, "EO", true) {
    commandId = kCommand;
    SetDefaultLines(0xFF0000, 1, 0xFF00FF);
    m_input.outputIndex = kDefaultInputOutput;
    // The methods reach these through kMain, kSignal and kHistogram, so the order of the Add calls
    // matters.
    m_outputs.Add("EO", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("Hist", 0);
}

void CStudyErgodic::Calculate() {
    // The defaults need 32 + 5 + 5 = 42 bars; below that the method returns before computing or
    // retitling.
    const CSeries* close = BeginCalculation(
        MinimumBarsOfSum({firstPeriod, secondPeriod, signalPeriod}), kPriceOutputs);
    if (!close) return;
    // The three pointers are dereferenced without a test, relying on the kPriceOutputs requirement
    // given to BeginCalculation above. The close is the selected output, not one fetched by a
    // fixed index.
    CalcErgodicSeries(*InputOutput(kOpenOutput), *InputOutput(kHighOutput),
                      *InputOutput(kLowOutput), *close, *MutableOutput(kMain),
                      *MutableOutput(kSignal), *MutableOutput(kHistogram), m_lastComputedBar,
                      firstPeriod, secondPeriod, signalPeriod, m_state);
    // Names are rebuilt on each completed run so that edited periods show. The defaults give
    // "EO(32,5)" and "EOSignal(5)", while the study's own title joins all three as "EO(32,5,5)".
    RetitleOutput(kMain,
                  "EO(" + std::to_string(firstPeriod) + "," + std::to_string(secondPeriod) + ")");
    RetitleOutput(kSignal, "EOSignal(" + std::to_string(signalPeriod) + ")");
    FinishWithStyles(close->GetCount());
}

void CStudyErgodic::GetTitle(std::string& title) const {
    title = "EO(" + std::to_string(firstPeriod) + "," + std::to_string(secondPeriod) + "," +
            std::to_string(signalPeriod) + ")";
}

int32_t CStudyErgodic::EditProperties(CStudyInputList& inputs) {
    using S = CStudyErgodic;
    using V = ErgodicValues;
    // The table holds member pointers, not values, so one static copy serves every instance.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::firstPeriod, &V::firstPeriod),
        param::Same(&S::secondPeriod, &V::secondPeriod),
        param::Same(&S::signalPeriod, &V::signalPeriod),
        param::Flag(&S::showHistogram, &V::showHistogram),
        param::Flag(&S::showLines, &V::showLines),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Style(&S::mainStyle, &V::eoLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::histogramStyle, &V::histogramLine),
    };
    CDlgPropErgodic dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyErgodic::CreateScriptSource(CScriptSource& previous) {
    if (previous.GetFieldCount() == 0) return nullptr;
    // Only the periods are handed over; styles and display flags have no part in the script's
    // values.
    return std::make_unique<CScriptErgOscSource>(previous, firstPeriod, secondPeriod, signalPeriod);
}

const StudyRecord& CStudyErgodic::Record() {
    using S = CStudyErgodic;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagFirst, &S::firstPeriod), record::Length(kTagSecond, &S::secondPeriod),
         record::Length(kTagSignal, &S::signalPeriod),
         record::Int(kTagShowHistogram, &S::showHistogram),
         record::Int(kTagShowLines, &S::showLines),
         record::Color(kTagZeroLineColor, &S::zeroLineColor)},
        {record::Member(&S::mainStyle), record::Member(&S::signalStyle),
         record::Member(&S::histogramStyle), record::ValueScale(), record::Tools()}};
    return shape;
}
