/*
 * Draws a 0 to 100 confidence value and its complement as two lines that always sum to 100. The
 * values live in an array of the chart's series, not in the study: Calculate requests them when
 * the array is absent, and drawing, labels and report rows look the array up afresh through
 * SqueezeArray. Until it exists those paths show nothing beyond the fixed scale.
 */
#include "plotmere/studies/server_data/study_confidence.h"

#include <algorithm>

#include "plotmere/charts/plot/plot_lines.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study_drawing.h"
#include "plotmere/studies/base/study_ranges.h"
#include "plotmere/studies/base/study_report_rows.h"

namespace {

constexpr const char* kArrayName = "SqzConf";

// 100 - x of another series, computed when read; a missing value stays
// missing.
class ComplementView final : public CSeriesView {
public:
    // Keeps only a reference, so the source must outlive the view; the temporaries passed in Draw
    // and AddReportRows last just for their call.
    explicit ComplementView(const CSeriesView& source) : m_source(source) {}
    int32_t GetCount() const override { return m_source.GetCount(); }
    double GetValue(int32_t i) const override {
        const double x = m_source.GetValue(i);
        return IsNoValue(x) ? kNoValue : 100.0 - x;
    }

private:
    const CSeriesView& m_source;
};

}  // namespace

CStudyConfidence::CStudyConfidence(CStudy* input, CChartData* chart, int32_t id)
    : CStudy(input, chart, id) {
    commandId = kCommand;
    buy.m_penColor = 0x008000;
    sell.m_penColor = 0x0000FF;
}

const CSeries* CStudyConfidence::SqueezeArray() const {
    const CDataSeries* series = m_chart ? m_chart->GetSeries() : nullptr;
    if (!series) return nullptr;
    return series->GetArray(series->FindArray(kArrayName));
}

void CStudyConfidence::Calculate() {
    CDataSeries* series = m_chart ? m_chart->GetSeries() : nullptr;
    if (!series || series->FindArray(kArrayName) >= 0) return;
    // Asked once per series: the reply adds nothing when the server has no
    // squeeze data for the symbol, and asking on every tick would flood it.
    if (m_askedSeries == series && m_askedSymbol == series->GetSymbol()) return;
    // Noted before the request, so a Calculate run from within it would return above. Comparing
    // the symbol as well lets the same series object be asked again once its symbol changes.
    m_askedSeries = series;
    m_askedSymbol = series->GetSymbol();
    m_chart->subscriber.RequestSqueezeData(series);
}

void CStudyConfidence::OnSeriesLoaded(int32_t subscriptionId) {
    CalculateOnMainSeriesLoaded(subscriptionId);
}

void CStudyConfidence::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                            const CPriceScaleWnd& scale, const CTimeScale& timeScale) {
    const CSeries* array = SqueezeArray();
    const auto ctx = StudyPlotContext(*this, dc, rect, scale, timeScale);
    if (!array || !ctx) return;
    // Set on every draw, so both lines follow the chart's current thickness.
    buy.m_penWidth = ctx->Thickness();
    sell.m_penWidth = ctx->Thickness();
    plot::DrawLine(*ctx, *array, buy);
    plot::DrawLine(*ctx, ComplementView(*array), sell);
}

void CStudyConfidence::ComputeValueRange(int32_t firstBar, int32_t lastBar) {
    SetFixedRange(*this, 100.0, 0.0);
    const CSeries* array = SqueezeArray();
    if (!lastValueLabel || !array) return;
    ResetValueLabels(*this);
    // Walks back from the last visible bar, capped to the array's end, to the newest value
    // present: 70 there labels 70 and 30. If no visible bar has a value, the labels stay reset.
    for (int32_t bar = std::min(lastBar, array->GetCount() - 1); bar >= firstBar; --bar) {
        const double x = array->GetValue(bar);
        if (IsNoValue(x)) continue;
        AddValueLabel(*this, x, buy.m_penColor);
        AddValueLabel(*this, 100.0 - x, sell.m_penColor);
        return;
    }
}

void CStudyConfidence::AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) {
    const CSeries* array = SqueezeArray();
    if (!array || !ReportsBar(*this, *array, bar)) return;
    SetReportRow(chart.reportTable, "Buy", kValueFormat, *array, bar, secondBar, buy.m_penColor);
    SetReportRow(chart.reportTable, "Sell", kValueFormat, ComplementView(*array), bar, secondBar,
                 sell.m_penColor);
}

void CStudyConfidence::Load(CTaggedFile& file) {
    // Reads the same empty group that Save writes, so the two must change together.
    file.BeginGroup();
    file.EndGroup();
}

void CStudyConfidence::Save(CTaggedFile& file) const {
    file.BeginGroup();
    file.EndGroup();
}
