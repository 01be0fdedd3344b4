#pragma once

#include <cstdint>
#include <string>

#include "plotmere/studies/base/line_study.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study_subscription.h"

class StudyRecord;

// "Relative Strength" (32815): the chart's close against the close of a
// second series on the same date, x 100. The comparison is a symbol, or the
// index of the chart symbol's sector or group (the server's codes), loaded
// through a subscription of the study's own at the chart's interval and
// session. No input: it reads the chart's series. Output "RS" (main), named
// as the title "RS(symbol)" once computed ("RS()" before).
class CStudyRelStrength final : public RecordedStudy<CStudyRelStrength, CLineStudy> {
public:
    static constexpr int32_t kCommand = 32815;
    static constexpr int32_t kTagSymbol = 102;
    static constexpr int32_t kTagDisplay = 132;
    static constexpr int32_t kTagValueFormat = 167;
    static constexpr int32_t kTagSource = 251;
    static constexpr int32_t kLine = 0;
    static constexpr int32_t kHistogram = 1;
    // Where the comparison symbol comes from.
    static constexpr int32_t kSourceSymbol = 0;
    static constexpr int32_t kSourceSector = 1;
    static constexpr int32_t kSourceGroup = 2;

    // The input is ignored.
    CStudyRelStrength(CStudy* input, CChartData* chart, int32_t id);

    // The chart's series every time it loads: the output emptied, the title
    // "RS()", the comparison requested anew when the chart has bars and the
    // source names a symbol; the drawing tools re-bound. The comparison's:
    // everything computed again, the dependents too.
    void OnSeriesLoaded(int32_t subscriptionId) override;
    void OnSeriesReloaded(int32_t subscriptionId) override;
    // Either series: computed from the first bar the change can reach.
    void OnSeriesUpdated(int32_t subscriptionId) override;
    // Nothing until both series are there; then every chart bar from the last
    // computed one whose date the comparison has, with both closes present
    // and the comparison's not 0; others stay empty.
    void Calculate() override;
    // After the first calculation: "RS" as a histogram (display 1) or a line.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The histogram's range from 0, the line's by form B.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "RS" in the value format.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return valueFormat; }
    // CDlgPropRelStrength: scale flags, symbol, style, value format, display,
    // source; on OK the value scale shows the new format too.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void GetTitle(std::string& title) const override { title = m_title; }
    // The common items, 102 symbol, 132 display, 167 value format, 251
    // source; the style; the value scale; the drawing tools. The
    // subscription is made anew once the chart's series loads.
    static const StudyRecord& Record();

    // -1 until the chart's series first loads.
    int32_t GetSubscriptionId() const { return m_comparison.GetId(); }

    std::string symbol = "$SPX";
    int32_t source = kSourceSymbol;
    int32_t valueFormat = 104;
    int32_t display = kLine;

private:
    // The symbol the source names for the chart's series; empty for none.
    std::string ComparisonSymbol(const CDataSeries& chartSeries) const;

    StudySubscription m_comparison;
    std::string m_title = "RS()";
};
