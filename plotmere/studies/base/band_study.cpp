#include "plotmere/studies/base/band_study.h"

#include <vector>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

CBandStudy::CBandStudy(CStudy* input, CChartData* chart, int32_t id, Lines lines)
    : CStudy(input, chart, id), m_lines(lines) {
    overlay = 1;
}

void CBandStudy::DrawBands(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale, Shown shown) {
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!ctx || Middle().GetCount() == 0) return;
    if (shown.bands) {
        plot::DrawLine(*ctx, Upper(), upperStyle);
        plot::DrawLine(*ctx, Lower(), lowerStyle);
    }
    if (shown.middle) plot::DrawLine(*ctx, Middle(), middleStyle);
}

void CBandStudy::AddBandRows(int32_t bar, int32_t secondBar, CChartData& chart, RowNames names,
                             Shown shown) {
    if (!ReportsBar(*this, Middle(), bar)) return;
    CReportTable& table = chart.reportTable;
    const int32_t format = GetValueFormat();
    if (shown.bands)
        SetReportRow(table, names.upper, format, Upper(), bar, secondBar, upperStyle.m_penColor);
    if (shown.middle)
        SetReportRow(table, names.middle, format, Middle(), bar, secondBar, middleStyle.m_penColor);
    if (shown.bands)
        SetReportRow(table, names.lower, format, Lower(), bar, secondBar, lowerStyle.m_penColor);
}

std::vector<RangedOutput> CBandStudy::LabelledLines(Shown shown) const {
    std::vector<RangedOutput> labelled;
    if (shown.bands) {
        labelled.push_back({&Upper(), upperStyle.m_penColor});
        labelled.push_back({&Lower(), lowerStyle.m_penColor});
    }
    if (shown.middle) labelled.push_back({&Middle(), middleStyle.m_penColor});
    return labelled;
}

void CBandStudy::BandRange(int32_t firstBar, int32_t lastBar, Shown labelled) {
    RangeOfBands(*this, Upper(), Lower(), Middle(), LabelledLines(labelled), firstBar, lastBar);
}

void CBandStudy::BandRangeToCount(int32_t firstBar, int32_t lastBar, Shown labelled) {
    RangeOfBandsToCount(*this, Upper(), Lower(), Middle(), LabelledLines(labelled), firstBar,
                        lastBar);
}

void CBandStudy::FinishBands(int32_t count) {
    FinishCalculation(
        count, {{&Upper(), &upperStyle}, {&Lower(), &lowerStyle}, {&Middle(), &middleStyle}});
}
