/*
 * Turns the input series into trend segments and paints them over it as lines, boxes and fans.
 * Calculate is the one place that brings the segments up to date, by handing the series and the
 * first bar that may have changed to m_walk. Draw and ComputeValueRange then only read what the
 * walk holds, so they show the state of the last calculation. The settings are plain fields filled
 * by the dialog or a saved record, and m_walked remembers which of them the kept walk was made
 * with.
 */
#include "plotmere/studies/overlays/study_asrl.h"

#include <algorithm>
#include <cmath>

#include "plotmere/charts/plot/plot_context.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_properties.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_record.h"
#include "plotmere/studies/overlays/fan_line.h"

CStudyASRL::CStudyASRL(CStudy* input, CChartData* chart, int32_t id)
    : RecordedStudy(input, chart, id) {
    commandId = kCommand;
    overlay = 1;
    upBox.m_penColor = 0xC0C0C0;
    downBox.m_penColor = 0x000080;
}

void CStudyASRL::Calculate() {
    const CSeries* series = BeginCalculation(1);
    // Without a usable input the old segments must go too, or Draw would go on painting them.
    if (!series) {
        m_walk.Reset();
        return;
    }
    // The last computed bar counts as changed itself, because its value can still move while later
    // bars are added.
    int32_t changedFrom = m_lastComputedBar;
    const auto walked = std::make_tuple(method, upper, lower, strength);
    // Both methods keep their steps in the same walk, so steps left by one must not be resumed by
    // the other. All four settings are compared whichever method is in use: a new strength
    // restarts a threshold walk as well. The initial method of -1 matches neither method, so the
    // first calculation starts afresh.
    if (walked != m_walked) {
        m_walk.Reset();
        m_walked = walked;
        // Needed along with the reset: the pivot walk makes new steps only from changedFrom less
        // strength on, so a later bar here would lose the earlier segments.
        changedFrom = 0;
    }
    if (method == kThresholds) {
        m_walk.UpdateThresholds(*series, upper, lower, changedFrom);
    } else {
        m_walk.UpdatePivots(*series, strength, changedFrom);
    }
    FinishCalculation(series->GetCount());
}

void CStudyASRL::ResetCalculation() {
    CStudy::ResetCalculation();
    // Empties Segments() at once, not just at the next Calculate.
    m_walk.Reset();
}

void CStudyASRL::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx) return;
    const std::vector<AsrlSegment>& segments = m_walk.Segments();
    size_t first = 0;
    if (lastOnly) {
        // With 5 segments and lastCount 2 drawing starts at index 3. A count above 5 starts at 0,
        // and a negative one counts as 0 and draws nothing.
        first = segments.size() -
                std::min(segments.size(), static_cast<size_t>(std::max(lastCount, 0)));
    }
    for (size_t i = first; i < segments.size(); ++i) {
        const AsrlSegment& segment = segments[i];
        const int32_t x1 = timeScale.BarToX(segment.startBar);
        const int32_t x2 = timeScale.BarToX(segment.endBar);
        // A segment off the pane may still have fan lines across it.
        const bool visible = x2 >= rect.left && x1 <= rect.right;
        const int32_t y1 = ctx->ValueToY(segment.startValue);
        const int32_t y2 = ctx->ValueToY(segment.endValue);
        if (trendLine && visible) trendStyle.DrawLine(dc, x1, y1, x2, y2);
        if (boxes && visible) {
            // Equal values fall to downBox, as only a strict rise takes upBox.
            const CPlotStyle& box = segment.endValue > segment.startValue ? upBox : downBox;
            box.DrawBox(dc, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        }
        // Called last, so a segment's fan lies over its own box and trend line.
        DrawFanLevels(*ctx, segment, x1, x2);
    }
}

void CStudyASRL::DrawFanLevels(const plot::PlotContext& ctx, const AsrlSegment& segment, int32_t x1,
                               int32_t x2) const {
    const int32_t y1 = ctx.ValueToY(segment.startValue);
    for (const auto& level : fanLevels) {
        if (!level->shown) continue;
        // The percent is measured back from the end towards the start: for a segment from 20 to
        // 80, 25 percent gives 65, 0 gives 80 and 100 gives 20.
        const double h =
            segment.endValue - (segment.endValue - segment.startValue) * level->percent * 0.01;
        if (!std::isfinite(h)) continue;
        if (boxes && x2 >= ctx.rect.left && x1 <= ctx.rect.right) {
            const int32_t y = ctx.ValueToY(h);
            level->style.DrawLine(ctx.dc, x1, y, x2, y);
        }
        // The limits lie one column outside the pane so that the test below can tell a line that
        // misses it. A line starting right of the pane and running right is held to right + 1 and
        // skipped; held to right itself, it would pass as visible.
        const auto end = FanLineEndPoint(x1, segment.startValue, x2, h, valueScale.high,
                                         valueScale.low, ctx.rect.left - 1.0, ctx.rect.right + 1.0);
        if (!end || std::max<double>(x1, end->x) < ctx.rect.left ||
            std::min<double>(x1, end->x) > ctx.rect.right)
            continue;
        level->style.DrawLine(ctx.dc, x1, y1, static_cast<int32_t>(std::lround(end->x)),
                              ctx.ValueToY(end->value));
    }
}

void CStudyASRL::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    ClearValueRange(*this);
    for (const AsrlSegment& segment : m_walk.Segments()) {
        // A partial overlap is enough: for visible bars 25 to 60, a segment over bars 10 to 30
        // counts with both values, so its whole box fits. With no overlap at all the range stays
        // as cleared.
        if (segment.startBar > lastBar || segment.endBar < firstBar) continue;
        rangeMax = std::max({rangeMax, segment.startValue, segment.endValue});
        rangeMin = std::min({rangeMin, segment.startValue, segment.endValue});
    }
}

void CStudyASRL::GetTitle(std::string& title) const {
    title = "ASRL(" + InputOutputName() + ")";
}

int32_t CStudyASRL::EditProperties(CStudyInputList& inputs) {
    using S = CStudyASRL;
    using V = ASRLValues;
    // The table holds member pointers and no study's values, so one static copy serves every
    // instance. An edited method, strength or threshold needs no reset here, since the next
    // Calculate finds it through m_walked.
    static const DialogBindings<S, V> bindings{
        param::Within(&S::method, &V::method, kPivots, kThresholds),
        param::Length(&S::strength, &V::strength),
        param::Same(&S::upper, &V::upper),
        param::Same(&S::lower, &V::lower),
        param::Same(&S::lastOnly, &V::lastOnly),
        param::Length(&S::lastCount, &V::lastCount),
        param::Same(&S::trendLine, &V::trendLine),
        param::Same(&S::boxes, &V::boxes),
        param::Style(&S::trendStyle, &V::trendStyle),
        param::Style(&S::upBox, &V::upBox),
        param::Style(&S::downBox, &V::downBox),
        param::Style(&S::fanLevels, &V::levels),
    };
    CDlgPropASRL dialog;
    return EditStudyProperties(*this, inputs, dialog, bindings);
}

const StudyRecord& CStudyASRL::Record() {
    using S = CStudyASRL;
    // The common items are written too: without 224 a layout lost the scale
    // flags edited in the dialog. Older layouts without them load the
    // defaults.
    static const StudyRecord shape{
        StudyRecord::CommonItems::kAll,
        {record::OneOf(kTagMethod, &S::method, {kPivots, kThresholds}),
         record::Double(kTagUpper, &S::upper), record::Double(kTagLower, &S::lower),
         record::Range(kTagStrength, &S::strength, 1, kLargestStrength),
         record::Int(kTagLastOnly, &S::lastOnly), record::Length(kTagLastCount, &S::lastCount),
         record::Int(kTagBoxes, &S::boxes), record::Int(kTagTrendLine, &S::trendLine)},
        {record::Member(&S::upBox), record::Member(&S::downBox), record::Member(&S::trendStyle),
         record::Member(&S::fanLevels), record::ValueScale(), record::InputRefWithoutOldIndex(),
         record::Tools()}};
    return shape;
}
