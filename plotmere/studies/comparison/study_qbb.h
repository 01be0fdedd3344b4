#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"
#include "plotmere/studies/base/study_subscription.h"

class StudyRecord;

// "QBB" (32840): the rate of change in percent of one index ("$OEX") less
// the momentum of another ("$VIX"), both loaded through subscriptions of the
// study's own at the chart's interval and session, each close taken onto
// the chart's bars (the index's bar at or before each chart bar), and its
// simple average "Sig". No input. Outputs "CloseOne", "CloseTwo", "ROC",
// "MOM" (hidden), "QBB" (main) and "Sig", in a pane of its own with a zero
// line. Nothing is computed until both indexes are there.
class CStudyQBB final : public RecordedStudy<CStudyQBB, CStudy> {
public:
    static constexpr int32_t kCommand = 32840;
    static constexpr int32_t kTagRocLength = 133;
    static constexpr int32_t kTagMomentumLength = 151;
    static constexpr int32_t kTagSignalLength = 153;
    static constexpr int32_t kTagShowZeroLine = 286;
    enum Output : int32_t { kCloseOne, kCloseTwo, kROC, kMOM, kQBB, kSignal };

    // The input is ignored.
    CStudyQBB(CStudy* input, CChartData* chart, int32_t id);

    // The chart's series: everything computed so far dropped, the two
    // indexes registered (once) and asked for when the chart has bars, the
    // drawing tools re-bound. An index's: its close taken onto every chart
    // bar, then everything computed again, the dependents too.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // An index's bar reaches every chart bar from the first dated at or
    // after it; the chart's own bars take both closes from each index's last
    // aligned bar, so a new chart bar counts before either index ticks.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // Both closes brought up to the chart's bars; nothing until both have
    // been; then ROC, MOM, QBB = ROC - MOM and Sig from the last computed
    // bar.
    void Calculate() override;
    // Last aligned bars 0, then as the base.
    void ResetCalculation() override;
    // Nothing before the first calculation; the zero line (when shown) in
    // its style across the pane, then "QBB" and "Sig" as lines.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // 1 to 0 before the first calculation; then the range of "QBB" and
    // "Sig", each labelled in its colour.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // Rows "QBB" and "Sig", format 4.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 4; }
    // CDlgPropQBB: scale flags, the three styles, the zero-line flag.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = "QBB"; }
    // The common items, 133 ROC length, 151 momentum length, 153 signal
    // length, 286 zero line shown; the "QBB" and "Sig" styles; the value
    // scale; the drawing tools; the zero-line style. The symbols are fixed.
    static const StudyRecord& Record();

    // -1 until the chart's series first loads.
    int32_t GetSubscriptionId(int32_t symbol) const;

    const std::string symbolOne = "$OEX";
    const std::string symbolTwo = "$VIX";
    int32_t rocLength = 14;
    int32_t momentumLength = 14;
    int32_t signalLength = 10;
    int32_t showZeroLine = 1;
    CPlotStyle qbbStyle;
    CPlotStyle signalStyle;
    CPlotStyle zeroLineStyle;

private:
    // The symbol's close onto the chart's bars from `from`; its last aligned
    // bar becomes the chart's last bar, or 0 when either series is missing.
    void Align(int32_t symbol, int32_t from);

    std::array<StudySubscription, 2> m_symbols;
    // The chart bar each close is aligned up to; the next alignment starts
    // there. 0: not aligned, the whole close is taken anew.
    std::array<int32_t, 2> m_lastAligned{};
};
