#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/base/recorded_study.h"

class StudyRecord;

// "Quenlor Trend Direction (QTD)" (32825), an interval study: the
// directional trend index of the input's high (its selected output) and low
// (output 2) with the maker's fixed periods 25, 13 and 5 and threshold 0.3,
// painted as coloured columns behind its pane's grid: up trend rising and
// pulling back, down trend falling and rallying. Outputs "QTD" (main) and
// the hidden "Colors", and their twins on the study's own interval "SQTD"
// and "SColors". Nothing is drawn over the grid.
class CStudyQTD final : public RecordedStudy<CStudyQTD, CIntervalStudy> {
public:
    static constexpr int32_t kCommand = 32825;
    static constexpr int32_t kTagUpColor = 202;
    static constexpr int32_t kTagPullbackColor = 203;
    static constexpr int32_t kTagDownColor = 204;
    static constexpr int32_t kTagRallyColor = 205;
    static constexpr int32_t kTagLongTitle = 217;
    // The maker's constants, not settable.
    static constexpr int32_t kFirstPeriod = 25;
    static constexpr int32_t kSecondPeriod = 13;
    static constexpr int32_t kThirdPeriod = 5;
    static constexpr double kThreshold = 0.3;
    static constexpr int32_t kMinimumBars = 43;
    // The data window's texts of the trend (string-table ids, format 1000).
    static constexpr int32_t kUpTrendText = 103;
    static constexpr int32_t kDownTrendText = 104;
    static constexpr int32_t kCorrectionText = 105;

    enum Output : int32_t { kQTD, kColors, kSourceQTD, kSourceColors };

    CStudyQTD(CStudy* input, CChartData* chart, int32_t id);

    // From 43 bars of the input's high and low on.
    void CalculateBuiltIn() override;
    // On the interval series' high and low, mapped onto the chart's bars.
    void CalculateFromSources() override;
    // "Trend Direction" with the long title, else "QTD".
    void FormatTitle(std::string& title) const override;
    // The "Colors" columns once computed; 0.
    bool HasBackground() const override { return true; }
    int32_t DrawBackground(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                           const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    void Draw(platform::ui::DeviceContext&, const platform::ui::Rect&, const CPriceScaleWnd&,
              const CTimeScale&) override {}
    // Always -1 to 1.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // One row "QTD" whose value is the trend's text (format 1000) in the
    // bar's colour: "Up Trend" for the up colour above zero, "Down Trend"
    // for the down colour below, else "Correction"; no value and colour 0
    // for a bar without a colour.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 22; }
    // CDlgPropQTD: scale flags, the four colours, long title, interval.
    int32_t EditProperties(CStudyInputList& inputs) override;
    void ResetCalculation() override;
    // The common items, 202-205 the colours, 217 long title, 103 interval;
    // the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The directional trend index with the same periods.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    platform::ui::COLORREF upColor = 0x00FF00;
    platform::ui::COLORREF pullbackColor = 0x0000FF;
    platform::ui::COLORREF downColor = 0x0000FF;
    platform::ui::COLORREF rallyColor = 0x00FF00;
    int32_t longTitle = 0;

private:
    // The text id and colour the row shows for a "Colors" value.
    struct Trend {
        double text;
        platform::ui::COLORREF color;
    };
    Trend TrendOf(double colorValue) const;

    // The six averages as the last run left them.
    double m_state[6] = {};
};
