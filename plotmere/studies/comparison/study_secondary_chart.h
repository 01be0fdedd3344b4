#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_subscription.h"

class StudyRecord;

// "Secondary Chart" (32832): the prices of a second symbol on the chart's
// bar times, loaded through a subscription of its own at the chart's
// interval and session. Each chart bar takes the second series' bar at or
// before its time (none before the second series' first bar); Heikin-Ashi
// values follow from them. A root of input chains, as the price study is:
// it has no input. Outputs "Open", "High", "Low", "Close" (main), "Volume",
// "HAOpen", "HAHigh", "HALow", "HAClose", named "SYMBOL:Open" ... once
// computed.
class CStudySecondaryChart final : public RecordedStudy<CStudySecondaryChart, CStudy> {
public:
    static constexpr int32_t kCommand = kSecondaryChartCommand;
    static constexpr int32_t kTagSymbol = 102;
    static constexpr int32_t kTagStyle = 134;
    // Display styles as stored.
    static constexpr int32_t kStyleBars = 0;
    static constexpr int32_t kStyleCandles = 1;
    static constexpr int32_t kStyleLine = 2;
    static constexpr int32_t kStyleAsChart = 3;
    static constexpr int32_t kStyleHeikinAshi = 4;
    enum Output : int32_t {
        kOpen,
        kHigh,
        kLow,
        kClose,
        kVolume,
        kHAOpen,
        kHAHigh,
        kHALow,
        kHAClose,
    };

    // The input is ignored. The overlay flag starts at -1: a pane of its own
    // unless the user puts it over the prices in its dialog.
    CStudySecondaryChart(CStudy* input, CChartData* chart, int32_t id);

    // The chart's series: the second symbol requested at the chart's
    // interval once the chart has bars, everything computed again over the
    // new chart bars, the drawing tools re-bound. Its own series: everything
    // computed again, the dependents too.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // Either series: a new chart bar is aligned at once; a changed or new
    // second-series bar reaches every chart bar that takes it.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // Nothing until both series are there; then the chart bars from the last
    // computed one.
    void Calculate() override;
    // Once computed, by the chart's own type in an Equivolume chart, else by
    // the style (as the chart: the chart's type); a series with one value a
    // bar as its close line.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // As the price study's, over the Heikin-Ashi high and low where those
    // are drawn.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // As the price study's: open, high and low (the Heikin-Ashi ones where
    // those are drawn) and close, or the close alone for a series with one
    // value a bar; format 2, the chart's bar colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    // CDlgPropSecondaryChart: scale flags (the third one the independent
    // scale), symbol, style (in the dialog's order) and the overlay flag. A
    // new symbol is requested at once.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // The loaded second series' symbol; empty before.
    void GetTitle(std::string& title) const override { title = m_title; }
    // {198, 177, 178, 224, 102 symbol, 134 style}; the value scale; the
    // drawing tools. The subscription is made anew once the chart's series
    // loads.
    static const StudyRecord& Record();
    // The second series once loaded.
    const CDataSeries* GetRootSeries() const override;

    // The dialog lists the styles as 0 bars, 1 candles, 2 Heikin-Ashi, 3 the
    // line form, 4 as the chart.
    static int32_t StyleToDialog(int32_t style);
    static int32_t DialogToStyle(int32_t index);

    // -1 until the chart's series first loads.
    int32_t GetSubscriptionId() const { return m_series.GetId(); }

    std::string symbol = "$SPX";
    int32_t displayStyle = kStyleBars;

private:
    static constexpr int32_t kPriceFormat = 2;
    static constexpr platform::ui::COLORREF kLabelBackground = 0x000000;

    void RequestSeries();
    // The chart type the prices are drawn as.
    int32_t DrawnChartType() const;
    bool SingleValue() const { return m_seriesKind > 2; }

    StudySubscription m_series;
    int32_t m_seriesKind = 0;
    std::string m_title;
};
