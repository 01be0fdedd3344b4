#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/study.h"

class CDataSeries;

// "Confidence" (32808, not on the menus): the squeeze confidence the own
// server supplies into the chart's series as the value array "SqzConf",
// drawn as a buy line and its complement 100 - x as a sell line, on a fixed
// 0 to 100 scale. No outputs; nothing of it is saved.
class CStudyConfidence final : public CStudy {
public:
    static constexpr int32_t kCommand = 32808;
    // What EditProperties gives: no dialog was shown.
    static constexpr int32_t kNoDialog = 100;
    static constexpr int32_t kValueFormat = 100;

    CStudyConfidence(CStudy* input, CChartData* chart, int32_t id);

    // Looks the chart series' "SqzConf" up; a series without it is asked for
    // its squeeze data once (through the chart's subscriber, so never while
    // the chart keeps the series locked) and looked up again when the
    // services report the arrays added. The reply fills the array later and
    // reloads the series.
    void Calculate() override;
    // The chart's series loaded: Calculate, and the drawing tools re-bound.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    // With the array: both styles take the chart's bar thickness, the array
    // is drawn as a line in the buy style and 100 - x in the sell style.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // Fixed 0 to 100; with the label flag, the last valid value on the
    // visible bars labelled in the buy colour and its complement in the sell
    // colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "Buy" and "Sell", format 100, for a bar inside the array.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    // No dialog: kNoDialog.
    int32_t EditProperties(CStudyInputList&) override { return kNoDialog; }
    void GetTitle(std::string& title) const override { title = "CONF"; }
    // An empty group.
    void Load(CTaggedFile& file) override;
    void Save(CTaggedFile& file) const override;

    // The chart series' "SqzConf" array; null when there is none.
    const CSeries* SqueezeArray() const;

    CPlotStyle buy;
    CPlotStyle sell;

private:
    // The series last asked for its squeeze data, only ever compared.
    const CDataSeries* m_askedSeries = nullptr;
    std::string m_askedSymbol;
};
