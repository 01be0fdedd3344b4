#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_subscription.h"

class CSeasonData;
class StudyRecord;

// "Seasonality" (32829): the symbol's average year, computed from a daily
// history of the chart's symbol (4200 closes, a seasonality series requested
// through a subscription of its own on daily or longer charts) and laid over the chart's bars by
// calendar day: the year rows in use (newest first), the smoothed average
// ("Seasonality", main), its older and recent halves, the zones of the
// average and a heat map of the years' zones, in a pane of its own fixed at
// 0 to 100. No input.
class CStudySeasonality final : public RecordedStudy<CStudySeasonality, CStudy> {
public:
    static constexpr int32_t kCommand = 32829;
    static constexpr int32_t kYearOutputs = 16;
    // Outputs after the sixteen year rows.
    static constexpr int32_t kSeasonality = 16;
    static constexpr int32_t kFirstHalf = 17;
    static constexpr int32_t kLastHalf = 18;
    static constexpr int32_t kBreaks = 19;
    static constexpr int32_t kZoneLong = 20;
    static constexpr int32_t kZoneShort = 21;
    static constexpr int32_t kHeatLong = 22;
    static constexpr int32_t kHeatShort = 23;
    // The daily history it asks for.
    static constexpr int32_t kDailyBars = 4200;
    static constexpr int32_t kFewestYears = 2;
    static constexpr int32_t kMostYears = 15;

    // The input is ignored.
    CStudySeasonality(CStudy* input, CChartData* chart, int32_t id);

    // The chart's series: every output emptied, the daily history asked for
    // when the chart has a symbol and a daily or longer interval, the
    // drawing tools re-bound. The daily series: computed anew with the
    // dependents.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // A tick of the daily history computes the pattern again; a new chart
    // bar extends it onto that bar.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // The whole pattern from scratch on a fresh computation; on failure only
    // the title changes (to "Seasonality").
    void Calculate() override;
    // The heat map around 50 when shown; 1.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Zones, the year lines (highlighted ones, the others unless only
    // highlighted years show), the halves, then "Seasonality"; nothing
    // before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Always 0 to 100; the year labels are set by Calculate.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "Seas", format 102.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 100; }
    // CDlgPropSeasonality: year-scale flags, years, automatic years, title
    // statistics, current year only, halves, history, zones, heat map and
    // the five styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = m_title; }
    platform::ui::COLORREF GetColor() const override { return seasonalityStyle.m_penColor; }
    // "Seasonality:" and the output's name, for every output not hidden.
    void RegisterOutputs(CStudyInputList& inputs, bool paneDialog) override;
    // Toggles the highlight of the year behind the label (label i of c year
    // labels, oldest first, is flag c - i) and recolours the label.
    bool OnScaleLabelClicked(int32_t label) override;
    // The common items, 229 years (kept to 2..15), 262, 133, 189, 190, 230,
    // 231, 232, 263-268, 235, 332; the five styles; the value scale; 131 = 16
    // and the sixteen highlight flags 154, newest first; the drawing tools.
    static const StudyRecord& Record();
    // The record, the years then kept to 2..15.
    void Load(CTaggedFile& file) override;

    // -1 until the chart's series first loads.
    int32_t GetSubscriptionId() const { return m_daily.GetId(); }
    // The year rows the last calculation laid out (the years averaged and
    // the current one); 0 before.
    int32_t RowsInUse() const { return m_rowsInUse; }

    int32_t years = kMostYears;
    int32_t automaticYears = 0;
    int32_t smoothing = 5;
    int32_t maximumZones = 5;
    int32_t minimumDays = 14;
    int32_t showHalves = 0;
    int32_t showHistory = 1;
    int32_t onlyHighlighted = 1;
    int32_t showZones = 1;
    platform::ui::COLORREF zoneLongColor = 0xFF6666;
    platform::ui::COLORREF zoneShortColor = 0x3366FF;
    int32_t showHeatMap = 1;
    platform::ui::COLORREF heatLongColor = 0x00FF00;
    platform::ui::COLORREF heatShortColor = 0x0000FF;
    int32_t statisticsInTitle = 1;
    int32_t currentYearOnly = 0;
    CPlotStyle seasonalityStyle;
    CPlotStyle firstHalfStyle;
    CPlotStyle lastHalfStyle;
    CPlotStyle highlightedStyle;
    CPlotStyle historyStyle;
    // Index 0 is the newest year.
    std::array<int32_t, kYearOutputs> highlighted{1};

private:
    static void SaveHighlights(const CStudySeasonality& study, CTaggedFile& file);
    static void LoadHighlights(CStudySeasonality& study, CTaggedFile& file);
    // The first chart bar the pattern is laid from, or -1 for none.
    int32_t StartBar(const CDataSeries& chartSeries) const;
    void LayOut(const CSeasonData& data, const CDataSeries& chartSeries);
    void LabelYears(int32_t newestYear);
    void ColorYearLabel(int32_t label, bool highlight);

    StudySubscription m_daily;
    std::string m_title;
    int32_t m_rowsInUse = 0;
};
