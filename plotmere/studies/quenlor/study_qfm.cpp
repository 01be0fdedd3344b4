/*
 * Computes a smoothed RSI, either on the chart's bars or on the bars of an interval of its own.
 * Both paths go through CalculateLines, which fills the index and then averages it. The built-in
 * path writes the average straight to "QFM", while the source path writes it to "QFMTemp" and maps
 * it onto the chart's bars. The running gain and loss averages are members, so each calculation
 * continues the one before it.
 */
#include "plotmere/studies/quenlor/study_qfm.h"

#include <algorithm>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qfm.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_qfm_source.h"

CStudyQFM::CStudyQFM(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kQFM, "QFM") {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(2);
    // Added in the order of the Output enum, whose values are used as indexes throughout.
    m_outputs.Add("RSI", kHiddenOutput);
    m_outputs.Add("SRSR", kHiddenOutput);
    m_outputs.Add("QFM", kMainOutput);
    m_outputs.Add("QFMTemp", kHiddenOutput);
}

void CStudyQFM::CalculateLines(const CSeriesView& input, CSeries& rsi, CSeries& average,
                               int32_t start) {
    // Must run before the average, which reads the index just written. m_avgGain and m_avgLoss
    // carry the smoothing from one call to the next, so `start` has to match the bar they were
    // left at.
    CalcRSISeries(input, rsi, start, rsiPeriod, m_avgGain, m_avgLoss);
    CalcSMASeries(rsi, average, start, averagePeriod, 0);
}

void CStudyQFM::CalculateBuiltIn() {
    const CSeries* input = BeginCalculation(rsiPeriod);
    // With the default period of 6, an input of 5 values ends here and leaves the outputs as they
    // were.
    if (!input) return;
    CalculateLines(*input, *MutableOutput(kRSI), *MutableOutput(kQFM), m_lastComputedBar);
    FinishCalculation(input->GetCount(), {{GetOutput(kQFM), &style}});
}

void CStudyQFM::CalculateFromSources() {
    // "QFM" sits among the working outputs, which all follow the interval's
    // bars: it alone is grown to the chart's afterwards.
    const CSeries* field = BeginSourceCalculation(rsiPeriod, 0);
    if (!field) return;
    // The last two arguments limit the growth to the single output "QFM". It is sized by the
    // chart's input, not by the interval's field, which usually has fewer bars.
    m_outputs.ReserveAll(InputOutput(m_input.outputIndex)->GetCount(), kSpareSlots, true, kQFM, 1);
    // The start is counted in the interval's bars, unlike m_lastComputedBar in the built-in path.
    CalculateLines(*field, *MutableOutput(kRSI), *MutableOutput(kSourceQFM),
                   GetSourceLastComputedBar());
    // Spreads the interval's averages over the chart's bars, so it has to follow both the growth
    // of "QFM" and the calculation of "QFMTemp".
    MapIntervalValues(*GetOutput(kSourceQFM), *MutableOutput(kQFM));
    // The count passed is that of the interval's bars, while the styled output is the chart-length
    // one.
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kQFM), &style}});
}

void CStudyQFM::FormatTitle(std::string& title) const {
    // The average period comes first, so the defaults read "QFM(2,6)".
    title = "QFM(" + std::to_string(averagePeriod) + "," + std::to_string(rsiPeriod) + ")";
}

int32_t CStudyQFM::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQFM;
    using V = QFMValues;
    static const DialogBindings<S, V> bindings{
        param::Length(&S::rsiPeriod, &V::rsiLength),
        param::Length(&S::averagePeriod, &V::averageLength),
        param::Levels(&S::levels, &V::bands),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    CDlgPropQFM dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyQFM::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    // The periods go in the title's order, average before RSI. Both are plain integers, so
    // swapping them would compile unnoticed.
    return std::make_unique<CScriptQFMSource>(*field, averagePeriod, rsiPeriod);
}

const StudyRecord& CStudyQFM::Record() {
    using S = CStudyQFM;
    // Built once on first use and shared, as it refers to members and not to a particular study.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>(), record::Length(kTagRSIPeriod, &S::rsiPeriod),
                    record::Length(kTagAveragePeriod, &S::averagePeriod)},
                   oscillator_levels::ValueItems<S>(),
                   {record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
