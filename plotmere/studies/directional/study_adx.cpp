/*
 * Turns an input study's high, low and close into the +DI, -DI and ADX lines. Calculate passes the
 * inputs to CalcADXSeries together with the output series and three running sums kept in the
 * study, so a later run can go on from the last computed bar. Drawing, scaling and reporting read
 * the finished outputs and compute nothing themselves. The show flags choose which lines are
 * drawn, labelled, reported and named in the title, but Calculate does not look at them.
 */
#include "plotmere/studies/directional/study_adx.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_adx.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_adx_source.h"

namespace {

// Puts a period in brackets after a name: "+DI" and 14 give "+DI(14)". Output titles and the study
// title both use it, so they keep one form.
std::string Numbered(const char* name, int32_t n) {
    return std::string(name) + "(" + std::to_string(n) + ")";
}

}  // namespace

CStudyADX::CStudyADX(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    plusStyle.m_penColor = 0x008000;
    minusStyle.m_penColor = 0x0000FF;
    adxStyle.m_penWidth = 3;
    adxStyle.m_penColor = 0xFF00FF;
    // The outputs are added in the order of the Output enum, whose values index them in the other
    // methods. A change to one order needs the same change to the other.
    m_outputs.Add("+DI", 0);
    m_outputs.Add("-DI", 0);
    m_outputs.Add("ADX", kMainOutput);
}

void CStudyADX::Calculate() {
    // With the default periods of 14 and 14 the sum is 14 + 14 - 1 = 27 bars. A null result ends
    // the run before any output or running sum is touched.
    const CSeries* close =
        BeginCalculation(MinimumBarsOfSum({dmiPeriod, adxPeriod, -1}), kPriceOutputs);
    if (!close) return;
    CalcADXSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                  *MutableOutput(kPlusDI), *MutableOutput(kMinusDI), *MutableOutput(kADX),
                  m_lastComputedBar, dmiPeriod, adxPeriod, m_trueRange, m_plusDM, m_minusDM);
    // This test has to come before FinishCalculation, while m_lastComputedBar still tells where
    // this run began. A run that resumes at a later bar keeps the titles, so a changed period
    // reaches them only through a run from bar 0.
    if (m_lastComputedBar == 0) {
        RetitleOutput(kPlusDI, Numbered("+DI", dmiPeriod));
        RetitleOutput(kMinusDI, Numbered("-DI", dmiPeriod));
        RetitleOutput(kADX, Numbered("ADX", adxPeriod));
    }
    FinishCalculation(close->GetCount(), {{GetOutput(kPlusDI), &plusStyle},
                                          {GetOutput(kMinusDI), &minusStyle},
                                          {GetOutput(kADX), &adxStyle}});
}

// Puts the sums back to the values their members start with. Without this, a run from bar 0 would
// begin with sums left over from the earlier bars or the earlier periods.
void CStudyADX::ResetCalculation() {
    CStudy::ResetCalculation();
    m_trueRange = kNoValue;
    m_plusDM = 0.0;
    m_minusDM = 0.0;
}

void CStudyADX::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetOutput(kADX)->GetCount() == 0) return;
    if (showDMI) {
        plot::DrawLine(*ctx, *GetOutput(kPlusDI), plusStyle);
        plot::DrawLine(*ctx, *GetOutput(kMinusDI), minusStyle);
    }
    // ADX is painted last, so its line lies over the two DI lines where they cross.
    if (showADX) plot::DrawLine(*ctx, *GetOutput(kADX), adxStyle);
}

void CStudyADX::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    ClearValueRange(*this);
    const int32_t end = std::min(lastBar, GetLastComputedBar());
    // All three outputs widen the range whatever the show flags say, so hiding a line leaves the
    // scale as it was.
    for (const int32_t i : {kPlusDI, kMinusDI, kADX})
        WidenValueRange(*this, *GetOutput(i), firstBar, end);
    if (!lastValueLabel || GetLastComputedBar() <= 0) return;
    ResetValueLabels(*this);
    if (showDMI) {
        AddValueLabel(*this, {GetOutput(kPlusDI), plusStyle.m_penColor}, end);
        AddValueLabel(*this, {GetOutput(kMinusDI), minusStyle.m_penColor}, end);
    }
    if (showADX) AddValueLabel(*this, {GetOutput(kADX), adxStyle.m_penColor}, end);
}

void CStudyADX::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // The ADX output decides for all three rows, even when only the DMI is shown.
    if (!ReportsBar(*this, *GetOutput(kADX), bar) || bar > GetLastComputedBar()) return;
    if (showDMI) {
        SetReportRow(chart.reportTable, "+DI", GetValueFormat(), *GetOutput(kPlusDI), bar,
                     secondBar, plusStyle.m_penColor);
        SetReportRow(chart.reportTable, "-DI", GetValueFormat(), *GetOutput(kMinusDI), bar,
                     secondBar, minusStyle.m_penColor);
    }
    if (showADX) {
        SetReportRow(chart.reportTable, "ADX", GetValueFormat(), *GetOutput(kADX), bar, secondBar,
                     adxStyle.m_penColor);
    }
}

void CStudyADX::GetTitle(std::string& title) const {
    if (showDMI && showADX) {
        // The ADX period comes first here, although dmiPeriod is the first field: a DMI period of
        // 10 and an ADX period of 20 give " ADX(20)-DMI(10)".
        title = " " + Numbered("ADX", adxPeriod) + "-" + Numbered("DMI", dmiPeriod);
    } else if (showDMI) {
        title = Numbered("DMI", dmiPeriod);
    } else if (showADX) {
        title = Numbered("ADX", adxPeriod);
    } else {
        title = "ADX-DMI";
    }
}

int32_t CStudyADX::EditProperties(CStudyInputList& inputs) {
    using S = CStudyADX;
    using V = ADXValues;
    // The bindings hold pointers to members, not values, so one table, built on the first call,
    // serves every ADX study.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::dmiPeriod, &V::dmiPeriod), param::Same(&S::adxPeriod, &V::adxPeriod),
        param::Flag(&S::showDMI, &V::showDMI),     param::Flag(&S::showADX, &V::showADX),
        param::Style(&S::plusStyle, &V::plusLine), param::Style(&S::minusStyle, &V::minusLine),
        param::Style(&S::adxStyle, &V::adxLine),
    };
    CDlgPropADX dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

// Returns null when the previous source has no fields, otherwise a new source that the caller
// owns. It is given only the two periods, so the show flags have no part in it.
std::unique_ptr<CScriptSource> CStudyADX::CreateScriptSource(CScriptSource& previous) {
    if (previous.GetFieldCount() == 0) return nullptr;
    return std::make_unique<CScriptADXSource>(previous, dmiPeriod, adxPeriod);
}

const StudyRecord& CStudyADX::Record() {
    using S = CStudyADX;
    // Built once, on the first call, and returned by reference. It describes members rather than
    // one study's values, so all instances can share it.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagDMIPeriod, &S::dmiPeriod), record::Length(kTagADXPeriod, &S::adxPeriod),
         record::Int(kTagShowDMI, &S::showDMI), record::Int(kTagShowADX, &S::showADX)},
        {record::Member(&S::plusStyle), record::Member(&S::minusStyle),
         record::Member(&S::adxStyle), record::ValueScale(), record::Tools()}};
    return shape;
}
