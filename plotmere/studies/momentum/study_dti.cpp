/*
 * Computes a three-stage directional trend line and a matching series of column colours from the
 * input's high and low, then scales, reports and paints them. Calculate fills both outputs and
 * leaves its running averages in m_state, so a later run can continue from the last computed bar;
 * ResetCalculation has to clear that state along with the base's. The painting and scaling methods
 * only read what Calculate left behind. Dialog bindings and the tagged record point at the same
 * public members, so a new setting needs an entry in both.
 */
#include "plotmere/studies/momentum/study_dti.h"

#include <algorithm>
#include <iterator>

#include "plotmere/charts/plot/color_columns.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/dialogs/studies/dlg_prop_dti.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_dti_source.h"

CStudyDTI::CStudyDTI(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(3);
    // The selected output is what Calculate passes on as the high; the low is fetched by its own
    // index.
    m_input.outputIndex = kHighOutput;
    // These are added in the order of the Output enum, because the other methods fetch them by
    // that index.
    m_outputs.Add("DTI", kMainOutput);
    m_outputs.Add("Colors", kHiddenOutput);
}

void CStudyDTI::Calculate() {
    // With the default periods this asks for 25 + 13 + 1 = 39 bars.
    const CSeries* high =
        BeginCalculation(MinimumBarsOfSum({firstPeriod, secondPeriod, thirdPeriod}), kPriceOutputs);
    if (!high) return;
    // Colours travel as doubles because they are written to a value series. The cast comes before
    // the minus sign, since negating an unsigned colour would wrap instead of giving a negative
    // number: 0x0000FF goes in as -255.0.
    CalcQTDSeries(
        *high, *InputOutput(kLowOutput), *MutableOutput(kDTI), *MutableOutput(kColors),
        m_lastComputedBar, firstPeriod, secondPeriod, thirdPeriod,
        static_cast<double>(risingPositiveColor), static_cast<double>(fallingPositiveColor),
        -static_cast<double>(fallingNegativeColor), -static_cast<double>(risingNegativeColor),
        useThreshold ? threshold : 0.0, m_state);
    RetitleOutput(kDTI);
    FinishCalculation(high->GetCount(), {{GetOutput(kDTI), &style}});
}

void CStudyDTI::ResetCalculation() {
    CLineStudy::ResetCalculation();
    // The averages belong to the bars already computed; kept across a restart, they would blend
    // old values into the first new bars.
    std::fill(std::begin(m_state), std::end(m_state), 0.0);
}

int32_t CStudyDTI::DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                                  const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    // One emptiness test serves both outputs, as the same call in Calculate fills them.
    if (!trendColumns || GetOutput(kDTI)->GetCount() == 0) return 0;
    if (const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale))
        plot::DrawColorColumns(*ctx, *GetOutput(kColors));
    return 0;
}

void CStudyDTI::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    RangeFromZero(*this, {GetOutput(kDTI), style.m_penColor}, firstBar, lastBar);
}

void CStudyDTI::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    AddMainRow("DTI", bar, secondBar, chart);
}

void CStudyDTI::GetTitle(std::string& title) const {
    title = "DTI(" + std::to_string(firstPeriod) + "," + std::to_string(secondPeriod) + "," +
            std::to_string(thirdPeriod) + ")";
}

int32_t CStudyDTI::EditProperties(CStudyInputList& inputs) {
    using S = CStudyDTI;
    using V = DTIValues;
    static const DialogBindings<S, V> bindings{
        param::Same(&S::firstPeriod, &V::firstPeriod),
        param::Same(&S::secondPeriod, &V::secondPeriod),
        param::Same(&S::thirdPeriod, &V::thirdPeriod),
        param::Flag(&S::trendColumns, &V::trendColumns),
        param::Same(&S::threshold, &V::threshold),
        param::Flag(&S::useThreshold, &V::useThreshold),
        param::Same(&S::risingPositiveColor, &V::risingPositiveColor),
        param::Same(&S::fallingPositiveColor, &V::fallingPositiveColor),
        param::Same(&S::fallingNegativeColor, &V::fallingNegativeColor),
        param::Same(&S::risingNegativeColor, &V::risingNegativeColor),
        param::Style(&S::style, &V::line),
    };
    CDlgPropDTI dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyDTI::CreateScriptSource(CScriptSource& previous) {
    // The script source receives the periods only; colours and threshold affect this study's
    // columns and are not passed on.
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptDTISource>(previous, firstPeriod, secondPeriod, thirdPeriod);
}

const StudyRecord& CStudyDTI::Record() {
    using S = CStudyDTI;
    // Built on the first call and shared by all instances, which works because the entries are
    // pointers to members and hold no values of their own.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagFirst, &S::firstPeriod), record::Length(kTagSecond, &S::secondPeriod),
         record::Length(kTagThird, &S::thirdPeriod),
         record::Int(kTagTrendColumns, &S::trendColumns),
         record::Color(kTagRisingPositive, &S::risingPositiveColor),
         record::Color(kTagFallingPositive, &S::fallingPositiveColor),
         record::Color(kTagFallingNegative, &S::fallingNegativeColor),
         record::Color(kTagRisingNegative, &S::risingNegativeColor),
         record::Int(kTagUseThreshold, &S::useThreshold),
         record::Double(kTagThreshold, &S::threshold)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
