#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/studies/base/recorded_study.h"
#include "plotmere/studies/base/study.h"

class StudyRecord;

// "Average Directional Movement (ADX-DMI)" (32816): the directional
// indicators "+DI" and "-DI" over `dmiPeriod` bars and their average
// directional index "ADX" (main) smoothed over `adxPeriod` bars, from the
// high, low and close of the input study (outputs 1 and 2 and the selected
// one, the price study's "Close"), in a pane of its own.
class CStudyADX final : public RecordedStudy<CStudyADX, CStudy> {
public:
    static constexpr int32_t kCommand = 32816;
    static constexpr int32_t kTagDMIPeriod = 133;
    static constexpr int32_t kTagADXPeriod = 182;
    static constexpr int32_t kTagShowDMI = 183;
    static constexpr int32_t kTagShowADX = 184;

    enum Output : int32_t { kPlusDI, kMinusDI, kADX };

    CStudyADX(CStudy* input, CChartData* chart, int32_t id);

    // Nothing until the input has high, low and close and dmiPeriod +
    // adxPeriod - 1 bars; then from the last computed bar, the smoothed
    // sums carried between calculations. A calculation from bar 0 titles the
    // outputs "+DI(n)", "-DI(n)" and "ADX(n)".
    void Calculate() override;
    // "+DI" and "-DI" while the DMI shows, "ADX" while the ADX shows;
    // nothing before the first calculation.
    void Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
              const CPriceScaleWnd& scale, const CTimeScale& timeScale) override;
    // The three outputs over the visible bars up to the last computed one;
    // labels for the lines shown.
    void ComputeValueRange(int32_t firstBar, int32_t lastBar) override;
    // "+DI" and "-DI" while the DMI shows, "ADX" while the ADX shows, for the
    // computed bars.
    void AddReportRows(int32_t bar, int32_t secondBar, CChartData& chart) override;
    int32_t GetValueFormat() const override { return 2; }
    // CDlgPropADX: scale flags, both periods, both show flags, three styles.
    int32_t EditProperties(CStudyInputList& inputs) override;
    // " ADX(a)-DMI(d)" (with its leading blank) with both shown, "DMI(d)",
    // "ADX(a)", or "ADX-DMI" with neither.
    void GetTitle(std::string& title) const override;
    void ResetCalculation() override;
    // The common items, 133 DMI period, 182 ADX period, 183 and 184 the show
    // flags; the three styles; the value scale; the drawing tools.
    static const StudyRecord& Record();
    // The same lines over the previous source's high, low and close.
    std::unique_ptr<CScriptSource> CreateScriptSource(CScriptSource& previous) override;

    int32_t dmiPeriod = 14;
    int32_t adxPeriod = 14;
    int32_t showDMI = 1;
    int32_t showADX = 1;
    CPlotStyle plusStyle;
    CPlotStyle minusStyle;
    CPlotStyle adxStyle;

private:
    // The smoothed sums of true range, +DM and -DM as the last run left them.
    double m_trueRange = kNoValue;
    double m_plusDM = 0.0;
    double m_minusDM = 0.0;
};
