/*
 * Turns the input's highs and lows into pairs of bar windows, kept in m_boxes, and paints each
 * pair as four rectangles over the prices. Calculate brings the list up to date by the settings
 * that Rules packs, and Draw and ComputeValueRange both read it back through Near. The list is
 * state beside the study's outputs, so it has to be emptied whenever the calculation restarts or
 * finds too little input. The last-only choice never reaches the list: Draw applies it to the
 * finished boxes.
 */
#include "plotmere/studies/confirmation/study_qsb.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/dialogs/studies/dlg_prop_qsb.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"

namespace ui = platform::ui;

namespace {

void SetBoxStyle(CBoxStyle& style, int32_t penStyle, ui::COLORREF penColor, int32_t fillStyle,
                 ui::COLORREF fillColor) {
    style.m_penStyle = penStyle;
    style.m_penWidth = 1;
    style.m_penColor = penColor;
    style.m_fillStyle = fillStyle;
    style.m_fillColor = fillColor;
}

// Both ranges include their end bars, so sharing a single bar is enough: 3..5 and 5..9 overlap,
// 3..4 and 5..9 do not. Each range has to run forwards.
bool Overlaps(int32_t start, int32_t end, int32_t first, int32_t last) {
    return start <= last && end >= first;
}

// Can only widen the range, never narrow it, so the caller has to start from the cleared range.
void WidenToBox(CStudy& study, double high, double low) {
    study.rangeMax = std::max(study.rangeMax, high);
    study.rangeMin = std::min(study.rangeMin, low);
}

}  // namespace

CStudyQSB::CStudyQSB(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    SetBoxStyle(backStyle, 0, 0xFF9999, 7, 0xFFCCCC);
    SetBoxStyle(frontStyle, 5, 0xFF9999, 0, 0xFFCCCC);
    SetBoxStyle(highStyle, 0, 0x669966, 0, 0xCCFFCC);
    SetBoxStyle(lowStyle, 0, 0x0033CC, 0, 0xCCCCFF);
}

// A length below 1 is raised to 1 so that the list is never asked for an empty window. The flags
// are stored as integers, and every nonzero value counts as set.
ShadowBoxRules CStudyQSB::Rules() const {
    return {std::max(length, 1), reverse != 0, filterOverlaps != 0, keepLast != 0};
}

void CStudyQSB::Calculate() {
    // One bar more than the length, 5 for the default 4, since a full first window needs at least
    // one bar after it to be compared with.
    const CSeries* close = BeginCalculation(MinimumBarsOfSum({length, 1}), kPriceOutputs);
    if (!close) {
        // Without this the boxes of the earlier input would still be drawn and would still stretch
        // the scale.
        m_boxes.Clear();
        return;
    }
    // Comes before FinishCalculation, so that the list is told the bar the previous run had
    // reached, not the one this run reaches.
    m_boxes.Update(*InputOutput(kHighOutput), *InputOutput(kLowOutput), Rules(), m_lastComputedBar);
    FinishCalculation(close->GetCount());
}

void CStudyQSB::ResetCalculation() {
    CStudy::ResetCalculation();
    // The base class cannot reach this member, and boxes kept over a restart would be taken for
    // results of the new run.
    m_boxes.Clear();
}

void CStudyQSB::Draw(ui::DeviceContext& dc, const ui::Rect& rect, const CPriceScaleWnd& scale,
                     const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    const std::vector<ShadowBox>& all = m_boxes.Boxes();
    if (!ctx || all.empty()) return;
    size_t shownFrom = 0;
    if (lastOnly) {
        // Signed 64-bit arithmetic keeps a lastCount above the number of boxes from wrapping
        // around. With 7 boxes, a lastCount of 3 gives 4, so boxes 4 to 6 are shown; 10 gives -3,
        // clamped to 0, so all are.
        const int64_t from = static_cast<int64_t>(all.size()) - lastCount;
        shownFrom = static_cast<size_t>(std::clamp<int64_t>(from, 0, all.size()));
    }
    // A bar of margin on each side: a box just off the visible bars may
    // still reach into the pane.
    const int32_t first = timeScale.firstVisibleBar - 1;
    const int32_t last = timeScale.lastVisibleBar + 1;
    const auto x = [&](int32_t bar) { return timeScale.BarToX(bar); };
    const auto y = [&](double value) { return ctx->ValueToY(value); };
    for (const ShadowBox& b : m_boxes.Near(first, last)) {
        // The pointer difference is the box's index in the whole list. It holds only while Near
        // yields the elements of Boxes() themselves, not copies.
        if (static_cast<size_t>(&b - all.data()) < shownFrom) continue;
        // The pair is tested as one span, so a box with just one of its windows in view is still
        // drawn whole.
        if (!Overlaps(b.firstStart, b.secondEnd, first, last)) continue;
        // A first window of bars 6 to 9 ends at the x of bar 10, where the second window starts,
        // so the two rectangles meet without a gap.
        const int32_t x1 = x(b.firstStart), x2 = x(b.firstEnd + 1);
        const int32_t x3 = x(b.secondStart), x4 = x(b.secondEnd + 1);
        const int32_t firstHigh = y(b.firstHigh), firstLow = y(b.firstLow) + 1;
        const int32_t secondHigh = y(b.secondHigh), secondLow = y(b.secondLow) + 1;
        // The engulfed window is the back box, and its price band is repeated over the engulfing
        // window as the front box. The high and low boxes are what sticks out above and below.
        // Unreversed, with a first window of 10 to 12 and a second of 9 to 14, the front is 10 to
        // 12, the high 12 to 14 and the low 9 to 10. Both strips overlap the front by one pixel.
        if (reverse) {
            backStyle.Draw(dc, x3, secondHigh, x4, secondLow);
            frontStyle.Draw(dc, x1, secondHigh, x2, secondLow);
            highStyle.Draw(dc, x1, firstHigh, x2, y(b.secondHigh) + 1);
            lowStyle.Draw(dc, x1, y(b.secondLow), x2, firstLow);
        } else {
            backStyle.Draw(dc, x1, firstHigh, x2, firstLow);
            frontStyle.Draw(dc, x3, firstHigh, x4, firstLow);
            highStyle.Draw(dc, x3, secondHigh, x4, y(b.firstHigh) + 1);
            lowStyle.Draw(dc, x3, y(b.firstLow), x4, secondLow);
        }
    }
}

void CStudyQSB::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    ClearValueRange(*this);
    for (const ShadowBox& b : m_boxes.Near(firstBar, lastBar)) {
        // The windows are tested one by one, unlike in Draw, so the half of a pair outside the
        // given bars does not stretch the scale.
        if (Overlaps(b.firstStart, b.firstEnd, firstBar, lastBar))
            WidenToBox(*this, b.firstHigh, b.firstLow);
        if (Overlaps(b.secondStart, b.secondEnd, firstBar, lastBar))
            WidenToBox(*this, b.secondHigh, b.secondLow);
    }
}

void CStudyQSB::GetTitle(std::string& title) const {
    title = "QSB(" + std::to_string(length) + ")";
    if (reverse) title += "Rev";
}

int32_t CStudyQSB::EditProperties(CStudyInputList& inputs) {
    using S = CStudyQSB;
    using V = QSBValues;
    // Built once and shared by every study of this type, which works because it holds member
    // pointers and no values.
    static const DialogBindings<S, V> bindings{
        param::Same(&S::length, &V::length),
        param::Same(&S::reverse, &V::reverse),
        param::Same(&S::lastOnly, &V::lastOnly),
        param::Same(&S::lastCount, &V::lastCount),
        param::Same(&S::filterOverlaps, &V::filterOverlaps),
        param::Same(&S::keepLast, &V::keepLast),
        param::Style(&S::backStyle, &V::back),
        param::Style(&S::frontStyle, &V::front),
        param::Style(&S::highStyle, &V::high),
        param::Style(&S::lowStyle, &V::low),
    };
    CDlgPropQSB dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyQSB::Record() {
    using S = CStudyQSB;
    // The scale flags and the two flags are saved too, though older layouts
    // hold none of them (they load the defaults): without them the scale
    // side chosen in the dialog was lost with every layout.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::Length(kTagLength, &S::length), record::Int(kTagReverse, &S::reverse),
         record::Int(kTagLastOnly, &S::lastOnly), record::Int(kTagLastCount, &S::lastCount),
         record::Int(kTagFilterOverlaps, &S::filterOverlaps),
         record::Int(kTagKeepLast, &S::keepLast)},
        {record::Member(&S::backStyle), record::Member(&S::frontStyle),
         record::Member(&S::highStyle), record::Member(&S::lowStyle), record::ValueScale(),
         record::Tools()}};
    return shape;
}
