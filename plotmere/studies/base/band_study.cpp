/*
 * Draws, scales, labels and reports any study made of two bands and a middle line. A derived study
 * supplies the shape, registers its outputs and calls FinishBands() once they are filled; the
 * methods here then read the lines through the shape's indexes. ShownLines() is asked afresh on
 * each use, so a changed show flag needs no recalculation.
 */
#include "plotmere/studies/base/band_study.h"

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_report_rows.h"

// The shape is copied, but its row names are string views, so their text must outlive the study,
// as literals do. The outputs don't exist yet at this point, so no line may be read here.
CBandStudy::CBandStudy(CStudy* input, CChartData* chart, int32_t id, const Shape& shape)
    : CStudy(input, chart, id), m_shape(shape) {
    overlay = 1;
}

void CBandStudy::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                      const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    // The middle line stands for all three: while it is empty the bands aren't drawn either, even
    // if it is hidden.
    if (!ctx || Middle().GetCount() == 0) return;
    const Shown shown = ShownLines();
    if (shown.bands) {
        plot::DrawLine(*ctx, Upper(), upperStyle);
        plot::DrawLine(*ctx, Lower(), lowerStyle);
    }
    if (shown.middle) plot::DrawLine(*ctx, Middle(), middleStyle);
}

std::vector<RangedOutput> CBandStudy::LabelledLines() const {
    // A default Shown has both flags set, so kAll labels a hidden line too.
    const Shown labelled = m_shape.labels == Labels::kAll ? Shown{} : ShownLines();
    std::vector<RangedOutput> lines;
    if (labelled.bands) {
        lines.push_back({&Upper(), upperStyle.m_penColor});
        lines.push_back({&Lower(), lowerStyle.m_penColor});
    }
    if (labelled.middle) lines.push_back({&Middle(), middleStyle.m_penColor});
    return lines;
}

void CBandStudy::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    if (m_shape.range == RangeRule::kBands) {
        RangeOfBands(*this, Upper(), Lower(), Middle(), LabelledLines(), firstBar, lastBar);
    } else {
        RangeOfBandsToCount(*this, Upper(), Lower(), Middle(), LabelledLines(), firstBar, lastBar);
    }
}

void CBandStudy::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    if (!ReportsBar(*this, Middle(), bar)) return;
    const Shown shown = ShownLines();
    CReportTable& table = chart.reportTable;
    const int32_t format = GetValueFormat();
    if (shown.bands)
        SetReportRow(table, m_shape.rows.upper, format, Upper(), bar, secondBar,
                     upperStyle.m_penColor);
    // The bands are tested twice so that the middle row falls between them.
    if (shown.middle)
        SetReportRow(table, m_shape.rows.middle, format, Middle(), bar, secondBar,
                     middleStyle.m_penColor);
    if (shown.bands)
        SetReportRow(table, m_shape.rows.lower, format, Lower(), bar, secondBar,
                     lowerStyle.m_penColor);
}

void CBandStudy::FinishBands(int32_t count) {
    FinishCalculation(
        count, {{&Upper(), &upperStyle}, {&Lower(), &lowerStyle}, {&Middle(), &middleStyle}});
}
