/*
 * Computes a volume swing with its true range, pivots and divergences, either on the chart's bars
 * or on those of a script source. The first seven outputs are on the chart's bars; seven hidden
 * twins in the same order hold the source's results, which are then mapped onto the first seven.
 * Both paths run CalcQVSPivotSeries, which resumes from the last computed bar with m_state and
 * m_divergences, so ResetCalculation has to clear both. Drawing, ranges and report rows read just
 * the outputs on the chart's bars.
 */
#include "plotmere/studies/quenlor/study_qvs.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/signal_marks.h"
#include "plotmere/core/math/volume_swing_pivots.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qvs.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/base/study_report_rows.h"
#include "plotmere/studies/sources/script_source.h"

namespace {

// The offset from an output to its twin: the source's result for output i is output kTwins + i.
constexpr int32_t kTwins = CStudyQVS::kSourceQVS;
constexpr int32_t kVolumeOutput = 4;
// The inputs QVS reads by index: open to volume.
constexpr int32_t kInputsRead = 5;
// How far from the pane's edges the close's and the swing's pivot marks sit.
constexpr int32_t kPricePivotInset = 11;
// Smaller than the close's inset, so that a swing mark and a close mark at the same bar don't fall
// at the same height.
constexpr int32_t kSwingPivotInset = 7;

}  // namespace

CStudyQVS::CStudyQVS(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    style.m_penColor = 0xFF0000;
    style.m_levelSet.AddDefaultSet(2);
    // The order is fixed by the output indices used throughout, and the twins repeat it because
    // they are reached by one offset. GetSize is read before the name is added, so it is the new
    // output's own index; that makes "QVS" the main output and hides the rest.
    for (const char* name :
         {"QVS", "True Range", "Divergence", "UpperPivot", "LowerPivot", "UpperPivotPrice",
          "LowerPivotPrice", "SQVS", "STR", "SDiv", "SUP", "SLP", "SUPP", "SLPP"})
        m_outputs.Add(name, m_outputs.GetSize() == kQVS ? kMainOutput : kHiddenOutput);
}

// Any value other than tight or loose reads as "Medium". ShortTitle uses just the first letter, so
// the words must keep different initials.
const char* CStudyQVS::StrengthWord(int32_t strength) {
    switch (strength) {
        case kTight:
            return "Tight";
        case kLoose:
            return "Loose";
        default:
            return "Medium";
    }
}

void CStudyQVS::CalculateBuiltIn() {
    const CSeries* close = BeginCalculation(period, kInputsRead, 0, kTwins);
    if (!close) return;
    auto out = [this](int32_t i) -> CSeries& { return *MutableOutput(i); };
    // Picks up at m_lastComputedBar with the state the previous call left in m_state and
    // m_divergences. The order of the seven outputs in the braces is what tells the function which
    // is which.
    CalcQVSPivotSeries(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close,
                       *InputOutput(kVolumeOutput),
                       {out(kQVS), out(kTrueRange), out(kDivergence), out(kUpperPivot),
                        out(kLowerPivot), out(kUpperPivotPrice), out(kLowerPivotPrice)},
                       m_lastComputedBar, period, strength, m_state, m_divergences);
    // The output's name carries the period and strength, so it is renewed here to follow an edit
    // of either.
    RetitleOutput(kQVS, ShortTitle());
    FinishCalculation(close->GetCount(), {{GetOutput(kQVS), &style}});
}

void CStudyQVS::CalculateFromSources() {
    // As on the chart's bars, an input without high, low and volume gives
    // nothing.
    if (!GetInputStudy() || GetInputStudy()->GetOutputs().GetSize() < kInputsRead) return;
    // The last source in the list is the one read. The list must not be empty here, since back()
    // has no valid result then.
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* high = source.GetSeriesAt(kHighOutput);
    const CSeries* low = source.GetSeriesAt(kLowOutput);
    const CSeries* volume = source.GetSeriesAt(kVolumeOutput);
    // Checked before BeginSourceCalculation, so that a source lacking one of them doesn't leave a
    // calculation begun and not finished.
    if (!high || !low || !volume) return;
    const CSeries* close = BeginSourceCalculation(period, kTwins);
    if (!close) return;
    auto out = [this](int32_t i) -> CSeries& { return *MutableOutput(kTwins + i); };
    // The results go to the twins, and the bar to resume from is the source's own, because bar
    // numbers here count the source's bars and not the chart's.
    CalcQVSPivotSeries(*high, *low, *close, *volume,
                       {out(kQVS), out(kTrueRange), out(kDivergence), out(kUpperPivot),
                        out(kLowerPivot), out(kUpperPivotPrice), out(kLowerPivotPrice)},
                       GetSourceLastComputedBar(), period, strength, m_state, m_divergences);
    // The swing and its range change only from the resumed bar on; pivots
    // and divergences from a few interval bars before it, and at the earlier
    // pivots of the first pairs made again.
    for (int32_t i : {kQVS, kTrueRange})
        MapIntervalValues(*GetOutput(kTwins + i), *MutableOutput(i));
    auto mapped = [this](int32_t i) -> MappedOutput {
        return {GetOutput(kTwins + i), MutableOutput(i)};
    };
    // A named initializer_list keeps its elements alive as long as the variable itself, so both
    // mapping calls below can use it.
    const std::initializer_list<MappedOutput> pivotOutputs = {
        mapped(kDivergence), mapped(kUpperPivot), mapped(kLowerPivot), mapped(kUpperPivotPrice),
        mapped(kLowerPivotPrice)};
    // Describes what the CalcQVSPivotSeries call above has just rewritten, so it must be read
    // after that call.
    const DivergenceTrail::Rewrite& rewritten = m_divergences.LastRewrite();
    MapAllIntervalValues(pivotOutputs, rewritten.from);
    // With from 40 and earlier bars 31 and -1, everything from bar 40 on is mapped above, then bar
    // 31 alone, and the -1 is passed over. Without this step the chart would go on showing the old
    // values at bar 31.
    for (int32_t bar : rewritten.earlierBars)
        if (bar >= 0) MapIntervalBar(pivotOutputs, bar);
    FinishSourceCalculation(close->GetCount(), {{GetOutput(kQVS), &style}});
}

void CStudyQVS::ResetCalculation() {
    CIntervalStudy::ResetCalculation();
    // Left in place, the old state would carry figures from the former settings or series into a
    // calculation that starts afresh.
    std::fill(std::begin(m_state), std::end(m_state), 0.0);
    m_divergences.Reset();
}

// Period 14 with the loose strength gives "QVS(14-L)". The left side is already a string, so the
// single character is appended as a letter and not added as a number.
std::string CStudyQVS::ShortTitle() const {
    return "QVS(" + std::to_string(period) + "-" + StrengthWord(strength)[0] + ")";
}

// With the long title the same settings read "Volume Swing(14-Loose)".
void CStudyQVS::FormatTitle(std::string& title) const {
    title = longTitle
                ? "Volume Swing(" + std::to_string(period) + "-" + StrengthWord(strength) + ")"
                : ShortTitle();
}

void CStudyQVS::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries& qvs = *GetOutput(kQVS);
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || qvs.GetCount() == 0) return;
    // What is drawn later lies on top: the zero line, the divergence flags, the swing, then the
    // pivot marks. The marks have to stay last because the return before them ends the drawing
    // when they are switched off.
    DrawZeroLine(*ctx, zeroLineColor);
    if (showDivergences)
        plot::DrawSignalFlags(
            *ctx, *GetOutput(kDivergence), *GetOutput(kUpperPivot), *GetOutput(kLowerPivot),
            {divergenceColor1, divergenceColor2, divergenceColor3, divergenceColor4},
            divergenceWidth);
    plot::DrawLine(*ctx, qvs, style);
    if (!showPivotMarks) return;
    // Both sets of marks share the recent colour and the strength; they differ in the colour for
    // older pivots and in their inset.
    plot::DrawSignalMarks(*ctx, *GetOutput(kUpperPivotPrice), *GetOutput(kLowerPivotPrice),
                          olderPricePivotColor, recentColor, strength, kPricePivotInset);
    plot::DrawSignalMarks(*ctx, *GetOutput(kUpperPivot), *GetOutput(kLowerPivot), olderPivotColor,
                          recentColor, strength, kSwingPivotInset);
}

void CStudyQVS::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    // Just the swing sets the range; the true range, pivots and divergences are not passed, so
    // their values can't stretch the scale.
    RangeFormB(*this, {GetOutput(kQVS), style.m_penColor}, firstBar, lastBar);
}

void CStudyQVS::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries& qvs = *GetOutput(kQVS);
    if (!ReportsBar(*this, qvs, bar)) return;
    // The row's name is the plain "QVS", without the period and strength that the titles carry.
    SetReportRow(chart.reportTable, "QVS", GetValueFormat(), qvs, bar, secondBar, style.m_penColor);
}

int32_t CStudyQVS::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQVS;
    using V = QVSValues;
    static const DialogBindings<S, V> bindings{
        param::Length(&S::period, &V::period),
        param::Same(&S::longTitle, &V::longTitle),
        param::Strength(&S::strength, &V::strength),
        param::Same(&S::showDivergences, &V::showDivergences),
        param::Custom<S, V>(
            [](const S& s, V& v) {
                // Colours 1 to 4 sit at indices 0 to 3. The function below must read them back in
                // the same order, or each visit to the dialog would swap them.
                v.divergenceColors = {s.divergenceColor1, s.divergenceColor2, s.divergenceColor3,
                                      s.divergenceColor4};
            },
            [](S& s, const V& v) {
                s.divergenceColor1 = v.divergenceColors[0];
                s.divergenceColor2 = v.divergenceColors[1];
                s.divergenceColor3 = v.divergenceColors[2];
                s.divergenceColor4 = v.divergenceColors[3];
            }),
        param::Same(&S::divergenceWidth, &V::divergenceWidth),
        param::Same(&S::showPivotMarks, &V::showPivotMarks),
        param::Same(&S::olderPivotColor, &V::olderPivotColor),
        param::Same(&S::olderPricePivotColor, &V::olderPricePivotColor),
        param::Same(&S::recentColor, &V::recentColor),
        param::Same(&S::zeroLineColor, &V::zeroLineColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::style, &V::line),
    };
    CDlgPropQVS dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQVS::Record() {
    using S = CStudyQVS;
    // Just settings are stored. The outputs, m_state and m_divergences are not, so a loaded study
    // computes them again. As layouts are read by tag, a tag must keep its field, and a new
    // setting needs an item here to be kept at all.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagPeriod, &S::period), record::Int(kTagLongTitle, &S::longTitle),
         // The strength picks the title's word: a damaged layout's keeps the
         // default rather than reading past the word table.
         record::OneOf(kTagStrength, &S::strength, {kTight, kMedium, kLoose}),
         record::Int(kTagShowDivergences, &S::showDivergences),
         record::Color(kTagDivergenceColor1, &S::divergenceColor1),
         record::Color(kTagDivergenceColor2, &S::divergenceColor2),
         record::Color(kTagDivergenceColor3, &S::divergenceColor3),
         record::Color(kTagDivergenceColor4, &S::divergenceColor4),
         record::Range(kTagDivergenceWidth, &S::divergenceWidth, 1, 100),
         record::Int(kTagShowPivotMarks, &S::showPivotMarks),
         record::Color(kTagOlderPivotColor, &S::olderPivotColor),
         record::Color(kTagOlderPricePivotColor, &S::olderPricePivotColor),
         record::Color(kTagRecentColor, &S::recentColor),
         record::Color(kTagZeroLineColor, &S::zeroLineColor),
         record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::style), record::ValueScale(), record::Tools()}};
    return shape;
}
