/*
 * Turns high, low and close into two oscillator lines on a 0 to 100 scale, flags where they
 * diverge from the price pivots and draws the result. One routine does the arithmetic for both
 * modes: on the chart's bars it writes the first ten outputs directly, on an interval it writes a
 * second set that is then mapped onto the first. Drawing reads only the first set, so it need not
 * know which mode ran. The rescaling and divergence state is carried from run to run, so a run can
 * start at the last computed bar, and a moved MACD range sends the dependents back to bar 0.
 */
#include "plotmere/studies/confirmation/study_qcl.h"

#include <algorithm>
#include <array>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/charts/plot/signal_marks.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core/math/divergences.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/pivots.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/dialogs/studies/dlg_prop_qcl.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/sources/script_source.h"

namespace {

// The ten series each set holds, as offsets from the set's first output.
enum Line : int32_t {
    kOne,
    kTwo,
    // Flags, upper pivots and lower pivots stand together for each oscillator; one
    // CarryDivergences call fills all three.
    kDivStoch,
    kUpperPivStoch,
    kLowerPivStoch,
    kDivMACD,
    kUpperPivMACD,
    kLowerPivMACD,
    kUpperPivotPrice,
    kLowerPivotPrice,
    // Must stay last: it counts the lines above, 10, and so is also the offset of the first
    // working series.
    kLines,
};

// The working series, after the chart's set; the interval's set follows.
constexpr int32_t kOsc = kLines;
constexpr int32_t kK = kOsc + 1;
constexpr int32_t kMACD = kOsc + 2;
constexpr int32_t kMA1 = kOsc + 3;
constexpr int32_t kMA2 = kOsc + 4;
// Comes to 15, so the interval's lines take outputs 15 to 24. The five working series before it
// exist once and serve whichever mode is running.
constexpr int32_t kSourceSet = kOsc + 5;

constexpr int32_t kStochLength = 6;
constexpr int32_t kStochDLength = 1;
constexpr int32_t kStochSlowLength = 5;
constexpr int32_t kFastLength = 3;
constexpr int32_t kSlowLength = 13;
// Listed in the order of Line. Both sets are registered under these names, so a name alone does
// not tell the chart's series from the interval's.
constexpr const char* kLineNames[kLines] = {
    "One",     "Two",          "DivStoch",     "UpperPivStoch",   "LowerPivStoch",
    "DivMACD", "UpperPivMACD", "LowerPivMACD", "UpperPivotPrice", "LowerPivotPrice"};
// The pivot marks' distances from the pane's edges: "Two"'s outermost, the
// price's innermost.
constexpr int32_t kMACDMarkInset = 15;
constexpr int32_t kStochMarkInset = 11;
constexpr int32_t kPriceMarkInset = 7;

// The trail's divergences for an oscillator changed from start on; from
// scratch its bits are OR-ed into the flags, which then start cleared.
void CarryDivergences(DivergenceTrail& trail, const CSeriesView& upper, const CSeriesView& lower,
                      const CSeriesView& oscillator, CSeries& flags, CSeries& peaks,
                      CSeries& troughs, int32_t start, int32_t strength) {
    // Has to be asked before Update runs. The tail is cleared along with the count, since bits
    // left there from an earlier run would mix with the ones Update ORs in.
    if (!trail.Resumes(start, strength)) {
        flags.SetCount(0);
        flags.ClearTail();
    }
    trail.Update(upper, lower, oscillator, flags, peaks, troughs, start, strength);
}

}  // namespace

CStudyQCL::CStudyQCL(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    oneStyle.m_penWidth = 3;
    oneStyle.m_penColor = 0xFF0000;
    twoStyle.m_penWidth = 3;
    twoStyle.m_penColor = 0xFF00FF;
    // Outputs are fetched by index, so the order of these calls must match Line and the constants
    // after it: One and Two are 0 and 1, the flags and pivots 2 to 9, the working series 10 to 14,
    // the interval's set 15 to 24. An output added in the middle shifts those behind it.
    m_outputs.Add(kLineNames[kOne], kMainOutput);
    m_outputs.Add(kLineNames[kTwo], 0);
    for (int32_t k = kDivStoch; k < kLines; ++k) m_outputs.Add(kLineNames[k], kHiddenOutput);
    for (const char* name : {"Osc", "%K", "MACD", "MA1", "MA2"}) m_outputs.Add(name, kHiddenOutput);
    for (const char* name : kLineNames) m_outputs.Add(name, kHiddenOutput);
}

// The order of the steps matters: the averages give the MACD, the MACD gives Two, and the price
// pivots must be there before either line's divergences are sought against them. Only the ten
// lines move with first; the working series are written at the same places in both modes.
bool CStudyQCL::ComputeLines(const CSeriesView& high, const CSeriesView& low,
                             const CSeriesView& close, int32_t start, int32_t first) {
    const auto out = [&](int32_t line) -> CSeries& { return *MutableOutput(first + line); };
    CSeries& macd = *MutableOutput(kMACD);
    CalcStochasticSeries(high, low, close, *MutableOutput(kOsc), *MutableOutput(kK), out(kOne),
                         start, kStochLength, kStochDLength, kStochSlowLength);
    CalcEMASeries(close, *MutableOutput(kMA1), start, kFastLength, 0);
    CalcEMASeries(close, *MutableOutput(kMA2), start, kSlowLength, 0);
    SubtractSeries(*GetOutput(kMA1), *GetOutput(kMA2), macd, start);
    // "Two" is the MACD rescaled to its whole range: when that moved, every
    // bar of it did.
    const int32_t twoFrom = std::min(start, m_rescale.Update(macd, out(kTwo), 0.0, 100.0, start));

    FindPivots(high, low, out(kUpperPivotPrice), out(kLowerPivotPrice), start, strength);
    CarryDivergences(m_stochDivergences, out(kUpperPivotPrice), out(kLowerPivotPrice), out(kOne),
                     out(kDivStoch), out(kUpperPivStoch), out(kLowerPivStoch), start, strength);
    // Two may have been rewritten from further back than One. With start at 200 and a rescaling
    // that reaches back to bar 0, twoFrom is 0, so this trail is updated from bar 0 while the
    // stochastic's goes on from 200.
    CarryDivergences(m_macdDivergences, out(kUpperPivotPrice), out(kLowerPivotPrice), out(kTwo),
                     out(kDivMACD), out(kUpperPivMACD), out(kLowerPivMACD), twoFrom, strength);

    const double macdLow = m_rescale.Min(), macdHigh = m_rescale.Max();
    // Compared exactly, and the new range is stored before returning, so a move is reported once
    // and the caller has to act on it then. Both members begin at 0.0, so the first run reports a
    // move unless the range is 0 to 0.
    const bool moved = macdLow != m_macdLow || macdHigh != m_macdHigh;
    m_macdLow = macdLow;
    m_macdHigh = macdHigh;
    return moved;
}

// A null close ends the run, and the input's high and low are dereferenced only after that check.
// The bar to resume from is also read after BeginCalculation.
void CStudyQCL::CalculateBuiltIn() {
    const CSeries* close = BeginCalculation(kMinimumBars, kPriceOutputs, 0, kSourceSet);
    if (!close) return;
    // "Two" is rescaled to the range of the whole MACD: when that moved,
    // every earlier value of it did too.
    if (ComputeLines(*InputOutput(kHighOutput), *InputOutput(kLowOutput), *close, m_lastComputedBar,
                     0))
        RewindDependents(0);
    FinishCalculation(close->GetCount(), {{GetOutput(kOne), &oneStyle}});
}

// A missing high or low ends the run before BeginSourceCalculation. The lines are then computed on
// the interval's own bars, and the divergence trails tell how far back the mapping onto the chart
// has to reach.
void CStudyQCL::CalculateFromSources() {
    if (!GetInputStudy() || GetInputStudy()->GetOutputs().GetSize() < kPriceOutputs) return;
    const CScriptSource& source = *GetScriptSources().back();
    const CSeries* high = source.GetSeriesAt(kHighOutput);
    const CSeries* low = source.GetSeriesAt(kLowOutput);
    if (!high || !low) return;
    const CSeries* close = BeginSourceCalculation(kMinimumBars, kLines);
    if (!close) return;
    const bool moved = ComputeLines(*high, *low, *close, GetSourceLastComputedBar(), kSourceSet);
    // One is mapped by itself because it changes only from the bar this run started at.
    MapIntervalValues(*GetOutput(kSourceSet + kOne), *MutableOutput(kOne));
    // The other nine change from the interval bars the divergences were
    // rewritten from (every bar when the rescaling of "Two" moved) and at the
    // earlier pivots of the first pairs made again.
    const auto mapped = [this](int32_t line) -> MappedOutput {
        return {GetOutput(kSourceSet + line), MutableOutput(line)};
    };
    // These describe the latest update of each trail, so they may be read only after ComputeLines.
    const DivergenceTrail::Rewrite& stoch = m_stochDivergences.LastRewrite();
    const DivergenceTrail::Rewrite& macd = m_macdDivergences.LastRewrite();
    MapAllIntervalValues(
        {mapped(kTwo), mapped(kDivStoch), mapped(kUpperPivStoch), mapped(kLowerPivStoch),
         mapped(kDivMACD), mapped(kUpperPivMACD), mapped(kLowerPivMACD), mapped(kUpperPivotPrice),
         mapped(kLowerPivotPrice)},
        std::min(stoch.from, macd.from));
    // A pair made again can change the flag at its earlier pivot, which may lie before the bars
    // mapped above. If those began at 90 and the pivot is at 62, bar 62 is mapped alone. Negative
    // entries name no bar and are skipped.
    for (int32_t bar : stoch.earlierBars)
        if (bar >= 0) MapIntervalBar({mapped(kDivStoch)}, bar);
    for (int32_t bar : macd.earlierBars)
        if (bar >= 0) MapIntervalBar({mapped(kDivMACD)}, bar);
    if (moved) RewindDependents(0);
    FinishSourceCalculation(close->GetCount(), {{GetOutput(kOne), &oneStyle}});
}

void CStudyQCL::FormatTitle(std::string& title) const {
    static constexpr char kLetters[] = {'T', 'M', 'L'};
    // Integer division turns the strengths 2, 7 and 14 into 0, 1 and 2, hence T, M and L; the
    // clamp keeps other values inside the table.
    const int32_t index = std::clamp(strength / 7, 0, 2);
    title = std::string("QCL(") + kLetters[index] + ")";
}

void CStudyQCL::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || GetLastComputedBar() == 0) return;
    const auto out = [this](int32_t line) -> const CSeries& { return *GetOutput(line); };
    if (showDivergences) {
        // The colours go by position, and both oscillators share them, so a flag's colour tells
        // peak from valley but not which line diverged.
        const std::array<platform::ui::COLORREF, 4> colors{peakColor, unconfirmedPeakColor,
                                                           valleyColor, unconfirmedValleyColor};
        plot::DrawSignalFlags(*ctx, out(kDivStoch), out(kUpperPivStoch), out(kLowerPivStoch),
                              colors, thickness);
        plot::DrawSignalFlags(*ctx, out(kDivMACD), out(kUpperPivMACD), out(kLowerPivMACD), colors,
                              thickness);
    }
    // Two goes first so that One, the main line, lies on top where they cross.
    plot::DrawLine(*ctx, out(kTwo), twoStyle);
    plot::DrawLine(*ctx, out(kOne), oneStyle);
    if (!showPivots) return;
    // The oscillators' marks take the pen colours of their lines, which ties each row to its line.
    plot::DrawSignalMarks(*ctx, out(kUpperPivMACD), out(kLowerPivMACD), twoStyle.m_penColor,
                          unconfirmedPivotColor, strength, kMACDMarkInset);
    plot::DrawSignalMarks(*ctx, out(kUpperPivStoch), out(kLowerPivStoch), oneStyle.m_penColor,
                          unconfirmedPivotColor, strength, kStochMarkInset);
    plot::DrawSignalMarks(*ctx, out(kUpperPivotPrice), out(kLowerPivotPrice),
                          ctx->chart.colors[kColorOhlcBars], unconfirmedPivotColor, strength,
                          kPriceMarkInset);
}

void CStudyQCL::ComputeValueRange(int32_t, int32_t) {
    // The upper bound comes first. The visible bars have no say, since Two is scaled to these
    // bounds and a stochastic cannot leave them.
    SetFixedRange(*this, 100.0, 0.0);
}

int32_t CStudyQCL::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQCL;
    using V = QCLValues;
    // Built once for the whole class, so entries work on the study they are handed. The dialog
    // holds a choice of 0 to 2 instead of the strength: 2 / 7 reads as choice 0, which is written
    // back as 2 because 0 * 7 would lose it, while 1 and 2 become 7 and 14.
    static const DialogBindings<S, V> bindings{
        param::Custom<S, V>(
            [](const S& s, V& v) { v.detection = std::clamp(s.strength / 7, 0, 2); },
            [](S& s, const V& v) { s.strength = v.detection <= 0 ? kTight : v.detection * 7; }),
        param::Same(&S::showDivergences, &V::showDivergences),
        param::Same(&S::peakColor, &V::peakColor),
        param::Same(&S::unconfirmedPeakColor, &V::unconfirmedPeakColor),
        param::Same(&S::valleyColor, &V::valleyColor),
        param::Same(&S::unconfirmedValleyColor, &V::unconfirmedValleyColor),
        param::Same(&S::thickness, &V::thickness),
        param::Same(&S::showPivots, &V::showPivots),
        param::Same(&S::unconfirmedPivotColor, &V::unconfirmedPivotColor),
        param::Interval(&S::interval, &V::interval),
        param::Style(&S::oneStyle, &V::oneLine),
        param::Style(&S::twoStyle, &V::twoLine),
    };
    CDlgPropQCL dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

// Lists settings and styles only; the computed series are not part of the record.
const StudyRecord& CStudyQCL::Record() {
    using S = CStudyQCL;
    // The strength picks the title's letter from a table of three: a
    // damaged layout's value must not index past it.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::OneOf(kTagStrength, &S::strength, {kTight, kMedium, kLoose}),
         record::Int(kTagShowDivergences, &S::showDivergences),
         record::Color(kTagPeakColor, &S::peakColor),
         record::Color(kTagUnconfirmedPeakColor, &S::unconfirmedPeakColor),
         record::Color(kTagValleyColor, &S::valleyColor),
         record::Color(kTagUnconfirmedValleyColor, &S::unconfirmedValleyColor),
         record::Range(kTagThickness, &S::thickness, 1, 100),
         record::Int(kTagShowPivots, &S::showPivots),
         record::Color(kTagUnconfirmedPivotColor, &S::unconfirmedPivotColor),
         record::Int(kTagInterval, &S::interval)},
        {record::Member(&S::oneStyle), record::Member(&S::twoStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
