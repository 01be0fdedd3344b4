/*
 * Fills the RSI line directly on the chart's bars or, for a study with an interval of its own, on
 * the interval's bars first and then maps it back. Drawing and the value range are left to the
 * base class, which the constructor gives the output's number and name. Both routes pass the same
 * two running averages, which lets a run continue from the last computed bar.
 */
#include "plotmere/studies/oscillators/study_rsi.h"

#include <algorithm>

#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_rsi.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_rsi_source.h"

CStudyRSI::CStudyRSI(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id, kRSI, "RSI") {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(2);
    // The order must match the Output enum: "RSI" is 0 and "SRSR" is 1.
    m_outputs.Add("RSI", kMainOutput);
    m_outputs.Add("SRSR", kHiddenOutput);
}

void CStudyRSI::CalculateBuiltIn() {
    // kSourceRSI keeps "SRSR" out of the outputs prepared on the chart's bars;
    // CalculateFromSources passes the same number as the first output on the interval's bars.
    const CSeries* input = BeginCalculation(length, 0, 0, kSourceRSI);
    if (!input) return;
    CalcRSISeries(*input, *MutableOutput(kRSI), m_lastComputedBar, length, m_avgGain, m_avgLoss);
    RetitleOutput(kRSI);
    FinishCalculation(input->GetCount(), {{GetOutput(kRSI), &style}});
}

void CStudyRSI::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(length, kSourceRSI);
    if (!field) return;
    CalcRSISeries(*field, *MutableOutput(kSourceRSI), GetSourceLastComputedBar(), length, m_avgGain,
                  m_avgLoss);
    MapIntervalValues(*GetOutput(kSourceRSI), *MutableOutput(kRSI));
    RetitleOutput(kRSI);
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kRSI), &style}});
}

void CStudyRSI::FormatTitle(std::string& title) const {
    title = "RSI(" + std::to_string(length) + ")";
}

int32_t CStudyRSI::EditProperties(CStudyInputList& inputs) {
    using S = CStudyRSI;
    using V = RSIValues;
    // The table holds member pointers and no study, so one static copy serves every instance.
    static const DialogBindings<S, V> bindings{
        param::Length(&S::length, &V::length),
        param::Levels(&S::levels, &V::bands),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    CDlgPropRSI dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyRSI::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    // Without a field to read in the previous source there is nothing to compute on, and the
    // caller gets null.
    if (!field) return nullptr;
    return std::make_unique<CScriptRSISource>(*field, length);
}

const StudyRecord& CStudyRSI::Record() {
    using S = CStudyRSI;
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems({{oscillator_levels::ModeItem<S>(), record::Length(kTagLength, &S::length)},
                   oscillator_levels::ValueItems<S>(),
                   {record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::style), record::ValueScale(), record::Tools(),
         record::InputRefWithoutOldIndex()}};
    return shape;
}
