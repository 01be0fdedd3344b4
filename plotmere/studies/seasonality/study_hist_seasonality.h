#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Historical Seasonality" (32842): the seasonal pattern the own server
// computes, delivered as nine value arrays into the chart's data series
// ("Seasonality", "LongHeat", "ShortHeat", "LongJuice", "LongRank",
// "LongDays", "ShortJuice", "ShortRank", "ShortDays"); each output borrows
// the array of its name. Drawn in a pane of its own fixed at 0 to 100: the
// heat map, the zones and the seasonal line joined across gaps. No input.
class CStudyHistoricalSeasonality final
    : public RecordedStudy<CStudyHistoricalSeasonality, CStudy> {
public:
    static constexpr int32_t kCommand = 32842;
    static constexpr int32_t kArrays = 9;
    static constexpr int32_t kSeasonality = 0;
    static constexpr int32_t kLongHeat = 1;
    static constexpr int32_t kShortHeat = 2;
    static constexpr int32_t kLongDays = 5;
    static constexpr int32_t kShortDays = 8;

    // The input is ignored.
    CStudyHistoricalSeasonality(CStudy* input, CChartData* chart, int32_t id);

    // The chart's series: Calculate, and the drawing tools re-bound.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    // The chart's series with the arrays filled: the outputs bound to them
    // and the dependents computed again.
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // New bars may move the arrays: the outputs follow them.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // The outputs let go of the arrays; when the series has them filled,
    // bound again; else the nine arrays are added once and asked of the own
    // server (through the chart's subscriber, after its routing hold), again
    // at each calculation until the request is queued.
    void Calculate() override;
    // Nothing until the arrays are known: the heat map around 50, the zones
    // along the line, then the line joined across missing values.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Always 0 to 100, with the line's last value labelled.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "SeasHist", format 102.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 102; }
    // CDlgPropHistSeasonality: scale flags, style, zones and heat map.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = "SeasHist"; }
    platform::ui::COLORREF GetColor() const override { return style.m_penColor; }
    // Array index -1, last computed bar 0, the outputs let go and emptied.
    void ResetCalculation() override;
    // The common items, 263-268; the style; the value scale; the drawing
    // tools.
    static const StudyRecord& Record();

    // The index of "Seasonality" among the chart series' arrays; -1 none.
    int32_t ArrayIndex() const { return m_arrayIndex; }

    int32_t showZones = 0;
    platform::ui::COLORREF zoneLongColor = 0xFF6666;
    platform::ui::COLORREF zoneShortColor = 0x3366FF;
    int32_t showHeatMap = 0;
    platform::ui::COLORREF heatLongColor = 0x00FF00;
    platform::ui::COLORREF heatShortColor = 0x0000FF;
    CPlotStyle style;

private:
    bool ArraysValid(const CDataSeries& series) const;
    void BindArrays(const CDataSeries& series);
    void ReleaseArrays();

    int32_t m_arrayIndex = -1;
    // The server has (or will have, after the hold) the request queued.
    bool m_asked = false;
};
