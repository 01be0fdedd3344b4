/*
 * Computes the difference of a fast and a slow average, its signal line and the gap between them,
 * by one of two paths. CalculateBuiltIn works on the chart's bars and writes the three visible
 * outputs directly; CalculateFromSources works on the bars of the study's own interval, writes the
 * source outputs and then maps them onto the visible ones. Both use the two average outputs as
 * working series. Drawing, scaling and reporting read only the visible three, so they need not
 * know which path ran.
 */
#include "plotmere/studies/momentum/study_macd.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "plotmere/charts/plot/plot_bars.h"
#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_macd.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_macd_source.h"

CStudyMACD::CStudyMACD(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    macdStyle.m_penColor = 0xFF0000;
    macdStyle.m_levelSet.AddDefaultSet(3);
    signalStyle.m_penColor = 0xFF00FF;
    signalStyle.m_levelSet.AddDefaultSet(3);
    // The order matches the Output enum, which all later access relies on: three visible outputs
    // first, then the working and interval series.
    m_outputs.Add("MACD", kMainOutput);
    m_outputs.Add("Signal", 0);
    m_outputs.Add("Diff", 0);
    m_outputs.Add("MA1", kHiddenOutput);
    m_outputs.Add("MA2", kHiddenOutput);
    m_outputs.Add("SMACD", kHiddenOutput);
    m_outputs.Add("SMACDSignal", kHiddenOutput);
    m_outputs.Add("SMACDDiff", kHiddenOutput);
}

int32_t CStudyMACD::MinimumBars() const {
    // The sum is taken in 64 bits because a very large length plus the signal would overflow
    // int32_t: 2147483647 + 9 is cut back to INT_MAX. A sum of zero or less becomes 1. The larger
    // length counts, so fast may exceed slow.
    const int64_t bars = int64_t{std::max(fast, slow)} + signal;
    return static_cast<int32_t>(std::clamp<int64_t>(bars, 1, INT_MAX));
}

void CStudyMACD::CalculateBuiltIn() {
    // The last argument, kSourceMACD, is index 5; this path writes outputs 0 to 4 and leaves the
    // interval outputs alone.
    const CSeries* input = BeginCalculation(MinimumBars(), 0, 0, kSourceMACD);
    if (!input) return;
    CalcMACDSeries(*input, *MutableOutput(kMACD), MutableOutput(kSignal), MutableOutput(kDiff),
                   *MutableOutput(kFastAverage), *MutableOutput(kSlowAverage), m_lastComputedBar,
                   fast, slow, signal);
    Retitle();
    FinishCalculation(input->GetCount(), {{GetOutput(kMACD), &macdStyle},
                                          {GetOutput(kSignal), &signalStyle},
                                          {GetOutput(kDiff), &diffStyle}});
}

// Lengths count the interval's bars here, so the default slow average spans 26 of those and not 26
// chart bars.
void CStudyMACD::CalculateFromSources() {
    // The averages are working outputs on the interval's bars here.
    const CSeries* field = BeginSourceCalculation(MinimumBars(), kFastAverage);
    if (!field) return;
    // The start position must be the source's own last computed bar, because the field and the
    // outputs written here are indexed by interval bars; the chart's position would point at a
    // different bar.
    CalcMACDSeries(*field, *MutableOutput(kSourceMACD), MutableOutput(kSourceSignal),
                   MutableOutput(kSourceDiff), *MutableOutput(kFastAverage),
                   *MutableOutput(kSlowAverage), GetSourceLastComputedBar(), fast, slow, signal);
    // Mapping has to follow the calculation, whose results it reads. All three lines are mapped
    // whatever the display flags say, since the range and the report use them even when they are
    // not drawn.
    MapIntervalValues(*GetOutput(kSourceMACD), *MutableOutput(kMACD));
    MapIntervalValues(*GetOutput(kSourceSignal), *MutableOutput(kSignal));
    MapIntervalValues(*GetOutput(kSourceDiff), *MutableOutput(kDiff));
    Retitle();
    FinishSourceCalculation(field->GetCount(), {{GetOutput(kMACD), &macdStyle},
                                                {GetOutput(kSignal), &signalStyle},
                                                {GetOutput(kDiff), &diffStyle}});
}

void CStudyMACD::Retitle() {
    // The signal length appears in the signal line's name and the full title, not here: the
    // defaults end this name in "12,26)" and the title in "12,26,9)".
    RetitleOutput(kMACD, "MACD(" + InputOutputName() + "," + std::to_string(fast) + "," +
                             std::to_string(slow) + ")");
    RetitleOutput(kSignal, "Signal(" + std::to_string(signal) + ")");
}

void CStudyMACD::FormatTitle(std::string& title) const {
    title = "MACD(" + InputOutputName() + "," + std::to_string(fast) + "," + std::to_string(slow) +
            "," + std::to_string(signal) + ")";
}

void CStudyMACD::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // Without this test a study that has no values yet would still show its zero line.
    if (!ctx || GetOutput(kMACD)->GetCount() == 0) return;
    // Calls run in paint order, so the zero line lies underneath and the histogram covers the
    // lines where they meet.
    DrawZeroLine(*ctx, zeroLineColor);
    // The lines drop out in one case only, with showHistogram on and linesWithHistogram off. With
    // both flags off they still show, so the pane keeps something to read.
    if (DrawsLines()) {
        plot::DrawLine(*ctx, *GetOutput(kMACD), macdStyle);
        plot::DrawLine(*ctx, *GetOutput(kSignal), signalStyle);
    }
    if (showHistogram) plot::DrawHistogram(*ctx, *GetOutput(kDiff), diffStyle);
}

void CStudyMACD::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // A window with no computed bar returns before the range is cleared: if the last computed bar
    // is 40, a window starting at 50 changes nothing.
    if (lastBar < 0 || GetLastComputedBar() < firstBar) return;
    ClearValueRange(*this);
    // The display flags are not consulted, so switching the histogram or the lines does not change
    // the computed range. The end bar is capped per output: a window ending at bar 120 over 100
    // values stops at bar 99.
    for (const int32_t i : {kMACD, kSignal, kDiff}) {
        const CSeries& output = *GetOutput(i);
        WidenValueRange(*this, output, firstBar, std::min(lastBar, output.GetCount() - 1));
    }
    // The range is complete at this point; what follows concerns the labels only.
    if (!lastValueLabel || GetOutput(kMACD)->GetCount() == 0) return;
    ResetValueLabels(*this);
    // Unlike the range, labels follow the display flags, so a line that is not drawn gets none.
    std::vector<RangedOutput> labelled;
    if (DrawsLines()) {
        labelled.push_back({GetOutput(kMACD), macdStyle.m_penColor});
        labelled.push_back({GetOutput(kSignal), signalStyle.m_penColor});
    }
    if (showHistogram) labelled.push_back({GetOutput(kDiff), diffStyle.m_penColor});
    // Each label takes the value at the last visible bar, or the output's last value if it ends
    // sooner, so it changes as the chart is scrolled back.
    for (const RangedOutput& o : labelled)
        AddValueLabel(*this, o, std::min(lastBar, o.output->GetCount() - 1));
}

void CStudyMACD::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    // The main output stands for all three in this test, as they are filled together. The rows
    // ignore the display flags, so a hidden line still reports its values.
    if (!ReportsBar(*this, *GetOutput(kMACD), bar)) return;
    SetReportRow(chart.reportTable, "MACD", GetValueFormat(), *GetOutput(kMACD), bar, secondBar,
                 macdStyle.m_penColor);
    SetReportRow(chart.reportTable, "Sig", GetValueFormat(), *GetOutput(kSignal), bar, secondBar,
                 signalStyle.m_penColor);
    SetReportRow(chart.reportTable, "Diff", GetValueFormat(), *GetOutput(kDiff), bar, secondBar,
                 diffStyle.m_penColor);
}

int32_t CStudyMACD::EditProperties(CStudyInputList& inputs) {
    using S = CStudyMACD;
    using V = MACDValues;
    // The interval has a binding of its own kind beside the plain values and flags; the other
    // entries follow the same pattern as in the sibling studies.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::fast, &V::fast),
        param::Same(&S::slow, &V::slow),
        param::Same(&S::signal, &V::signal),
        param::Flag(&S::showHistogram, &V::showHistogram),
        param::Flag(&S::linesWithHistogram, &V::linesWithHistogram),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::macdStyle, &V::macdLine),
        param::Style(&S::signalStyle, &V::signalLine),
        param::Style(&S::diffStyle, &V::histogramLine),
    };
    CDlgPropMACD dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

std::unique_ptr<CScriptSource> CStudyMACD::CreateScriptSource(CScriptSource& previous) {
    // The input field is chosen from the previous source first; if there is none, no script source
    // is made and the caller gets null.
    const CSeries* field = GetInputScriptSource(previous);
    if (!field) return nullptr;
    return std::make_unique<CScriptMACDSource>(*field, fast, slow, signal);
}

const StudyRecord& CStudyMACD::Record() {
    using S = CStudyMACD;
    // Only settings are listed. Computed outputs have no entry, as a calculation fills them again.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagFast, &S::fast), record::Length(kTagSlow, &S::slow),
         record::Length(kTagSignal, &S::signal), record::Int(kTagShowHistogram, &S::showHistogram),
         record::Int(kTagLinesWithHistogram, &S::linesWithHistogram),
         record::Color(kTagZeroLineColor, &S::zeroLineColor),
         record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::macdStyle), record::Member(&S::signalStyle), record::ValueScale(),
         record::InputRef(), record::Member(&S::diffStyle), record::Tools()}};
    return shape;
}
