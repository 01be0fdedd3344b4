/*
 * Smooths the one-bar change of an input with an exponential average that can be shifted forward.
 * CalculateChange does this for both paths, writing the change to kRaw and then averaging it. The
 * built-in path sends the average straight to kROC; the interval path sends it to kStack and maps
 * that onto kROC. Drawing, ranging, reporting and editing are inherited from CStudyROC.
 */
#include "plotmere/studies/momentum/study_roc_adj.h"

#include <algorithm>
#include <climits>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/studies/base/oscillator_levels.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_roc_adj_source.h"

CStudyROCAdj::CStudyROCAdj(CStudy* input, CChartData* chart, int32_t id)
    : CStudyROC(input, chart, id) {
    commandId = kCommand;
    // Replaces the 18 that the base class sets.
    length = 21;
    // The base constructor has already added "ROC" and "STACK", so "RAW" lands at index 2, as kRaw
    // expects.
    m_outputs.Add("RAW", kHiddenOutput);
}

void CStudyROCAdj::CalculateChange(const CSeriesView& input, CSeries& raw, CSeries& average,
                                   int32_t start) const {
    // The distance is a fixed 1 bar; `length` only drives the average below. A step from 50 to 51
    // gives 1 as momentum or 2 as percent.
    if (mode == kMomentum) {
        CalcMomentumSeries(input, raw, start, 1);
    } else {
        CalcROCSeries(input, raw, start, 1);
    }
    // Reads `raw`, so it has to come after the change. With offset 3, the average for bar 10 is
    // written at bar 13.
    CalcEMASeries(raw, average, start, length, offset);
}

void CStudyROCAdj::CalculateBuiltIn() {
    // Room for the offset: the average runs that far past the input's end.
    // "STACK" serves the interval's bars alone.
    const CSeries* input = BeginCalculation(length, 0, offset, kStack);
    if (!input) return;
    CSeries& raw = *MutableOutput(kRaw);
    raw.Reserve(input->GetCount(), kSpareSlots);
    raw.ClearTail();
    CalculateChange(*input, raw, *MutableOutput(kROC), m_lastComputedBar);
    RetitleOutput(kROC);
    FinishCalculation(input->GetCount(), {{GetOutput(kROC), &style}});
}

void CStudyROCAdj::CalculateFromSources() {
    const CSeries* field = BeginSourceCalculation(length, kStack);
    if (!field) return;
    CSeries& stack = *MutableOutput(kStack);
    // The shifted average runs past the last interval bar: 200 bars with offset 5 need 205 slots,
    // reserved before anything is written.
    stack.Reserve(field->GetCount() + offset, kSpareSlots);
    CalculateChange(*field, *MutableOutput(kRaw), stack, GetSourceLastComputedBar());
    MapIntervalValues(stack, *MutableOutput(kROC));
    RetitleOutput(kROC);
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kROC), &style}});
}

void CStudyROCAdj::FormatTitle(std::string& title) const {
    title = std::string(mode == kMomentum ? "MOMAdj(" : "ROCAdj(") + InputOutputName() + "," +
            std::to_string(length) + ")";
}

const char* CStudyROCAdj::RowName() const {
    // The inherited AddReportRows calls this, so the adjusted study's row gets its own label.
    return mode == kMomentum ? "MOMAdj" : "ROCAdj";
}

std::unique_ptr<CScriptSource> CStudyROCAdj::CreateScriptSource(CScriptSource& previous) {
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptROCAdjSource>(*field, length, offset, mode);
}

const StudyRecord& CStudyROCAdj::Record() const {
    using S = CStudyROCAdj;
    // A separate table from the base class's, since it also binds `offset`, a member that only
    // this class has.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        JoinItems(
            {{record::Length(kTagLength, &S::length),
              record::Range(kTagMode, &S::mode, kRateOfChange, kMomentum),
              oscillator_levels::ModeItem<S>()},
             oscillator_levels::ValueItems<S>(),
             {record::Color(kTagZeroLineColor, &S::zeroLineColor),
              record::Offset(kTagOffset, &S::offset), record::Int(kTagInterval, &S::interval)}}),
        {record::Member(&S::style), record::ValueScale(), record::InputRef(), record::Tools()}};
    return shape;
}
