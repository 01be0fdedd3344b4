/*
 * Computes TRIX, its signal and their difference, and connects the study to its dialog, script
 * source and saved record. Calculate asks MinimumBars how much input is needed, runs one of two
 * routines over the new bars and then retitles the three outputs. The smoothing state is kept in
 * m_state between calls, so each run continues the previous one. Drawing is left to the base
 * class.
 */
#include "plotmere/studies/momentum/study_trix.h"

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/dialogs/studies/dlg_prop_trix.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_trix_source.h"

CStudyTRIX::CStudyTRIX(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, "TRIX", true) {
    commandId = kCommand;
    SetDefaultLines(0xFF0000, 3, 0x0000FF);
    // These are added in the order of the kMain, kSignal and kHistogram indexes that Calculate
    // uses.
    m_outputs.Add("TRIX", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("Hist", 0);
}

int32_t CStudyTRIX::MinimumBars() const {
    // With the default periods 9 and 3 this is 81 + 9 = 90 values. The products are taken in 64
    // bits because 9 x period no longer fits in 32 bits once the period passes 238609294.
    return MinimumBarsOfSum({9 * int64_t{period}, 3 * int64_t{signalPeriod}});
}

void CStudyTRIX::Calculate() {
    const CSeries* input = BeginCalculation(MinimumBars());
    if (!input) return;
    // Both routines take the same arguments, so the call is written once for either kind of
    // signal.
    const auto routine = alternative ? CalcTRIXSeriesAlt : CalcTRIXSeries;
    // m_state and m_lastComputedBar have to describe the same point in the series, since the
    // averages resume from there instead of from the first bar.
    routine(*input, *MutableOutput(kMain), *MutableOutput(kSignal), *MutableOutput(kHistogram),
            m_lastComputedBar, period, signalPeriod, logarithmic != 0, m_state);
    const std::string name = InputOutputName();
    const std::string lengths = std::to_string(period) + "," + std::to_string(signalPeriod);
    RetitleOutput(kMain, "TRIX(" + name + "," + std::to_string(period) + ")");
    RetitleOutput(kSignal, "TRIXSignal(" + name + "," + lengths + ")");
    RetitleOutput(kHistogram, "TRIXDiff(" + name + "," + lengths + ")");
    FinishWithStyles(input->GetCount());
}

void CStudyTRIX::GetTitle(std::string& title) const {
    title = "TRIX(" + InputOutputName() + "," + std::to_string(period) + "," +
            std::to_string(signalPeriod) + ")";
}

int32_t CStudyTRIX::EditProperties(CStudyInputList& inputs) {
    using S = CStudyTRIX;
    using V = TRIXValues;
    // Can be static because it holds only member pointers; the study and dialog being edited are
    // passed in at the call below.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::period, &V::period),
        param::Same(&S::signalPeriod, &V::signalPeriod),
        param::Flag(&S::logarithmic, &V::logarithmic),
        param::Flag(&S::alternative, &V::alternative),
        param::Flag(&S::showHistogram, &V::showHistogram),
        param::Flag(&S::showLines, &V::showLines),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Style(&S::mainStyle, &V::trixLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::histogramStyle, &V::histogramLine),
    };
    CDlgPropTRIX dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyTRIX::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    // Here the logarithmic flag comes before signalPeriod, the reverse of the order in Calculate.
    // An int and a bool convert into each other silently, so a swap could go unnoticed.
    return std::make_unique<CScriptTRIXSource>(*field, period, logarithmic != 0, signalPeriod,
                                               alternative != 0);
}

const StudyRecord& CStudyTRIX::Record() {
    using S = CStudyTRIX;
    // The logarithmic and alternative flags are recorded as integers, and any value other than 0
    // counts as on when they are used.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagPeriod, &S::period), record::Length(kTagSignalPeriod, &S::signalPeriod),
         record::Int(kTagLogarithmic, &S::logarithmic),
         record::Int(kTagAlternative, &S::alternative),
         record::Int(kTagShowHistogram, &S::showHistogram),
         record::Int(kTagShowLines, &S::showLines),
         record::Color(kTagZeroLineColor, &S::zeroLineColor)},
        {record::Member(&S::mainStyle), record::Member(&S::signalStyle),
         record::Member(&S::histogramStyle), record::ValueScale(), record::InputRef(),
         record::Tools()}};
    return shape;
}
